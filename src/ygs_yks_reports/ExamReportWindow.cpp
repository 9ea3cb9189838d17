/*
 * The reports window of one exam family: a left panel of selection boxes and a grid with one
 * button per report kind, plus item analysis, open-saved and exit. A button builds a ReportRequest
 * from the boxes and runs the job registered under the family key. On success it selects a design
 * from the store and shows it through the report module windows. Choosing a class filters the
 * shared exam and student tables and refills the lookup boxes. The filters already in place are
 * saved once and put back on close, unless another window has changed them since.
 */
#include "ExamReportWindow.h"

#include "ActionGuard.h"
#include "BuiltInTemplates.h"
#include "DialogService.h"
#include "ExamReportSetup.h"
#include "ReportDataRegistry.h"
#include "ReportHandlerRegistry.h"
#include "ReportJobs.h"
#include "ReportModuleSetup.h"
#include "ReportModuleWindows.h"
#include "TDM.h"
#include "TRapor.h"
#include "Table.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* caption(const QString& text) {
    // Bold dark-blue label used for each heading of the selection panel.
    auto* label = new QLabel(text);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color:#1a237e"));
    return label;
}

// A lookup box: typing drops the matching rows down, the clear button empties it.
QComboBox* lookupBox(const char* objectName) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(objectName));
    box->setEditable(true);
    // NoInsert keeps typed text out of the items, so items come only from refreshLists.
    // Contains-matching lets a typed name find a "code  -  name" item.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box->completer()->setFilterMode(Qt::MatchContains);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    box->lineEdit()->setClearButtonEnabled(true);
    box->setMinimumWidth(260);
    return box;
}

QComboBox* fixedList(const char* objectName) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(objectName));
    box->setMinimumWidth(260);
    return box;
}

// The value of a lookup box: the key of the row whose text it shows, else what was typed.
QString lookupValue(const QComboBox* box) {
    const QString text = box->currentText().trimmed();
    // findText matches the whole item text, so a typed bare code such as "7" does not match "7  -
    // name" and is returned as typed.
    const int row = box->findText(text);
    if (row >= 0 && box->itemData(row).isValid())
        return box->itemData(row).toString();
    return text;
}

} // namespace

