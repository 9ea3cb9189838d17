/*
 * Reads and writes sms.ini in the data folder. load starts from the built-in defaults and replaces
 * each one only with a usable value from the file.
 */
#include "SmsEndpoints.h"

#include <QDir>
#include <QSettings>

namespace {

// Only http and https addresses are taken from the file; anything else keeps the default.
QString address(const QSettings& s, const char* key, const QString& fallback) {
    const QString v = s.value(QLatin1String(key)).toString().trimmed();
    if (v.startsWith(QLatin1String("https://")) || v.startsWith(QLatin1String("http://")))
        return v.endsWith(QLatin1Char('/')) ? v.chopped(1) : v;
    return fallback;
}

} // namespace

SmsEndpoints SmsEndpoints::load(const QString& dataDir) {
    SmsEndpoints e;
    const QSettings s(QDir(dataDir).filePath(fileName()), QSettings::IniFormat);
    e.netGsm = address(s, "Gateways/NetGsm", e.netGsm);
    e.mutlucell = address(s, "Gateways/Mutlucell", e.mutlucell);
    e.signUp = address(s, "Gateways/SignUp", e.signUp);
    bool ok = false;
    const int t = s.value(QStringLiteral("Gateways/TimeoutMs")).toInt(&ok);
    // A timeout that is missing, not a number, zero or negative keeps the default.
    if (ok && t > 0)
        e.timeoutMs = t;
    return e;
}

void SmsEndpoints::save(const QString& dataDir) const {
    // save writes all four keys, defaults included; QSettings writes them out when it is
    // destroyed.
    QSettings s(QDir(dataDir).filePath(fileName()), QSettings::IniFormat);
    s.setValue(QStringLiteral("Gateways/NetGsm"), netGsm);
    s.setValue(QStringLiteral("Gateways/Mutlucell"), mutlucell);
    s.setValue(QStringLiteral("Gateways/SignUp"), signUp);
    s.setValue(QStringLiteral("Gateways/TimeoutMs"), timeoutMs);
}
