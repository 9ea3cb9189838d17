/*
 * Parses INI text once into a hash keyed by the case-folded section and key joined with a newline.
 * The lookups rebuild that key through id(), so names match regardless of case.
 */
#include "IniText.h"

#include <QStringList>

IniText IniText::parse(const QByteArray& text) {
    IniText ini;
    QString decoded = QString::fromUtf8(text);
    // CRLF is replaced first and lone CR after it, so Windows, old Mac and Unix line ends all
    // split on a newline.
    decoded.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    decoded.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString section;
    const QStringList lines = decoded.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // A header without a closing bracket takes the rest of the line as its name.
            section = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without '=', lines starting with '=' (an empty key), and lines before any
        // section.
        if (eq <= 0 || section.isEmpty())
            continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        // Only a matching pair is removed: "a" becomes a, while "a' stays as it is.
        if (value.size() >= 2 &&
            ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) ||
             (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
            value = value.mid(1, value.size() - 2);
        const QString k = id(section, key);
        // insert would overwrite an earlier value, so this check keeps the first occurrence.
        if (!ini.m_values.contains(k))
            ini.m_values.insert(k, value);
    }
    return ini;
}

bool IniText::has(const QString& section, const QString& key) const {
    return m_values.contains(id(section, key));
}

QString IniText::value(const QString& section, const QString& key, const QString& def) const {
    return m_values.value(id(section, key), def);
}

int IniText::integer(const QString& section, const QString& key, int def) const {
    if (!has(section, key))
        return def;
    bool ok = false;
    const int number = value(section, key).toInt(&ok);
    return ok ? number : def;
}

QStringList IniText::keys(const QString& section) const {
    // The newline in the prefix stops section ab from matching the keys of section abc.
    const QString prefix = section.toCaseFolded() + QLatin1Char('\n');
    QStringList found;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        if (it.key().startsWith(prefix))
            found << it.key().mid(prefix.size());
    return found;
}

QString IniText::id(const QString& section, const QString& key) {
    return section.toCaseFolded() + QLatin1Char('\n') + key.toCaseFolded();
}
