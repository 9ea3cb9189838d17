#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// Writes a zip archive of the files under a base folder (the program folder), with paths
// relative to it. What a school needs to get its work back is kept: the data folder, the
// sounds, the answer-sheet forms, the version file and any other file of its own. Left out
// are the archive itself, older backups (*.zip: each backup would otherwise hold all the
// ones before it), the program's own binaries (*.exe, *.dll, *.so, the running executable
// and the update's *.BAK copy: reinstalled from the setup, and most of the size and time),
// and the database's transient -wal/-shm/-journal files, whose committed contents are in
// the database file given by replaceFile(). Errors are thrown as std::runtime_error with a
// readable text.
class BackupArchiver {
public:
    BackupArchiver(QString baseDir, QString archivePath);

    // Relative paths (as collectFiles gives them) to leave out besides the rule above.
    void setExcluded(const QStringList& relativePaths) { m_excluded = relativePaths; }
    // Stores `sourcePath` under the relative name instead of the file found there, or as
    // that file where there is none (a consistent copy of the database taken while other
    // stations may write).
    void replaceFile(const QString& relative, const QString& sourcePath) {
        m_replacements.insert(relative, sourcePath);
    }
    // Called while the archive is written with the part done (0..1); returning false
    // cancels: no archive is left behind and write() throws Cancelled.
    void setProgress(std::function<bool(double)> progress) { m_progress = std::move(progress); }

    struct Cancelled : std::exception {};

    // Whether the rule above keeps a relative path.
    static bool belongsInBackup(const QString& relative);
    // Files that would be archived, relative to the base folder, sorted.
    QStringList collectFiles() const;
    // Creates (or replaces) the archive; returns the number of files stored.
    int write() const;

private:
    bool isArchive(const QString& absoluteFilePath) const;

    QString m_baseDir;
    QString m_archivePath;
    QStringList m_excluded;
    QHash<QString, QString> m_replacements;
    std::function<bool(double)> m_progress;
};
