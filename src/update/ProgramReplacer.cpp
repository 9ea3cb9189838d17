/*
 * Swaps a staged executable in through two renames, old to .BAK and then staged to the old name,
 * each wrapped in retry() with a pause that callers can replace so tests need not sleep. A failed
 * second rename renames the backup back.
 */
#include "ProgramReplacer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <filesystem>
#include <system_error>

namespace {
std::filesystem::path native(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}
} // namespace

QString ProgramReplacer::backupPath(const QString& executable) {
    const QFileInfo info(executable);
    // completeBaseName drops only the last suffix: a.b.exe gives a.b.BAK.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".BAK"));
}

bool ProgramReplacer::retry(const std::function<bool()>& operation,
                            const std::function<void(int)>& pause, int attempts, int delayMs) {
    for (int i = 0; i < attempts; ++i) {
        if (operation())
            return true;
        // No pause follows the last try: 21 attempts make at most 20 pauses.
        if (i + 1 < attempts && pause)
            pause(delayMs);
    }
    return false;
}

bool ProgramReplacer::renameReplacing(const QString& from, const QString& to, QString* error) {
    std::error_code ec;
    std::filesystem::rename(native(from), native(to), ec);
    if (ec && error)
        *error = QString::fromStdString(ec.message());
    return !ec;
}

bool ProgramReplacer::replace(const QString& executable, const QString& staged, QString* error,
                              const std::function<void(int)>& pause) {
    const QString backup = backupPath(executable);
    QString why;
    // error must point to a string, because replace writes *error without a null check.
    if (!QFileInfo::exists(staged)) {
        *error = QStringLiteral("İndirilen program dosyası bulunamadı.");
        return false;
    }
    // The new program gets the permissions of the one it replaces (it must stay runnable).
    QFile::setPermissions(staged, QFile::permissions(executable) | QFile::ReadOwner |
                                      QFile::WriteOwner | QFile::ExeOwner);
    // A missing backup counts as removed, so an update with no .BAK present passes this step.
    if (!retry([&] { return !QFileInfo::exists(backup) || QFile::remove(backup); }, pause)) {
        *error = QStringLiteral("Eski yedek silinemedi: %1").arg(backup);
        return false;
    }
    if (!retry([&] { return renameReplacing(executable, backup, &why); }, pause)) {
        *error = QStringLiteral("Program yedeklenemedi: %1").arg(why);
        return false;
    }
    if (!retry([&] { return renameReplacing(staged, executable, &why); }, pause)) {
        *error = QStringLiteral("Yeni program yerine konulamadı: %1").arg(why);
        // The rollback's own failure is not reported; error keeps the message of the failed
        // install.
        retry([&] { return renameReplacing(backup, executable); }, pause);
        return false;
    }
    return true;
}

bool ProgramReplacer::removeBackup(const QString& executable) {
    const QString backup = backupPath(executable);
    // Returns true when there is nothing to remove.
    return !QFileInfo::exists(backup) || QFile::remove(backup);
}

void ProgramReplacer::sleep(int ms) {
    QThread::msleep(ulong(ms));
}
