/*
 * Holds a query text and its named bindings, and runs it in one of two ways. open() runs every
 * statement but the last in one transaction, then loads all rows of the last statement into memory
 * as a result set. To give each column a FieldDef, it uses the server's column records, SQLite's
 * declared types, or else the type of the first non-null value. execute() runs all statements in
 * one transaction and counts the rows they changed. Every change to the text closes an open result
 * first.
 */
#include "Query.h"

#include "DataError.h"
#include "Database.h"
#include "SqlDialect.h"
#include "TransactionGuard.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

namespace {
// Bound dates go in as ISO text. A date-time keeps only its date part.
QVariant bindable(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(Qt::ISODate);
    return v;
}
} // namespace

Query::Query(Database* db, QObject* parent) : DataSet(parent), m_db(db) {}

Query::~Query() = default;

void Query::clear() {
    close();
    m_lines.clear();
    m_bindings.clear();
}

void Query::add(const QString& line) {
    close();
    m_lines << line;
}

// setText also drops the bindings, while add and setLines keep them.
void Query::setText(const QString& text) {
    close();
    m_bindings.clear();
    m_lines = text.split(QLatin1Char('\n'));
}

void Query::setLines(const QStringList& lines) {
    close();
    m_lines = lines;
}

QString Query::text() const {
    return m_lines.join(QLatin1Char('\n'));
}

// A binding is stored without its leading colon and in lower case, so ":Sinif" and "sinif" set the
// same value.
void Query::bindValue(const QString& name, const QVariant& value) {
    QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    m_bindings.insert(key.toLower(), value);
}

void Query::close() {
    // Closing an already closed, empty query emits nothing, so views are not refreshed for no
    // reason.
    if (!m_open && m_rows.isEmpty())
        return;
    m_open = false;
    m_rows.clear();
    m_fields.clear();
    m_row = -1;
    resetCursorFlags();
    emit rowsChanged();
    emit currentChanged();
}

namespace {
struct Prepared {
    QString sql;
    QVariantList values;
};

// Turns named parameters into "?" marks and lists the values in the order the marks appear. A name
// used twice takes its value twice. A name with no binding throws before anything runs.
Prepared prepareStatement(const QString& statement, const QMap<QString, QVariant>& bindings) {
    QStringList names;
    Prepared p;
    p.sql = SqlDialect::positionalPlaceholders(statement, &names);
    for (const QString& n : names) {
        const auto it = bindings.constFind(n);
        if (it == bindings.cend())
            throw DataError(QStringLiteral("Parametre değeri verilmemiş: :%1").arg(n));
        p.values << bindable(it.value());
    }
    return p;
}
} // namespace

