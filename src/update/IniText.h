#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Reads text in INI form the way the Windows profile functions do: section and key names
// are compared without regard to case, a value is trimmed and loses one pair of enclosing
// quotes, the first occurrence of a key wins, lines starting with ";" are comments.
class IniText {
public:
    static IniText parse(const QByteArray& text);

    bool has(const QString& section, const QString& key) const;
    // The value, or def when the key is missing.
    QString value(const QString& section, const QString& key, const QString& def = {}) const;
    // A whole number; def when the key is missing or its value is not a number.
    int integer(const QString& section, const QString& key, int def) const;
    // The keys of a section, case-folded, in no particular order.
    QStringList keys(const QString& section) const;

private:
    static QString id(const QString& section, const QString& key);

    QHash<QString, QString> m_values;
};
