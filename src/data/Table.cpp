/*
 * Keeps one table's visible rows as a list of rowids in filter and index order, and reads row
 * contents lazily in pages into a cache keyed by rowid. open() must run first: it builds the field
 * list from the database columns, parses the filter and loads the rowids. Reads go through
 * rowValues(); edits go into m_buffer and are written by post() inside one transaction, after
 * which reload() rebuilds the rowid list and places the cursor again. Any call that moves,
 * refilters or reorders first calls checkBrowseMode(), so a pending edit is posted or cancelled
 * before the row list changes. Database::dataChanged drops the cached contents but leaves the
 * rowid list until a reload.
 */
#include "Table.h"

#include "DataError.h"
#include "Database.h"
#include "FilterParser.h"
#include "TransactionGuard.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {
// Rows fetched per page; a page starts a quarter page before the requested row, so asking for row
// 100 reads rows 84 to 147 and asking for row 5 reads rows 0 to 63.
constexpr int kPageSize = 64;

// Dates are kept as ISO text in the file, so that they sort and compare as dates.
QVariant toSql(const QVariant& v) {
    // Applied only to values being written; fromSql turns the stored text back into a QDate on
    // read, and every other type passes through unchanged.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v;
}

// A SQL null becomes an invalid QVariant, which is what normalise() also uses for an empty value.
QVariant fromSql(const FieldDef& def, const QVariant& v) {
    if (v.isNull())
        return {};
    if (def.type == FieldType::Date && v.typeId() == QMetaType::QString) {
        // Only the first ten characters are parsed, so stored text that carries a time after the
        // date still reads as a date; text that does not parse is returned as the raw string.
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        if (d.isValid())
            return d;
    }
    return v;
}
// Once the cache holds more than this many rows it is emptied whole before the next page is read,
// which bounds memory without tracking any use order.
constexpr int kCacheLimit = 4096;

bool sameValue(const QVariant& a, const QVariant& b) {
    // Invalid and null count as the same empty value, so clearing an already empty field is not a
    // change and emits no fieldChanged.
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn;
    return a == b;
}
} // namespace

Table::Table(Database* db, const TableDef& def, QObject* parent)
    : DataSet(parent), m_db(db), m_def(def) {
    // Only the cached row contents are dropped; the rowid list and the current position stay until
    // refresh() or another reload.
    connect(m_db, &Database::dataChanged, this, [this] { dropCache(); });
}

Table::Table(Database* db, const QString& tableName, QObject* parent)
    : Table(db, TableDef{tableName, {}, {}, {}}, parent) {}

Table::~Table() = default;

bool Table::exists() const {
    return m_db->tableExists(m_def.name);
}

void Table::create() {
    if (m_def.fields.isEmpty())
        throw DataError(QStringLiteral("Tablonun alan tanımı yok: %1").arg(m_def.name));
    // commit() is reached only after the table, its support SQL and its identity index have all
    // been executed; a throw from any of them skips it.
    TransactionGuard guard(*m_db);
    m_db->exec(m_def.createSql(m_db->engine()));
    for (const QString& sql : m_def.supportSql(m_db->engine()))
        m_db->exec(sql);
    if (!m_def.identity.isEmpty())
        m_db->exec(m_def.identityIndexSql(m_db->engine()));
    guard.commit();
}

void Table::ensureSupport() {
    // A server database is made by this program whole; only old data folders lack parts.
    if (m_db->isServer() || m_def.supportSql().isEmpty() || !m_db->tableExists(m_def.name))
        return;
    // Only what is missing is created, so an up-to-date folder is opened without taking the
    // write lock (another station may be writing).
    QStringList present;
    {
        // Names of existing indexes and triggers are read from SQLite's catalogue, which is why
        // server databases return early above; they are lower-cased so the match below ignores
        // case.
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN "
                                                "('index','trigger')"));
        while (q.next())
            present << q.value(0).toString().toLower();
    }
    QStringList missing;
    const QString marker = QStringLiteral("IF NOT EXISTS \"");
    for (const QString& sql : m_def.supportSql()) {
        // Each support statement is named by the first double-quoted identifier after IF NOT
        // EXISTS, with doubled quotes undone; a statement without that marker gets an empty name
        // and is always counted as missing.
        const int at = int(sql.indexOf(marker));
        const int from = at + int(marker.size());
        const int to = at < 0 ? -1 : int(sql.indexOf(QLatin1Char('"'), from));
        const QString name =
            to < 0 ? QString()
                   : sql.mid(from, to - from).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        if (name.isEmpty() || !present.contains(name.toLower()))
            missing << sql;
    }
    if (missing.isEmpty())
        return;
    // Errors are swallowed on purpose, so the table still opens when the support objects cannot be
    // created.
    try {
        TransactionGuard guard(*m_db);
        for (const QString& sql : missing)
            m_db->exec(sql);
        guard.commit();
    } catch (const DataError&) {
        // A view or a foreign table cannot carry them; rows then need explicit values.
    }
}

