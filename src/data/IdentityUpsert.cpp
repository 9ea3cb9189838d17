/*
 * Writes one record of a table keyed by its identity fields. It updates the newest row that has
 * the same identity values, or inserts a new row when none matches. set() collects converted
 * values into m_values, one entry per field. store() then finds the row and writes it inside an
 * ImmediateWrite, so the look-up and the write hold the same lock. After store() the values stay
 * in place until clear(), so a caller can store again with a few fields changed.
 */
#include "IdentityUpsert.h"

#include "DataError.h"
#include "Database.h"
#include "ImmediateWrite.h"

#include <QDate>
#include <QSqlQuery>

namespace {
// Converts a value the way the table stores it. Invalid or null values, empty texts and invalid
// dates become null. Texts longer than the field's size are cut, so with size 5 "Ayşegül" is
// stored as "Ayşeg". Dates become ISO text. Any other type is passed through unchanged.
QVariant sqlValue(const FieldDef& def, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    if (def.type == FieldType::String) {
        QString s = v.toString();
        if (def.size > 0 && s.size() > def.size)
            s.truncate(def.size);
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    if (def.type == FieldType::Date) {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    return v;
}
} // namespace

// Without identity fields, store() would have no WHERE clause to find the row by, so such a table
// is refused here.
IdentityUpsert::IdentityUpsert(Database& db, const TableDef& def) : m_db(db), m_def(def) {
    if (m_def.identity.isEmpty())
        throw DataError(QStringLiteral("Tablonun kimlik alanları yok: %1").arg(m_def.name));
}

// Field names match case-insensitively, but each entry is kept under the table's own spelling of
// the name. Setting a field a second time replaces its value instead of adding a second column to
// the write.
void IdentityUpsert::set(const QString& field, const QVariant& value) {
    for (const FieldDef& f : m_def.fields) {
        if (f.name.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        for (auto& kv : m_values) {
            if (kv.first.name == f.name) {
                kv.second = sqlValue(f, value);
                return;
            }
        }
        m_values.append({f, sqlValue(f, value)});
        return;
    }
    throw DataError(QStringLiteral("Alan bulunamadı: %1 (%2)").arg(field, m_def.name));
}

IdentityUpsert::Outcome IdentityUpsert::store(ImmediateWrite& write) {
    const QString table = m_db.quote(m_def.name);
    QStringList where;
    QVariantList keys;
    // Every identity field must have been set to a non-null value. A field left unset, or a value
    // that sqlValue turned into null (such as an empty text), throws before any lock is taken.
    for (const QString& name : m_def.identity) {
        bool found = false;
        for (const auto& kv : m_values) {
            if (kv.first.name.compare(name, Qt::CaseInsensitive) == 0) {
                where << m_db.quote(kv.first.name) + QStringLiteral(" = ?");
                keys << kv.second;
                found = !kv.second.isNull();
            }
        }
        if (!found)
            throw DataError(
                QStringLiteral("Kaydın kimlik alanı boş: %1 (%2)").arg(name, m_def.name));
    }
    // If several rows share the identity, only the newest one by rowid is updated.
    const QString findSql =
        QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid DESC LIMIT 1")
            .arg(table, where.join(QStringLiteral(" AND ")));

    Outcome outcome;
    write.run([&] {
        // The body can run more than once when the lock is busy, so each run starts again from an
        // empty outcome and rebuilds its column and value lists.
        outcome = Outcome();
        const QVariant existing = m_db.scalar(findSql, keys);
        QStringList cols;
        QVariantList values;
        for (const auto& kv : m_values) {
            cols << m_db.quote(kv.first.name);
            values << kv.second;
        }
        if (existing.isValid() && !existing.isNull()) {
            outcome.rowId = existing.toLongLong();
            QStringList sets;
            for (const QString& c : cols)
                sets << c + QStringLiteral(" = ?");
            values << outcome.rowId;
            m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                          .arg(table, sets.join(QLatin1Char(','))),
                      values);
            return;
        }
        // An autoinc field that the caller did not set gets MAX+1 (1 on an empty table). It is
        // computed inside the lock, so two stations cannot both take the same number.
        for (const FieldDef& f : m_def.fields) {
            if (f.type != FieldType::AutoInc || cols.contains(m_db.quote(f.name)))
                continue;
            const QString col = m_db.quote(f.name);
            cols << col;
            values << m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2")
                                      .arg(col, table))
                          .toLongLong();
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        outcome.rowId = m_db.insertRow(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
        outcome.inserted = true;
    });
    // Listeners are told only after the write has committed. If the write fails, the exception
    // skips this call.
    m_db.notifyChanged();
    return outcome;
}
