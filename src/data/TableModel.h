#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>

class DataSet;
class QItemSelectionModel;

// Grid model over a Table or Query: shows the visible rows, and keeps the grid's current
// row and the data set's current record in step in both directions through its
// selection model (give it to the view with view->setSelectionModel(model->selectionModel())).
// Several models (windows) may show the same table; all follow its current record.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableModel(DataSet* data, QObject* parent = nullptr);
    ~TableModel() override;

    DataSet* dataSet() const { return m_data; }

    // Shown fields in order; empty = every field of the data set.
    void setColumns(const QStringList& fields);
    QStringList columns() const;
    void setColumnTitle(const QString& field, const QString& title);

    QItemSelectionModel* selectionModel() const { return m_selection; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Makes `row` the data set's current record (as a click in the grid does).
    void setCurrentRow(int row);
    int currentRow() const;

signals:
    void currentRowChanged(int row);

private:
    void onRowsChanged();
    void onCurrentChanged();
    void onFieldChanged();
    void syncSelection();
    int dataColumn(int column) const;

    QPointer<DataSet> m_data;
    QItemSelectionModel* m_selection;
    QStringList m_columns;
    QHash<QString, QString> m_titles; // lower-case field -> title
    bool m_syncing = false;
    int m_lastRow = -1;
};
