/*
 * Runs the KTT reports window. The user fills lookup boxes and presses a kind button. print finds
 * the registered job for that family and kind and runs it with the current selection as a
 * ReportRequest. If the job refuses, the window shows the refusal and moves to the box it
 * concerns. Otherwise it selects the stored design for the printed kind and hands a copy, with the
 * job's data and memos, to the module windows for preview. The frequency kind runs with input held
 * and a progress bar shown; meanwhile m_busy blocks printing, design picking, closing and list
 * refreshes.
 */
#include "TKTTRAPFrm.h"

#include "ActionGuard.h"
#include "BuiltInTemplates.h"
#include "DialogService.h"
#include "KttLookupBox.h"
#include "KttReportJobs.h"
#include "KttReportKind.h"
#include "KttReportOrder.h"
#include "ReportDataRegistry.h"
#include "ReportHandlerRegistry.h"
#include "ReportModuleSetup.h"
#include "ReportModuleWindows.h"
#include "TDM.h"
#include "TRapor.h"
#include "Table.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Reads every record into text rows with the fields in the order asked. A field the table lacks
// gives an empty cell in each row instead of shifting the others. A null or closed table gives no
// rows.
QList<QStringList> rowsOf(Table* table, const QStringList& fields) {
    QList<QStringList> rows;
    if (!table || !table->isOpen())
        return rows;
    QList<int> columns;
    for (const QString& f : fields)
        columns << table->fieldIndex(f);
    const int count = table->recordCount();
    for (int r = 0; r < count; ++r) {
        QStringList row;
        for (int c : columns)
            row << (c >= 0 ? table->valueAt(r, c).toString() : QString());
        rows << row;
    }
    return rows;
}

// Builds a bold label used for the headings of the selection panel.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

// The design store is the shared one over the TRAPOR table, while the data and handler registries
// belong to this window alone.
TKTTRAPFrm::TKTTRAPFrm(TDM& dm, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_store(&ReportDesignStore::shared(dm.TRAPOR())),
      m_data(std::make_unique<ReportDataRegistry>()),
      m_handlers(std::make_unique<ReportHandlerRegistry>()) {
    setObjectName(objectNameText());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(heading());
    // The jobs live in the shared ReportJobs instance. They are registered only when the GNLListe
    // job is absent, so opening a second window does not register them twice.
    if (!ReportJobs::instance().find(KttReportKind::family(), QStringLiteral("GNLListe")))
        KttReportJobs::registerAll(ReportJobs::instance());
    ReportModuleSetup::registerAdapters(m_dm, *m_data);
    ReportModuleSetup::registerHandlers(m_dm, *m_handlers);
    // The owned module windows object is built on this window's registries after they have been
    // filled, and it is the default target of m_windows.
    m_ownWindows = std::make_unique<ReportModuleWindows>(m_data.get(), m_handlers.get());
    m_windows = m_ownWindows.get();
    buildLayout();
    // reloadLists must follow buildLayout, because it fills the lookup boxes that buildLayout
    // creates.
    reloadLists();
}

TKTTRAPFrm::~TKTTRAPFrm() = default;

// Passing nullptr returns to the owned instance, so m_windows never stays null after construction.
void TKTTRAPFrm::setModuleWindows(ReportModuleWindows* windows) {
    m_windows = windows ? windows : m_ownWindows.get();
}

// ---------------------------------------------------------------------------------------
// Layout

void TKTTRAPFrm::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("TitleBar"));
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, QColor(0x2f, 0x55, 0x8a));
    pal.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(pal);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 8, 8, 8);
    auto* title = new QLabel(heading(), bar);
    title->setObjectName(QStringLiteral("Heading"));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 5);
    f.setBold(true);
    title->setFont(f);
    barRow->addWidget(title, 1);
    // A report prepared and saved earlier (from the preview) opens here without preparing
    // anything, so the office can reprint last week's lists.
    m_openSavedButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton),
                                        QStringLiteral("Kayıtlı Rapor Aç"), bar);
    m_openSavedButton->setObjectName(QStringLiteral("KayitliRaporAc"));
    m_openSavedButton->setMinimumSize(90, 32);
    barRow->addWidget(m_openSavedButton);
    // Goes through m_windows, so a module windows object put in place by setModuleWindows also
    // receives saved-report opening.
    connect(m_openSavedButton, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { m_windows->openSaved(this); }));
    m_closeButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                    QStringLiteral("ÇIKIŞ"), bar);
    m_closeButton->setObjectName(QStringLiteral("RzToolButton7"));
    m_closeButton->setMinimumSize(90, 32);
    barRow->addWidget(m_closeButton);
    // close() passes through closeEvent, which refuses while the frequency computation runs.
    connect(m_closeButton, &QPushButton::clicked, this, [this] { close(); });
    layout->addWidget(bar);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(16, 16, 16, 8);
    body->setSpacing(24);
    body->addWidget(buildSelection(), 0, Qt::AlignTop);
    body->addWidget(buildButtons(), 1, Qt::AlignTop);
    layout->addLayout(body, 1);

    // Shows done and total as "%v / %m". The bar stays hidden except while runHoldingInput runs.
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setFormat(QStringLiteral("%v / %m"));
    m_gauge->hide();
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(16, 0, 16, 12);
    foot->addWidget(m_gauge);
    layout->addLayout(foot);
}

