/*
 * Adapts a DataSet to the report source, checking on each call that it still exists (the QPointer
 * clears when it is deleted) and is open. Otherwise it reads as having no rows and no value. In
 * current-record-only mode the record the set stands on is row 0 of a one-row source.
 */
#include "DataSetReportSource.h"

#include "DataSet.h"

DataSetReportSource::DataSetReportSource(DataSet* dataSet, bool currentRecordOnly)
    : m_dataSet(dataSet), m_currentOnly(currentRecordOnly) {}

QStringList DataSetReportSource::fieldNames() const {
    return m_dataSet ? m_dataSet->fieldNames() : QStringList();
}

bool DataSetReportSource::hasField(const QString& field) const {
    return m_dataSet && m_dataSet->fieldIndex(field) >= 0;
}

// In current-record-only mode this is 1 when the set stands on a record (recNo 0 or more), else 0.
int DataSetReportSource::rowCount() const {
    if (!m_dataSet || !m_dataSet->isOpen())
        return 0;
    if (m_currentOnly)
        return m_dataSet->recNo() >= 0 ? 1 : 0;
    return m_dataSet->recordCount();
}

int DataSetReportSource::currentRow() const {
    if (!m_dataSet || !m_dataSet->isOpen())
        return -1;
    if (m_currentOnly)
        return m_dataSet->recNo() >= 0 ? 0 : -1;
    return m_dataSet->recNo();
}

// The set is moved only when the row differs, so asking for the row it already stands on leaves it
// untouched.
void DataSetReportSource::moveTo(int row) {
    if (!m_dataSet || !m_dataSet->isOpen() || m_currentOnly)
        return;
    if (m_dataSet->recNo() != row)
        m_dataSet->moveTo(row);
}

QVariant DataSetReportSource::value(const QString& field) const {
    if (!m_dataSet || !m_dataSet->isOpen() || m_dataSet->recNo() < 0)
        return {};
    return m_dataSet->value(field);
}

int DataSetReportSource::column(const QString& field) const {
    return m_dataSet ? m_dataSet->fieldIndex(field) : -1;
}

QVariant DataSetReportSource::columnValue(int column) const {
    if (!m_dataSet || !m_dataSet->isOpen() || m_dataSet->recNo() < 0 || column < 0)
        return {};
    // While a record is edited its edit buffer is what the program shows.
    if (m_dataSet->state() != DataSet::State::Browse)
        return m_dataSet->value(m_dataSet->fieldNames().value(column));
    // In browse state the stored row is read by position at the current record.
    return m_dataSet->valueAt(m_dataSet->recNo(), column);
}