void Query::open() {
    close();
    const QStringList statements = SqlDialect::splitStatements(text());
    if (statements.isEmpty())
        throw DataError(QStringLiteral("Sorgu metni boş."));
    // Statements before the last one run first (e.g. a DELETE before the SELECT).
    if (statements.size() > 1) {
        // If one of the earlier statements fails, the guard's commit is skipped and none of them
        // stays. Translation can turn one statement into several. The values are bound only to the
        // statement that came through unchanged; the others are run without values.
        TransactionGuard guard(*m_db);
        for (int i = 0; i < statements.size() - 1; ++i) {
            const Prepared p = prepareStatement(statements[i], m_bindings);
            for (const QString& sql : SqlDialect::translate(p.sql, *m_db))
                m_db->exec(sql, sql == p.sql ? p.values : QVariantList());
        }
        guard.commit();
        m_db->notifyChanged();
    }
    const Prepared p = prepareStatement(statements.last(), m_bindings);
    // The server answers with lower-case names: the program's spelling and type come back
    // from the columns' own records (asked first: the server streams one result at a time).
    const QHash<QString, QPair<QString, QString>> spelled = m_db->serverColumns();
    // Engine errors reach the user as a sentence; the statement goes to the log.
    QSqlQuery q = m_db->exec(p.sql, p.values);

    // Declared types of result columns give sizes, dates and autoinc like a table's fields.
    QStringList declared;
    // SQLite is asked for the declared types of the result columns by preparing the statement a
    // second time. The declared list then follows the result's own column order. If the prepare
    // fails, the list stays empty and the column types are inferred below.
    if (sqlite3* h = m_db->handle()) {
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = p.sql.toUtf8();
        if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &st, nullptr) == SQLITE_OK &&
            st) {
            const int n = sqlite3_column_count(st);
            for (int i = 0; i < n; ++i) {
                const char* d = sqlite3_column_decltype(st, i);
                declared << (d ? QString::fromUtf8(d) : QString());
            }
        }
        sqlite3_finalize(st);
    }

    QVector<QVector<QVariant>> rows;
    const QSqlRecord rec = q.record();
    // The server's tables carry their row id as a column; "select *" shows the fields only,
    // as on SQLite, unless the statement asks for the row id itself.
    QList<int> shown;
    // On a server, a column named rowid is hidden unless the word "rowid" appears anywhere in the
    // statement. From here on, shown maps each visible column to its index in the record.
    const bool hideRowId =
        m_db->isServer() && !p.sql.contains(QLatin1String("rowid"), Qt::CaseInsensitive);
    for (int c = 0; c < rec.count(); ++c)
        if (!hideRowId || rec.fieldName(c) != QLatin1String("rowid"))
            shown << c;
    const int n = int(shown.size());
    while (q.next()) {
        QVector<QVariant> values(n);
        for (int c = 0; c < n; ++c) {
            const QVariant v = q.value(shown[c]);
            // Null cells are left as default, invalid values, which is how the rest of the data
            // set recognises a missing value.
            if (!v.isNull())
                values[c] = v;
        }
        rows.append(std::move(values));
    }
    QList<FieldDef> fields;
    for (int c = 0; c < n; ++c) {
        QString name = rec.fieldName(shown[c]);
        QString decl = declared.value(shown[c]);
        if (const auto it = spelled.constFind(name); it != spelled.cend()) {
            name = it->first;
            decl = it->second;
        }
        FieldDef f;
        if (!decl.isEmpty()) {
            f = FieldDef::fromSqlType(name, decl);
        } else {
            f.name = name;
            // Without a declared type, the first non-null value in the column decides the type. If
            // every value is null, the driver's field type is used. Types not listed below count
            // as text.
            int type = rec.field(shown[c]).metaType().id();
            for (const auto& row : rows) {
                if (!row[c].isNull()) {
                    type = row[c].typeId();
                    break;
                }
            }
            switch (type) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                f.type = FieldType::Integer;
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                f.type = FieldType::Float;
                break;
            case QMetaType::QByteArray:
                f.type = FieldType::Blob;
                break;
            default:
                f.type = FieldType::String;
            }
        }
        fields << f;
    }
    for (int c = 0; c < n; ++c) {
        if (fields[c].type != FieldType::Date)
            continue;
        for (auto& row : rows) {
            if (row[c].typeId() != QMetaType::QString)
                continue;
            // Only the first ten characters are read: the ISO date part of a text that may also
            // carry a time. Texts that do not parse as a date are kept unchanged.
            const QDate d = QDate::fromString(row[c].toString().left(10), Qt::ISODate);
            if (d.isValid())
                row[c] = d;
        }
    }
    m_fields = fields;
    m_rows = std::move(rows);
    m_open = true;
    // A result with rows starts on its first row. An empty result has no current row (-1).
    m_row = m_rows.isEmpty() ? -1 : 0;
    resetCursorFlags();
    emit rowsChanged();
    emit currentChanged();
}

void Query::execute() {
    close();
    const QStringList statements = SqlDialect::splitStatements(text());
    if (statements.isEmpty())
        throw DataError(QStringLiteral("Sorgu metni boş."));
    int affected = 0;
    // A single statement whose translation is empty returns before the transaction. With several
    // statements, every one goes through the transaction.
    if (statements.size() == 1) {
        // An upgrade whose columns are already there has nothing to run: it must not take the
        // write lock (and wait for another station) at every start.
        const Prepared p = prepareStatement(statements.front(), m_bindings);
        if (SqlDialect::translate(p.sql, *m_db).isEmpty()) {
            m_rowsAffected = 0;
            return;
        }
    }
    try {
        TransactionGuard guard(*m_db);
        for (const QString& statement : statements) {
            const Prepared p = prepareStatement(statement, m_bindings);
            const QStringList engine = SqlDialect::translate(p.sql, *m_db);
            for (const QString& sql : engine) {
                QSqlQuery q = m_db->exec(sql, sql == p.sql ? p.values : QVariantList());
                // numRowsAffected() can be negative when the driver does not know the count, so
                // only positive counts are added.
                if (q.numRowsAffected() > 0)
                    affected += q.numRowsAffected();
            }
        }
        guard.commit();
    } catch (...) {
        // Listeners are told even when the run fails, then the error is passed on unchanged.
        m_db->notifyChanged();
        throw;
    }
    m_rowsAffected = affected;
    m_db->notifyChanged();
}

void Query::setCurrentRow(int row) {
    const int n = int(m_rows.size());
    // The row is clamped to the rows that exist. With 5 rows, 9 becomes 4 and -3 becomes 0. With
    // no rows the current row is always -1, and the signal fires only on a real change.
    const int target = n == 0 ? -1 : qBound(0, row, n - 1);
    if (target != m_row) {
        m_row = target;
        emit currentChanged();
    }
}

QVariant Query::value(const QString& field) const {
    if (!m_open)
        throw DataError(QStringLiteral("Sorgu açık değil."));
    const int idx = fieldIndex(field);
    if (idx < 0)
        throw DataError(QStringLiteral("Alan bulunamadı: %1").arg(field));
    // An open but empty result answers a valid field name with a null value instead of an error.
    if (m_row < 0)
        return {};
    return m_rows[m_row].value(idx);
}

QVariant Query::valueAt(int row, int column) const {
    // Unlike value(), this does not check whether the query is open. A row or column out of range
    // gives an invalid value.
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(column);
}
