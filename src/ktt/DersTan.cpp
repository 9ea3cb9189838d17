/*
 * A dialog over the lessons table: a navigator toolbar of ten actions, a grid with the single
 * DersAdi column, and a line edit for the current lesson's name. Every action and keystroke runs
 * through ActionGuard. The table's currentChanged, stateChanged and rowsChanged signals each
 * refresh the line edit and which actions are enabled. Typing in the line edit puts the table into
 * append or edit state and writes the name at once; Post or Cancel ends that state, and closing
 * the dialog cancels any pending edit.
 */
#include "DersTan.h"

#include "ActionGuard.h"
#include "LengthLimit.h"
#include "TDM.h"
#include "Table.h"
#include "TableModel.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

TDersTan::TDersTan(TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("DersTan"));
    setWindowTitle(QStringLiteral("Ders Tanımları"));
    resize(420, 520);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Navigator"));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(20, 20));
    // Each action is looked up again by its object name in action(), so these names must match
    // those updateActions() asks for.
    addAction(bar, QStringLiteral("First"), QStyle::SP_MediaSkipBackward,
              QStringLiteral("İlk kayıt"), &TDersTan::first);
    addAction(bar, QStringLiteral("Prior"), QStyle::SP_ArrowLeft, QStringLiteral("Önceki kayıt"),
              &TDersTan::prior);
    addAction(bar, QStringLiteral("Next"), QStyle::SP_ArrowRight, QStringLiteral("Sonraki kayıt"),
              &TDersTan::next);
    addAction(bar, QStringLiteral("Last"), QStyle::SP_MediaSkipForward, QStringLiteral("Son kayıt"),
              &TDersTan::last);
    addAction(bar, QStringLiteral("Insert"), QStyle::SP_FileIcon, QStringLiteral("Yeni kayıt"),
              &TDersTan::insert);
    addAction(bar, QStringLiteral("Delete"), QStyle::SP_TrashIcon, QStringLiteral("Kaydı sil"),
              &TDersTan::remove);
    addAction(bar, QStringLiteral("Edit"), QStyle::SP_FileDialogDetailedView,
              QStringLiteral("Kaydı değiştir"), &TDersTan::edit);
    addAction(bar, QStringLiteral("Post"), QStyle::SP_DialogApplyButton, QStringLiteral("Kaydet"),
              &TDersTan::post);
    addAction(bar, QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton,
              QStringLiteral("Vazgeç"), &TDersTan::cancel);
    addAction(bar, QStringLiteral("Refresh"), QStyle::SP_BrowserReload, QStringLiteral("Yenile"),
              &TDersTan::refresh);
    layout->addWidget(bar);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    // The model is parented to the dialog and shows only DersAdi of the shared lessons table,
    // under the caption "Ders Adı".
    m_model = new TableModel(m_dm.TDersler(), this);
    m_model->setColumns({QStringLiteral("DersAdi")});
    m_model->setColumnTitle(QStringLiteral("DersAdi"), QStringLiteral("Ders Adı"));
    m_grid->setModel(m_model);
    // The grid uses the model's selection model rather than creating its own.
    m_grid->setSelectionModel(m_model->selectionModel());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    layout->addWidget(m_grid, 1);

    // The name is typed here; the first keystroke puts the lesson into edit state, as
    // typing into the grid cell would.
    auto* form = new QFormLayout;
    auto* name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("DersAdi"));
    form->addRow(QStringLiteral("Ders Adı :"), name);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                  QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("btnKapat"));
    close->setAutoDefault(false);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    LengthLimit::apply(name, 30);
    m_name = name;
    // textEdited fires only on user edits, not on setText, so showName filling the field never
    // calls storeName back and starts an edit.
    connect(name, &QLineEdit::textEdited, this, ActionGuard::wrap(this, [this] { storeName(); }));
    // Navigation, state changes and reloads all resync the field to the current lesson.
    connect(m_dm.TDersler(), &Table::currentChanged, this, [this] { showName(); });
    connect(m_dm.TDersler(), &Table::stateChanged, this, [this] { showName(); });
    connect(m_dm.TDersler(), &Table::rowsChanged, this, [this] { showName(); });
    // Called once so the dialog opens showing the current state, before any table signal fires.
    showName();

    connect(m_dm.TDersler(), &Table::stateChanged, this, [this] { updateActions(); });
    connect(m_dm.TDersler(), &Table::currentChanged, this, [this] { updateActions(); });
    connect(m_dm.TDersler(), &Table::rowsChanged, this, [this] { updateActions(); });
    updateActions();
}

