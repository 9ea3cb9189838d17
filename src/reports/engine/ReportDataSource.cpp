/*
 * Name-based defaults built on fieldNames and value: column gives the first case-insensitive
 * match, and columnValue maps the number back to a name, fetching the field list each call.
 */
#include "ReportDataSource.h"

bool ReportDataSource::hasField(const QString& field) const {
    return fieldNames().contains(field, Qt::CaseInsensitive);
}

int ReportDataSource::column(const QString& field) const {
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ReportDataSource::columnValue(int column) const {
    const QStringList names = fieldNames();
    return column >= 0 && column < names.size() ? value(names[column]) : QVariant();
}
