#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QMap>

class SheetContents;

// The grid of the import windows: a fixed number of rows and columns numbered from 1 in
// the headers, cells copied from a worksheet, optional header titles over mapped columns
// and colours for the cells that will be imported.
class SheetGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    SheetGridModel(int rows, int columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Shows a worksheet: the cells of its used range that fit the grid replace whatever
    // an earlier workbook left in it.
    void showSheet(const SheetContents& sheet);
    QString cellText(int row, int column) const;

    // Column titles: the numbers 1..n, except those given (0-based column).
    void setColumnTitles(const QMap<int, QString>& titles);
    // Colours by 0-based column for the rows firstRow..lastRow (1-based, inclusive).
    void setHighlight(int firstRow, int lastRow, const QMap<int, QColor>& columnColours);
    QColor cellColour(int row, int column) const;

private:
    static quint64 key(int row, int column) {
        return (quint64(quint32(row)) << 32) | quint64(quint32(column));
    }

    int m_rows;
    int m_columns;
    QHash<quint64, QString> m_cells;
    QMap<int, QString> m_titles;
    int m_firstRow = 0;
    int m_lastRow = 0;
    QMap<int, QColor> m_colours;
};
