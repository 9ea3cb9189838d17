#pragma once

#include <QString>

// The data folder's log file "pelmora.log": the engine's own text and the SQL of every
// failed statement, and what the upgrade of older tables did. The user sees a sentence;
// whoever supports the school reads the details here. Never holds bound values, so no
// typed text or password reaches it. Writing it never fails the caller.
class DatabaseLog {
public:
    static QString fileName() { return QStringLiteral("pelmora.log"); }
    // Appends one time-stamped line (process id included: several stations share a folder).
    static void write(const QString& dataDir, const QString& text);
};
