#include "LookupCombo.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

LookupCombo::LookupCombo(const QStringList& titles, int shownColumn, QWidget* parent)
    : QComboBox(parent), m_model(new QStandardItemModel(this)), m_titles(titles),
      m_shown(shownColumn) {
    m_model->setHorizontalHeaderLabels(titles);
    setModel(m_model);
    setModelColumn(shownColumn);
    auto* view = new QTableView(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setShowGrid(false);
    view->setMinimumWidth(120 * int(titles.size()));
    setView(view);
    setCurrentIndex(-1);
    // Qt hides the list before it applies the clicked (or Enter-ed) row, so the close is
    // reported only once the row is in place: at once when a row was chosen, or on the next
    // turn of the event loop when the list was closed without a choice. A choice made with
    // the keys or the wheel while the list is closed is a choice too.
    connect(this, &QComboBox::activated, this, [this] {
        m_closePending = false;
        emit closedUp();
    });
}

void LookupCombo::setLoader(Loader loader) {
    m_loader = std::move(loader);
    reload();
}

void LookupCombo::reload() {
    if (!m_loader)
        return;
    const QStringList chosen = hasChoice() ? m_rows.value(currentIndex()) : QStringList();
    const QSignalBlocker block(this);
    m_rows = m_loader();
    m_model->clear();
    m_model->setHorizontalHeaderLabels(m_titles);
    for (const QStringList& row : std::as_const(m_rows)) {
        QList<QStandardItem*> items;
        for (int c = 0; c < m_titles.size(); ++c) {
            auto* item = new QStandardItem(row.value(c));
            item->setEditable(false);
            items << item;
        }
        m_model->appendRow(items);
    }
    setModelColumn(m_shown);
    setCurrentIndex(chosen.isEmpty() ? -1 : int(m_rows.indexOf(chosen)));
}

QString LookupCombo::value(int column) const {
    return hasChoice() ? m_rows.value(currentIndex()).value(column) : QString();
}

bool LookupCombo::choose(const QString& text) {
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].value(m_shown) == text) {
            setCurrentIndex(i);
            m_closePending = false;
            emit closedUp();
            return true;
        }
    }
    return false;
}

void LookupCombo::showPopup() {
    reload();
    QComboBox::showPopup();
    m_popupOpen = true;
}

void LookupCombo::hidePopup() {
    QComboBox::hidePopup();
    // Qt may hide an already hidden list again; only a list that was open closes.
    if (!m_popupOpen)
        return;
    m_popupOpen = false;
    m_closePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_closePending)
                return;
            m_closePending = false;
            emit closedUp();
        },
        Qt::QueuedConnection);
}
