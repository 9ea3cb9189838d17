/*
 * Shows one family's exams from the shared exam table in a read-only grid, filtered by the class
 * selector, and drives the family's detail window. newExam appends a row, and editExam filters the
 * formula table to the current exam, before openDetail shows the single detail window. That window
 * is kept in a QPointer and made by makeDetail only when none exists. deleteExam asks first,
 * cancels pending edits and hands all tables to ExamDefinitionStore::remove.
 */
#include "ExamListWindow.h"

#include "ActionGuard.h"
#include "DialogService.h"
#include "ExamDetailWindow.h"
#include "TDM.h"
#include "Table.h"
#include "TableModel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ExamListWindow::ExamListWindow(const ExamTables& tables, const QString& objectName,
                               const QString& header, QWidget* parent)
    : QWidget(parent), m_tables(tables) {
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    // section keeps the first two space-separated words, so a header "YGS Sınavları Tanımları"
    // gives "YGS Sınavları".
    setWindowTitle(header.section(QLatin1Char(' '), 0, 1)); // "YGS Sınavları"

    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(header);
    QFont hf = title->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 4);
    title->setFont(hf);
    root->addWidget(title);

    auto* top = new QHBoxLayout;
    m_sinif = new QComboBox;
    m_sinif->setObjectName(QStringLiteral("SinifCombo"));
    addClassItems(m_sinif);
    // Starts on the data-0 item; no filter is applied here, so the table's filter stays as it was
    // until the user picks a class.
    m_sinif->setCurrentIndex(m_sinif->findData(0));
    top->addWidget(m_sinif);
    top->addStretch(1);
    root->addLayout(top);
    connect(m_sinif, &QComboBox::activated, this,
            ActionGuard::wrap(this, [this] { classChosen(); }));

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("gridSinavlar"));
    m_model = new TableModel(m_tables.exams, this);
    m_model->setColumns({QStringLiteral("SinavKD"), QStringLiteral("SinavAd"),
                         QStringLiteral("SnvTar"), QStringLiteral("Sinif")});
    m_model->setColumnTitle(QStringLiteral("SinavKD"), QStringLiteral("Sınav Kodu"));
    m_model->setColumnTitle(QStringLiteral("SinavAd"), QStringLiteral("Sınav Adı"));
    m_model->setColumnTitle(QStringLiteral("SnvTar"), QStringLiteral("Sınav Tarihi"));
    m_model->setColumnTitle(QStringLiteral("Sinif"), QStringLiteral("Sınıf"));
    m_grid->setModel(m_model);
    // The view uses the model's own selection model instead of making a separate one.
    m_grid->setSelectionModel(m_model->selectionModel());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows change only through the detail window, never by editing the grid.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Fixed widths for code, name and date; the class column, as last section, takes the rest.
    m_grid->setColumnWidth(0, 160);
    m_grid->setColumnWidth(1, 320);
    m_grid->setColumnWidth(2, 110);
    root->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        b->setMinimumHeight(38);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* add = button(QStringLiteral("Yeni Sınav Tanımları"), QStringLiteral("btnYeni"));
    QPushButton* edit = button(QStringLiteral("İncele Degiştir"), QStringLiteral("btnIncele"));
    QPushButton* del = button(QStringLiteral("Sil"), QStringLiteral("btnSil"));
    buttons->addStretch(1);
    QPushButton* quit = button(QStringLiteral("ÇIKIŞ"), QStringLiteral("btnCikis"));
    root->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { newExam(); }));
    connect(edit, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { editExam(); }));
    connect(del, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { deleteExam(); }));
    connect(quit, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
}

// Classes 9 to 12 carry their number as item data, and the placeholder carries 0, which both
// windows read as no class; callers find items by data, not by position.
void ExamListWindow::addClassItems(QComboBox* box) {
    box->addItem(QStringLiteral("9. Sınıflar"), 9);
    box->addItem(QStringLiteral("10. Sınıflar"), 10);
    box->addItem(QStringLiteral("11. Sınıflar"), 11);
    box->addItem(QStringLiteral("12. Sınıflar"), 12);
    box->addItem(QStringLiteral("Sınıf Seçiniz"), 0);
}

void ExamListWindow::classChosen() {
    Table& exams = *m_tables.exams;
    const int sinif = m_sinif->currentData().toInt();
    if (sinif != 0) {
        // For class 10 the filter is "Sinif =10"; data 0 switches filtering off and every exam is
        // shown.
        exams.setFilter(QStringLiteral("Sinif =") + QString::number(sinif));
        exams.setFiltered(true);
    } else {
        exams.setFiltered(false);
    }
}

bool ExamListWindow::openDetail() {
    // The QPointer clears itself once the detail window, deleted on close, is gone, so a closed
    // detail is made anew next time.
    const bool fresh = m_detail.isNull();
    if (fresh)
        m_detail = makeDetail();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (area) {
        // A detail already in the area keeps its sub-window; only a newly made one is added, and
        // that sub-window is deleted on close too.
        auto* detailSub = qobject_cast<QMdiSubWindow*>(m_detail->parentWidget());
        if (!detailSub) {
            detailSub = area->addSubWindow(m_detail);
            detailSub->setAttribute(Qt::WA_DeleteOnClose);
        }
        detailSub->showMaximized();
        area->setActiveSubWindow(detailSub);
    } else {
        // Without an MDI area the detail is shown and raised as a window of its own.
        m_detail->show();
        m_detail->raise();
    }
    return fresh;
}

void ExamListWindow::newExam() {
    Table& exams = *m_tables.exams;
    // The row is appended before the detail opens, so its binder shows today's date and DY 4 at
    // once.
    exams.append();
    exams.setValue(QStringLiteral("SnvTar"), QDate::currentDate());
    exams.setValue(QStringLiteral("DY"), 4);
    openDetail();
    m_detail->setIdentityEditable(true);
}

void ExamListWindow::editExam() {
    Table& exams = *m_tables.exams;
    if (exams.recordCount() == 0 || exams.recNo() < 0)
        return; // nothing to open: no blank exam is made
    exams.edit();
    Table& formulas = *m_tables.formulas;
    // Only the formula rows of this exam's code and class stay visible, for example
    // SinavKd=<quoted code> And Sinif=10, and these are what loadGridFromFormulas reads.
    formulas.setFilter(
        QStringLiteral("SinavKd=") + TDM::quoted(exams.asString(QStringLiteral("SinavKD"))) +
        QStringLiteral(" And Sinif=") + QString::number(exams.asInteger(QStringLiteral("Sinif"))));
    formulas.setFiltered(true);
    const bool fresh = openDetail();
    m_detail->setIdentityEditable(false);
    // An already open detail keeps its grid as it stands; only a newly made one loads from the
    // formulas.
    if (fresh)
        m_detail->loadGridFromFormulas();
}

void ExamListWindow::deleteExam() {
    Table& exams = *m_tables.exams;
    if (exams.recordCount() == 0 || exams.recNo() < 0)
        return;
    if (!DialogService::instance().question(
            this, windowTitle(),
            QStringLiteral("Sınav ile İlgili Tüm Kayıtlar Silinecek Onaylıyormusunuz.?")))
        return;
    // An insert or edit in progress is cancelled before the exam and its related records are
    // removed.
    if (exams.state() != Table::State::Browse)
        exams.cancel();
    ExamDefinitionStore::remove(m_tables);
}

void ExamListWindow::closeEvent(QCloseEvent* event) {
    // Closing the list closes its detail as well, and the detail's closeEvent then drops its
    // unsaved edits.
    if (m_detail)
        m_detail->closeWindow();
    event->accept();
}
