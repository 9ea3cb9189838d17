#pragma once

#include <QList>
#include <QString>

class Database;

// Moves a school's data between engines: every table of one database (a data folder's SQLite
// file or a server database), with its rows in their order and the stored report designs
// among them, into another. A target that holds rows is refused unless `replace` is given;
// the row counts of both sides are compared at the end.
class DatabaseCopy {
public:
    struct Count {
        QString table;
        qint64 rows = 0;
    };

    // Opens a location: "postgresql://user@host:port/name" (password from the keychain source
    // or PGPASSWORD) or a data folder (created when missing, unless it is the source); a source
    // may also be a "pelmora.db" file (a backup's), read without its folder's settings.
    // `logDir` receives the log of a server location.
    static void open(Database& db, const QString& location, const QString& logDir,
                     bool isSource = false);

    // Throws DataError (nothing of a table is kept when its copy fails: one transaction each).
    static QList<Count> copy(Database& from, Database& to, bool replace);
};
