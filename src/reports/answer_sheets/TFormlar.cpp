/*
 * Builds the answer-form window and turns a button press into a print. The kind radios, the class
 * and branch boxes and the grid all work on the data module's student query. "Listele" reopens
 * that query through StudentListQuery. "Formu Yazdır" reads its rows, hands them to
 * AnswerSheetPages and shows the pages in a ReportPreviewWindow. The YGS kind prints nothing
 * itself and opens the PDF beside the program instead; each new print closes the previous preview.
 */
#include "TFormlar.h"

#include "ActionGuard.h"
#include "AnswerSheetDocument.h"
#include "AnswerSheetPages.h"
#include "DialogService.h"
#include "Query.h"
#include "ReportPreviewWindow.h"
#include "StudentListQuery.h"
#include "TDM.h"
#include "TableModel.h"
#include "UpperCaseValidator.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Object names of the kind radios: three kinds get fixed names, and every other kind takes
// AnswerSheetKinds::name.
QString radioObjectName(AnswerSheetKind kind) {
    switch (kind) {
    case AnswerSheetKind::Yks1:
        return QStringLiteral("YKS1");
    case AnswerSheetKind::Yks2:
        return QStringLiteral("YKS2");
    case AnswerSheetKind::Ygs:
        return QStringLiteral("KodSuzYGS");
    default:
        return AnswerSheetKinds::name(kind);
    }
}

} // namespace

TFormlar::TFormlar(TDM& dm, const QString& programDir, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_programDir(programDir) {
    setObjectName(objectNameText());
    setWindowTitle(QStringLiteral("Formlar"));
    // Default opener; setFileOpener can replace it, and printForm skips opening when it is empty.
    m_openFile = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    buildLayout();
    // Runs after buildLayout, since choose needs the radios already in m_radios.
    choose(AnswerSheetKind::Kodlu100);
}

TFormlar::~TFormlar() = default;

// Joins the form path with one slash: "/opt/p" and "/opt/p/" both give "/opt/p/form/YGS.pdf",
// while an empty directory gives the relative "form/YGS.pdf".
QString TFormlar::ygsFormPath(const QString& programDir) {
    QString dir = programDir;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + QStringLiteral("form/YGS.pdf");
}

void TFormlar::buildLayout() {
    auto* kinds = new QGroupBox(QStringLiteral("Form Türü"));
    auto* kindsLayout = new QVBoxLayout(kinds);
    for (AnswerSheetKind kind : AnswerSheetKinds::all()) {
        auto* radio = new QRadioButton(AnswerSheetKinds::caption(kind));
        radio->setObjectName(radioObjectName(kind));
        kindsLayout->addWidget(radio);
        // Kept by kind so that chosenKind and choose can go between a kind and its button.
        m_radios.insert(kind, radio);
    }

    auto* filter = new QGroupBox(QStringLiteral("Öğrenci Listesi"));
    auto* filterLayout = new QGridLayout(filter);
    m_class = new QLineEdit;
    m_class->setObjectName(QStringLiteral("Sinif"));
    m_branch = new QLineEdit;
    m_branch->setObjectName(QStringLiteral("Sube"));
    // The register keeps classes and branches in capitals: "a" finds branch "A".
    m_class->setValidator(new UpperCaseValidator(m_class));
    m_branch->setValidator(new UpperCaseValidator(m_branch));
    m_listButton = new QPushButton(QStringLiteral("Listele"));
    m_listButton->setObjectName(QStringLiteral("Button2"));
    filterLayout->addWidget(new QLabel(QStringLiteral("Sınıf:")), 0, 0);
    filterLayout->addWidget(m_class, 0, 1);
    filterLayout->addWidget(new QLabel(QStringLiteral("Şube:")), 1, 0);
    filterLayout->addWidget(m_branch, 1, 1);
    filterLayout->addWidget(m_listButton, 2, 0, 1, 2);

    m_printButton = new QPushButton(QStringLiteral("Formu Yazdır"));
    m_printButton->setObjectName(QStringLiteral("Button1"));
    m_closeButton = new QPushButton(QStringLiteral("Kapat"));
    m_closeButton->setObjectName(QStringLiteral("Kapat"));
    for (QPushButton* b : {m_listButton, m_printButton, m_closeButton})
        b->setMinimumHeight(32);

    auto* left = new QVBoxLayout;
    left->addWidget(kinds);
    left->addWidget(filter);
    left->addWidget(m_printButton);
    left->addStretch(1);
    left->addWidget(m_closeButton);

    // One list: a second grid of the same query showed the same rows twice.
    m_model = new TableModel(m_dm.QOgrenci(), this);
    m_grid = makeGrid(m_model);

    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 0);
    main->addWidget(m_grid, 1);

    connect(m_listButton, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { listStudents(); }));
    connect(m_printButton, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { printForm(); }));
    connect(m_closeButton, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { close(); }));
}

