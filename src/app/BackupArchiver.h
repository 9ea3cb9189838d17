#pragma once

#include <QString>
#include <QStringList>

// Writes a zip archive of every file under a base folder, with paths relative to it. The
// archive itself is never put into the archive, also when it is written inside the base
// folder. Errors are thrown as std::runtime_error with a readable text.
class BackupArchiver {
public:
    BackupArchiver(QString baseDir, QString archivePath);

    // Files that would be archived, relative to the base folder, sorted.
    QStringList collectFiles() const;
    // Creates (or replaces) the archive; returns the number of files stored.
    int write() const;

private:
    bool isArchive(const QString& absoluteFilePath) const;

    QString m_baseDir;
    QString m_archivePath;
};
