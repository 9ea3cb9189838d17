/*
 * Builds the design picker dialog and connects its buttons, grid and kind list to the shared
 * design store. The store holds the designs table that the grid shows through a TableModel, along
 * with the current design and the current report kind. The picker reads only the row count itself
 * and leaves every change to the store. pickFor runs the whole picking cycle: it prepares the
 * store, runs the dialog modally, then tells the store the dialog closed before reading its picked
 * flag. Naming and designing go to TRaporAlt, and running goes to ReportModuleWindows.
 */
#include "TRapor.h"

#include "ActionGuard.h"
#include "DialogService.h"
#include "ReportDesignStore.h"
#include "ReportModuleWindows.h"
#include "TRaporAlt.h"
#include "Table.h"
#include "TableModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TRapor::TRapor(ReportDesignStore* store, ReportModuleWindows* windows, QWidget* parent)
    : QDialog(parent), m_store(store), m_windows(windows) {
    setObjectName(objectNameText());
    setWindowTitle(QStringLiteral("Raporlar"));

    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    // Each entry gives a button's object name, text, icon and the member it runs; a null member
    // leaves the button unconnected in the loop.
    const struct {
        const char* name;
        const char* text;
        QStyle::StandardPixmap icon;
        void (TRapor::*action)();
    } buttons[] = {
        {"SpeedButton1", "Yeni ", QStyle::SP_FileIcon, &TRapor::newDesign},
        {"SpeedButton2", "Degiştir", QStyle::SP_FileDialogDetailedView, &TRapor::changeDesign},
        {"SpeedButton3", "Kopyala", QStyle::SP_FileDialogNewFolder, &TRapor::copyDesign},
        {"SpeedButton4", "Tasarım", QStyle::SP_FileDialogInfoView, nullptr},
        {"SpeedButton5", "Çalıştır", QStyle::SP_MediaPlay, &TRapor::runDesign},
        {"SpeedButton7", "Sil", QStyle::SP_TrashIcon, &TRapor::deleteDesign},
        {"SpeedButton6", "Çıkış", QStyle::SP_DialogCloseButton, nullptr},
    };
    // SpeedButton6 ("Çıkış") has no member here; after the loop it is looked up by its object name
    // and connected to reject, so it must already exist by then.
    for (const auto& b : buttons) {
        QToolButton* tb = button(b.name, QString::fromUtf8(b.text), b.icon);
        row->addWidget(tb);
        if (b.action) {
            auto action = b.action;
            // The member pointer is copied into the lambda because the buttons table is a local of
            // the constructor and is gone by the time a button is clicked; the click runs through
            // ActionGuard like the other actions.
            connect(tb, &QToolButton::clicked, this,
                    ActionGuard::wrap(this, [this, action] { (this->*action)(); }));
        }
    }
    // The stretch keeps the buttons packed at the left as the dialog widens.
    row->addStretch(1);
    // "Tasarım" of the picker does nothing; designing goes through "Yeni" or "Degiştir".
    connect(findChild<QToolButton*>(QStringLiteral("SpeedButton6")), &QToolButton::clicked, this,
            &QDialog::reject);

    // The grid shows only the AD column of the store's table, titled "Rapor Adı"; the model is
    // parented to the dialog and goes with it.
    m_model = new TableModel(store->table(), this);
    m_model->setColumns({QStringLiteral("AD")});
    m_model->setColumnTitle(QStringLiteral("AD"), QStringLiteral("Rapor Adı"));
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    // Grid and model share one selection model, so a row selected in the grid is the selection the
    // model holds.
    m_grid->setSelectionModel(m_model->selectionModel());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are read-only and selected whole, one at a time; a double click or Enter chooses a row
    // rather than editing it.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_grid->verticalHeader()->hide();
    m_grid->setAlternatingRowColors(true);
    // The filter lets eventFilter take Enter on the grid before the view itself handles it.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this,
            ActionGuard::wrap(this, [this] { choose(); }));

    m_kindBox = new QComboBox(this);
    m_kindBox->setObjectName(QStringLiteral("RaporTuru"));
    m_kindBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* kindLabel = new QLabel(QStringLiteral("Rapor Türü:"), this);
    kindLabel->setObjectName(QStringLiteral("RaporTuruLabel"));
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(kindLabel);
    kindRow->addWidget(m_kindBox, 1);
    // The kind list and its label start hidden; setKinds shows them only when it is given at least
    // one kind.
    m_kindBox->hide();
    kindLabel->hide();
    // Picking another entry switches the store to that kind; an empty data value, or the kind that
    // is already current, does not call chooseKind.
    connect(m_kindBox, &QComboBox::currentIndexChanged, this, ActionGuard::wrap(this, [this] {
                const QString kind = m_kindBox->currentData().toString();
                if (!kind.isEmpty() && kind != m_store->currentKind())
                    m_store->chooseKind(kind);
            }));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(kindRow);
    layout->addWidget(m_grid, 1);
    resize(560, 380);
}

