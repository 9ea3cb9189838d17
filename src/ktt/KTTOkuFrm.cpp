#include "KTTOkuFrm.h"

#include "ActionGuard.h"
#include "DialogService.h"
#include "KttFilters.h"
#include "KttLessons.h"
#include "KttReEvaluator.h"
#include "KttResultRow.h"
#include "KttSheetReader.h"
#include "ListRefresher.h"
#include "Query.h"
#include "ReadingStudents.h"
#include "ReadingWindowKit.h"
#include "ScanSession.h"
#include "SheetPictureAction.h"
#include "SoundPlayer.h"
#include "StatusLamp.h"
#include "StudentWhereabouts.h"
#include "TDM.h"
#include "Table.h"
#include "TableModel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kNoKey = QStringLiteral("Seçilen Sınava Ait Cevap Anahtarı Girilmemiş.! LÜTFEN "
                                      "ÖNCELİKLE CEVAP ANAHTARINI GİRİNİZ.!");
const QString kIdleCaption = QStringLiteral("TARAMAYI BAŞLAT");
const QString kScanCaption = QStringLiteral("TARAMAYI DURDUR");
// A tick waits this long for another station's write lock; the sheet under the camera is
// read again next second anyway, so the window never freezes for long.
constexpr int kTickWriteBudgetMs = 600;
const QString kRuler = QStringLiteral("1234567890").repeated(10);

QLabel* valueLabel(const QString& name) {
    return ReadingWindowKit::valueLabel(name, 54, 2);
}

QString caption(const char* text) {
    return ReadingWindowKit::caption(text);
}

} // namespace

