#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class PasswordStore;
class Table;

// Keeps the gateway password of the account record out of the database in the clear: the
// password lives in the password store (the system keychain) and the field SIFRE holds
// only keychainMark(). Where no keychain service runs, the password is sealed with the
// user's own key (SmsSecretBox): SIFRE holds sealedMark() and XML the sealed text. A
// password still stored in the clear by an older version is moved into the keychain, or
// sealed, the first time it is read. A sealed password whose key is lost cannot be read:
// the account window asks for it again.
class SmsPasswordVault : public QObject {
    Q_OBJECT
public:
    enum class Place {
        Keychain,
        Sealed, // encrypted in the record, the key outside the data folder
        Field,  // still in the clear: an old record no key could be made for
        None
    };
    struct Result {
        QString password;
        Place place = Place::None;
        bool keychainUsable = false; // false: no keychain service answered
        bool keyLost = false;        // a sealed password is there, its key is not
        bool storeFailed = false;    // a typed password could be kept nowhere safe
    };
    using Done = std::function<void(const Result&)>;

    SmsPasswordVault(PasswordStore& store, Table& account, QObject* parent = nullptr);

    // What SIFRE holds while the password is in the keychain, and while it is sealed.
    static QString keychainMark() { return QStringLiteral("(anahtarlıkta)"); }
    static QString sealedMark() { return QStringLiteral("(şifreli)"); }
    // The keychain entry of this data folder's account.
    QString key() const;

    // The password of the account's current record.
    void load(Done done);
    // The password for a SIFRE value read elsewhere (rowId: the record's row, for the move
    // of a clear-text password into the keychain).
    void load(const QString& stored, qint64 rowId, Done done);
    // Keeps a typed password for the current record, which is being edited: in the
    // keychain (SIFRE gets the mark), or sealed in the record when no keychain answers. The
    // record is not posted.
    void store(const QString& password, Done done);

private:
    void loadSealed(qint64 rowId, Done done);
    void moveIntoKeychain(const QString& clear, qint64 rowId, bool wasSealed, Done done);
    bool writeBehind(qint64 rowId, const QString& mark, const QString& sealed);

    PasswordStore& m_store;
    QPointer<Table> m_account;
};
