/*
 * Reports a field as present when fieldNames() holds it in any letter case.
 */
#include "ReportDataSource.h"

bool ReportDataSource::hasField(const QString& field) const {
    return fieldNames().contains(field, Qt::CaseInsensitive);
}