TKTTOkuFrm::TKTTOkuFrm(TDM& dm, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dm(dm), m_scorer(dm, kTickWriteBudgetMs),
      m_students(new ReadingStudents(dm, this)) {
    setObjectName(QStringLiteral("KTTOkuFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("KTT Optik Form Okuma"));
    m_programDir = QCoreApplication::applicationDirPath();

    m_session = new ScanSession(dm, this);
    m_session->setScanCaptions(kIdleCaption, kScanCaption);
    m_session->setStartHandler([this] { return prepareScan(); });
    m_session->setTickHandler([this](const cv::Mat& frame) { readFrame(frame); });

    buildUi();

    // Opening: the results show the chosen exam only (nothing before one is chosen), and the
    // branch list covers every class of the register.
    ActionGuard::run(this, [this] {
        applyResultFilter();
        fillLessons();
        fillExams();
        fillBranches();
    });
    refreshDevices();

    // An exam, lesson or student added in another window appears without choosing again.
    auto* lists = new ListRefresher(this, [this] { refreshLists(); });
    lists->watch(m_dm.TDersler());
    lists->watch(m_dm.TSnvTanim());
    lists->watch(m_dm.TOgrenci());
    lists->setHeld([this] { return m_session->isBusy(); });
}

TKTTOkuFrm::~TKTTOkuFrm() = default;

QString TKTTOkuFrm::folderEntryText() {
    return ScanSession::folderEntryText();
}

void TKTTOkuFrm::setSoundPlayer(SoundPlayer* player) {
    m_session->setSoundPlayer(player);
}

bool TKTTOkuFrm::isScanning() const {
    return m_session->isScanning();
}

bool TKTTOkuFrm::isCameraOn() const {
    return m_session->isCameraOn();
}

bool TKTTOkuFrm::isReEvaluating() const {
    return m_session->isBusy();
}

void TKTTOkuFrm::scanTick() {
    m_session->scanTick();
}

void TKTTOkuFrm::previewTick() {
    m_session->previewTick();
}

void TKTTOkuFrm::refreshDevices() {
    m_session->refreshDevices();
}

// ---------------------------------------------------------------------------------------
// Layout

void TKTTOkuFrm::buildUi() {
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(8);
    // The window is sized once below; a layout-driven minimum size on a top-level window is
    // something several platforms (the offscreen one among them) cannot pass on.
    root->setSizeConstraint(QLayout::SetNoConstraint);

    // Left: selectors, camera, the two views and the strings.
    auto* left = new QVBoxLayout;
    root->addLayout(left, 0);

    auto* sel = new QGridLayout;
    m_ders = new QComboBox;
    m_ders->setObjectName(QStringLiteral("cbDers"));
    m_sinav = new QComboBox;
    m_sinav->setObjectName(QStringLiteral("cbSinav"));
    m_sube = new QComboBox;
    m_sube->setObjectName(QStringLiteral("cbSube"));
    // Wide enough for the longest delivered lesson, "Din Kültürü ve Ahlak Bilgisi".
    ReadingWindowKit::steadySelector(m_ders, 28);
    ReadingWindowKit::steadySelector(m_sinav, 26);
    ReadingWindowKit::steadySelector(m_sube, 8);
    sel->addWidget(new QLabel(QStringLiteral("Ders")), 0, 0);
    sel->addWidget(new QLabel(QStringLiteral("Sınav")), 0, 1);
    sel->addWidget(new QLabel(QStringLiteral("Şube")), 0, 2);
    sel->addWidget(m_ders, 1, 0);
    sel->addWidget(m_sinav, 1, 1);
    sel->addWidget(m_sube, 1, 2);
    sel->setColumnStretch(1, 1);
    left->addLayout(sel);
    connect(m_ders, &QComboBox::activated, this,
            ActionGuard::wrap(this, [this] { lessonChosen(); }));
    connect(m_sinav, &QComboBox::activated, this,
            ActionGuard::wrap(this, [this] { examChosen(); }));
    connect(m_sube, &QComboBox::activated, this,
            ActionGuard::wrap(this, [this] { branchChosen(); }));

    auto* cam = new QHBoxLayout;
    cam->addWidget(m_session->devices(), 1);
    cam->addWidget(m_session->cameraButton());
    cam->addWidget(m_session->cameraSettingsButton());
    cam->addWidget(m_session->lamp());
    cam->addWidget(m_session->scanButton());
    left->addLayout(cam);

    auto* views = new QHBoxLayout;
    views->addWidget(m_session->preview());
    views->addWidget(m_session->sheetView());
    left->addLayout(views);
    left->addWidget(m_session->statusLine());

    // Strings under the 100-digit ruler, in a fixed-pitch font so each character sits under
    // its question number.
    auto* answers = new QGroupBox;
    answers->setObjectName(QStringLiteral("pnlCevaplar"));
    auto* ag = new QGridLayout(answers);
    ag->setHorizontalSpacing(6);
    ag->setVerticalSpacing(2);
    const QFont fixed = ReadingWindowKit::fixedFont(8);
    m_zoomBtn = new QToolButton;
    m_zoomBtn->setObjectName(QStringLiteral("imgBuyut"));
    m_zoomBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_zoomBtn->setToolTip(QStringLiteral("Cevapları büyüt"));
    m_zoomBtn->setAutoRaise(true);
    connect(m_zoomBtn, &QToolButton::clicked, this, [this] { toggleBigPanel(); });
    m_bookletLbl = new QLabel(QStringLiteral("A Kitapçığı S. No"));
    m_bookletLbl->setObjectName(QStringLiteral("lblKitapcik"));
    m_ruler = new QLabel(kRuler);
    m_ruler->setObjectName(QStringLiteral("lblCetvel"));
    m_answersLbl = new QLabel;
    m_answersLbl->setObjectName(QStringLiteral("lblCevap"));
    m_keyLbl = new QLabel;
    m_keyLbl->setObjectName(QStringLiteral("lblDCevap"));
    m_checkLbl = new QLabel;
    m_checkLbl->setObjectName(QStringLiteral("lblKontrol"));
    for (QLabel* l : {m_ruler, m_answersLbl, m_keyLbl, m_checkLbl}) {
        l->setFont(fixed);
        l->setTextFormat(Qt::PlainText);
        l->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(kRuler) + 4);
    }
    m_ruler->setCursor(Qt::PointingHandCursor);
    m_bookletLbl->setCursor(Qt::PointingHandCursor);
    m_ruler->installEventFilter(this);
    m_bookletLbl->installEventFilter(this);
    auto* head = new QHBoxLayout;
    head->addWidget(m_zoomBtn);
    head->addWidget(m_bookletLbl);
    ag->addLayout(head, 0, 0);
    ag->addWidget(m_ruler, 0, 1);
    ag->addWidget(new QLabel(QStringLiteral("Öğrenci Cevapları")), 1, 0);
    ag->addWidget(m_answersLbl, 1, 1);
    ag->addWidget(new QLabel(QStringLiteral("Doğru Cevaplar")), 2, 0);
    ag->addWidget(m_keyLbl, 2, 1);
    ag->addWidget(new QLabel(QStringLiteral("Kontrol")), 3, 0);
    ag->addWidget(m_checkLbl, 3, 1);
    left->addWidget(answers);

    left->addWidget(m_session->settingsPanel());
    left->addStretch(1);

    // Right: student, counters, results and the result actions.
    auto* right = new QVBoxLayout;
    root->addLayout(right, 1);

    auto* student = new QGroupBox;
    student->setObjectName(QStringLiteral("pnlOgrenci"));
    auto* stl = new QGridLayout(student);
    m_photo = new QLabel;
    m_photo->setObjectName(QStringLiteral("imgResim"));
    m_photo->setFixedSize(84, 104);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignCenter);
    stl->addWidget(m_photo, 0, 0, 4, 1);
    m_nameLbl = new QLabel;
    m_nameLbl->setObjectName(QStringLiteral("lblAdSoyad"));
    m_noLbl = new QLabel;
    m_noLbl->setObjectName(QStringLiteral("lblNo"));
    m_classLbl = new QLabel;
    m_classLbl->setObjectName(QStringLiteral("lblSinif"));
    for (QLabel* l : {m_nameLbl, m_noLbl, m_classLbl}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 3);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color:#003399"));
        ReadingWindowKit::steadyLabel(l);
    }
    // "227 Nolu öğrenci seçili şubede değil" and long names are shown whole, on two lines
    // where one is not enough.
    m_nameLbl->setWordWrap(true);
    m_nameLbl->setMinimumHeight(2 * m_nameLbl->fontMetrics().lineSpacing() + 2);
    stl->addWidget(new QLabel(QStringLiteral("Öğrenci Adı Soyadı")), 0, 1);
    stl->addWidget(m_nameLbl, 0, 2);
    stl->addWidget(new QLabel(QStringLiteral(" No")), 1, 1);
    stl->addWidget(m_noLbl, 1, 2);
    stl->addWidget(new QLabel(QStringLiteral(" Sınıf")), 2, 1);
    stl->addWidget(m_classLbl, 2, 2);
    stl->setColumnStretch(2, 1);
    right->addWidget(student);

    auto* counters = new QHBoxLayout;
    auto counter = [&](const QString& title, const QString& name) {
        auto* box = new QVBoxLayout;
        auto* t = new QLabel(title);
        t->setAlignment(Qt::AlignCenter);
        QLabel* v = valueLabel(name);
        box->addWidget(t);
        box->addWidget(v);
        counters->addLayout(box);
        return v;
    };
    m_ssLbl = counter(QStringLiteral(" Soru S."), QStringLiteral("lblSS"));
    m_dLbl = counter(QStringLiteral(" Doğru"), QStringLiteral("lblD"));
    m_yLbl = counter(QStringLiteral(" Yanlış"), QStringLiteral("lblY"));
    m_nLbl = counter(QStringLiteral(" Net"), QStringLiteral("lblN"));
    m_yuzdeLbl = counter(QStringLiteral(" Yüzde %"), QStringLiteral("lblYuzde"));
    m_puanLbl = counter(QStringLiteral(" Puan"), QStringLiteral("lblPuan"));
    m_bandPic = new QLabel;
    m_bandPic->setObjectName(QStringLiteral("imgDurum"));
    m_bandPic->setFixedSize(72, 72);
    m_bandPic->setAlignment(Qt::AlignCenter);
    counters->addWidget(m_bandPic);
    right->addLayout(counters);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("gridSonuc"));
    m_model = new TableModel(m_dm.TSnvSonuc(), this);
    m_model->setColumns({QStringLiteral("OgrNo"), QStringLiteral("Sinif"), QStringLiteral("Sube"),
                         QStringLiteral("KT"), QStringLiteral("Ad"), QStringLiteral("Soyad"),
                         QStringLiteral("SS"), QStringLiteral("D"), QStringLiteral("Y"),
                         QStringLiteral("N"), QStringLiteral("Puan")});
    m_model->setColumnTitle(QStringLiteral("OgrNo"), QStringLiteral("No."));
    m_model->setColumnTitle(QStringLiteral("Sinif"), QStringLiteral("SNF"));
    m_model->setColumnTitle(QStringLiteral("Sube"), QStringLiteral("Şb."));
    // Narrow enough that "Puan", the last column, stays in view on a 1366 x 768 screen.
    ReadingWindowKit::setupResultGrid(m_grid, m_model, {46, 30, 28, 26, 70, 70, 30, 28, 28, 48});
    ReadingWindowKit::followChosenRow(
        m_grid, [this] { ActionGuard::run(this, [this] { showChosenRow(); }); });
    right->addWidget(m_grid, 1);
    SheetPictureAction::attach(m_grid, m_dm,
                               SheetPictureAction::currentResult(m_dm.TSnvSonuc(), "KTT"));

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("pbYeniden"));
    m_progress->setFormat(QStringLiteral("Yeniden değerlendiriliyor: %v / %m"));
    m_progress->hide();
    right->addWidget(m_progress);

    auto* actions = new QHBoxLayout;
    m_deleteBtn = new QPushButton(caption("Öğrenci Sinav\rSonucunu Sil"));
    m_deleteBtn->setObjectName(QStringLiteral("btnSil"));
    m_deleteAllBtn = new QPushButton(caption("TÜMÜNÜ SİL"));
    m_deleteAllBtn->setObjectName(QStringLiteral("btnTumunuSil"));
    m_reEvalBtn = new QPushButton(caption("Yeniden \rDeğerlendir"));
    m_reEvalBtn->setObjectName(QStringLiteral("btnYeniden"));
    for (QPushButton* b : {m_deleteBtn, m_deleteAllBtn, m_reEvalBtn, m_session->settingsButton()}) {
        b->setMinimumHeight(42);
        actions->addWidget(b);
    }
    right->addLayout(actions);
    connect(m_deleteBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { deleteOne(); }));
    connect(m_deleteAllBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { deleteAll(); }));
    connect(m_reEvalBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { reEvaluate(); }));

    // The enlarged strings, over the views; hidden until asked for.
    m_bigPanel = new QFrame(this);
    m_bigPanel->setObjectName(QStringLiteral("pnlBuyuk"));
    m_bigPanel->setFrameShape(QFrame::Panel);
    m_bigPanel->setAutoFillBackground(true);
    m_bigPanel->setStyleSheet(QStringLiteral("QFrame#pnlBuyuk{background:#fffbe6}"));
    auto* bl = new QGridLayout(m_bigPanel);
    const QFont big = ReadingWindowKit::fixedFont(13);
    auto* bigRuler = new QLabel(kRuler);
    m_bigAnswers = new QLabel;
    m_bigAnswers->setObjectName(QStringLiteral("lblBuyukCevap"));
    m_bigKey = new QLabel;
    m_bigKey->setObjectName(QStringLiteral("lblBuyukDCevap"));
    m_bigCheck = new QLabel;
    m_bigCheck->setObjectName(QStringLiteral("lblBuyukKontrol"));
    for (QLabel* l : {bigRuler, m_bigAnswers, m_bigKey, m_bigCheck}) {
        l->setFont(big);
        l->setTextFormat(Qt::PlainText);
    }
    bl->addWidget(bigRuler, 0, 1);
    bl->addWidget(new QLabel(QStringLiteral("Öğrenci Cevapları")), 1, 0);
    bl->addWidget(m_bigAnswers, 1, 1);
    bl->addWidget(new QLabel(QStringLiteral("Doğru Cevaplar")), 2, 0);
    bl->addWidget(m_bigKey, 2, 1);
    bl->addWidget(new QLabel(QStringLiteral("Kontrol")), 3, 0);
    bl->addWidget(m_bigCheck, 3, 1);
    auto* closeBig = new QPushButton(QStringLiteral("KAPAT"));
    closeBig->setObjectName(QStringLiteral("btnBuyukKapat"));
    connect(closeBig, &QPushButton::clicked, m_bigPanel, &QWidget::hide);
    bl->addWidget(closeBig, 4, 1, Qt::AlignRight);
    m_bigPanel->hide();

    resize(1340, 700);
}

