/*
 * Fills read settings from the settings table's MinOkuma and Ciftark, each 0 when it has no
 * record, plus the given shifts.
 */
#include "ReadThresholds.h"

#include "TDM.h"
#include "Table.h"

ReadSettings ReadThresholds::from(TDM& dm, int dx, int dy) {
    ReadSettings s;
    Table& ayar = *dm.TAyar();
    const bool has = ayar.recordCount() > 0;
    s.minimum = has ? ayar.asInteger(QStringLiteral("MinOkuma")) : 0;
    s.difference = has ? ayar.asInteger(QStringLiteral("Ciftark")) : 0;
    s.dx = dx;
    s.dy = dy;
    return s;
}
