#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// Lists the data sets a report can read, under their user names, with their fields; the
// chosen field comes back in the form report texts use: <Sorgu."Ad">.
class FieldPickerDialog : public QDialog {
    Q_OBJECT
public:
    using DataSetFields = QList<QPair<QString, QStringList>>; // user name -> fields

    explicit FieldPickerDialog(const DataSetFields& sets, QWidget* parent = nullptr);

    // The field reference of the current item; empty when a data set (or nothing) is chosen.
    QString reference() const;
    static QString reference(const QString& dataSet, const QString& field);
    QTreeWidget* tree() const { return m_tree; }
    // Selects the field (for tests and for reopening on the last choice).
    bool select(const QString& dataSet, const QString& field);

private:
    void filterChanged(const QString& text);

    QTreeWidget* m_tree = nullptr;
    QLineEdit* m_filter = nullptr;
};
