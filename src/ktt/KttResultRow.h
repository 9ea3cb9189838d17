#pragma once

#include "KttSheetScorer.h"

class DataSet;
class TDM;

// A stored KTT result read back from the current row of the results table, in the form a
// freshly stored sheet is shown in: the reading window shows a row the operator picks in its
// grid, or the row just re-scored, exactly as it shows a sheet it has read.
class KttResultRow {
public:
    // The current row of `results` (a SnvSonuc table or query); the photo is looked up in the
    // register by number without moving the shared student table. Status StudentNotFound when
    // there is no current row.
    static KttStoreResult read(TDM& dm, const DataSet& results);
};
