#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class PasswordStore;
class Table;

// Keeps the gateway password of the account record out of the database: the password
// lives in the password store (the system keychain) and the field SIFRE holds only
// keychainMark(). A password still stored in the clear by an older version is moved into
// the keychain the first time it is read. Where no keychain service runs, the password
// stays in SIFRE as before and the windows say so.
class SmsPasswordVault : public QObject {
    Q_OBJECT
public:
    enum class Place { Keychain, Field, None };
    struct Result {
        QString password;
        Place place = Place::None;
        bool keychainUsable = false; // false: no keychain service answered
    };
    using Done = std::function<void(const Result&)>;

    SmsPasswordVault(PasswordStore& store, Table& account, QObject* parent = nullptr);

    // What SIFRE holds while the password is in the keychain.
    static QString keychainMark() { return QStringLiteral("(anahtarlıkta)"); }
    // The keychain entry of this data folder's account.
    QString key() const;

    // The password of the account's current record.
    void load(Done done);
    // The password for a SIFRE value read elsewhere (rowId: the record's row, for the move
    // of a clear-text password into the keychain).
    void load(const QString& stored, qint64 rowId, Done done);
    // Keeps a typed password for the current record, which is being edited: in the
    // keychain (SIFRE gets the mark), or in SIFRE when no keychain answers. The record is
    // not posted.
    void store(const QString& password, Done done);

private:
    void moveIntoKeychain(const QString& clear, qint64 rowId, Done done);

    PasswordStore& m_store;
    QPointer<Table> m_account;
};
