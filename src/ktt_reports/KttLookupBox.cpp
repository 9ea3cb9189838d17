/*
 * Builds an editable combo box whose rows live in a QStandardItemModel with a fixed column count;
 * column 0 holds the value shown and returned. With more than one column, the arrow's list becomes
 * a headerless table view. Typing drives a QCompleter that matches column 0 anywhere in the text,
 * ignoring case, in its own tree popup. Picks from either list emit chosen(), and closedUp()
 * follows each close of the combo's list and each completer pick.
 */
#include "KttLookupBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

KttLookupBox::KttLookupBox(int columns, QWidget* parent)
    : QComboBox(parent), m_model(new QStandardItemModel(0, columns, this)) {
    setEditable(true);
    // With NoInsert, pressing Enter on typed text never adds a row to the model.
    setInsertPolicy(QComboBox::NoInsert);
    setModel(m_model);
    setModelColumn(0);
    lineEdit()->setClearButtonEnabled(true);

    if (columns > 1) {
        auto* table = new QTableView(this);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setShowGrid(false);
        table->horizontalHeader()->setStretchLastSection(true);
        setView(table);
    }

    m_completer = new QCompleter(m_model, this);
    m_completer->setCompletionColumn(0);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    auto* list = new QTreeView;
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_completer->setPopup(list);
    setCompleter(m_completer);

    connect(this, &QComboBox::activated, this,
            [this](int index) { emit chosen(m_model->item(index, 0)->text()); });
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& text) {
                // A completer pick does not pass through the combo's hidePopup, so closedUp() is
                // emitted here directly.
                setEditText(text);
                emit chosen(text);
                emit closedUp();
            });
    // Every typed letter opens the list of matching rows, even the first one.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // An empty text, for instance after the clear button, opens no list.
        if (text.isEmpty())
            return;
        m_completer->setCompletionPrefix(text);
        m_completer->complete();
    });
}

void KttLookupBox::setRows(const QList<QStringList>& rows) {
    // Clearing the model and resetting the index would change the edit text, so the typed text is
    // saved first and restored afterwards.
    const QString typed = currentText();
    m_model->removeRows(0, m_model->rowCount());
    for (const QStringList& row : rows) {
        QList<QStandardItem*> items;
        for (int c = 0; c < m_model->columnCount(); ++c) {
            auto* item = new QStandardItem(row.value(c));
            item->setEditable(false);
            items << item;
        }
        m_model->appendRow(items);
    }
    setCurrentIndex(-1);
    setEditText(typed);
    if (auto* table = qobject_cast<QTableView*>(view()))
        table->resizeColumnsToContents();
}

int KttLookupBox::rowCount() const {
    return m_model->rowCount();
}

void KttLookupBox::setValue(const QString& value) {
    // When the value is not in the rows, findText gives -1, which leaves no row selected while the
    // box still shows the value.
    const int row = findText(value);
    setCurrentIndex(row);
    setEditText(value);
}

void KttLookupBox::hidePopup() {
    // Checked before the base call hides the view, so closedUp() fires only when the list was
    // actually open.
    const bool wasOpen = view()->isVisible();
    QComboBox::hidePopup();
    if (wasOpen)
        emit closedUp();
}
