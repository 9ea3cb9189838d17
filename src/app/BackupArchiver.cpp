#include "BackupArchiver.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <memory>
#include <stdexcept>
#include <zip.h>

namespace {

[[noreturn]] void failBackup(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

QString archiveError(zip_t* archive) {
    return QString::fromUtf8(zip_strerror(archive));
}

// The archive is compared by its real location; it may not exist yet, so its folder is
// resolved and its name appended.
QString canonicalTarget(const QString& path) {
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString dir = QFileInfo(info.absolutePath()).canonicalFilePath();
    return dir.isEmpty() ? info.absoluteFilePath() : QDir(dir).filePath(info.fileName());
}

} // namespace

BackupArchiver::BackupArchiver(QString baseDir, QString archivePath)
    : m_baseDir(std::move(baseDir)), m_archivePath(std::move(archivePath)) {}

bool BackupArchiver::isArchive(const QString& absoluteFilePath) const {
    const QString file = QFileInfo(absoluteFilePath).canonicalFilePath();
    return !file.isEmpty() && file == canonicalTarget(m_archivePath);
}

QStringList BackupArchiver::collectFiles() const {
    const QDir base(m_baseDir);
    if (!base.exists())
        failBackup(QStringLiteral("Klasör bulunamadı: %1").arg(m_baseDir));
    QStringList files;
    // Hidden files belong to the backup too; linked folders are not followed, so a link
    // back up the tree cannot make the walk endless.
    QDirIterator it(base.absolutePath(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isArchive(path))
            continue;
        files << base.relativeFilePath(path);
    }
    files.sort();
    return files;
}

int BackupArchiver::write() const {
    const QStringList files = collectFiles();
    const QDir base(m_baseDir);

    int errorCode = 0;
    zip_t* archive = zip_open(QFile::encodeName(m_archivePath).constData(),
                              ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        failBackup(QStringLiteral("%1: %2").arg(m_archivePath, text));
    }
    auto discard = [](zip_t* a) {
        if (a)
            zip_discard(a);
    };
    std::unique_ptr<zip_t, decltype(discard)> guard(archive, discard);

    for (const QString& relative : files) {
        const QByteArray source = QFile::encodeName(base.absoluteFilePath(relative));
        zip_source_t* src = zip_source_file(archive, source.constData(), 0, -1);
        if (!src)
            failBackup(QStringLiteral("%1: %2").arg(relative, archiveError(archive)));
        const zip_int64_t index =
            zip_file_add(archive, relative.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            failBackup(QStringLiteral("%1: %2").arg(relative, archiveError(archive)));
        }
        // Fastest deflate: a backup is taken often and quickly.
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }

    if (zip_close(archive) != 0)
        failBackup(archiveError(archive));
    guard.release();
    return int(files.size());
}
