/*
 * Keeps the workbook's day-zero date, ignoring dates that QDate rejects.
 */
#include "OrcusGlobalSettings.h"

void OrcusGlobalSettings::set_origin_date(int year, int month, int day) {
    const QDate date(year, month, day);
    if (date.isValid())
        m_origin = date;
}
