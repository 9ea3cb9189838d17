/*
 * Shows a DataSet in a Qt grid and keeps the grid's selection and the data set's current record in
 * step. Signals from the data set drive the model: a change of rows resets it, a move of the
 * current record repaints the old and new rows and moves the selection, and a field or state
 * change repaints the current row. In the other direction, a user's change of the selection's
 * current row moves the data set through setCurrentRow. m_syncing marks the selection changes the
 * model makes itself, so they are not sent back to the data set.
 */
#include "TableModel.h"

#include "DataError.h"
#include "DataSet.h"

#include <QItemSelectionModel>

TableModel::TableModel(DataSet* data, QObject* parent)
    : QAbstractTableModel(parent), m_data(data), m_selection(new QItemSelectionModel(this, this)) {
    connect(data, &DataSet::rowsChanged, this, &TableModel::onRowsChanged);
    connect(data, &DataSet::currentChanged, this, &TableModel::onCurrentChanged);
    connect(data, &DataSet::fieldChanged, this, &TableModel::onFieldChanged);
    // A state change repaints the current row the same way a field change does, since valueAt
    // shows the edit buffer while a record is being edited.
    connect(data, &DataSet::stateChanged, this, &TableModel::onFieldChanged);
    connect(m_selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Skips changes made by syncSelection and a cleared current index, so only a
                // user's move reaches the data set.
                if (m_syncing || !current.isValid())
                    return;
                setCurrentRow(current.row());
            });
    // m_lastRow starts at the current record, so the first move is measured from it.
    m_lastRow = data->recNo();
    syncSelection();
}

TableModel::~TableModel() = default;

void TableModel::setColumns(const QStringList& fields) {
    beginResetModel();
    m_columns = fields;
    endResetModel();
    syncSelection();
}

QStringList TableModel::columns() const {
    if (!m_columns.isEmpty() || !m_data)
        return m_columns;
    return m_data->fieldNames();
}

void TableModel::setColumnTitle(const QString& field, const QString& title) {
    // Titles are keyed by the lower-case field name, the same key headerData looks them up by. The
    // header is refreshed only when the field, matched by its exact name, is one of the shown
    // columns.
    m_titles.insert(field.toLower(), title);
    const int c = int(columns().indexOf(field));
    if (c >= 0)
        emit headerDataChanged(Qt::Horizontal, c, c);
}

// Maps a grid column to the data set's field index. With no columns set the two are the same; a
// column outside the set gives -1.
int TableModel::dataColumn(int column) const {
    if (!m_data)
        return -1;
    if (m_columns.isEmpty())
        return column;
    if (column < 0 || column >= m_columns.size())
        return -1;
    return m_data->fieldIndex(m_columns[column]);
}

int TableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_data || !m_data->isOpen())
        return 0;
    return m_data->recordCount();
}

int TableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_data)
        return 0;
    return int(columns().size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_data)
        return {};
    const int col = dataColumn(index.column());
    if (col < 0)
        return {};
    const QList<FieldDef> defs = m_data->fieldDefs();
    if (col >= defs.size())
        return {};
    const FieldDef& def = defs[col];
    try {
        // A record being edited shows its edit buffer (valueAt does), so every grid sees the
        // change; a record being inserted is not in the grid until it is posted.
        const QVariant v = m_data->valueAt(index.row(), col);
        switch (role) {
        case Qt::DisplayRole:
            // A blob shows a placeholder text, or nothing when it is null.
            if (def.type == FieldType::Blob)
                return v.isNull() ? QVariant() : QVariant(QStringLiteral("(BLOB)"));
            return DataSet::displayText(def, v);
        case Qt::EditRole:
            return v;
        case Qt::TextAlignmentRole:
            return def.isNumeric() ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        default:
            return {};
        }
    } catch (const DataError&) {
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const QStringList cols = columns();
    if (section < 0 || section >= cols.size())
        return {};
    return m_titles.value(cols[section].toLower(), cols[section]);
}

void TableModel::setCurrentRow(int row) {
    if (!m_data || !m_data->isOpen())
        return;
    m_data->moveTo(row);
}

int TableModel::currentRow() const {
    return m_data ? m_data->recNo() : -1;
}

void TableModel::onRowsChanged() {
    beginResetModel();
    endResetModel();
    m_lastRow = currentRow();
    syncSelection();
    emit currentRowChanged(m_lastRow);
}

// currentRowChanged is emitted only when the row really differs. Moving from 3 to 5 repaints rows
// 3 and 5 and sends 5; staying on 3 repaints row 3 and sends nothing.
void TableModel::onCurrentChanged() {
    const int row = currentRow();
    const int cols = columnCount();
    if (cols > 0) {
        // Contents of the old and new current row may have changed (post, cancel).
        if (m_lastRow >= 0 && m_lastRow < rowCount())
            emit dataChanged(index(m_lastRow, 0), index(m_lastRow, cols - 1));
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, cols - 1));
    }
    const bool moved = row != m_lastRow;
    m_lastRow = row;
    syncSelection();
    if (moved)
        emit currentRowChanged(row);
}

void TableModel::onFieldChanged() {
    const int row = currentRow();
    const int cols = columnCount();
    if (row >= 0 && row < rowCount() && cols > 0)
        emit dataChanged(index(row, 0), index(row, cols - 1));
}

// A current record outside the rows clears the selection. Otherwise the selection moves to the
// record's row, keeping the user's column (column 0 when there is none), and nothing happens when
// it is already there.
void TableModel::syncSelection() {
    if (!m_data)
        return;
    const int row = currentRow();
    const QModelIndex cur = m_selection->currentIndex();
    if (row < 0 || row >= rowCount()) {
        if (cur.isValid()) {
            m_syncing = true;
            m_selection->clear();
            m_syncing = false;
        }
        return;
    }
    if (cur.isValid() && cur.row() == row)
        return;
    m_syncing = true;
    const int column = cur.isValid() ? cur.column() : 0;
    m_selection->setCurrentIndex(index(row, qMax(0, column)),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
}
