#pragma once

#include <QString>

// What an update never writes in the program folder, whatever a signed release lists: the
// school's data folder "Data" (the database, the log, the preferences), the settings files
// beside the program (every "*.ini" there, "guncelleme.ini" among them) and what the program
// itself writes while it runs: the installed release's manifest "pelmoralise.xml" and its
// signature, the old program kept as "*.BAK", downloads waiting to be put in place
// (".guncelleme-*") and the start-up write probe (".yazma-denemesi-*"). make-update refuses a
// release holding one of them, and the program refuses a manifest naming one (the whole
// release, nothing installed).
class ProtectedProgramFiles {
public:
    // Why `localPath` (relative to the program folder, "/" or "\", as a manifest entry names
    // it) may not be written by an update, in Turkish; empty when it may. Compared as Windows
    // compares names: without regard to case, trailing dots and spaces ignored.
    static QString refusal(const QString& localPath);

    // Why `name` cannot be written into a manifest entry (a line break or ";" would change the
    // signed text's meaning), in Turkish; empty when it can.
    static QString unwritableName(const QString& name);
};
