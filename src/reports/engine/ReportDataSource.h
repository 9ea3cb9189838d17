#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// A row source that report expressions read by its user name. The engine walks the
// source of a master band row by row; other sources are read at their current row.
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;

    virtual QStringList fieldNames() const = 0;
    // Field names match without regard to case.
    virtual bool hasField(const QString& field) const;
    virtual int rowCount() const = 0;
    // 0-based; -1 when there is no current row.
    virtual int currentRow() const = 0;
    virtual void moveTo(int row) = 0;
    // Value of the current row; null when there is none.
    virtual QVariant value(const QString& field) const = 0;
    // Column number of a field (-1 when unknown) and the value of that column in the
    // current row: the engine looks each field up once and reads by column after that.
    virtual int column(const QString& field) const;
    virtual QVariant columnValue(int column) const;
    // A source that only ever shows its current record: as a master it prints that one
    // record and is never moved.
    virtual bool currentRecordOnly() const { return false; }
};
