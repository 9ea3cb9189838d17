/*
 * Rows are kept as value lists in field order, with a lower-case name index so field lookups
 * ignore case. m_row is the current row, -1 when there are none.
 */
#include "MemoryReportSource.h"

MemoryReportSource::MemoryReportSource(const QStringList& fields) {
    setFields(fields);
}

// Names differing only by case keep the later column: with fields "Ad" and "AD", "ad" maps to 1.
// The rows already held are left as they are.
void MemoryReportSource::setFields(const QStringList& fields) {
    m_fields = fields;
    m_index.clear();
    for (int i = 0; i < fields.size(); ++i)
        m_index.insert(fields[i].toLower(), i);
}

// The first row added becomes current, and later rows leave the current row where it is.
void MemoryReportSource::addRow(const QVariantList& values) {
    m_rows << values;
    if (m_row < 0)
        m_row = 0;
}

void MemoryReportSource::clear() {
    m_rows.clear();
    m_row = -1;
}

bool MemoryReportSource::hasField(const QString& field) const {
    return m_index.contains(field.toLower());
}

void MemoryReportSource::moveTo(int row) {
    if (m_rows.isEmpty()) {
        m_row = -1;
        return;
    }
    // A row out of range is clamped: moveTo(10) on 3 rows lands on row 2, and moveTo(-1) lands on
    // row 0.
    m_row = qBound(0, row, int(m_rows.size()) - 1);
}

QVariant MemoryReportSource::value(const QString& field) const {
    if (m_row < 0)
        return {};
    const auto it = m_index.constFind(field.toLower());
    if (it == m_index.cend())
        return {};
    const QVariantList& r = m_rows[m_row];
    // A row shorter than the field list reads as empty in its missing columns.
    return *it < r.size() ? r[*it] : QVariant();
}

int MemoryReportSource::column(const QString& field) const {
    return m_index.value(field.toLower(), -1);
}

QVariant MemoryReportSource::columnValue(int column) const {
    if (m_row < 0 || column < 0)
        return {};
    const QVariantList& r = m_rows[m_row];
    return column < r.size() ? r[column] : QVariant();
}
