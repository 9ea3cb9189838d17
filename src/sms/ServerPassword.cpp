/*
 * Keeps PostgreSQL connection passwords in the keychain, with a sealed INI file as the second
 * place. read() waits for the keychain and uses the sealed entry on any status but Ok. store()
 * writes to or removes from the keychain, and touches the file only when the keychain fails, or to
 * drop a stale sealed copy. install() makes Database ask read() for every connection.
 */
#include "ServerPassword.h"

#include "ConnectionSettings.h"
#include "Database.h"
#include "PasswordStore.h"
#include "SmsSecretBox.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

namespace {

// A keychain that does not answer (a hung service) must not hold a station forever.
constexpr int kKeychainWaitMs = 15000;

// One store operation, waited for: the password is needed before the connection opens,
// which happens outside any event loop of the caller.
PasswordStore::Status waitForStore(
    const std::function<void(PasswordStore&,
                             std::function<void(PasswordStore::Status, const QString&)>)>& op,
    QString* secret) {
    // A fresh, parentless store for each operation, owned only by this unique_ptr and destroyed on
    // return.
    std::unique_ptr<PasswordStore> store(PasswordStore::createDefault(nullptr));
    QEventLoop loop;
    PasswordStore::Status status = PasswordStore::Status::Unavailable;
    bool finished = false;
    op(*store, [&](PasswordStore::Status s, const QString& text) {
        status = s;
        if (secret)
            *secret = text;
        finished = true;
        loop.quit();
    });
    // The callback may run before op returns, and then the loop is never entered. Otherwise the
    // loop runs until the callback or the timeout quits it; a timeout reports Unavailable.
    if (!finished) {
        QTimer::singleShot(kKeychainWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return finished ? status : PasswordStore::Status::Unavailable;
}

// QSettings reads "/" as a group separator: the entry's name is the key's hex bytes.
QString sealedEntryName(const ConnectionSettings& s) {
    return QString::fromLatin1(ServerPassword::key(s).toUtf8().toHex());
}

QString readSealed(const ConnectionSettings& s) {
    if (!QFileInfo::exists(ServerPassword::sealedFilePath()))
        return QString();
    QSettings file(ServerPassword::sealedFilePath(), QSettings::IniFormat);
    const QString sealed = file.value(sealedEntryName(s)).toString();
    if (sealed.isEmpty())
        return QString();
    return SmsSecretBox::open(sealed).value_or(QString());
}

bool writeSealed(const ConnectionSettings& s, const QString& password) {
    const QString path = ServerPassword::sealedFilePath();
    std::optional<QString> sealed;
    // An empty password means delete: the entry is removed rather than sealed.
    if (!password.isEmpty()) {
        sealed = SmsSecretBox::seal(password);
        if (!sealed)
            return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    {
        QSettings file(path, QSettings::IniFormat);
        if (sealed)
            file.setValue(sealedEntryName(s), *sealed);
        else
            file.remove(sealedEntryName(s));
        // sync() writes the file before status is read, so a write error shows up here.
        file.sync();
        if (file.status() != QSettings::NoError)
            return false;
    }
    // Narrowed to owner read and write only, after the settings have written the file.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace

QString ServerPassword::key(const ConnectionSettings& s) {
    return QStringLiteral("sunucu:") + s.display();
}

QString ServerPassword::sealedFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/sunucu-parolalari.ini");
}

void ServerPassword::install() {
    Database::setPasswordSource([](const ConnectionSettings& s) {
        if (qEnvironmentVariableIsSet("PGPASSWORD"))
            return QString();
        return read(s);
    });
}

QString ServerPassword::read(const ConnectionSettings& s) {
    QString secret;
    const PasswordStore::Status status =
        waitForStore([&](PasswordStore& store, auto done) { store.read(key(s), done); }, &secret);
    if (status == PasswordStore::Status::Ok)
        return secret;
    return readSealed(s);
}

ServerPassword::Place ServerPassword::store(const ConnectionSettings& s, const QString& password) {
    const PasswordStore::Status status = waitForStore(
        [&](PasswordStore& store, auto done) {
            auto statusOnly = [done](PasswordStore::Status st) { done(st, QString()); };
            if (password.isEmpty())
                store.remove(key(s), statusOnly);
            else
                store.write(key(s), password, statusOnly);
        },
        nullptr);
    // NotFound while removing still means the keychain answered, so forgetting an absent entry
    // counts as done.
    const bool inKeychain = status == PasswordStore::Status::Ok ||
                            (password.isEmpty() && status == PasswordStore::Status::NotFound);
    if (inKeychain) {
        // An older sealed copy would outlive a changed password.
        if (QFileInfo::exists(sealedFilePath()))
            writeSealed(s, QString());
        return password.isEmpty() ? Place::Nowhere : Place::Keychain;
    }
    // The keychain did not answer, so the sealed file takes the password, or drops its entry for
    // an empty one. A failed file write reports Nowhere.
    if (!writeSealed(s, password))
        return Place::Nowhere;
    return password.isEmpty() ? Place::Nowhere : Place::Sealed;
}
