#pragma once

#include "CellRange.h"
#include "SpreadsheetError.h"

#include <QHash>
#include <QString>

// The cells of one worksheet as the texts a user sees, kept sparse: a class list of a
// few hundred cells may still name a cell far down the sheet.
class SheetContents {
public:
    // A hostile or broken file may claim millions of cells; beyond this we refuse it
    // instead of filling the memory.
    static constexpr qsizetype MaxCells = 2'000'000;

    static SpreadsheetError tooLargeError();

    explicit SheetContents(const QString& name = {});

    QString name() const { return m_name; }

    // Negative positions (from a damaged file) are ignored; an empty text clears the cell.
    void setCell(int row, int column, const QString& text);
    QString cellText(int row, int column) const;
    bool hasCell(int row, int column) const;

    // Smallest rectangle holding every non-empty cell.
    CellRange usedRange() const;
    qsizetype cellCount() const { return m_cells.size(); }

    // Calls f(row, column, text) for every non-empty cell, in no particular order.
    template <typename F> void forEachCell(F f) const {
        for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
            f(int(it.key() >> 32), int(it.key() & 0xffffffffu), it.value());
    }

private:
    static quint64 key(int row, int column) {
        return (quint64(quint32(row)) << 32) | quint64(quint32(column));
    }

    QString m_name;
    QHash<quint64, QString> m_cells;
    mutable CellRange m_range;
    mutable bool m_rangeValid = true;
};
