#pragma once

#include "UpdateSession.h"

#include <QString>

// The program's start-up: display check, write-access probe of the program folder, the
// installed build number, the data module, then the main window and the event loop.
class StartUp {
public:
    // The whole program; returns the process exit code.
    static int run(int argc, char** argv);

    // True when a window system can be reached (or one was chosen with QT_QPA_PLATFORM).
    static bool hasDisplay();
    static QString noDisplayHelp();
    // Tries to create and remove a file in the folder.
    static bool canWrite(const QString& dir);
    static QString noWriteAccessMessage();
    // The installed release's manifest, "pelmoralise.xml" in the program's folder (never the
    // current folder: the program may be started from anywhere).
    static QString versionFilePath(const QString& programDir);
    // The build number from the version file of that folder; a file that cannot be read or
    // holds no number is shown by the general error handler and gives 0 (*readable false).
    static int installedBuild(const QString& programDir, bool* readable = nullptr);
    // What the update check needs, everything found through the program's folder.
    static UpdateConfig updateConfig(const QString& programDir, const QString& executable,
                                     int installedBuild);
};
