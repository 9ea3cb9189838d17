#pragma once

#include <QString>

struct ConnectionSettings;

// The password of a PostgreSQL connection, kept as the SMS password is: in the system
// keychain, or, where no keychain service answers, sealed with the user's own key
// (SmsSecretBox) in "sunucu-parolalari.ini" of the user's configuration folder. Never in
// baglanti.ini, on a command line or in the log. Entries are per user@host:port/database.
class ServerPassword {
public:
    enum class Place { Keychain, Sealed, Nowhere };

    // The keychain entry of a connection.
    static QString key(const ConnectionSettings& s);
    // Makes every Database opened from now on ask here for a server password. A PGPASSWORD
    // in the environment wins (libpq reads it), as on the tools' command line.
    static void install();
    // The kept password; empty when none is kept (libpq then tries ~/.pgpass).
    static QString read(const ConnectionSettings& s);
    // Keeps a typed password (an empty one forgets it); Nowhere when neither the keychain
    // nor a sealed file could take it.
    static Place store(const ConnectionSettings& s, const QString& password);
    // The sealed file (tests look into it).
    static QString sealedFilePath();
};
