#pragma once

#include <QString>

class Database;

// A consistent copy of a whole database as one SQLite file, taken while other stations may
// write: what a backup archives as the data folder's "pelmora.db". From the data folder's
// file: VACUUM INTO. From a server: every table copied (DatabaseCopy) inside one read-only
// snapshot transaction, so the file opens as a data folder on any computer and
// `pelmora-db copy` puts it back onto a server.
class DatabaseSnapshot {
public:
    // `folder` must exist and hold no database yet; the file is folder/Database::fileName().
    // Throws DataError.
    static QString write(Database& db, const QString& folder);
};
