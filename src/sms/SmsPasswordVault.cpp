#include "SmsPasswordVault.h"

#include "DataError.h"
#include "Database.h"
#include "PasswordStore.h"
#include "Table.h"

#include <QDir>

namespace {
const QString kField = QStringLiteral("SIFRE");
}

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
    load(stored ? m_account->asString(kField) : QString(), stored ? m_account->currentRowId() : -1,
         std::move(done));
}

void SmsPasswordVault::load(const QString& stored, qint64 rowId, Done done) {
    QPointer<SmsPasswordVault> self(this);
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
    moveIntoKeychain(stored, rowId, std::move(done));
}

void SmsPasswordVault::moveIntoKeychain(const QString& clear, qint64 rowId, Done done) {
    QPointer<SmsPasswordVault> self(this);
    m_store.write(key(), clear, [self, clear, rowId, done](PasswordStore::Status s) {
        if (!self || !self->m_account)
            return;
        Result r;
        r.password = clear;
        r.keychainUsable = s == PasswordStore::Status::Ok;
        if (s != PasswordStore::Status::Ok) {
            r.place = Place::Field;
            done(r);
            return;
        }
        // Written behind the table (which may be in edit state in the account window): the
        // field is not part of a pending edit, so a later post keeps the mark.
        Database* db = self->m_account->database();
        try {
            db->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                         .arg(Database::quoteIdentifier(self->m_account->tableName()),
                              Database::quoteIdentifier(kField)),
                     {keychainMark(), rowId});
            db->notifyChanged();
            r.place = Place::Keychain;
        } catch (const DataError&) {
            // The field keeps the old text; the next read tries again.
            r.place = Place::Field;
        }
        done(r);
    });
}

void SmsPasswordVault::store(const QString& password, Done done) {
    QPointer<SmsPasswordVault> self(this);
    if (password.isEmpty()) {
        m_account->setValue(kField, QString());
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
        r.place = r.keychainUsable ? Place::Keychain : Place::Field;
        self->m_account->setValue(kField, r.keychainUsable ? keychainMark() : password);
        done(r);
    });
}