void Table::open() {
    // Calling open() on an open table does nothing, even if the filter or index changed while it
    // was open.
    if (m_open)
        return;
    const auto cols = m_db->columns(m_def.name);
    if (cols.isEmpty())
        throw DataError(QStringLiteral("Tablo açılamadı: %1\nno such table: %1").arg(m_def.name));
    QList<FieldDef> fields;
    QHash<QString, int> index;
    // Each database column becomes one field in column order; a definition field of the same name
    // (ignoring case) supplies the type, size and default but takes the column's spelling, and
    // definition fields with no column are left out.
    for (const auto& col : cols) {
        FieldDef f = FieldDef::fromSqlType(col.first, col.second);
        for (const FieldDef& d : m_def.fields) {
            if (d.name.compare(col.first, Qt::CaseInsensitive) == 0) {
                f = d;
                f.name = col.first;
                break;
            }
        }
        // Keys are lower-case so fieldIndex() finds fields regardless of case.
        index.insert(f.name.toLower(), int(fields.size()));
        fields << f;
    }
    if (!m_indexName.isEmpty()) {
        bool found = false;
        m_def.indexFields(m_indexName, &found);
        if (!found)
            throw DataError(
                QStringLiteral("İndeks bulunamadı: %1 (%2)").arg(m_indexName, m_def.name));
    }
    // The fields are set before the filter is parsed because the parser needs them; if parsing
    // throws they are cleared again and the table stays closed.
    m_fields = fields;
    m_fieldIndex = index;
    m_whereSql.clear();
    m_whereValues.clear();
    if (m_filtered) {
        try {
            applyFilterSql();
        } catch (...) {
            m_fields.clear();
            m_fieldIndex.clear();
            throw;
        }
    }
    loadRowIds();
    // m_open is set only after the rowids loaded, so a failed query also leaves the table closed.
    m_open = true;
    m_state = State::Browse;
    m_row = m_rowIds.isEmpty() ? -1 : 0;
    resetCursorFlags();
    emit rowsChanged();
    emit currentChanged();
}

void Table::close() {
    if (!m_open)
        return;
    // Any pending edit or insert is discarded without being written; stateChanged is emitted only
    // when the state really leaves Edit or Insert.
    const bool wasEditing = m_state != State::Browse;
    m_open = false;
    m_state = State::Browse;
    m_buffer.clear();
    m_modified.clear();
    m_rowIds.clear();
    m_rowIndex.clear();
    m_cache.clear();
    m_row = -1;
    resetCursorFlags();
    if (wasEditing)
        emit stateChanged(m_state);
    emit rowsChanged();
    emit currentChanged();
}

void Table::refresh() {
    requireOpen();
    checkBrowseMode();
    // Pending edits are posted first; the current record is kept if still visible, otherwise the
    // same position is used, clamped to the new row count.
    reload(currentRowId(), m_row);
    emit rowsChanged();
    emit currentChanged();
}

int Table::recordCount() const {
    return m_open ? int(m_rowIds.size()) : 0;
}

bool Table::isModified() const {
    // True as soon as any field has been set since edit() or append(), even to the value it
    // already had.
    return m_modified.contains(true);
}

int Table::fieldIndex(const QString& name) const {
    const auto it = m_fieldIndex.constFind(name.toLower());
    return it != m_fieldIndex.cend() ? it.value() : -1;
}

qint64 Table::currentRowId() const {
    // -1 means there is no current row, such as on an empty table or a closed one.
    if (m_row < 0 || m_row >= m_rowIds.size())
        return -1;
    return m_rowIds[m_row];
}

