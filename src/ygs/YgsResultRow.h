#pragma once

#include "YgsSheetScorer.h"

class DataSet;
class TDM;

// A stored YGS result read back from the current row of the results table, in the form a
// freshly stored sheet is shown in (the reading window shows a row picked in its grid, or the
// row just re-scored, as it shows a sheet it has read).
class YgsResultRow {
public:
    // The current row of `results` (YGSSONUC); the photo is looked up in the register by
    // number through a query of its own. Status StudentNotFound when there is no current row.
    static YgsStoreResult read(TDM& dm, const DataSet& results);
};
