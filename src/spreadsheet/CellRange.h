#pragma once

// A rectangle of cells, zero-based and inclusive. An empty sheet has an empty range
// (last before first), so loops over it run zero times.
struct CellRange {
    int firstRow = 0;
    int lastRow = -1;
    int firstColumn = 0;
    int lastColumn = -1;

    bool isEmpty() const { return lastRow < firstRow || lastColumn < firstColumn; }
    int rowCount() const { return isEmpty() ? 0 : lastRow - firstRow + 1; }
    int columnCount() const { return isEmpty() ? 0 : lastColumn - firstColumn + 1; }
    bool operator==(const CellRange&) const = default;
};
