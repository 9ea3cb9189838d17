/*
 * Stores a sheet's non-empty cell texts in a hash keyed by row and column packed into 64 bits,
 * capped at MaxCells entries. The used range grows as new cells arrive and is marked stale when a
 * cell is removed. usedRange then rebuilds it by scanning every cell.
 */
#include "SheetContents.h"

#include "SpreadsheetError.h"

#include <algorithm>

SheetContents::SheetContents(const QString& name) : m_name(name) {}

void SheetContents::setCell(int row, int column, const QString& text) {
    if (row < 0 || column < 0)
        return;
    const quint64 k = key(row, column);
    // Empty text removes the cell instead of storing it, so cellText returns an empty string
    // either way.
    if (text.isEmpty()) {
        if (m_cells.remove(k) > 0)
            m_rangeValid = false;
        return;
    }
    const bool isNew = !m_cells.contains(k);
    // Only new cells count toward the limit, so overwriting a cell on a full sheet still works.
    if (isNew && m_cells.size() >= MaxCells)
        throw tooLargeError();
    m_cells.insert(k, text);
    // An overwrite cannot grow the range, and a stale range is rebuilt in full by usedRange
    // anyway.
    if (!isNew || !m_rangeValid)
        return;
    if (m_range.isEmpty()) {
        m_range = {row, row, column, column};
    } else {
        m_range.firstRow = std::min(m_range.firstRow, row);
        m_range.lastRow = std::max(m_range.lastRow, row);
        m_range.firstColumn = std::min(m_range.firstColumn, column);
        m_range.lastColumn = std::max(m_range.lastColumn, column);
    }
}

SpreadsheetError SheetContents::tooLargeError() {
    return SpreadsheetError(
        SpreadsheetError::Kind::TooLarge,
        QStringLiteral("Çalışma sayfası çok büyük; en çok %1 dolu hücre okunabilir.")
            .arg(MaxCells));
}

QString SheetContents::cellText(int row, int column) const {
    if (row < 0 || column < 0)
        return {};
    return m_cells.value(key(row, column));
}

bool SheetContents::hasCell(int row, int column) const {
    return row >= 0 && column >= 0 && m_cells.contains(key(row, column));
}

CellRange SheetContents::usedRange() const {
    if (!m_rangeValid) {
        CellRange range;
        for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
            const int row = int(it.key() >> 32);
            const int column = int(it.key() & 0xffffffffu);
            if (range.isEmpty()) {
                range = {row, row, column, column};
                continue;
            }
            range.firstRow = std::min(range.firstRow, row);
            range.lastRow = std::max(range.lastRow, row);
            range.firstColumn = std::min(range.firstColumn, column);
            range.lastColumn = std::max(range.lastColumn, column);
        }
        m_range = range;
        m_rangeValid = true;
    }
    return m_range;
}
