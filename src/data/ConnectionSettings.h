#pragma once

#include <QString>
#include <optional>

// Where a PostgreSQL database lives: from "baglanti.ini" in the data folder or from a
// "postgresql://user@host:port/name" address. The password is never part of either: it comes
// from the system keychain or libpq's own PGPASSWORD, and is never written anywhere.
struct ConnectionSettings {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    // Filled by the caller from the keychain; empty lets libpq use PGPASSWORD or ~/.pgpass.
    QString password;

    static QString iniFileName() { return QStringLiteral("baglanti.ini"); }

    // Throws DataError for an address that is not a postgresql:// address with a user, a host
    // and a database name, or that carries a password.
    static ConnectionSettings fromUrl(const QString& url);
    // The settings of "baglanti.ini" in the folder; nothing when the file is missing (the
    // folder's own SQLite database is used). Throws DataError for a file without a host or
    // a database name, or with a bad port.
    static std::optional<ConnectionSettings> fromDataFolder(const QString& dataDir);

    // Throws DataError (the sentence names `where`) for settings without a host, a database or
    // a user, with a bad port, or with names that are not plain.
    void check(const QString& where) const;
    // Writes "baglanti.ini" into the folder (never the password); throws DataError when the
    // settings are not sound or the file cannot be written.
    void saveToDataFolder(const QString& dataDir) const;
    // Back to the folder's own SQLite database: removes "baglanti.ini". Throws DataError when
    // the file stays.
    static void removeFromDataFolder(const QString& dataDir);

    // "user@host:port/database": for messages and the log, never with the password.
    QString display() const;
};
