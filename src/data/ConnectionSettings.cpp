#include "ConnectionSettings.h"

#include "DataError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

namespace {
// A plain name is 1 to 63 letters, digits, underscores, dots or hyphens. For example, "lise_db"
// passes, while "my db" or a 64-character name fails. The pattern is compiled once because it is
// static.
bool isPlainName(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.-]{1,63}$"));
    return re.match(s).hasMatch();
}

// Only the database and user are checked for plainness; the host only has to be non-empty.
void requireSound(const ConnectionSettings& s, const QString& where) {
    if (s.host.isEmpty() || s.database.isEmpty() || s.user.isEmpty())
        throw DataError(
            QStringLiteral("%1: sunucu, veritabanı ve kullanıcı adı verilmelidir.").arg(where));
    if (s.port <= 0 || s.port > 65535)
        throw DataError(QStringLiteral("%1: geçersiz bağlantı noktası.").arg(where));
    if (!isPlainName(s.database) || !isPlainName(s.user))
        throw DataError(
            QStringLiteral("%1: veritabanı ve kullanıcı adı yalnız harf, rakam, '_', '-' ve '.' "
                           "içerebilir.")
                .arg(where));
}
} // namespace

ConnectionSettings ConnectionSettings::fromUrl(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString where = QStringLiteral("Veritabanı adresi");
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")))
        throw DataError(QStringLiteral("Veritabanı adresi postgresql://kullanici@sunucu:port/"
                                       "veritabani biçiminde olmalıdır."));
    if (!url.password().isEmpty())
        throw DataError(QStringLiteral(
            "Veritabanı adresinde parola yazılmaz: komut satırı başka kullanıcılarca "
            "görülebilir. Parolayı anahtar zincirine kaydediniz ya da PGPASSWORD ortam "
            "değişkeniyle veriniz."));
    ConnectionSettings s;
    s.host = url.host();
    s.port = url.port(5432);
    s.user = url.userName();
    // Drops the leading "/" of the path. An address with no path leaves the database empty, which
    // requireSound rejects.
    s.database = url.path().mid(1);
    requireSound(s, where);
    return s;
}

std::optional<ConnectionSettings> ConnectionSettings::fromDataFolder(const QString& dataDir) {
    const QString path = QDir(dataDir).filePath(iniFileName());
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QSettings ini(path, QSettings::IniFormat);
    ConnectionSettings s;
    s.host = ini.value(QStringLiteral("host")).toString().trimmed();
    bool ok = true;
    // An absent or empty port key keeps the default 5432. A non-number such as "abc" clears ok, so
    // the port becomes 0 and requireSound reports a bad port.
    const QString port = ini.value(QStringLiteral("port")).toString().trimmed();
    if (!port.isEmpty())
        s.port = port.toInt(&ok);
    if (!ok)
        s.port = 0;
    s.database = ini.value(QStringLiteral("database")).toString().trimmed();
    s.user = ini.value(QStringLiteral("user")).toString().trimmed();
    // The error message names the INI file's path, so the user can see which file is wrong.
    requireSound(s, path);
    return s;
}

void ConnectionSettings::check(const QString& where) const {
    requireSound(*this, where);
}

void ConnectionSettings::saveToDataFolder(const QString& dataDir) const {
    check(QStringLiteral("Bağlantı ayarı"));
    if (!QDir().mkpath(dataDir))
        throw DataError(QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(dataDir));
    const QString path = QDir(dataDir).filePath(iniFileName());
    {
        QSettings ini(path, QSettings::IniFormat);
        // Removes any keys left from an earlier file, so the file ends up holding exactly these
        // four.
        ini.clear();
        ini.setValue(QStringLiteral("host"), host);
        ini.setValue(QStringLiteral("port"), port);
        ini.setValue(QStringLiteral("database"), database);
        ini.setValue(QStringLiteral("user"), user);
        // Syncing before reading the status makes write errors surface here as a DataError, rather
        // than going unnoticed when the object is destroyed at the end of the block.
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw DataError(QStringLiteral("%1 yazılamadı.").arg(path));
    }
}

void ConnectionSettings::removeFromDataFolder(const QString& dataDir) {
    const QString path = QDir(dataDir).filePath(iniFileName());
    // A missing file counts as success; only a file that exists and cannot be deleted throws.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw DataError(QStringLiteral("%1 silinemedi.").arg(path));
}

QString ConnectionSettings::display() const {
    // The first arg fills %1 and %2 with the user and host, and the next two calls fill %3 and %4,
    // giving for example "ali@srv:5432/lise". The password is not included.
    return QStringLiteral("%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}
