/*
 * Builds the settings used by the update check. A value starts from the built-in base address and
 * public key. load replaces either one with a non-empty value from the Guncelleme section of the
 * file in the program folder. manifestUrl joins the trimmed base address, without its trailing
 * slashes, to the fixed manifest path.
 */
#include "UpdateSettings.h"

#include "IniText.h"

#include <QDir>
#include <QFile>

QString UpdateSettings::defaultBaseUrl() {
    return QStringLiteral("https://www.pelmora.com.tr");
}

QByteArray UpdateSettings::defaultPublicKey() {
    // The maker's release key (make-update --keygen prints it); releases signed with any
    // other key are refused.
    return QByteArrayLiteral("DimmYXvR5U0LYVaKlvktzuv1a+MbwxlNbB/TPL8nb78=");
}

UpdateSettings UpdateSettings::load(const QString& programDir) {
    UpdateSettings settings;
    QFile file(QDir(programDir).filePath(fileName()));
    // A missing or unreadable file is not an error: both defaults stand.
    if (!file.open(QIODevice::ReadOnly))
        return settings;
    // At most 64 KiB of the file are parsed.
    const IniText ini = IniText::parse(file.read(64 * 1024));
    const QString section = QStringLiteral("Guncelleme");
    const QString url = ini.value(section, QStringLiteral("Adres"));
    if (!url.isEmpty())
        settings.m_baseUrl = url;
    const QString key = ini.value(section, QStringLiteral("AcikAnahtar"));
    // The key is kept as its Latin-1 text; no base64 decoding happens here.
    if (!key.isEmpty())
        settings.m_publicKey = key.toLatin1();
    return settings;
}

QUrl UpdateSettings::manifestUrl() const {
    QString base = m_baseUrl.trimmed();
    // Every trailing slash is removed, so a base ending in "//" still meets the manifest path's
    // single leading slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + manifestPath());
}