QWidget* TKTTRAPFrm::buildSelection() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Selection"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumWidth(380);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setVerticalSpacing(6);

    int row = 0;
    // Each call uses two grid rows. The caption spans both columns, then comes either one widget
    // across both columns or two widgets side by side; row ends past both.
    auto addRow = [&](const QString& label, QWidget* w, QWidget* second = nullptr) {
        grid->addWidget(caption(label, panel), row++, 0, 1, 2);
        if (second) {
            grid->addWidget(w, row, 0);
            grid->addWidget(second, row++, 1);
        } else {
            grid->addWidget(w, row++, 0, 1, 2);
        }
    };

    m_ders = new KttLookupBox(1, panel);
    m_ders->setObjectName(QStringLiteral("Ders"));
    addRow(QStringLiteral("DERS SEÇİNİZ."), m_ders);
    m_sinav = new KttLookupBox(2, panel);
    m_sinav->setObjectName(QStringLiteral("Sinavkd"));
    addRow(QStringLiteral("SINAV SEÇİNİZ."), m_sinav);
    m_sinif = new QLineEdit(panel);
    m_sinif->setObjectName(QStringLiteral("Sinif"));
    m_sinif->setMaxLength(10);
    m_sube = new QLineEdit(panel);
    m_sube->setObjectName(QStringLiteral("Sube"));
    m_sube->setMaxLength(10);
    addRow(QStringLiteral("SINIF / ŞUBE."), m_sinif, m_sube);
    m_numara = new KttLookupBox(3, panel);
    m_numara->setObjectName(QStringLiteral("Numara"));
    addRow(QStringLiteral("ÖĞRENCİ NO."), m_numara);
    m_ktur = new QComboBox(panel);
    m_ktur->setObjectName(QStringLiteral("Ktur"));
    m_ktur->addItems(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    addRow(QStringLiteral("KİTAPÇIK."), m_ktur);
    m_siralama = new QComboBox(panel);
    m_siralama->setObjectName(QStringLiteral("Siralama"));
    m_siralama->addItems(KttReportOrder::texts());
    m_siralama->setCurrentText(KttReportOrder::defaultText());
    addRow(QStringLiteral("SIRALAMA."), m_siralama);
    // No member keeps this box; request() finds it by the object name "ChkFormResmi", so both
    // places must use the same name.
    auto* sheetPictures = new QCheckBox(QStringLiteral("Karneye Form Resmini Ekle"), panel);
    sheetPictures->setObjectName(QStringLiteral("ChkFormResmi"));
    grid->addWidget(sheetPictures, row++, 0, 1, 2);

    m_raporAd = new QLineEdit(panel);
    m_raporAd->setObjectName(QStringLiteral("RaporAd"));
    m_raporAd->setReadOnly(true);
    m_designButton = new QToolButton(panel);
    m_designButton->setObjectName(QStringLiteral("RaporAdButton"));
    m_designButton->setText(QStringLiteral("..."));
    m_designButton->setToolTip(QStringLiteral("Rapor tasarımını seçiniz"));
    auto* designRow = new QHBoxLayout;
    designRow->addWidget(m_raporAd, 1);
    designRow->addWidget(m_designButton);
    // The caption text holds a CR LF pair, which is turned into a single newline for the label.
    auto* designLabel = caption(QStringLiteral("Rapor Tasarımı için \r\n(...) Tıklayınız.")
                                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                panel);
    grid->addWidget(designLabel, row++, 0, 1, 2);
    grid->addLayout(designRow, row++, 0, 1, 2);

    // Closing the lesson box narrows the exam box to that lesson's exams.
    connect(m_ders, &KttLookupBox::closedUp, this,
            [this] { ActionGuard::run(this, [this] { lessonClosedUp(); }); });
    // Choosing an exam asks the exam table to locate that exam code.
    connect(m_sinav, &KttLookupBox::chosen, this, [this](const QString& exam) {
        ActionGuard::run(
            this, [this, exam] { m_dm.TSnvTanim()->locate(QStringLiteral("SinavKd"), {exam}); });
    });
    // The student number is parsed as an integer first; text that is not a number locates nothing.
    connect(m_numara, &KttLookupBox::chosen, this, [this](const QString& number) {
        ActionGuard::run(this, [this, number] {
            bool ok = false;
            const qlonglong n = number.toLongLong(&ok);
            if (ok)
                m_dm.TOgrenci()->locate(QStringLiteral("OgrNo"), {n});
        });
    });
    // Ignored while busy, as a second guard beside the button being disabled then.
    connect(m_designButton, &QToolButton::clicked, this, ActionGuard::wrap(this, [this] {
                if (!m_busy)
                    pickDesign();
            }));
    return panel;
}

