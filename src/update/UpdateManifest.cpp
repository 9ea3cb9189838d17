/*
 * Turns the signed manifest text into an UpdateManifest. IniText reads the sections: [Update]
 * gives version, site root and description, [APP] the main program and [Files] the numbered
 * entries, each paired with its [Hashes] value. Entries without ";" are collected by key, and the
 * [Files] keys are counted separately so that oversized lists are flagged.
 */
#include "UpdateManifest.h"

#include "IniText.h"

#include <QRegularExpression>

namespace {
const QString kUpdate = QStringLiteral("Update");
const QString kHashes = QStringLiteral("Hashes");

QByteArray hashOf(const IniText& ini, const QString& key) {
    // Only exactly 64 hex digits count as a hash; anything else yields an empty array, which the
    // session refuses. Upper-case digits are lowered to match the hex form of the computed digest.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    const QString value = ini.value(kHashes, key);
    return hex.match(value).hasMatch() ? value.toLower().toLatin1() : QByteArray();
}
} // namespace

bool UpdateManifest::splitEntry(const QString& text, QString* remote, QString* local) {
    QString entry = text;
    // Cutting at the first carriage return keeps a CRLF line end out of the local path:
    // "a.exe;bin\a.exe\r" gives remote "a.exe" and local "bin\a.exe", and any later ";" stays in
    // the local part.
    const qsizetype cr = entry.indexOf(QLatin1Char('\r'));
    if (cr >= 0)
        entry.truncate(cr);
    const qsizetype sep = entry.indexOf(QLatin1Char(';'));
    if (sep < 0)
        return false;
    *remote = entry.left(sep);
    *local = entry.mid(sep + 1);
    return true;
}

UpdateManifest UpdateManifest::parse(const QByteArray& text) {
    const IniText ini = IniText::parse(text);
    UpdateManifest m;
    m.m_version = ini.integer(kUpdate, QStringLiteral("Versiyon"), kDefaultVersion);
    m.m_siteRoot = ini.value(kUpdate, QStringLiteral("SiteRoot"));
    m.m_description = ini.value(kUpdate, QStringLiteral("Aciklama"));

    auto entry = [&](const QString& section, const QString& key) -> std::optional<UpdateFileEntry> {
        const QString value = ini.value(section, key);
        // An empty or absent value is no entry at all; only a non-empty value without ";" is
        // malformed.
        if (value.isEmpty())
            return std::nullopt;
        UpdateFileEntry e;
        e.key = key;
        e.text = value;
        if (!splitEntry(value, &e.remote, &e.local)) {
            m.m_malformed.append(key);
            return std::nullopt;
        }
        e.sha256 = hashOf(ini, key);
        return e;
    };
    // Every "DosyaN" is counted, not only those up to the limit: a release of 5,000 files
    // must not install its first 400 and pass for installed.
    static const QRegularExpression numbered(QStringLiteral("^dosya(\\d+)$"));
    for (const QString& key : ini.keys(QStringLiteral("Files"))) {
        const QRegularExpressionMatch match = numbered.match(key);
        if (!match.hasMatch() || ini.value(QStringLiteral("Files"), key).isEmpty())
            continue;
        ++m.m_listedFiles;
        bool ok = false;
        const qlonglong n = match.captured(1).toLongLong(&ok);
        // A number that does not parse (too many digits), is 0 or exceeds 400, such as "dosya401",
        // flags the manifest even though the loop below never reads that key.
        if (!ok || n < 1 || n > kMaxFiles)
            m.m_overLimit = true;
    }
    if (m.m_listedFiles > kMaxFiles)
        m.m_overLimit = true;
    m.m_mainProgram = entry(QStringLiteral("APP"), QStringLiteral("AnaProgram"));
    // Entries are read by exact name, Dosya1 up to Dosya400, so their order follows the number and
    // gaps are skipped.
    for (int i = 1; i <= kMaxFiles; ++i) {
        if (auto e = entry(QStringLiteral("Files"), QStringLiteral("Dosya%1").arg(i)))
            m.m_files.append(*e);
    }
    return m;
}
