#pragma once

#include "PasswordStore.h"

// The system keychain (Secret Service / KWallet on Linux, the credential store on
// Windows) through qtkeychain. It never falls back to a plain-text file of its own: where
// no keychain service runs, every operation reports Unavailable.
class KeychainPasswordStore : public PasswordStore {
    Q_OBJECT
public:
    explicit KeychainPasswordStore(QObject* parent = nullptr);

    static QString service() { return QStringLiteral("Pelmora LİSE"); }

    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& secret, Done done) override;
    void remove(const QString& key, Done done) override;
};