void Table::requireOpen() const {
    if (!m_open)
        throw DataError(QStringLiteral("Tablo açık değil: %1").arg(m_def.name));
}

void Table::checkBrowseMode() {
    if (m_state == State::Browse)
        return;
    // post() can throw, in which case the caller's move or reload does not happen and the edit
    // stays pending.
    if (isModified())
        post();
    else
        cancel();
}

void Table::applyFilterSql() {
    const FilterParser::Result r =
        FilterParser::parse(m_filter, m_fields, m_caseInsensitive, m_db->engine());
    m_whereSql = r.where;
    m_whereValues = r.values;
}

// Index fields come first and rowid last, so rows with equal index values keep entry order and the
// order is total; with no index name the order is rowid alone.
QString Table::orderClause() const {
    QStringList parts;
    if (!m_indexName.isEmpty()) {
        for (const QString& f : m_def.indexFields(m_indexName))
            parts << m_db->quote(f);
    }
    parts << QStringLiteral("rowid");
    return parts.join(QStringLiteral(", "));
}

QString Table::selectList() const {
    QStringList cols;
    // rowid is the first selected column, so field c is read from query column c + 1 in
    // rowValues().
    cols << QStringLiteral("rowid");
    for (const FieldDef& f : m_fields)
        cols << m_db->quote(f.name);
    return cols.join(QLatin1Char(','));
}

void Table::loadRowIds() {
    QString sql = QStringLiteral("SELECT rowid FROM ") + m_db->quote(m_def.name);
    // The WHERE clause is used only when filtering is on and the parsed filter produced SQL.
    const bool useFilter = m_filtered && !m_whereSql.isEmpty();
    if (useFilter)
        sql += QStringLiteral(" WHERE ") + m_whereSql;
    sql += QStringLiteral(" ORDER BY ") + orderClause();
    QSqlQuery q = m_db->exec(sql, useFilter ? m_whereValues : QVariantList());
    QVector<qint64> ids;
    ids.reserve(m_rowIds.size() + 16);
    while (q.next())
        ids.append(q.value(0).toLongLong());
    m_rowIds = std::move(ids);
    // Positions change with the new list, so the rowid index is emptied to be rebuilt on the next
    // rowOf() and the cached contents are dropped.
    m_rowIndex.clear();
    m_cache.clear();
}

int Table::rowOf(qint64 rowId) const {
    // Built on the first look-up after the rows changed: a report that finds each of 10,000
    // students in turn would otherwise walk the row list once per student.
    if (m_rowIndex.isEmpty() && !m_rowIds.isEmpty()) {
        m_rowIndex.reserve(m_rowIds.size());
        for (int i = 0; i < int(m_rowIds.size()); ++i)
            m_rowIndex.insert(m_rowIds[i], i);
    }
    return m_rowIndex.value(rowId, -1);
}

void Table::reload(qint64 keepRowId, int fallbackRow) {
    loadRowIds();
    // Keeps the given row when it is still visible, otherwise clamps the fallback; with 10 rows a
    // fallback of 12 becomes row 9, and an empty list gives -1.
    int idx = keepRowId >= 0 ? int(m_rowIds.indexOf(keepRowId)) : -1;
    if (idx < 0)
        idx = m_rowIds.isEmpty() ? -1 : qBound(0, fallbackRow, int(m_rowIds.size()) - 1);
    m_row = idx;
    setCursorFlags(m_rowIds.isEmpty(), m_rowIds.isEmpty());
}