QWidget* TKTTRAPFrm::buildButtons() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    int i = 0;
    // Places buttons two per row in buttons() order: index i goes to row i/2, column i%2, so the
    // fifth button (i = 4) sits at row 2, column 0. The kind is copied into each lambda so every
    // button prints its own kind. m_buttons is keyed by kind for button() and setControlsEnabled.
    for (const KttReportKind::Button& b : KttReportKind::buttons()) {
        auto* button = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                       b.caption, panel);
        button->setObjectName(b.objectName);
        button->setMinimumHeight(52);
        button->setMinimumWidth(300);
        const QString kind = b.kind;
        connect(button, &QPushButton::clicked, this,
                ActionGuard::wrap(this, [this, kind] { print(kind); }));
        m_buttons.insert(kind, button);
        grid->addWidget(button, i / 2, i % 2);
        ++i;
    }
    return panel;
}

// ---------------------------------------------------------------------------------------
// Lists

void TKTTRAPFrm::reloadLists() {
    // Lessons carry only their name, exams their code and name, and students their number, name
    // and surname, in that column order.
    m_ders->setRows(rowsOf(m_dm.TDersler(), {QStringLiteral("DersAdi")}));
    m_sinav->setRows(
        rowsOf(m_dm.TSnvTanim(), {QStringLiteral("SinavKd"), QStringLiteral("SinavAdi")}));
    m_numara->setRows(rowsOf(
        m_dm.TOgrenci(), {QStringLiteral("OgrNo"), QStringLiteral("Ad"), QStringLiteral("Soyad")}));
}

// An empty lesson removes the filter, so every exam is offered again. The exam box drops down only
// when a lesson has narrowed it.
void TKTTRAPFrm::lessonClosedUp() {
    Table* exams = m_dm.TSnvTanim();
    const QString lesson = m_ders->value();
    if (!lesson.isEmpty()) {
        // The filter parser takes the quoted text as one value, whatever it holds.
        exams->setFilter(QStringLiteral("Ders = ") + TDM::quoted(lesson));
        exams->setFiltered(true);
    } else {
        exams->setFiltered(false);
    }
    m_sinav->setRows(rowsOf(exams, {QStringLiteral("SinavKd"), QStringLiteral("SinavAdi")}));
    if (!lesson.isEmpty())
        m_sinav->dropDown();
}

// ---------------------------------------------------------------------------------------
// Printing

ReportRequest TKTTRAPFrm::request(const QString& kind) const {
    // Copies the current state of every box; nothing is validated here, and checking is left to
    // the job, which reports problems through its refusal.
    ReportRequest r;
    r.family = KttReportKind::family();
    r.kind = kind;
    r.lesson = m_ders->value();
    r.exam = m_sinav->value();
    r.classText = m_sinif->text();
    r.branch = m_sube->text();
    r.student = m_numara->value();
    r.booklet = m_ktur->currentText();
    // An index of -1 means nothing is chosen in the sort box, which gives an empty order text.
    r.order = m_siralama->currentIndex() >= 0 ? m_siralama->currentText() : QString();
    if (auto* sheetPictures = findChild<QCheckBox*>(QStringLiteral("ChkFormResmi")))
        r.sheetPictures = sheetPictures->isChecked();
    return r;
}

// The steps run in this order: return while busy; find the job and tell the user when none exists;
// run it; stop on a refusal; select the design of the kind actually printed; record that kind and
// show the design name even when selection fails; add data; apply memos to a copy; show.
void TKTTRAPFrm::print(const QString& kind) {
    if (m_busy)
        return;
    const ReportJob* job = ReportJobs::instance().find(KttReportKind::family(), kind);
    if (!job) {
        DialogService::instance().information(
            this, windowTitle(), QStringLiteral("Bu rapor türü bu kurulumda yok: ") + kind);
        return;
    }
    const ReportRequest r = request(kind);
    // Only the frequency kind runs with input held and the progress bar shown; every other job
    // runs directly.
    const ReportJobResult result =
        kind == KttReportKind::frequencyKind() ? runHoldingInput(*job, r) : (*job)(m_dm, r);
    if (!result.refusal.isEmpty()) {
        DialogService::instance().information(this, windowTitle(), result.refusal);
        afterRefusal(result.refusal);
        return;
    }
    // A job may report a kind other than the button's. For example, if it returns kind "X", the
    // design of "X" is chosen. An empty result kind keeps the pressed one.
    const QString printed = result.kind.isEmpty() ? kind : result.kind;
    QString error;
    const ReportTemplate& report = m_store->selectDesign(m_design, printed, &error);
    // Set before the error check, so lastKind records the attempted kind even when no design could
    // be selected.
    m_lastKind = printed;
    m_raporAd->setText(m_design.designName);
    if (!error.isEmpty()) {
        DialogService::instance().warning(this, windowTitle(), error);
        return;
    }
    // addData is optional and is skipped when the module windows have no data registry.
    if (result.addData && m_windows->data())
        result.addData(*m_windows->data());
    ReportTemplate shown = report; // the stored design itself stays as it is
    result.applyMemos(shown);
    m_windows->show(shown, this);
}

