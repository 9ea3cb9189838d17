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
// The state that libzip's progress and cancel callbacks share: the archiver's callback, and
// whether it asked to stop.
struct BackupProgressState {
    std::function<bool(double)> report;
    bool cancel = false;
};

void reportBackupProgress(zip_t*, double done, void* state) {
    auto* s = static_cast<BackupProgressState*>(state);
    if (!s->report(done))
        s->cancel = true;
}

int cancelBackup(zip_t*, void* state) {
    return static_cast<BackupProgressState*>(state)->cancel ? 1 : 0;
}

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

bool BackupArchiver::belongsInBackup(const QString& relative) {
    const QString name = QFileInfo(relative).fileName().toLower();
    for (const char* suffix : {".zip", ".bak", ".exe", ".dll", ".so", "-wal", "-shm", "-journal"})
        if (name.endsWith(QLatin1String(suffix)))
            return false;
    return !name.contains(QLatin1String(".so.")); // versioned shared libraries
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
        const QString relative = base.relativeFilePath(path);
        if (isArchive(path) || !belongsInBackup(relative) || m_excluded.contains(relative))
            continue;
        files << relative;
    }
    // A replacement stands for its file also where the folder holds none (the snapshot of a
    // server's database, kept where the data folder's own file would lie).
    // Only a name inside the base folder: the archive never holds a path that unzips outside.
    for (auto it = m_replacements.cbegin(); it != m_replacements.cend(); ++it) {
        const QString& relative = it.key();
        const bool inside = !relative.isEmpty() && QDir::isRelativePath(relative) &&
                            QDir::cleanPath(relative) == relative &&
                            !relative.startsWith(QLatin1String(".."));
        if (inside && !files.contains(relative))
            files << relative;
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
        const QByteArray source =
            QFile::encodeName(m_replacements.value(relative, base.absoluteFilePath(relative)));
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

    BackupProgressState state{m_progress};
    if (m_progress) {
        zip_register_progress_callback_with_state(archive, 0.005, reportBackupProgress, nullptr,
                                                  &state);
        zip_register_cancel_callback_with_state(archive, cancelBackup, nullptr, &state);
    }
    if (zip_close(archive) != 0) {
        const bool cancelled = zip_error_code_zip(zip_get_error(archive)) == ZIP_ER_CANCELLED;
        const QString text = archiveError(archive);
        // zip_close leaves nothing behind when it fails; the guard discards what remains.
        if (cancelled)
            throw Cancelled();
        failBackup(text);
    }
    guard.release();
    return int(files.size());
}