// The icon arrives as an int and is cast back to QStyle::StandardPixmap for the style's standard
// icon; the text sits under a 24×24 icon, and each button is at least 64 pixels wide.
QToolButton* TRapor::button(const char* objectName, const QString& text, int icon) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setText(text);
    b->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setIconSize(QSize(24, 24));
    b->setMinimumWidth(64);
    return b;
}

// The actions that need a current design check this first; zero rows means there is nothing to
// change, copy, run or delete.
bool TRapor::hasDesigns() const {
    return m_store->table()->recordCount() > 0;
}

void TRapor::setKinds(const QStringList& kinds, const QStringList& captions) {
    // The blocker lives to the end of the method, so clear, addItem and setCurrentIndex never fire
    // currentIndexChanged, and filling the list never calls chooseKind on its own.
    const QSignalBlocker block(m_kindBox);
    m_kindBox->clear();
    // A missing caption falls back to the kind itself: kinds {"A", "B"} with captions {"X"} give
    // the entries "X" and "B", with data "A" and "B".
    for (int i = 0; i < kinds.size(); ++i)
        m_kindBox->addItem(i < captions.size() ? captions.at(i) : kinds.at(i), kinds.at(i));
    const bool shown = !kinds.isEmpty();
    m_kindBox->setVisible(shown);
    findChild<QLabel*>(QStringLiteral("RaporTuruLabel"))->setVisible(shown);
    if (!shown)
        return;
    // The list opens on the store's current kind when it is one of these kinds; otherwise findData
    // gives -1.
    int at = m_kindBox->findData(m_store->currentKind());
    if (at < 0) {
        // No kind of this window printed yet: the designs of its first report.
        at = 0;
        // chooseKind is called directly here because the blocked signal cannot reach the lambda.
        m_store->chooseKind(kinds.first());
    }
    m_kindBox->setCurrentIndex(at);
}

bool TRapor::pickFor(ReportDesignStore* store, ReportModuleWindows* windows,
                     ReportWindowDesign& window, const QStringList& windowKinds, QWidget* parent,
                     const QStringList& captions) {
    // The store is prepared with the window's kinds before the dialog is built, so the grid and
    // setKinds see the prepared store.
    store->preparePicker(windowKinds);
    TRapor picker(store, windows, parent);
    picker.setKinds(windowKinds, captions);
    // exec blocks until the dialog closes, whether through choose's accept, "Çıkış", Escape or the
    // window frame.
    picker.exec();
    // pickerClosed receives the reports window's design record whether or not anything was picked;
    // the return value comes from the store's picked flag, not from exec's result.
    store->pickerClosed(window);
    return store->picked();
}

void TRapor::newDesign() {
    // The naming dialog starts in add mode with a proposed name; what gets stored is left to
    // TRaporAlt and the store.
    TRaporAlt naming(m_store, m_windows, TRaporAlt::Mode::Add, QStringLiteral("Yeni Rapor"), this);
    naming.exec();
}

void TRapor::changeDesign() {
    if (!hasDesigns())
        return;
    // Change mode opens on the current design's name, so saving without editing keeps the name.
    TRaporAlt naming(m_store, m_windows, TRaporAlt::Mode::Change, m_store->currentDesignName(),
                     this);
    naming.exec();
}

void TRapor::copyDesign() {
    if (hasDesigns())
        m_store->copyCurrentDesign();
}

void TRapor::runDesign() {
    if (!hasDesigns())
        return;
    QString error;
    // The current design is loaded into the store's template before it runs; on failure the
    // store's error text is shown and no preview opens.
    if (!m_store->loadCurrent(&error)) {
        DialogService::instance().error(this, QStringLiteral("Rapor"), error);
        return;
    }
    // The preview belongs to the picker (it closes with it), so it keeps the picker waiting.
    m_windows->show(m_store->memoryTemplate(m_store->currentKind()), this, Qt::WindowModal);
}

void TRapor::deleteDesign() {
    if (!hasDesigns())
        return;
    // Deleting asks for confirmation with deleteQuestion first; answering no leaves the table as
    // it is.
    if (!DialogService::instance().question(this, QStringLiteral("Onay"), deleteQuestion()))
        return;
    m_store->deleteCurrentDesign();
}

void TRapor::choose() {
    // In picker mode a choice marks the current design as picked and closes the dialog with
    // accept, while an empty list picks nothing and keeps the dialog open. Outside picker mode the
    // same gesture opens the rename dialog.
    if (m_store->pickerMode()) {
        if (!hasDesigns())
            return;
        m_store->pick();
        accept();
        return;
    }
    changeDesign();
}

bool TRapor::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the grid is consumed here by returning true, so the table view never sees it and
    // choose runs only once.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ActionGuard::run(this, [this] { choose(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRapor::keyPressEvent(QKeyEvent* event) {
    // Keys reach the window first: Enter chooses, Escape closes.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ActionGuard::run(this, [this] { choose(); });
        return;
    }
    QDialog::keyPressEvent(event);
}