// The returned pointer points into m_cache, so it is used before anything else can insert into or
// clear the cache.
const QVector<QVariant>* Table::rowValues(int row) const {
    if (!m_open || row < 0 || row >= m_rowIds.size())
        return nullptr;
    const qint64 id = m_rowIds[row];
    auto it = m_cache.constFind(id);
    if (it != m_cache.cend())
        return &it.value();
    // Clearing here, before the lookup of the page, means the requested row is always fetched
    // again.
    if (m_cache.size() > kCacheLimit)
        m_cache.clear();

    // Fetch a page around the row: grids and scans read neighbours next.
    const int start = qMax(0, row - kPageSize / 4);
    const int end = qMin(int(m_rowIds.size()), start + kPageSize);
    QVariantList ids;
    QStringList marks;
    for (int r = start; r < end; ++r) {
        // Only rows of the page not yet cached are requested, so overlapping pages do not re-read
        // rows.
        if (!m_cache.contains(m_rowIds[r])) {
            ids << m_rowIds[r];
            marks << QStringLiteral("?");
        }
    }
    QSqlQuery q = const_cast<Database*>(m_db)->exec(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
            .arg(selectList(), m_db->quote(m_def.name), marks.join(QLatin1Char(','))),
        ids);
    const int n = int(m_fields.size());
    while (q.next()) {
        QVector<QVariant> values(n);
        for (int c = 0; c < n; ++c)
            values[c] = fromSql(m_fields[c], q.value(c + 1));
        m_cache.insert(q.value(0).toLongLong(), values);
    }
    // Rows removed behind our back read as empty until the next refresh.
    for (const QVariant& v : ids)
        if (!m_cache.contains(v.toLongLong()))
            m_cache.insert(v.toLongLong(), QVector<QVariant>(n));
    // The loop above gives every requested id an entry, so this lookup always finds the row.
    return &m_cache.find(id).value();
}

void Table::dropCache() {
    m_cache.clear();
}

QVariant Table::value(const QString& field) const {
    requireOpen();
    const int idx = fieldIndex(field);
    if (idx < 0)
        throw DataError(QStringLiteral("Alan bulunamadı: %1 (%2)").arg(field, m_def.name));
    // While editing or inserting, the record's values come from the buffer, so an insert shows its
    // new values and not the row the cursor was on.
    if (m_state != State::Browse)
        return m_buffer.value(idx);
    const QVector<QVariant>* r = rowValues(m_row);
    // With no current row the result is an invalid QVariant rather than an error.
    return r ? r->value(idx) : QVariant();
}

QVariant Table::valueAt(int row, int column) const {
    if (!m_open || column < 0 || column >= m_fields.size())
        return {};
    // Only an edit overlays the buffer on the grid; during an insert every row still shows its
    // stored values.
    if (m_state == State::Edit && row == m_row)
        return m_buffer.value(column);
    const QVector<QVariant>* r = rowValues(row);
    return r ? r->value(column) : QVariant();
}

void Table::setCurrentRow(int row) {
    requireOpen();
    checkBrowseMode();
    const int n = int(m_rowIds.size());
    // The target is clamped; asking for row 50 of 20 rows gives row 19, and currentChanged is
    // emitted only when the position really changes.
    const int target = n == 0 ? -1 : qBound(0, row, n - 1);
    if (target != m_row) {
        m_row = target;
        emit currentChanged();
    }
}

void Table::setState(State s) {
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void Table::append() {
    requireOpen();
    checkBrowseMode();
    // Remembered so cancel() can return to this row and post() can fall back to it when the new
    // row is not visible.
    m_rowBeforeInsert = m_row;
    m_buffer = QVector<QVariant>(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].defaultValue.isValid())
            m_buffer[i] = normalise(m_fields[i], m_fields[i].defaultValue);
    m_modified = QVector<bool>(m_fields.size(), false);
    setState(State::Insert);
    emit currentChanged();
}

void Table::edit() {
    requireOpen();
    // Calling edit() again while editing or inserting keeps the buffer as it is.
    if (m_state != State::Browse)
        return;
    if (m_row < 0) {
        // Editing an empty table starts a new record, as users expect from a form.
        append();
        return;
    }
    const QVector<QVariant>* r = rowValues(m_row);
    // The buffer starts as a copy of the stored row, and nothing is marked modified until
    // setValue() runs.
    m_buffer = r ? *r : QVector<QVariant>(m_fields.size());
    m_modified = QVector<bool>(m_fields.size(), false);
    setState(State::Edit);
}