QTableView* TFormlar::makeGrid(TableModel* model) {
    model->setColumns({QStringLiteral("OgrNo"), QStringLiteral("Sinif"), QStringLiteral("Sube"),
                       QStringLiteral("Ad"), QStringLiteral("Soyad"), QStringLiteral("VeliTel")});
    model->setColumnTitle(QStringLiteral("OgrNo"), QStringLiteral("Numara"));
    model->setColumnTitle(QStringLiteral("Sinif"), QStringLiteral("Sınıf"));
    model->setColumnTitle(QStringLiteral("Sube"), QStringLiteral("Şube"));
    model->setColumnTitle(QStringLiteral("VeliTel"), QStringLiteral("Veli Tel"));
    auto* grid = new QTableView;
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setModel(model);
    // The grid shares the model's own selection model, so a row selected here is the selection the
    // model holds.
    grid->setSelectionModel(model->selectionModel());
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(22);
    // The last column takes what room is left, never less than its longest value.
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Walks the map in key order and returns the first checked kind; with none checked it answers
// Kodlu100, the kind the constructor picks.
AnswerSheetKind TFormlar::chosenKind() const {
    for (auto it = m_radios.begin(); it != m_radios.end(); ++it) {
        if (it.value()->isChecked())
            return it.key();
    }
    return AnswerSheetKind::Kodlu100;
}

// A kind without a radio is ignored.
void TFormlar::choose(AnswerSheetKind kind) {
    if (QRadioButton* radio = m_radios.value(kind))
        radio->setChecked(true);
}

void TFormlar::listStudents() {
    // With no query only the column sizing below runs; the box texts are trimmed and passed
    // through UpperCaseValidator::toUpper before they filter.
    if (Query* students = m_dm.QOgrenci())
        StudentListQuery::list(*students, UpperCaseValidator::toUpper(m_class->text().trimmed()),
                               UpperCaseValidator::toUpper(m_branch->text().trimmed()));
    // Whole names and numbers, however long the longest of the list.
    m_grid->resizeColumnsToContents();
}

void TFormlar::printForm() {
    const AnswerSheetKind kind = chosenKind();
    // The YGS kind builds no pages: it only opens the shipped PDF, and does nothing when the file
    // is missing or no opener is set.
    if (kind == AnswerSheetKind::Ygs) {
        const QString path = ygsFormPath(m_programDir);
        if (QFileInfo::exists(path) && m_openFile)
            m_openFile(path);
        return;
    }
    // Only the pre-coded kinds read the listed rows; the blank kinds build with an empty list.
    QList<SheetRenderer::Student> students;
    if (AnswerSheetKinds::precoded(kind) && m_dm.QOgrenci())
        students = AnswerSheetPages::studentsFrom(*m_dm.QOgrenci());
    AnswerSheetPages pages = AnswerSheetPages::build(kind, students);
    // Zero pages ends the print before any preview is opened.
    if (pages.pageCount() == 0) {
        DialogService::instance().information(
            this, windowTitle(),
            QStringLiteral("Listede öğrenci yok. Önce öğrencileri listeleyiniz."));
        return;
    }
    // Copied now because `pages` is moved into the document below and must not be read after that.
    const QList<SheetRenderer::Student> uncoded = pages.uncoded();
    // m_preview is a QPointer, so a preview the user already closed, and which WA_DeleteOnClose
    // deleted, reads as null here.
    if (m_preview)
        m_preview->close();
    auto* preview = new ReportPreviewWindow(this);
    // Parented to this window for its lifetime, yet shown as a top-level window of its own.
    preview->setWindowFlag(Qt::Window, true);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setDocument(std::make_unique<AnswerSheetDocument>(std::move(pages)),
                         AnswerSheetKinds::caption(kind));
    m_preview = preview;
    preview->show();
    // The warning comes after show, so the preview is already open behind it.
    if (!uncoded.isEmpty()) {
        // Each line reads "number name (class / branch)", for example "1234567 AD SOYAD (9 / A)".
        QStringList lines;
        for (const SheetRenderer::Student& s : uncoded)
            lines << QStringLiteral("%1 %2 (%3 / %4)").arg(s.number).arg(s.name, s.sinif, s.sube);
        DialogService::instance().information(
            this, windowTitle(),
            QStringLiteral("Numarası forma sığmayan öğrencilerin formlarında numara alanı boş "
                           "bırakıldı; numaralarını öğrenciler kodlayacak:\n") +
                lines.join(QLatin1Char('\n')));
    }
}

// Closing the window also closes the last preview and the shared student query; the event is
// always accepted.
void TFormlar::closeEvent(QCloseEvent* event) {
    if (m_preview)
        m_preview->close();
    if (Query* students = m_dm.QOgrenci())
        students->close();
    event->accept();
}