TDersTan::~TDersTan() = default;

Table& TDersTan::lessons() const {
    return *m_dm.TDersler();
}

// findChild searches all descendants, so actions held by the toolbar are found. An unknown name
// gives null.
QAction* TDersTan::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void TDersTan::addAction(QToolBar* bar, const QString& name, QStyle::StandardPixmap icon,
                         const QString& toolTip, void (TDersTan::*slot)()) {
    // The tool tip doubles as the action's text.
    QAction* a = bar->addAction(style()->standardIcon(icon), toolTip);
    a->setObjectName(name);
    a->setToolTip(toolTip);
    // The member pointer is captured and called inside the guard, so every toolbar action takes
    // the same guarded path.
    connect(a, &QAction::triggered, this,
            ActionGuard::wrap(this, [this, slot] { (this->*slot)(); }));
}

// Navigation needs a browsing, non-empty table: when bof() holds, First and Prior are off, and
// when eof() holds, Next and Last are off. Post and Cancel are on only while not browsing, the
// reverse of Insert and Refresh.
void TDersTan::updateActions() {
    const Table& t = lessons();
    const bool browsing = t.state() == Table::State::Browse;
    const bool any = t.recordCount() > 0;
    action(QStringLiteral("First"))->setEnabled(browsing && any && !t.bof());
    action(QStringLiteral("Prior"))->setEnabled(browsing && any && !t.bof());
    action(QStringLiteral("Next"))->setEnabled(browsing && any && !t.eof());
    action(QStringLiteral("Last"))->setEnabled(browsing && any && !t.eof());
    action(QStringLiteral("Insert"))->setEnabled(browsing);
    action(QStringLiteral("Delete"))->setEnabled(browsing && any);
    action(QStringLiteral("Edit"))->setEnabled(browsing && any);
    action(QStringLiteral("Post"))->setEnabled(!browsing);
    action(QStringLiteral("Cancel"))->setEnabled(!browsing);
    action(QStringLiteral("Refresh"))->setEnabled(browsing);
}

void TDersTan::showName() {
    const Table& t = lessons();
    // A browsing table with no current row shows an empty field. In insert or edit state, the
    // field shows the row's value even when recNo is below 0.
    const QString text = t.recNo() < 0 && t.state() == Table::State::Browse
                             ? QString()
                             : t.asString(QStringLiteral("DersAdi"));
    // Skipping an equal text avoids setText resetting the line edit's cursor and selection while
    // the user types.
    if (m_name->text() != text)
        m_name->setText(text);
}

// The first keystroke on a browsing table starts the change: append when the table is empty,
// otherwise edit of the current row. Later keystrokes find the table already out of browse and
// only set the value.
void TDersTan::storeName() {
    Table& t = lessons();
    if (t.state() == Table::State::Browse) {
        if (t.recordCount() == 0)
            t.append();
        else
            t.edit();
    }
    t.setValue(QStringLiteral("DersAdi"), m_name->text());
}

void TDersTan::first() {
    lessons().first();
}
void TDersTan::prior() {
    lessons().prior();
}
void TDersTan::next() {
    lessons().next();
}
void TDersTan::last() {
    lessons().last();
}

// Focus moves to the name field, so the new lesson's name can be typed at once.
void TDersTan::insert() {
    lessons().append();
    m_name->setFocus();
}

// An empty table is left alone, and no confirmation is asked before the delete.
void TDersTan::remove() {
    if (lessons().recordCount() > 0)
        lessons().remove();
}

void TDersTan::edit() {
    lessons().edit();
}
void TDersTan::post() {
    lessons().post();
}
void TDersTan::cancel() {
    lessons().cancel();
}
void TDersTan::refresh() {
    lessons().refresh();
}

void TDersTan::done(int result) {
    // A lesson left half-typed is dropped with the window, as every window drops its
    // pending edit when it closes.
    ActionGuard::run(this, [this] {
        if (lessons().state() != Table::State::Browse)
            lessons().cancel();
    });
    // Runs after the cancel. The Kapat button's accept and Escape's reject both reach done(), so
    // every way of closing drops the pending edit.
    QDialog::done(result);
}
