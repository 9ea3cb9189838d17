#pragma once

#include "ReportDataSource.h"

#include <QPointer>

class DataSet;

// A table or query of the data module seen by reports. It never opens or closes the data
// set (windows own it); a closed data set has no rows. In current-record-only mode it
// shows the record the program stands on and never moves it.
class DataSetReportSource : public ReportDataSource {
public:
    explicit DataSetReportSource(DataSet* dataSet, bool currentRecordOnly = false);

    DataSet* dataSet() const { return m_dataSet; }

    QStringList fieldNames() const override;
    bool hasField(const QString& field) const override;
    int rowCount() const override;
    int currentRow() const override;
    void moveTo(int row) override;
    QVariant value(const QString& field) const override;
    int column(const QString& field) const override;
    QVariant columnValue(int column) const override;
    bool currentRecordOnly() const override { return m_currentOnly; }

private:
    QPointer<DataSet> m_dataSet;
    bool m_currentOnly;
};
