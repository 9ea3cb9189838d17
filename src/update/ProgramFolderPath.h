#pragma once

#include <QString>
#include <QUrl>

// Where a manifest entry may read and write: a local path stays inside the program folder
// (no absolute path, no drive, no "..", no link leading out), a remote path stays under the
// site root.
class ProgramFolderPath {
public:
    // The absolute target of a local path ("ses\\iyi.wav" or "ses/iyi.wav") under programDir,
    // or an empty text when the path would leave the folder.
    static QString localTarget(const QString& programDir, const QString& localPath);
    // The address of a remote path under siteRoot, or an invalid URL when the site root is not
    // an http(s) address or the path would leave it.
    static QUrl remoteUrl(const QString& siteRoot, const QString& remotePath);
};
