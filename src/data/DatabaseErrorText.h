#pragma once

#include <QString>

// Turns an engine error into the sentence the user reads: what happened and what to do.
// The engine's own text is kept out of it where it would only confuse (the log file has
// it); for errors outside the known kinds the sentence carries the engine's short text.
class DatabaseErrorText {
public:
    enum class Kind {
        Busy,
        ReadOnly,
        DiskFull,
        Damaged,
        DiskError,
        CannotOpen,
        Duplicate,
        ServerDown,
        LoginRefused,
        NoSuchDatabase,
        ConnectionLost,
        Other
    };

    // From an SQLite result code, primary or extended.
    static Kind kindOf(int sqliteCode);
    // From a PostgreSQL SQLSTATE ("23505") and, for failures the server never answered
    // (no SQLSTATE), the client library's text.
    static Kind kindOfServer(const QString& sqlState, const QString& text);
    static QString sentence(Kind kind, const QString& engineText = QString());
    // The message of a writer that waited `seconds` for another station and gave up.
    static QString busyAfterWaiting(int seconds);
};