ExamReportWindow::ExamReportWindow(TDM& dm, const ExamReportFamily& family, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_family(family) {
    setObjectName(family.objectName);
    setWindowTitle(family.title);
    setAttribute(Qt::WA_DeleteOnClose);
    // Runs on every window opened, so this relies on the setup tolerating repeats.
    ExamReportSetup::registerAll();

    // Each window owns its data and handler registries and module windows, used until
    // setReportModule hands in others; the design store is the one shared for the TRAPOR table.
    m_ownData = std::make_unique<ReportDataRegistry>();
    ReportModuleSetup::registerAdapters(dm, *m_ownData);
    m_ownHandlers = std::make_unique<ReportHandlerRegistry>();
    ReportModuleSetup::registerHandlers(dm, *m_ownHandlers);
    m_ownWindows = std::make_unique<ReportModuleWindows>(m_ownData.get(), m_ownHandlers.get());
    m_store = &ReportDesignStore::shared(dm.TRAPOR());
    m_windows = m_ownWindows.get();

    buildUi();
    refreshLists();
}

ExamReportWindow::~ExamReportWindow() = default;

void ExamReportWindow::setReportModule(ReportDesignStore* store, ReportModuleWindows* windows) {
    // A null store or null windows falls back to the shared store or to this window's own. The
    // chosen design is reset because it belonged to the previous store.
    m_store = store ? store : &ReportDesignStore::shared(m_dm.TRAPOR());
    m_windows = windows ? windows : m_ownWindows.get();
    m_design = {};
}

// ---------------------------------------------------------------------------------------
// Layout

void ExamReportWindow::buildUi() {
    setAutoFillBackground(true);
    // The report rules match the "report" property that every button of buildButtons sets to true.
    setStyleSheet(QStringLiteral(
        "ExamReportWindow, TYGSRAP, TYKSRAP { background: qlineargradient(x1:0, y1:0, x2:1, "
        "y2:1, stop:0 #e8eef8, stop:1 #c9d6ee); }"
        "QToolButton[report=\"true\"] { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 #ffffff, stop:1 #dbe4f3); border: 1px solid #7d93c2; border-radius: 4px; "
        "font-weight: bold; color: #0d2366; padding: 6px; }"
        "QToolButton[report=\"true\"]:hover { background: #fff7d6; }"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(10);

    auto* heading = new QLabel(m_family.title);
    heading->setObjectName(QStringLiteral("Baslik"));
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 8);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(
        QStringLiteral("color:white; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                       "stop:0 #0d2366, stop:1 #3f6fc4); border-radius: 6px; padding: 10px;"));
    root->addWidget(heading);

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    body->addWidget(buildSelection(), 0, Qt::AlignTop);
    body->addWidget(buildButtons(), 1, Qt::AlignTop);
    root->addLayout(body, 1);
}

QWidget* ExamReportWindow::buildSelection() {
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setStyleSheet(QStringLiteral("QFrame { background: rgba(255,255,255,170); }"));
    auto* grid = new QGridLayout(panel);
    grid->setVerticalSpacing(4);
    int row = 0;
    auto add = [&](const QString& label, QWidget* w) {
        if (!label.isEmpty())
            grid->addWidget(caption(label), row++, 0);
        grid->addWidget(w, row++, 0);
    };

    m_sinif = fixedList("SinifCombo");
    // Class items carry 9 to 12 as data. The preselected last item carries 0, which request turns
    // into an empty classText that the jobs refuse.
    for (int v : {9, 10, 11, 12})
        m_sinif->addItem(QStringLiteral("%1. Sınıflar").arg(v), v);
    m_sinif->addItem(QStringLiteral("Sınıf Seçiniz"), 0);
    m_sinif->setCurrentIndex(m_sinif->count() - 1);
    add(QStringLiteral("SINIF SEÇİNİZ."), m_sinif);
    // Wired to activated, so only a user's choice filters the tables; the setCurrentIndex above
    // does not trigger it.
    connect(m_sinif, &QComboBox::activated, this,
            ActionGuard::wrap(this, [this] { classChosen(); }));

    m_sinav = lookupBox("Sinavkd");
    add(QStringLiteral("SINAV SEÇİNİZ."), m_sinav);

    m_sube = new QLineEdit;
    m_sube->setObjectName(QStringLiteral("Sube"));
    m_sube->setMaxLength(10);
    add(QStringLiteral("ŞUBE."), m_sube);

    m_numara = lookupBox("Numara");
    add(QStringLiteral("ÖĞRENCİ NO."), m_numara);

    m_ktur = fixedList("Ktur");
    m_ktur->addItems(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    add(QStringLiteral("KİTAPÇIK."), m_ktur);

    m_ders = fixedList("Ders");
    for (const ExamReportChoice& t : m_family.tests)
        m_ders->addItem(t.text, t.value);
    // The "none chosen" item carries "0", the same test value initialRequest starts with.
    m_ders->addItem(m_family.noTestText, QStringLiteral("0"));
    m_ders->setCurrentIndex(m_ders->count() - 1);
    add(QString(), m_ders);

    m_siralama = fixedList("Siralama");
    for (const ExamSortOrder& o : m_family.orders)
        m_siralama->addItem(o.text, o.column);
    // The first sort order is preselected, matching initialRequest.
    m_siralama->setCurrentIndex(0);
    add(QStringLiteral("SIRALAMA."), m_siralama);
    auto* sheetPictures = new QCheckBox(QStringLiteral("Karneye Form Resmini Ekle"));
    // request finds this box again by its object name, so the name and the lookup must stay in
    // step.
    sheetPictures->setObjectName(QStringLiteral("ChkFormResmi"));
    add(QString(), sheetPictures);

    auto* hint = caption(QStringLiteral("Rapor Tasarımı için \r\n(...) Tıklayınız.")
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    grid->addWidget(hint, row++, 0);
    auto* design = new QHBoxLayout;
    m_raporAd = new QLineEdit;
    m_raporAd->setObjectName(QStringLiteral("RaporAd"));
    m_raporAd->setReadOnly(true);
    auto* pick = new QToolButton;
    pick->setObjectName(QStringLiteral("RaporAdButton"));
    pick->setText(QStringLiteral("(...)"));
    connect(pick, &QToolButton::clicked, this, ActionGuard::wrap(this, [this] { pickDesign(); }));
    design->addWidget(m_raporAd, 1);
    design->addWidget(pick);
    grid->addLayout(design, row++, 0);
    grid->setRowStretch(row, 1);
    return panel;
}

QWidget* ExamReportWindow::buildButtons() {
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    grid->setSpacing(10);
    int i = 0;
    // Two buttons per row: button i goes to row i/2, column i%2, so indices 0 and 1 share row 0, 2
    // and 3 row 1, and so on.
    for (const ExamReportKind& k : m_family.kinds) {
        auto* b = new QToolButton;
        b->setObjectName(k.buttonName);
        b->setText(k.caption);
        b->setProperty("report", true);
        b->setMinimumSize(250, 64);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const QString kind = k.kind;
        connect(b, &QToolButton::clicked, this,
                ActionGuard::wrap(this, [this, kind] { print(kind); }));
        grid->addWidget(b, i / 2, i % 2);
        ++i;
    }
    // The item statistics of the chosen test: a report of the report module, printed through
    // its own job like every other button.
    auto* items = new QToolButton;
    items->setObjectName(QStringLiteral("MaddeAnaliz"));
    items->setText(QStringLiteral("MADDE ANALİZİ\n(SEÇİLEN TEST)"));
    items->setProperty("report", true);
    items->setMinimumSize(250, 64);
    items->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(items, &QToolButton::clicked, this,
            ActionGuard::wrap(this, [this] { print(itemAnalysisKind()); }));
    // Item analysis continues the same two-column flow after the family's kinds.
    grid->addWidget(items, i / 2, i % 2);
    ++i;

    // A report prepared and saved earlier (from the preview) opens without preparing it again.
    auto* openSaved = new QToolButton;
    openSaved->setObjectName(QStringLiteral("KayitliRaporAc"));
    openSaved->setText(QStringLiteral("KAYITLI RAPOR AÇ"));
    openSaved->setProperty("report", true);
    openSaved->setMinimumSize(250, 48);
    openSaved->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(openSaved, &QToolButton::clicked, this,
            ActionGuard::wrap(this, [this] { m_windows->openSaved(this); }));
    // (i + 1) / 2 is always the row after the item analysis button. With it at index 4 (row 2,
    // column 0), i is 5 and the row is 3; with it at index 5 (row 2, column 1), i is 6 and the row
    // is again 3.
    grid->addWidget(openSaved, (i + 1) / 2, 0);

    auto* exit = new QToolButton;
    exit->setObjectName(QStringLiteral("Cikis"));
    exit->setText(QStringLiteral("ÇIKIŞ"));
    exit->setProperty("report", true);
    exit->setMinimumSize(250, 48);
    exit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(exit, &QToolButton::clicked, this, &QWidget::close);
    grid->addWidget(exit, (i + 1) / 2, 1);
    // The stretch row under the last buttons keeps the grid packed at the top.
    grid->setRowStretch((i + 1) / 2 + 1, 1);
    return panel;
}

// ---------------------------------------------------------------------------------------
// Behaviour

QString ExamReportWindow::examValue() const {
    return lookupValue(m_sinav);
}

QString ExamReportWindow::studentValue() const {
    return lookupValue(m_numara);
}

ReportRequest ExamReportWindow::request(const QString& kind) const {
    ReportRequest r;
    r.family = m_family.key;
    r.kind = kind;
    const int sinif = m_sinif->currentData().toInt();
    // The 0 item gives an empty classText; the jobs read it back through classValue. The branch is
    // passed untrimmed because from trims it.
    r.classText = sinif > 0 ? QString::number(sinif) : QString();
    r.exam = examValue();
    r.branch = m_sube->text();
    r.student = studentValue();
    r.booklet = m_ktur->currentText();
    // The sort order's text is sent rather than its column; family.order accepts either.
    r.order = m_siralama->currentIndex() >= 0 ? m_siralama->currentText() : QString();
    r.test = m_ders->currentData().toString();
    if (auto* sheetPictures = findChild<QCheckBox*>(QStringLiteral("ChkFormResmi")))
        r.sheetPictures = sheetPictures->isChecked();
    return r;
}

void ExamReportWindow::print(const QString& kind) {
    const ReportJob* job = ReportJobs::instance().find(m_family.key, kind);
    // A kind with no job registered under this family does nothing.
    if (!job)
        return;
    const ReportJobResult result = (*job)(m_dm, request(kind));
    if (!result.refusal.isEmpty()) {
        DialogService::instance().information(this, m_family.title, result.refusal);
        const ExamReportKind* k = m_family.kind(kind);
        // Focus goes back to the class box only for the detail analysis or a kind that is not
        // among the family's buttons, such as item analysis.
        if (!k || k->query == ExamReportQuery::Detail)
            m_sinif->setFocus();
        return;
    }
    QString error;
    // The job may name another template kind; an empty one falls back to the button's kind. The
    // design name is shown even when selecting failed.
    ReportTemplate& report =
        m_store->selectDesign(m_design, result.kind.isEmpty() ? kind : result.kind, &error);
    m_raporAd->setText(m_design.designName);
    if (!error.isEmpty()) {
        DialogService::instance().error(this, m_family.title, error);
        return;
    }
    result.applyMemos(report);
    // Extra data is added only when the job supplies it and the module windows have a data
    // registry.
    if (result.addData && m_windows->data())
        result.addData(*m_windows->data());
    m_windows->show(report, this);
}

void ExamReportWindow::pickDesign() {
    // Opens at any time: on the kind printed last when it is one of this window's, else the
    // user chooses the kind in the picker.
    QStringList kinds, captions;
    // Captions lose their line breaks for the picker, and item analysis is appended last to both
    // lists, so kinds and captions stay aligned by index.
    for (const ExamReportKind& k : m_family.kinds) {
        kinds << k.kind;
        captions << QString(k.caption).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    kinds << itemAnalysisKind();
    captions << QStringLiteral("MADDE ANALİZİ (SEÇİLEN TEST)");
    TRapor::pickFor(m_store, m_windows, m_design, kinds, this, captions);
    // The picker may change m_design, so its name is read again.
    m_raporAd->setText(m_design.designName);
}

void ExamReportWindow::classChosen() {
    const int sinif = m_sinif->currentData().toInt();
    if (sinif != 0) {
        // The exam table is filtered on the number, the student table on the number quoted as
        // text: class 10 gives "Sinif = 10" and "Sinif = '10'".
        setTableFilter(m_dm.table(m_family.examTable), m_examFilter,
                       QStringLiteral("Sinif = %1").arg(sinif));
        setTableFilter(m_dm.TOgrenci(), m_studentFilter, QStringLiteral("Sinif = '%1'").arg(sinif));
    } else {
        // The student filter stays, as it always has; only the exam list opens up.
        switchTableFilterOff(m_dm.table(m_family.examTable), m_examFilter);
    }
    // Refilled after filtering, so the boxes offer only the filtered rows.
    refreshLists();
    // The exam list drops down by itself after a class is chosen, but only while the box is
    // visible.
    if (sinif != 0 && m_sinav->isVisible())
        m_sinav->showPopup();
}

void ExamReportWindow::refreshLists() {
    // The chosen exam is kept by its code, the item data. If the new list lacks it, the box is
    // emptied rather than keeping stale text.
    const QString examKeep = examValue();
    m_sinav->clear();
    if (Table* exams = m_dm.table(m_family.examTable); exams && exams->isOpen()) {
        const int code = exams->fieldIndex(QStringLiteral("SinavKD"));
        const int name = exams->fieldIndex(QStringLiteral("SinavAd"));
        for (int i = 0; i < exams->recordCount(); ++i) {
            const QString c = exams->valueAt(i, code).toString();
            m_sinav->addItem(c + QStringLiteral("  -  ") + exams->valueAt(i, name).toString(), c);
        }
    }
    const int examRow = m_sinav->findData(examKeep);
    m_sinav->setCurrentIndex(examRow);
    if (examRow < 0)
        m_sinav->setEditText(QString());

    m_numara->clear();
    if (Table* students = m_dm.TOgrenci(); students && students->isOpen()) {
        const int no = students->fieldIndex(QStringLiteral("OgrNo"));
        const int ad = students->fieldIndex(QStringLiteral("Ad"));
        const int soyad = students->fieldIndex(QStringLiteral("Soyad"));
        for (int i = 0; i < students->recordCount(); ++i) {
            const QString n = students->valueAt(i, no).toString();
            m_numara->addItem(n + QStringLiteral("  -  ") + students->valueAt(i, ad).toString() +
                                  QLatin1Char(' ') + students->valueAt(i, soyad).toString(),
                              n);
        }
    }
    // The student box always starts empty after a refill.
    m_numara->setCurrentIndex(-1);
    m_numara->setEditText(QString());
}

void ExamReportWindow::setTableFilter(Table* table, SavedFilter& saved, const QString& filter) {
    if (!table)
        return;
    // Only the first change records the table's original filter and flag, so repeated class
    // choices still restore the state before this window touched it. ours records the filter this
    // window set.
    if (!saved.saved) {
        saved.saved = true;
        saved.filter = table->filter();
        saved.filtered = table->filtered();
    }
    table->setFilter(filter);
    table->setFiltered(true);
    saved.ours = filter;
}

void ExamReportWindow::switchTableFilterOff(Table* table, SavedFilter& saved) {
    if (!table)
        return;
    if (!saved.saved) {
        saved.saved = true;
        saved.filter = table->filter();
        saved.filtered = table->filtered();
    }
    // An empty ours marks that this window left the table unfiltered, which restoreTableFilter
    // checks for.
    table->setFiltered(false);
    saved.ours = QString();
}

// A filter another window has set since is that window's business and stays.
void ExamReportWindow::restoreTableFilter(Table* table, SavedFilter& saved) {
    if (!table || !saved.saved)
        return;
    // If another window has set its own filter since, the check fails and nothing is restored. The
    // saved state is dropped either way, so a second restore does nothing.
    const bool stillOurs = saved.ours.isEmpty()
                               ? !table->filtered()
                               : table->filtered() && table->filter() == saved.ours;
    if (stillOurs) {
        table->setFilter(saved.filter);
        table->setFiltered(saved.filtered);
    }
    saved = {};
}

void ExamReportWindow::closeEvent(QCloseEvent* event) {
    // The class selector's filters are lifted, so that other windows see every student and
    // every exam again.
    ActionGuard::run(this, [this] {
        restoreTableFilter(m_dm.table(m_family.examTable), m_examFilter);
        restoreTableFilter(m_dm.TOgrenci(), m_studentFilter);
    });
    event->accept();
}