void Table::post() {
    requireOpen();
    if (m_state == State::Browse)
        return;
    const QString table = m_db->quote(m_def.name);
    qint64 rowId = currentRowId();
    const bool inserting = m_state == State::Insert;
    {
        TransactionGuard guard(*m_db);
        if (inserting) {
            for (int i = 0; i < m_fields.size(); ++i) {
                // An autoinc field left empty gets the column's maximum plus one, read inside the
                // same transaction; with a maximum of 41 it gets 42, on an empty table 1.
                if (m_fields[i].type == FieldType::AutoInc && m_buffer[i].isNull()) {
                    const QString col = m_db->quote(m_fields[i].name);
                    m_buffer[i] =
                        m_db->scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2")
                                         .arg(col, table))
                            .toLongLong();
                }
            }
            QStringList cols, marks;
            QVariantList values;
            for (int i = 0; i < m_fields.size(); ++i) {
                // Empty fields are left out of the INSERT so the database's own defaults and
                // support SQL apply; if every field is empty DEFAULT VALUES is used.
                if (m_buffer[i].isNull())
                    continue;
                cols << m_db->quote(m_fields[i].name);
                marks << QStringLiteral("?");
                values << toSql(m_buffer[i]);
            }
            const QString sql =
                cols.isEmpty()
                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            rowId = m_db->insertRow(sql, values);
        } else {
            QStringList sets;
            QVariantList values;
            for (int i = 0; i < m_fields.size(); ++i) {
                // Only fields set since edit() are written; when none are, no statement runs but
                // the state still returns to Browse.
                if (!m_modified[i])
                    continue;
                sets << m_db->quote(m_fields[i].name) + QStringLiteral(" = ?");
                values << toSql(m_buffer[i]);
            }
            if (!sets.isEmpty()) {
                values << rowId;
                m_db->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                               .arg(table, sets.join(QLatin1Char(','))),
                           values);
            }
        }
        guard.commit();
    }
    // The old list is kept to tell whether the update moved the row or pushed it out of the
    // filter, which needs rowsChanged.
    const QVector<qint64> before = m_rowIds;
    m_buffer.clear();
    m_modified.clear();
    m_state = State::Browse;
    // The posted row becomes current if it is visible; a new row hidden by the filter leaves the
    // cursor on the row that was current before append().
    reload(rowId, inserting ? m_rowBeforeInsert : m_row);
    emit stateChanged(m_state);
    if (inserting || before != m_rowIds)
        emit rowsChanged();
    emit currentChanged();
}

void Table::cancel() {
    if (m_state == State::Browse)
        return;
    // No database work is done; an insert returns to the row current before append(), clamped in
    // case rows were removed meanwhile.
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_modified.clear();
    m_state = State::Browse;
    if (inserting) {
        const int n = int(m_rowIds.size());
        m_row = n == 0 ? -1 : qBound(0, m_rowBeforeInsert, n - 1);
    }
    emit stateChanged(m_state);
    emit currentChanged();
}

void Table::remove() {
    requireOpen();
    // Removing during an insert only discards the unsaved record; nothing is deleted.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // Pending edits are discarded, not posted, before the current row is deleted.
    if (m_state == State::Edit)
        cancel();
    if (m_row < 0)
        throw DataError(QStringLiteral("Silinecek kayıt yok: %1").arg(m_def.name));
    const qint64 id = m_rowIds[m_row];
    {
        TransactionGuard guard(*m_db);
        m_db->exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_db->quote(m_def.name)),
                   {id});
        guard.commit();
    }
    // The local list is updated instead of reloaded, so later rows shift down by one and the
    // cursor stays at the same position, clamped to the last row.
    m_rowIds.removeAt(m_row);
    m_rowIndex.clear();
    m_cache.remove(id);
    const int n = int(m_rowIds.size());
    m_row = n == 0 ? -1 : qMin(m_row, n - 1);
    setCursorFlags(n == 0, n == 0);
    emit rowsChanged();
    emit currentChanged();
}

