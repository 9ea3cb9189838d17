#include "SmsPasswordVault.h"

#include "DataError.h"
#include "Database.h"
#include "PasswordStore.h"
#include "SmsSecretBox.h"
#include "Table.h"

#include <QDir>

namespace {
const QString kPasswordField = QStringLiteral("SIFRE");
const QString kSealedField = QStringLiteral("XML");
} // namespace

SmsPasswordVault::SmsPasswordVault(PasswordStore& store, Table& account, QObject* parent)
    : QObject(parent), m_store(store), m_account(&account) {}

QString SmsPasswordVault::key() const {
    const QString dir = m_account && m_account->database()
                            ? QDir(m_account->database()->dataDir()).absolutePath()
                            : QString();
    return QStringLiteral("SMSUSER|") + dir;
}

void SmsPasswordVault::load(Done done) {
    if (!m_account || !m_account->isOpen()) {
        done(Result{});
        return;
    }
    const bool stored = m_account->state() != Table::State::Insert && m_account->recordCount() > 0;
    load(stored ? m_account->asString(kPasswordField) : QString(),
         stored ? m_account->currentRowId() : -1, std::move(done));
}

void SmsPasswordVault::load(const QString& stored, qint64 rowId, Done done) {
    QPointer<SmsPasswordVault> self(this);
    if (stored == sealedMark() && rowId >= 0) {
        loadSealed(rowId, std::move(done));
        return;
    }
    if (stored.isEmpty() || stored == keychainMark() || rowId < 0) {
        m_store.read(key(), [self, done](PasswordStore::Status s, const QString& secret) {
            if (!self)
                return;
            Result r;
            r.keychainUsable = s != PasswordStore::Status::Unavailable;
            if (s == PasswordStore::Status::Ok && !secret.isEmpty()) {
                r.password = secret;
                r.place = Place::Keychain;
            }
            done(r);
        });
        return;
    }
    moveIntoKeychain(stored, rowId, false, std::move(done));
}

void SmsPasswordVault::loadSealed(qint64 rowId, Done done) {
    Database* db = m_account->database();
    const QString sealed =
        db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                       .arg(db->quote(kSealedField), db->quote(m_account->tableName())),
                   {rowId})
            .toString();
    const std::optional<QString> clear = SmsSecretBox::open(sealed);
    if (!clear) {
        QPointer<SmsPasswordVault> self(this);
        // Only asked to tell the window whether a keychain would take the typed password.
        m_store.read(key(), [self, done](PasswordStore::Status s, const QString&) {
            if (!self)
                return;
            Result r;
            r.keychainUsable = s != PasswordStore::Status::Unavailable;
            r.keyLost = true;
            done(r);
        });
        return;
    }
    moveIntoKeychain(*clear, rowId, true, std::move(done));
}

bool SmsPasswordVault::writeBehind(qint64 rowId, const QString& mark, const QString& sealed) {
    // Written behind the table (which may be in edit state in the account window): the
    // fields are not part of a pending edit, so a later post keeps them.
    Database* db = m_account->database();
    // The text replaced may be a password in the clear: SQLite is asked to overwrite the
    // old record's bytes instead of leaving them in a free page, and the write-ahead log
    // that still holds the old page is folded into the file and emptied.
    // The server keeps its own pages (and a failed statement would spoil a transaction that
    // is open around this write).
    const auto secureDelete = [db](bool on) {
        if (db->isServer())
            return;
        try {
            db->exec(QStringLiteral("PRAGMA secure_delete = %1").arg(on ? 1 : 0));
        } catch (const DataError&) {
            // The file keeps its setting; the log has the reason.
        }
    };
    secureDelete(true);
    bool written = true;
    try {
        db->exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE rowid = ?")
                     .arg(db->quote(m_account->tableName()), db->quote(kPasswordField),
                          db->quote(kSealedField)),
                 {mark, sealed, rowId});
    } catch (const DataError&) {
        written = false; // the fields keep what they held; the next read tries again
    }
    secureDelete(false);
    if (!written)
        return false;
    db->checkpoint();
    db->notifyChanged();
    return true;
}

void SmsPasswordVault::moveIntoKeychain(const QString& clear, qint64 rowId, bool wasSealed,
                                        Done done) {
    QPointer<SmsPasswordVault> self(this);
    m_store.write(key(), clear, [self, clear, rowId, wasSealed, done](PasswordStore::Status s) {
        if (!self || !self->m_account)
            return;
        Result r;
        r.password = clear;
        r.keychainUsable = s == PasswordStore::Status::Ok;
        if (r.keychainUsable) {
            r.place = self->writeBehind(rowId, keychainMark(), QString())
                          ? Place::Keychain
                          : (wasSealed ? Place::Sealed : Place::Field);
        } else if (wasSealed) {
            r.place = Place::Sealed;
        } else {
            // An old clear-text password and no keychain: sealed in its place.
            const std::optional<QString> sealed = SmsSecretBox::seal(clear);
            r.place = sealed && self->writeBehind(rowId, sealedMark(), *sealed) ? Place::Sealed
                                                                                : Place::Field;
        }
        done(r);
    });
}

void SmsPasswordVault::store(const QString& password, Done done) {
    QPointer<SmsPasswordVault> self(this);
    if (password.isEmpty()) {
        m_account->setValue(kPasswordField, QString());
        m_account->setValue(kSealedField, QString());
        m_store.remove(key(), [self, done](PasswordStore::Status s) {
            if (!self)
                return;
            Result r;
            r.keychainUsable = s != PasswordStore::Status::Unavailable;
            done(r);
        });
        return;
    }
    m_store.write(key(), password, [self, password, done](PasswordStore::Status s) {
        if (!self || !self->m_account)
            return;
        Result r;
        r.password = password;
        r.keychainUsable = s == PasswordStore::Status::Ok;
        if (r.keychainUsable) {
            r.place = Place::Keychain;
            self->m_account->setValue(kPasswordField, keychainMark());
            self->m_account->setValue(kSealedField, QString());
        } else if (const std::optional<QString> sealed = SmsSecretBox::seal(password)) {
            r.place = Place::Sealed;
            self->m_account->setValue(kPasswordField, sealedMark());
            self->m_account->setValue(kSealedField, *sealed);
        } else {
            // Nowhere safe to keep it: it is not kept at all rather than kept in the clear.
            r.storeFailed = true;
            self->m_account->setValue(kPasswordField, QString());
            self->m_account->setValue(kSealedField, QString());
        }
        done(r);
    });
}
