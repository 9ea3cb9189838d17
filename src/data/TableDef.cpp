#include "TableDef.h"

#include "Database.h"

QString TableDef::createSql() const {
    QStringList cols;
    for (const FieldDef& f : fields) {
        QString c = Database::quoteIdentifier(f.name) + QLatin1Char(' ') + f.sqlType();
        if (f.defaultValue.isValid()) {
            if (f.isNumeric())
                c += QStringLiteral(" DEFAULT ") + f.defaultValue.toString();
            else
                c += QStringLiteral(" DEFAULT '") +
                     f.defaultValue.toString().replace(QLatin1Char('\''), QLatin1String("''")) +
                     QLatin1Char('\'');
        }
        cols << c;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(Database::quoteIdentifier(name), cols.join(QStringLiteral(", ")));
}

QStringList TableDef::fieldNames() const {
    QStringList names;
    for (const FieldDef& f : fields)
        names << f.name;
    return names;
}

QStringList TableDef::indexFields(const QString& indexName, bool* found) const {
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it) {
        if (it.key().compare(indexName, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return it.value();
        }
    }
    if (found)
        *found = false;
    return {};
}