QVariant Table::normalise(const FieldDef& def, const QVariant& v) const {
    // Converts a written value to the field's type; null, invalid and blank text become empty, and
    // a value that cannot be converted throws DataError.
    if (!v.isValid() || v.isNull())
        return {};
    const int type = v.typeId();
    switch (def.type) {
    case FieldType::String: {
        QString s;
        if (type == QMetaType::QDate)
            s = v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        else if (type == QMetaType::Double || type == QMetaType::Float)
            s = displayText(FieldDef{def.name, FieldType::Float, 0, {}}, v);
        else if (type == QMetaType::QByteArray)
            s = QString::fromUtf8(v.toByteArray());
        else
            s = v.toString();
        // Text longer than the field size is cut; with size 5, "Ankara" is stored as "Ankar". A
        // size of 0 means no limit.
        if (def.size > 0 && s.size() > def.size)
            s.truncate(def.size);
        // An empty text and a missing one are the same to the program.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc: {
        qint64 i = 0;
        if (type == QMetaType::QString || type == QMetaType::QByteArray) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool ok = false;
            i = s.toLongLong(&ok);
            // Text that is not a whole number is read as a float and rounded, so "12.6" is stored
            // as 13 when parseFloat accepts it.
            if (!ok) {
                const double d = parseFloat(s, &ok);
                if (!ok)
                    throw DataError(
                        QStringLiteral("'%1' geçerli bir tamsayı değil (%2).").arg(s, def.name));
                i = qRound64(d);
            }
        } else if (type == QMetaType::Double || type == QMetaType::Float) {
            i = qRound64(v.toDouble());
        } else if (type == QMetaType::Bool) {
            i = v.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            i = v.toLongLong(&ok);
            if (!ok)
                throw DataError(QStringLiteral("'%1' geçerli bir tamsayı değil (%2).")
                                    .arg(v.toString(), def.name));
        }
        // SmallInt must fit -32768 to 32767; Integer and AutoInc must fit a signed 32-bit value.
        if (def.type == FieldType::SmallInt && (i < -32768 || i > 32767))
            throw DataError(QStringLiteral("%1 değeri aralık dışında: %2").arg(def.name).arg(i));
        if (def.type != FieldType::SmallInt && (i < INT32_MIN || i > INT32_MAX))
            throw DataError(QStringLiteral("%1 değeri aralık dışında: %2").arg(def.name).arg(i));
        return i;
    }
    case FieldType::Float: {
        if (type == QMetaType::QString || type == QMetaType::QByteArray) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool ok = false;
            const double d = parseFloat(s, &ok);
            if (!ok)
                throw DataError(
                    QStringLiteral("'%1' geçerli bir sayı değil (%2).").arg(s, def.name));
            return d;
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            throw DataError(
                QStringLiteral("'%1' geçerli bir sayı değil (%2).").arg(v.toString(), def.name));
        return d;
    }
    case FieldType::Date: {
        QDate d;
        if (type == QMetaType::QDate)
            d = v.toDate();
        else if (type == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return {};
            // Text goes through parseDate; a result that is not a valid date throws with the
            // original text.
            d = parseDate(s);
        }
        if (!d.isValid())
            throw DataError(
                QStringLiteral("'%1' geçerli bir tarih değil (%2).").arg(v.toString(), def.name));
        return d;
    }
    case FieldType::Blob:
        // Text written to a blob is stored as its UTF-8 bytes.
        if (type == QMetaType::QString)
            return v.toString().toUtf8();
        return v.toByteArray();
    }
    return v;
}

void Table::setValue(const QString& field, const QVariant& value) {
    requireOpen();
    if (m_state == State::Browse)
        throw DataError(
            QStringLiteral("Tablo düzenleme kipinde değil: %1 (%2)").arg(m_def.name, field));
    const int idx = fieldIndex(field);
    if (idx < 0)
        throw DataError(QStringLiteral("Alan bulunamadı: %1 (%2)").arg(field, m_def.name));
    const QVariant nv = normalise(m_fields[idx], value);
    // The field is marked modified even when the value is unchanged, so post() writes it anyway;
    // fieldChanged fires only for a real change.
    m_modified[idx] = true;
    if (!sameValue(m_buffer[idx], nv)) {
        m_buffer[idx] = nv;
        emit fieldChanged(m_fields[idx].name);
    }
}

void Table::setAsString(const QString& field, const QString& text) {
    setValue(field, QVariant(text));
}

// Turns a search value into the form stored in the table: dates become ISO text as toSql writes
// them, dates searched in a text field take the dd.MM.yyyy form normalise() gives them, and float
// text is parsed.
QVariant Table::lookupValue(const FieldDef& def, const QVariant& v) const {
    if (!v.isValid() || v.isNull())
        return {};
    switch (def.type) {
    case FieldType::String:
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        return v.toString();
    case FieldType::Date:
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(Qt::ISODate);
        if (const QDate d = parseDate(v.toString()); d.isValid())
            return d.toString(Qt::ISODate);
        return v;
    case FieldType::Float:
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            const double d = parseFloat(v.toString(), &ok);
            return ok ? QVariant(d) : v;
        }
        return v;
    default:
        return v;
    }
}

