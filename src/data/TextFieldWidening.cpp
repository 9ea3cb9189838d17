#include "TextFieldWidening.h"

#include "DataError.h"
#include "Database.h"
#include "FieldDef.h"
#include "TransactionGuard.h"

namespace {

struct DeclaredColumn {
    QString name;
    QString type;
    bool notNull = false;
    QVariant defaultValue;
    bool primaryKey = false;
};

QList<DeclaredColumn> declaredColumns(Database& db, const QString& table) {
    QList<DeclaredColumn> cols;
    QSqlQuery q =
        db.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Database::quoteIdentifier(table)));
    while (q.next())
        cols.append({q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() != 0,
                     q.value(4), q.value(5).toInt() != 0});
    return cols;
}

const FieldDef* definedField(const TableDef& def, const QString& name) {
    for (const FieldDef& f : def.fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// A declared size of 20 against a defined 40 is narrower. A wider or unsized declared column, or a
// field that is not a sized text, is left alone.
bool isNarrower(const TableDef& def, const DeclaredColumn& col) {
    const FieldDef* want = definedField(def, col.name);
    if (!want || want->type != FieldType::String || want->size <= 0)
        return false;
    const FieldDef have = FieldDef::fromSqlType(col.name, col.type);
    return have.type == FieldType::String && have.size > 0 && have.size < want->size;
}

bool isSizeTrigger(const TableDef& def, const QString& name) {
    return name.compare(def.name + QStringLiteral("_size_insert"), Qt::CaseInsensitive) == 0 ||
           name.compare(def.name + QStringLiteral("_size_update"), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList TextFieldWidening::narrowColumns(Database& db, const TableDef& def) {
    QStringList narrow;
    if (db.isServer())
        return narrow; // server tables are made with the sizes of today
    const QString kind =
        db.scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE"),
                  {def.name})
            .toString();
    if (kind != QLatin1String("table"))
        return narrow; // missing, or a view over another table: not ours to rebuild
    for (const DeclaredColumn& c : declaredColumns(db, def.name))
        if (isNarrower(def, c))
            narrow << c.name;
    return narrow;
}

bool TextFieldWidening::widen(Database& db, const TableDef& def) {
    if (narrowColumns(db, def).isEmpty())
        return false;
    const QList<DeclaredColumn> cols = declaredColumns(db, def.name);
    QStringList columnSql, names;
    for (const DeclaredColumn& c : cols) {
        // A table with a declared primary key is refused with a DataError before anything is
        // changed.
        if (c.primaryKey)
            throw DataError(
                QStringLiteral("%1: birincil anahtarlı tablo genişletilmez").arg(def.name));
        QString type = c.type;
        if (isNarrower(def, c))
            type = definedField(def, c.name)->sqlType();
        QString sql = Database::quoteIdentifier(c.name);
        if (!type.isEmpty())
            sql += QLatin1Char(' ') + type;
        if (c.notNull)
            sql += QStringLiteral(" NOT NULL");
        if (!c.defaultValue.isNull())
            sql += QStringLiteral(" DEFAULT ") + c.defaultValue.toString();
        columnSql << sql;
        names << Database::quoteIdentifier(c.name);
    }

    QStringList companions; // indexes and triggers to create again on the new table
    {
        // The SQL of the table's indexes and triggers is copied before the drop, because dropping
        // the table removes them too. Automatic indexes, which have no SQL, are skipped.
        QSqlQuery q = db.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type IN "
                                             "('index','trigger') AND tbl_name = ? COLLATE NOCASE "
                                             "AND sql IS NOT NULL"),
                              {def.name});
        while (q.next())
            if (!isSizeTrigger(def, q.value(0).toString()))
                companions << q.value(1).toString();
    }

    const QString table = Database::quoteIdentifier(def.name);
    const QString fresh = Database::quoteIdentifier(def.name + QStringLiteral("_genis"));
    const QString list = names.join(QStringLiteral(", "));
    TransactionGuard guard(db);
    // Any table already under the temporary name is dropped first, so the CREATE TABLE cannot fail
    // on it.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(fresh));
    db.exec(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(fresh, columnSql.join(QStringLiteral(", "))));
    // Row ids kept: "the newest row" of a result is the one with the highest row id.
    db.exec(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %2 FROM %3 ORDER BY rowid")
                .arg(fresh, list, table));
    db.exec(QStringLiteral("DROP TABLE %1").arg(table));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(fresh, table));
    // After the rename, the copied statements name the table by its old name, which is now the
    // rebuilt table.
    for (const QString& sql : companions)
        db.exec(sql);
    guard.commit();
    // Listeners are told of the change only after the commit.
    db.notifyChanged();
    return true;
}