// Restore is a local whose destructor runs on every exit from this function, including an
// exception from the job. It sets the progress callback back to the value setFrequencyProgress
// returned, resets and hides the gauge, re-enables the controls and clears m_busy.
ReportJobResult TKTTRAPFrm::runHoldingInput(const ReportJob& job, const ReportRequest& r) {
    m_busy = true;
    setControlsEnabled(false);
    m_gauge->setValue(0);
    m_gauge->show();
    struct Restore {
        TKTTRAPFrm* self;
        KttFrequency::Progress previous;
        ~Restore() {
            KttReportJobs::setFrequencyProgress(std::move(previous));
            self->m_gauge->reset();
            self->m_gauge->hide();
            self->setControlsEnabled(true);
            self->m_busy = false;
        }
    } restore{this, KttReportJobs::setFrequencyProgress([this](int done, int total) {
                  // std::max(1, total) keeps the maximum at 1 or more, so a total of 0 still gives
                  // a 0..1 bar rather than a 0..0 range.
                  m_gauge->setMaximum(std::max(1, total));
                  m_gauge->setValue(done);
                  emit frequencyProgress(done, total);
                  // The window repaints and the bar moves; keys and clicks wait until the
                  // computation ends, so nothing else can refill the shared query or the
                  // scratch table meanwhile.
                  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
              })};
    return job(m_dm, r);
}

// Only the action buttons are toggled; the selection boxes stay enabled during the computation.
void TKTTRAPFrm::setControlsEnabled(bool on) {
    for (QPushButton* b : std::as_const(m_buttons))
        b->setEnabled(on);
    m_closeButton->setEnabled(on);
    m_openSavedButton->setEnabled(on);
    m_designButton->setEnabled(on);
}

// Compares the refusal text with the jobs' known messages to lead the user to the box that needs
// filling. Any other message only shows the dialog.
void TKTTRAPFrm::afterRefusal(const QString& message) {
    if (message == KttReportJobs::needLessonAndExam() || message == KttReportJobs::needLesson())
        m_ders->dropDown();
    else if (message == KttReportJobs::needExam())
        m_sinav->dropDown();
    else if (message == KttReportJobs::badStudentNumber())
        m_numara->setFocus();
}

void TKTTRAPFrm::pickDesign() {
    // Opens at any time: on the kind printed last when it is one of this window's, else the
    // user chooses the kind in the picker.
    QStringList captions;
    // Builds captions in the same order as kinds(), with newlines turned into spaces. A kind
    // without a button would show its key instead.
    for (const QString& kind : KttReportKind::kinds()) {
        const KttReportKind::Button* b = KttReportKind::byKind(kind);
        captions << (b ? QString(b->caption).replace(QLatin1Char('\n'), QLatin1Char(' ')) : kind);
    }
    // m_design is handed to the picker to update, and the design box then shows the chosen name.
    TRapor::pickFor(m_store, m_windows, m_design, KttReportKind::kinds(), this, captions);
    m_raporAd->setText(m_design.designName);
}

// ---------------------------------------------------------------------------------------
// Window events

void TKTTRAPFrm::closeEvent(QCloseEvent* event) {
    // The frequency computation is still writing the scratch table.
    if (m_busy) {
        // Refusing the close keeps the window and its scratch state alive until runHoldingInput's
        // Restore clears m_busy.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// On activation this reloads the lesson and exam boxes. The student box keeps its rows until
// reloadLists is called.
void TKTTRAPFrm::changeEvent(QEvent* event) {
    // Exams and students added in other windows meanwhile appear in the boxes.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_busy)
        ActionGuard::run(this, [this] {
            m_ders->setRows(rowsOf(m_dm.TDersler(), {QStringLiteral("DersAdi")}));
            m_sinav->setRows(
                rowsOf(m_dm.TSnvTanim(), {QStringLiteral("SinavKd"), QStringLiteral("SinavAdi")}));
        });
    QWidget::changeEvent(event);
}