bool Table::locate(const QString& fields, const QVariantList& values) {
    requireOpen();
    checkBrowseMode();
    // Empty names are skipped, so "Name;;Class" counts as two fields and needs two values.
    const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw DataError(QStringLiteral("Arama alanları ile değerleri uyuşmuyor: %1").arg(fields));
    QStringList conds;
    QVariantList binds;
    const bool useFilter = m_filtered && !m_whereSql.isEmpty();
    // The filter's condition goes first with its bound values first, keeping the placeholders in
    // the same order as the binds.
    if (useFilter) {
        conds << QLatin1Char('(') + m_whereSql + QLatin1Char(')');
        binds << m_whereValues;
    }
    for (int i = 0; i < names.size(); ++i) {
        const FieldDef def = fieldDef(names[i].trimmed());
        const QString col = m_db->quote(def.name);
        const QVariant v = lookupValue(def, values[i]);
        // An empty search value matches both a null field and an empty text.
        if (v.isNull() || (def.isText() && v.toString().isEmpty())) {
            conds << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col);
        } else {
            conds << col + QStringLiteral(" = ?");
            binds << v;
        }
    }
    // The same order as the visible rows is used, so the first match in SQL is the first visible
    // match.
    const QVariant found = m_db->scalar(
        QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3 LIMIT 1")
            .arg(m_db->quote(m_def.name), conds.join(QStringLiteral(" AND ")), orderClause()),
        binds);
    if (found.isNull())
        return false;
    const int idx = rowOf(found.toLongLong());
    if (idx < 0)
        return false; // added behind our back; visible after refresh()
    moveTo(idx);
    return true;
}

void Table::setFilter(const QString& filter) {
    if (filter == m_filter)
        return;
    // While closed or unfiltered the text is only stored; it is parsed when filtering takes
    // effect.
    if (m_open && m_filtered) {
        checkBrowseMode();
        const QString old = m_filter;
        m_filter = filter;
        try {
            applyFilterSql();
        } catch (...) {
            m_filter = old;
            applyFilterSql();
            throw;
        }
        reload(-1, 0);
        resetCursorFlags();
        emit rowsChanged();
        emit currentChanged();
    } else {
        m_filter = filter;
    }
}

void Table::setFiltered(bool on) {
    if (on == m_filtered)
        return;
    if (!m_open) {
        m_filtered = on;
        return;
    }
    checkBrowseMode();
    // If the filter cannot be parsed, filtering stays off and the error is passed on without
    // reloading.
    if (on) {
        m_filtered = true;
        try {
            applyFilterSql();
        } catch (...) {
            m_filtered = false;
            throw;
        }
    } else {
        m_filtered = false;
        m_whereSql.clear();
        m_whereValues.clear();
    }
    // After a filter change the cursor goes to the first visible row.
    reload(-1, 0);
    resetCursorFlags();
    emit rowsChanged();
    emit currentChanged();
}

void Table::setFilterCaseInsensitive(bool on) {
    if (on == m_caseInsensitive)
        return;
    m_caseInsensitive = on;
    // When the filter is active it is parsed again with the new case rule and the rows reloaded.
    if (m_open && m_filtered) {
        checkBrowseMode();
        applyFilterSql();
        reload(-1, 0);
        resetCursorFlags();
        emit rowsChanged();
        emit currentChanged();
    }
}

void Table::setIndexName(const QString& name) {
    // The name is checked against the definition even while the table is closed.
    if (!name.isEmpty()) {
        bool found = false;
        m_def.indexFields(name, &found);
        if (!found)
            throw DataError(QStringLiteral("İndeks bulunamadı: %1 (%2)").arg(name, m_def.name));
    }
    // A name differing only in case keeps the same order, so only the stored spelling changes and
    // no reload is done.
    if (name.compare(m_indexName, Qt::CaseInsensitive) == 0) {
        m_indexName = name;
        return;
    }
    if (!m_open) {
        m_indexName = name;
        return;
    }
    checkBrowseMode();
    // The current record is kept when it is still visible after the reorder; otherwise the first
    // row becomes current.
    const qint64 keep = currentRowId();
    m_indexName = name;
    reload(keep, 0);
    emit rowsChanged();
    emit currentChanged();
}
