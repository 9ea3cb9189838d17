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

    // "user@host:port/database": for messages and the log, never with the password.
    QString display() const;
};