// ---------------------------------------------------------------------------------------
// Selectors

void TKTTOkuFrm::fillLessons() {
    const QString keep = m_ders->currentText();
    m_ders->clear();
    m_ders->addItem(QString());
    // As the definitions window lists them; the lesson table's cursor stays put.
    m_ders->addItems(KttLessons::names(m_dm));
    m_ders->setCurrentIndex(std::max(0, m_ders->findText(keep)));
}

void TKTTOkuFrm::fillExams() {
    // Listed through a query of its own: filling the list must not move the shared exam
    // table under the definitions window.
    const QVariant keep = m_sinav->currentData();
    m_sinav->clear();
    m_sinav->addItem(QString());
    Query q(m_dm.database());
    q.add(QStringLiteral("Select SinavKd, SinavAdi, Ders From SnvTanim"));
    const QString lesson = m_ders->currentText();
    if (!lesson.isEmpty()) {
        q.add(QStringLiteral("Where Ders = :ders"));
        q.bindValue(QStringLiteral(":ders"), lesson);
    }
    q.add(QStringLiteral("Order By SinavKd"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString code = q.asString(QStringLiteral("SinavKd"));
        m_sinav->addItem(code + QStringLiteral("  -  ") + q.asString(QStringLiteral("SinavAdi")),
                         QStringList{q.asString(QStringLiteral("Ders")), code});
    }
    m_sinav->setCurrentIndex(std::max(0, m_sinav->findData(keep)));
}

void TKTTOkuFrm::fillBranches() {
    const QVariant keep = m_sube->currentData();
    m_sube->clear();
    m_sube->addItem(QString());
    Query& qs = *m_dm.QSube();
    qs.close();
    qs.clear();
    qs.add(QStringLiteral("Select Distinct(Sinif),Sube From Ogrenci"));
    qs.open();
    for (qs.first(); !qs.eof(); qs.next()) {
        const QString sube = qs.asString(QStringLiteral("Sube"));
        const QString sinif = qs.asString(QStringLiteral("Sinif"));
        if (sube.isEmpty() && sinif.isEmpty())
            continue;
        m_sube->addItem(sube + QStringLiteral("  -  ") + sinif, QStringList{sube, sinif});
    }
    m_sube->setCurrentIndex(std::max(0, m_sube->findData(keep)));
}

void TKTTOkuFrm::refreshLists() {
    // Exams, lessons and branches added in other windows meanwhile appear; the choices stay.
    const QString lesson = m_ders->currentText();
    fillLessons();
    if (m_ders->currentText() != lesson)
        return; // the lesson itself is gone: leave the lists until the operator chooses again
    fillExams();
    fillBranches();
}

void TKTTOkuFrm::lessonChosen() {
    // The exams are listed and read through queries of this window: the shared exam table
    // keeps the filter the definitions window gave it.
    const QString lesson = m_ders->currentText();
    // The exam list now holds the lesson's exams; an exam of another lesson is no longer
    // chosen, and the student shown belonged to the old choice.
    m_exam.reset();
    clearStudent();
    fillExams();
    applyResultFilter();
    if (!lesson.isEmpty())
        ReadingWindowKit::openList(m_sinav);
}

void TKTTOkuFrm::examChosen() {
    clearStudent(); // the student shown belonged to the previous exam
    const QStringList id = m_sinav->currentData().toStringList();
    if (id.size() != 2) {
        m_exam.reset();
        applyResultFilter();
        return;
    }
    m_exam = KttExam::find(m_dm, id.at(0), id.at(1));
    if (!m_exam) {
        applyResultFilter();
        return;
    }
    applyResultFilter();
    if (m_exam->keys[0].trimmed().isEmpty()) {
        message(kNoKey);
        return;
    }
    m_bookletLbl->setText(QStringLiteral("A Kitapçığı S. No"));
    m_keyLbl->setText(m_exam->keys[0]);
    setWindowTitle(m_ders->currentText() + QStringLiteral(" Dersi - ") + m_exam->name +
                   QStringLiteral(" Sınavı"));
    m_sube->setFocus();
}

void TKTTOkuFrm::branchChosen() {
    clearStudent();
    applyResultFilter();
}

bool TKTTOkuFrm::hasBranch() const {
    return m_sube->currentData().toStringList().size() == 2;
}

void TKTTOkuFrm::applyResultFilter() {
    Table& results = *m_dm.TSnvSonuc();
    const QString lesson = m_ders->currentText();
    const QString code = m_exam ? m_exam->code : QString();
    if (hasBranch()) {
        const QStringList b = m_sube->currentData().toStringList();
        results.setFilter(KttFilters::branchResults(lesson, code, b.at(0), b.at(1)));
    } else {
        results.setFilter(KttFilters::examResults(lesson, code));
    }
    results.setFiltered(true);
}

KttExam TKTTOkuFrm::currentExam() {
    // Read afresh each time (a key corrected meanwhile counts at once), without moving the
    // shared exam table that the definitions window may be showing.
    if (m_exam) {
        if (auto fresh = KttExam::find(m_dm, m_exam->lesson, m_exam->code))
            m_exam = *fresh;
    }
    return *m_exam;
}

bool TKTTOkuFrm::checkLessonAndExam() {
    if (m_ders->currentText().isEmpty()) {
        message(QStringLiteral("Öncelikle Ders Seçiniz."));
        m_ders->setFocus();
        return false;
    }
    if (!m_exam) {
        message(QStringLiteral("Öncelikle Sınav Seçiniz."));
        ReadingWindowKit::openList(m_sinav);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Scanning

bool TKTTOkuFrm::prepareScan() {
    if (!checkLessonAndExam())
        return false;
    const KttExam exam = currentExam();
    if (!exam.keys[0].trimmed().isEmpty()) {
        m_bookletLbl->setText(QStringLiteral("A Kitapçığı S. No"));
        m_keyLbl->setText(exam.keys[0]);
    } else {
        message(kNoKey);
    }
    QString studentFilter;
    if (hasBranch()) {
        const QStringList b = m_sube->currentData().toStringList();
        studentFilter = KttFilters::branchStudents(b.at(0), b.at(1));
    }
    m_scorer.setStudents(m_students->prepare(studentFilter));
    applyResultFilter();
    return true;
}

// ---------------------------------------------------------------------------------------
// Scan tick

void TKTTOkuFrm::readFrame(const cv::Mat& frame) {
    if (!m_exam)
        return;
    const KttSheetRead read =
        KttSheetReader::read(frame, m_session->readSettings(), m_session->contrast());
    if (read.status == KttSheetRead::Status::NoPicture) {
        m_session->showNoPicture();
        return;
    }
    if (read.status == KttSheetRead::Status::Uncertain) {
        m_session->showUncertain(read.view);
        return;
    }
    if (read.status != KttSheetRead::Status::Sheet) {
        if (read.zeroHeight)
            m_session->showZeroHeight();
        else
            m_session->showNoSheet();
        return;
    }
    m_session->showSheet(cv::Mat());

    const KttExam exam = currentExam();
    m_booklet = read.decoded.booklet;
    m_answers = read.answers();
    const KttStoreResult r =
        m_scorer.store(read.decoded.number, m_booklet, m_answers, exam, &read.evidence);
    m_numberText = r.numberText;
    m_last = r;
    if (r.status == KttStoreResult::Status::StudentNotFound) {
        // The previous student's name, photo and counts must not stand beside this sheet.
        clearStudent();
        QString text = r.numberText + QStringLiteral(" Nolu Öğrenci Bulunamadı");
        if (hasBranch()) {
            const QStringList b = m_sube->currentData().toStringList();
            if (auto outside =
                    StudentWhereabouts::outsideChoice(m_dm, r.numberText.toInt(), b.at(1), b.at(0)))
                text = *outside;
        }
        m_nameLbl->setText(text);
        m_session->showNotStored(text, read.view);
        return;
    }
    showStored(r);
    m_session->showNote(ReadingWindowKit::bookletNote(m_booklet, r.score.booklet));
    m_session->showSheet(read.view);
}

void TKTTOkuFrm::clearStudent() {
    m_photo->clear();
    m_nameLbl->clear();
    m_noLbl->clear();
    m_classLbl->clear();
    m_answersLbl->clear();
    m_checkLbl->clear();
    m_bigAnswers->clear();
    m_bigCheck->clear();
    setCounters(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("0"), QStringLiteral("0"));
    m_bandPic->clear();
}

void TKTTOkuFrm::showChosenRow() {
    if (m_session->isBusy())
        return;
    const KttStoreResult r = KttResultRow::read(m_dm, *m_dm.TSnvSonuc());
    if (r.status == KttStoreResult::Status::Stored)
        showStored(r);
}

void TKTTOkuFrm::showStored(const KttStoreResult& r) {
    ReadingWindowKit::showPhoto(m_photo, r.photo);
    m_noLbl->setText(QString::number(r.ogrNo));
    m_nameLbl->setText(r.ad + QLatin1Char(' ') + r.soyad);
    m_classLbl->setText(r.sinif + QLatin1Char('-') + r.sube);

    const KttScore& s = r.score;
    m_bookletLbl->setText(s.booklet + QStringLiteral(" Kitapçığı S.No:"));
    m_answersLbl->setText(s.answers);
    m_keyLbl->setText(s.key);
    m_checkLbl->setText(s.check);
    m_bigAnswers->setText(s.answers);
    m_bigKey->setText(s.key);
    m_bigCheck->setText(s.check);
    setCounters(QString::number(s.ss), QString::number(s.d), QString::number(s.y),
                ReadingWindowKit::decimalText(s.n), ReadingWindowKit::decimalText(s.yuzde),
                ReadingWindowKit::decimalText(s.puan));
    showBand(r.band);

    Table& ayar = *m_dm.TAyar();
    const bool soundOn = ayar.recordCount() > 0 &&
                         ayar.asString(QStringLiteral("Sesuyari")) == QLatin1String("True");
    // Only a new record sounds, so a sheet left under the camera is heard once.
    if (soundOn && r.appended && r.band != KttBand::None && m_session->soundPlayer())
        m_session->soundPlayer()->play(QDir(m_programDir).filePath(KttBands::soundFile(r.band)));
}

void TKTTOkuFrm::showBand(KttBand band) {
    m_bandPic->clear();
    if (band == KttBand::None)
        return;
    Table& ayar = *m_dm.TAyar();
    if (ayar.recordCount() == 0)
        return;
    QPixmap pic;
    pic.loadFromData(ayar.asBlob(KttBands::pictureField(band)));
    if (!pic.isNull())
        m_bandPic->setPixmap(
            pic.scaled(m_bandPic->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TKTTOkuFrm::setCounters(const QString& ss, const QString& d, const QString& y,
                             const QString& n, const QString& yuzde, const QString& puan) {
    m_ssLbl->setText(ss);
    m_dLbl->setText(d);
    m_yLbl->setText(y);
    m_nLbl->setText(n);
    m_yuzdeLbl->setText(yuzde);
    m_puanLbl->setText(puan);
}

// ---------------------------------------------------------------------------------------
// Result actions

void TKTTOkuFrm::deleteOne() {
    if (!checkLessonAndExam())
        return;
    m_session->stopScanning();
    Table& results = *m_dm.TSnvSonuc();
    if (results.recordCount() == 0 || results.recNo() < 0)
        return;
    const QString text = results.asString(QStringLiteral("Ad")) + QLatin1Char(' ') +
                         results.asString(QStringLiteral("Soyad")) +
                         QStringLiteral(" Adlı Öğrencinin Sınav Kaydı Silinecek Eminmisiniz ?");
    if (!DialogService::instance().question(this, QStringLiteral("Onay"), text))
        return;
    results.remove();
}

void TKTTOkuFrm::deleteAll() {
    if (!checkLessonAndExam())
        return;
    m_session->stopScanning();
    const QString code = m_exam->code;
    const QString lesson = m_ders->currentText();
    if (!DialogService::instance().question(
            this, QStringLiteral("Onay"),
            code + QStringLiteral("Nolu Sınavda TÜM Öğrenciler Silinecek Eminmisiniz ?")))
        return;
    Table& results = *m_dm.TSnvSonuc();
    if (results.state() != Table::State::Browse)
        results.cancel();
    // Every branch of the exam goes, whatever branch the grid shows.
    Query& q = *m_dm.Query1();
    q.close();
    q.clear();
    q.add(QStringLiteral("Delete From SnvSonuc Where(SinavKd = :kod)"));
    q.add(QStringLiteral("And (Ders= :ders)"));
    q.bindValue(QStringLiteral(":kod"), code);
    q.bindValue(QStringLiteral(":ders"), lesson);
    q.execute();
    results.refresh();
}

void TKTTOkuFrm::reEvaluate() {
    if (m_session->isBusy())
        return;
    if (!checkLessonAndExam())
        return;
    const KttExam exam = currentExam();
    Table& results = *m_dm.TSnvSonuc();
    applyResultFilter(); // never re-score anything but this exam's listed results
    // The loop walks every row; afterwards the row the operator was on is shown re-scored.
    const QVariant current =
        results.recNo() >= 0 ? results.value(QStringLiteral("OgrNo")) : QVariant();

    int count = 0;
    m_progress->setRange(0, std::max(1, results.recordCount()));
    m_session->runExclusive({m_ders, m_sinav, m_sube, m_deleteBtn, m_deleteAllBtn, m_reEvalBtn},
                            m_progress, [&](const ScanSession::Progress& progress) {
                                count = KttReEvaluator::run(results, exam, progress);
                            });
    if (current.isValid() && results.locate(QStringLiteral("OgrNo"), {current}))
        showChosenRow();
    m_session->setStatus(ReadingWindowKit::reScoredText(count, true));
}

void TKTTOkuFrm::toggleBigPanel() {
    if (m_bigPanel->isVisible()) {
        m_bigPanel->hide();
        return;
    }
    m_bigPanel->adjustSize();
    m_bigPanel->move(m_session->preview()->mapTo(this, QPoint(0, 0)));
    m_bigPanel->raise();
    m_bigPanel->show();
}

void TKTTOkuFrm::message(const QString& text) {
    DialogService::instance().information(this, windowTitle(), text);
}

// ---------------------------------------------------------------------------------------
// Window events

bool TKTTOkuFrm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_ruler || watched == m_bookletLbl) &&
        event->type() == QEvent::MouseButtonPress) {
        toggleBigPanel();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TKTTOkuFrm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Each activation refreshes the device list (the selectors follow through their
    // ListRefresher); a running session keeps its device.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_session->isBusy())
        refreshDevices();
}

void TKTTOkuFrm::closeEvent(QCloseEvent* event) {
    if (m_session->isBusy()) {
        event->ignore(); // the loop still walks the results; closing waits for its end
        return;
    }
    ActionGuard::run(this, [this] {
        m_session->shutdown();
        // This window's filter on the results; the shared table goes back to showing every row.
        m_dm.TSnvSonuc()->setFiltered(false);
    });
    event->accept();
}
