#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Where the update check asks and whose signature it trusts. Both have built-in defaults;
// a school (or a test) may point them elsewhere in "guncelleme.ini" beside the program:
//   [Guncelleme]
//   Adres=https://www.pelmora.com.tr
//   AcikAnahtar=<base64 Ed25519 public key>
class UpdateSettings {
public:
    static QString fileName() { return QStringLiteral("guncelleme.ini"); }
    static QString defaultBaseUrl();
    static QByteArray defaultPublicKey();
    static QString manifestPath() { return QStringLiteral("/pelmora/pelmoralise.xml"); }

    // The defaults, overridden by the file in programDir when it holds a value.
    static UpdateSettings load(const QString& programDir);

    QString baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QString& url) { m_baseUrl = url; }
    QByteArray publicKey() const { return m_publicKey; }
    void setPublicKey(const QByteArray& key) { m_publicKey = key; }
    // The base address followed by the manifest path.
    QUrl manifestUrl() const;

private:
    QString m_baseUrl = defaultBaseUrl();
    QByteArray m_publicKey = defaultPublicKey();
};
