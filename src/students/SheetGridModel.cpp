/*
 * A read-only table model over a fixed grid. showSheet copies a worksheet's non-empty cells into a
 * hash keyed by row and column. data serves text, tooltip and background from that copy, so the
 * view never reads the workbook. Titles and highlight are set separately, and each only announces
 * a header or background change.
 */
#include "SheetGridModel.h"

#include "SheetContents.h"

#include <algorithm>

SheetGridModel::SheetGridModel(int rows, int columns, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_columns(columns) {}

int SheetGridModel::rowCount(const QModelIndex& parent) const {
    // Child indexes have no rows, so views treat the model as a flat table.
    return parent.isValid() ? 0 : m_rows;
}

int SheetGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant SheetGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_cells.value(key(index.row(), index.column()));
    case Qt::BackgroundRole: {
        const QColor colour = cellColour(index.row(), index.column());
        // An invalid colour returns an empty QVariant, so the view's own background shows.
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant SheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal && m_titles.contains(section))
        return m_titles.value(section);
    // Sections without a title show their 1-based number, so column 0 reads "1".
    return QString::number(section + 1);
}

void SheetGridModel::showSheet(const SheetContents& sheet) {
    beginResetModel();
    m_cells.clear();
    const CellRange range = sheet.usedRange();
    // Only cells inside both the used range and the grid are copied. A cell on row 500 of a
    // 100-row grid is dropped, and empty texts are not stored.
    for (int r = std::max(range.firstRow, 0); r <= std::min(range.lastRow, m_rows - 1); ++r)
        for (int c = std::max(range.firstColumn, 0); c <= std::min(range.lastColumn, m_columns - 1);
             ++c)
            if (const QString text = sheet.cellText(r, c); !text.isEmpty())
                m_cells.insert(key(r, c), text);
    endResetModel();
}

QString SheetGridModel::cellText(int row, int column) const {
    return m_cells.value(key(row, column));
}

void SheetGridModel::setColumnTitles(const QMap<int, QString>& titles) {
    m_titles = titles;
    emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

void SheetGridModel::setHighlight(int firstRow, int lastRow, const QMap<int, QColor>& colours) {
    m_firstRow = firstRow;
    m_lastRow = lastRow;
    m_colours = colours;
    emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1), {Qt::BackgroundRole});
}

QColor SheetGridModel::cellColour(int row, int column) const {
    // The highlight bounds are 1-based while row is 0-based. With rows 2..5 highlighted, 0-based
    // rows 1..4 get colours. Columns missing from the map get an invalid colour.
    const int shownRow = row + 1;
    if (shownRow < m_firstRow || shownRow > m_lastRow)
        return {};
    return m_colours.value(column);
}
