/*
 * Rows are filled by addRow and emptied by clear, and one of them is current. Field names are
 * matched regardless of case through m_index, while fieldNames returns them as they were given.
 */
#pragma once

#include "ReportDataSource.h"

#include <QHash>
#include <QList>
#include <QVariantList>

// Rows held in memory: sample reports, tests and data computed by a window.
class MemoryReportSource : public ReportDataSource {
public:
    explicit MemoryReportSource(const QStringList& fields = {});

    void setFields(const QStringList& fields);
    void addRow(const QVariantList& values);
    void clear();

    QStringList fieldNames() const override { return m_fields; }
    bool hasField(const QString& field) const override;
    int rowCount() const override { return int(m_rows.size()); }
    int currentRow() const override { return m_row; }
    void moveTo(int row) override;
    QVariant value(const QString& field) const override;
    int column(const QString& field) const override;
    QVariant columnValue(int column) const override;

private:
    QStringList m_fields;
    QHash<QString, int> m_index; // lower-case name -> column
    QList<QVariantList> m_rows;
    // This is -1 while there are no rows. addRow sets it to 0 and clear sets it back to -1.
    int m_row = -1;
};
