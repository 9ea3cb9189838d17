#pragma once

#include "YksSheetScorer.h"

class DataSet;
class TDM;

// A stored YKS result read back from the current row of the results table, in the form a
// freshly stored sheet is shown in (the reading window shows a row picked in its grid as it
// shows a sheet it has read).
class YksResultRow {
public:
    // The current row of `results` (YKSSONUC); the photo is looked up in the register by
    // number through a query of its own. Status StudentNotFound when there is no current row.
    static YksStoreResult read(TDM& dm, const DataSet& results);
};
