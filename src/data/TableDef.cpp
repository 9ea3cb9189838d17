/*
 * Builds the SQL that creates a table from its definition and keeps the field rules inside the
 * database. createSql gives the CREATE TABLE statement with quoted names and defaults. supportSql
 * adds the autoinc triggers, the text-size triggers and the look-up indexes, and identityIndexSql
 * adds the unique index over the identity fields. All of these except the CREATE TABLE are "IF NOT
 * EXISTS". The size triggers are named <table>_size_insert and <table>_size_update, and
 * TextFieldWidening matches those names to leave them out of a rebuild.
 */
#include "TableDef.h"

#include "Database.h"

QString TableDef::createSql() const {
    QStringList cols;
    for (const FieldDef& f : fields) {
        QString c = Database::quoteIdentifier(f.name) + QLatin1Char(' ') + f.sqlType();
        // Numeric defaults are written bare. Text defaults are quoted with any inner quote
        // doubled, so a default of O'Neil becomes DEFAULT 'O''Neil'.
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

QStringList TableDef::supportSql() const {
    QStringList out;
    const QString table = Database::quoteIdentifier(name);
    for (const FieldDef& f : fields) {
        // Each autoinc field gets an index that makes MAX over it cheap, then an AFTER INSERT
        // trigger that fills a NULL with the largest value plus one. If 7 is the largest, a row
        // inserted without a value gets 8; in an otherwise empty table, COALESCE turns the missing
        // maximum into 0, so the row gets 1.
        if (f.type != FieldType::AutoInc)
            continue;
        const QString col = Database::quoteIdentifier(f.name);
        const QString base = name + QLatin1Char('_') + f.name;
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                   .arg(Database::quoteIdentifier(base + QStringLiteral("_autoinc")), table, col);
        out << QStringLiteral(
                   "CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 FOR EACH ROW "
                   "WHEN NEW.%3 IS NULL BEGIN UPDATE %2 SET %3 = (SELECT COALESCE(MAX(%3), "
                   "0) + 1 FROM %2) WHERE rowid = NEW.rowid; END")
                   .arg(Database::quoteIdentifier(base + QStringLiteral("_fill")), table, col);
    }
    // Each look-up list gets an index named from the table and its fields: Ogrenci with OgrNo and
    // Ad gives Ogrenci_OgrNo_Ad_lookup.
    for (const QStringList& fields : lookups) {
        QStringList cols;
        for (const QString& f : fields)
            cols << Database::quoteIdentifier(f);
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                   .arg(Database::quoteIdentifier(name + QLatin1Char('_') +
                                                  fields.join(QLatin1Char('_')) +
                                                  QStringLiteral("_lookup")),
                        table, cols.join(QStringLiteral(", ")));
    }
    // Texts written by statements are cut at the field's size like those written by a Table,
    // so every window shows the same stored value whichever way it was written.
    QStringList tooLong, cuts;
    for (const FieldDef& f : fields) {
        if (f.type != FieldType::String || f.size <= 0)
            continue;
        const QString col = Database::quoteIdentifier(f.name);
        tooLong << QStringLiteral("length(NEW.%1) > %2").arg(col).arg(f.size);
        cuts << QStringLiteral("%1 = substr(%1, 1, %2)").arg(col).arg(f.size);
    }
    // One trigger per event fires when any sized text is too long, and then cuts every sized text
    // with substr, which leaves the shorter ones as they were. With size 5, "Ankara" is stored as
    // "Ankar", and the WHEN condition no longer holds for the cut row.
    if (!tooLong.isEmpty()) {
        for (const char* event : {"INSERT", "UPDATE"}) {
            out << QStringLiteral(
                       "CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 FOR EACH ROW WHEN "
                       "%4 BEGIN UPDATE %3 SET %5 WHERE rowid = NEW.rowid; END")
                       .arg(Database::quoteIdentifier(name + QStringLiteral("_size_") +
                                                      QString::fromLatin1(event).toLower()),
                            QString::fromLatin1(event), table, tooLong.join(QStringLiteral(" OR ")),
                            cuts.join(QStringLiteral(", ")));
        }
    }
    return out;
}

QString TableDef::identityIndexSql() const {
    if (identity.isEmpty())
        return {};
    QStringList cols;
    for (const QString& f : identity)
        cols << Database::quoteIdentifier(f);
    return QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(Database::quoteIdentifier(identityIndexName()), Database::quoteIdentifier(name),
             cols.join(QStringLiteral(", ")));
}

QStringList TableDef::fieldNames() const {
    QStringList names;
    for (const FieldDef& f : fields)
        names << f.name;
    return names;
}

// Names are matched by a scan that ignores case, since the map's own lookup is case-sensitive. An
// unknown name gives an empty list with *found set to false.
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
