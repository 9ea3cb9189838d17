#include "TYGSOku.h"

#include "ActionGuard.h"
#include "AnswerChecker.h"
#include "DialogService.h"
#include "ListRefresher.h"
#include "Query.h"
#include "ReadingWindowKit.h"
#include "ScanSession.h"
#include "StatusLamp.h"
#include "StudentWhereabouts.h"
#include "TDM.h"
#include "Table.h"
#include "TableModel.h"
#include "YgsEvaluator.h"
#include "YgsFilters.h"
#include "YgsFormulas.h"
#include "YgsResultRow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A tick waits this long for another station's write lock; the sheet under the camera is
// read again next second anyway, so the window never freezes for long.
constexpr int kTickWriteBudgetMs = 600;
const QString kRuler = QStringLiteral("1234567890").repeated(4);
// Rows of the score table and the answer panel, as test indices (Türkçe, Matematik, Fen,
// Sosyal).
constexpr int kShownTests[] = {0, 2, 3, 1};

QLabel* valueLabel(const QString& name) {
    return ReadingWindowKit::valueLabel(name, 58);
}

QString caption(const char* text) {
    return ReadingWindowKit::caption(text);
}

} // namespace

TYGSOku::TYGSOku(TDM& dm, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dm(dm), m_scorer(dm, kTickWriteBudgetMs) {
    setObjectName(QStringLiteral("YGSOku"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("YGS SINAVLARI OKUMA ÖLÇME ve DEĞERLENDİRME EKRANI"));

    m_session = new ScanSession(dm, this);
    m_session->setStartHandler([this] { return prepareScan(); });
    m_session->setTickHandler([this](const cv::Mat& frame) { readFrame(frame); });
    m_session->settingsButton()->setText(QStringLiteral("Okuma Ayarları"));

    buildUi();
    ActionGuard::run(this, [this] {
        fillExams();
        fillBranches();
        applyResultFilter();
    });
    refreshDevices();

    // An exam or student added in another window appears without choosing the class again.
    auto* lists = new ListRefresher(this, [this] { refreshLists(); });
    lists->watch(m_dm.TYGSSNV());
    lists->watch(m_dm.TOgrenci());
    lists->setHeld([this] { return m_session->isBusy(); });
}

TYGSOku::~TYGSOku() = default;

QString TYGSOku::folderEntryText() {
    return ScanSession::folderEntryText();
}

bool TYGSOku::isScanning() const {
    return m_session->isScanning();
}

bool TYGSOku::isCameraOn() const {
    return m_session->isCameraOn();
}

bool TYGSOku::isEvaluating() const {
    return m_session->isBusy();
}

void TYGSOku::scanTick() {
    m_session->scanTick();
}

void TYGSOku::refreshDevices() {
    m_session->refreshDevices();
}

// ---------------------------------------------------------------------------------------
// Layout

void TYGSOku::buildUi() {
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(8);
    root->setSizeConstraint(QLayout::SetNoConstraint);

    auto* left = new QVBoxLayout;
    root->addLayout(left, 0);
    auto* heading = new QLabel(QStringLiteral("YGS SINAVLARI OKUMA ÖLÇME ve DEĞERLENDİRME EKRANI"));
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 3);
    heading->setFont(hf);
    heading->setStyleSheet(QStringLiteral("color:#003399"));
    left->addWidget(heading);

    auto* sel = new QGridLayout;
    m_sinif = new QComboBox;
    m_sinif->setObjectName(QStringLiteral("SinifCombo"));
    m_sinif->addItem(QStringLiteral("9. Sınıflar"), 9);
    m_sinif->addItem(QStringLiteral("10. Sınıflar"), 10);
    m_sinif->addItem(QStringLiteral("11. Sınıflar"), 11);
    m_sinif->addItem(QStringLiteral("12. Sınıflar"), 12);
    m_sinif->addItem(QStringLiteral("Sınıf Seçiniz."), 0);
    m_sinif->setCurrentIndex(4);
    m_sinav = new QComboBox;
    m_sinav->setObjectName(QStringLiteral("SinavCombo"));
    ReadingWindowKit::steadySelector(m_sinav, 26);
    m_sube = new QComboBox;
    m_sube->setObjectName(QStringLiteral("SubeCombo"));
    ReadingWindowKit::steadySelector(m_sube, 8);
    sel->addWidget(new QLabel(QStringLiteral("SINIF SEÇİNİZ.")), 0, 0);
    sel->addWidget(new QLabel(QStringLiteral("SINAV SEÇİNİZ.")), 0, 1);
    sel->addWidget(new QLabel(QStringLiteral("ŞUBE SEÇİNİZ.")), 0, 2);
    sel->addWidget(m_sinif, 1, 0);
    sel->addWidget(m_sinav, 1, 1);
    sel->addWidget(m_sube, 1, 2);
    sel->setColumnStretch(1, 1);
    left->addLayout(sel);
    connect(m_sinif, &QComboBox::activated, this,
            ActionGuard::wrap(this, [this] { classChosen(); }));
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
    // The score table on the right is wide; smaller views leave it room on a 1366-wide screen.
    m_session->setViewSize(QSize(352, 288));
    auto* views = new QHBoxLayout;
    views->addWidget(m_session->preview());
    views->addWidget(m_session->sheetView());
    left->addLayout(views);
    left->addWidget(m_session->statusLine());
    left->addWidget(buildAnswerPanel());
    left->addWidget(m_session->settingsPanel());
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    root->addLayout(right, 1);
    right->addWidget(buildResultPanel());

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("gridSonuc"));
    m_model = new TableModel(m_dm.TYGSSONUC(), this);
    m_model->setColumns({QStringLiteral("Sinif"), QStringLiteral("Sube"), QStringLiteral("OgrNo"),
                         QStringLiteral("KT"), QStringLiteral("AD"), QStringLiteral("Soyad")});
    m_model->setColumnTitle(QStringLiteral("Sinif"), QStringLiteral("Sınıf"));
    m_model->setColumnTitle(QStringLiteral("Sube"), QStringLiteral("Şube"));
    m_model->setColumnTitle(QStringLiteral("OgrNo"), QStringLiteral("No"));
    m_model->setColumnTitle(QStringLiteral("AD"), QStringLiteral("Adı"));
    m_model->setColumnTitle(QStringLiteral("Soyad"), QStringLiteral("Soyadı"));
    ReadingWindowKit::setupResultGrid(m_grid, m_model, {40, 40, 60, 30, 110});
    ReadingWindowKit::followChosenRow(
        m_grid, [this] { ActionGuard::run(this, [this] { showChosenRow(); }); });
    right->addWidget(m_grid, 1);
    connect(m_dm.TYGSSONUC(), &DataSet::rowsChanged, this, [this] { updateCount(); });

    m_countLbl = new QLabel;
    m_countLbl->setObjectName(QStringLiteral("LOgrSay"));
    right->addWidget(m_countLbl);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("PG"));
    m_progress->setFormat(QStringLiteral("Değerlendiriliyor: %v / %m"));
    m_progress->hide();
    right->addWidget(m_progress);

    auto* actions = new QHBoxLayout;
    m_deleteBtn = new QPushButton(QStringLiteral("Öğrenci Sınav Sonucunu Sil"));
    m_deleteBtn->setObjectName(QStringLiteral("btnSil"));
    m_deleteAllBtn = new QPushButton(caption("Okunan Tüm \rÖğrencileri Sil"));
    m_deleteAllBtn->setObjectName(QStringLiteral("btnTumunuSil"));
    m_evaluateBtn = new QPushButton(QStringLiteral("Sınavı Değerlendir"));
    m_evaluateBtn->setObjectName(QStringLiteral("btnDegerlendir"));
    for (QPushButton* b :
         {m_deleteBtn, m_deleteAllBtn, m_evaluateBtn, m_session->settingsButton()}) {
        b->setMinimumHeight(42);
        actions->addWidget(b);
    }
    right->addLayout(actions);
    connect(m_deleteBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { deleteOne(); }));
    connect(m_deleteAllBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { deleteAll(); }));
    connect(m_evaluateBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { evaluate(); }));

    resize(1360, 720);
}

QWidget* TYGSOku::buildResultPanel() {
    auto* panel = new QGroupBox;
    panel->setObjectName(QStringLiteral("pnlSonuc"));
    auto* g = new QGridLayout(panel);
    m_photo = new QLabel;
    m_photo->setObjectName(QStringLiteral("imgResim"));
    m_photo->setFixedSize(84, 104);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignCenter);
    g->addWidget(m_photo, 0, 0, 4, 1);
    m_nameLbl = new QLabel;
    m_nameLbl->setObjectName(QStringLiteral("LOgrAd"));
    m_noLbl = new QLabel;
    m_noLbl->setObjectName(QStringLiteral("LOgrNo"));
    m_classLbl = new QLabel;
    m_classLbl->setObjectName(QStringLiteral("LSube"));
    m_bookletLbl = new QLabel(QStringLiteral("KT:"));
    m_bookletLbl->setObjectName(QStringLiteral("LKT"));
    for (QLabel* l : {m_nameLbl, m_noLbl, m_classLbl, m_bookletLbl}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 2);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color:#003399"));
        ReadingWindowKit::steadyLabel(l);
    }
    g->addWidget(new QLabel(QStringLiteral("Adı Soyadı")), 0, 1);
    g->addWidget(m_nameLbl, 0, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral(" No")), 1, 1);
    g->addWidget(m_noLbl, 1, 2);
    g->addWidget(new QLabel(QStringLiteral(" Sınıf")), 2, 1);
    g->addWidget(m_classLbl, 2, 2);
    g->addWidget(m_bookletLbl, 3, 2);

    auto* table = new QGridLayout;
    const QString columns[] = {QStringLiteral("SS"), QStringLiteral("Doğru"),
                               QStringLiteral("Yanlış"), QStringLiteral("Net")};
    const QString rows[] = {QStringLiteral("Türkçe"), QStringLiteral("Matematik"),
                            QStringLiteral("Fen"), QStringLiteral("Sosyal"),
                            QStringLiteral("Toplam")};
    const char* names[] = {"T", "M", "F", "S", "Top"};
    const char* suffix[] = {"SS", "D", "Y", "N"};
    for (int c = 0; c < 4; ++c) {
        auto* l = new QLabel(columns[c]);
        l->setAlignment(Qt::AlignCenter);
        table->addWidget(l, 0, c + 1);
    }
    for (int r = 0; r < 5; ++r) {
        table->addWidget(new QLabel(rows[r]), r + 1, 0);
        for (int c = 0; c < 4; ++c) {
            m_counts[r][c] = valueLabel(
                QStringLiteral("L%1%2").arg(QLatin1String(names[r]), QLatin1String(suffix[c])));
            table->addWidget(m_counts[r][c], r + 1, c + 1);
        }
    }
    const QString scoreRows[] = {QStringLiteral("YGS 1-2"), QStringLiteral("YGS 3-4"),
                                 QStringLiteral("YGS 5-6")};
    for (int r = 0; r < 3; ++r) {
        table->addWidget(new QLabel(scoreRows[r]), r + 1, 6);
        for (int k = 0; k < 2; ++k) {
            const int n = 2 * r + k;
            m_scores[n] = valueLabel(QStringLiteral("LYGS%1").arg(n + 1));
            m_scores[n]->setText(QString());
            table->addWidget(m_scores[n], r + 1, 7 + k);
        }
    }
    table->setColumnMinimumWidth(5, 16);
    g->addLayout(table, 4, 0, 1, 5);
    g->setColumnStretch(4, 1);
    return panel;
}

QWidget* TYGSOku::buildAnswerPanel() {
    auto* panel = new QGroupBox(QStringLiteral("Öğrenci Cevap Bilgileri"));
    panel->setObjectName(QStringLiteral("pnlCevaplar"));
    auto* g = new QGridLayout(panel);
    g->setVerticalSpacing(1);
    const QFont fixed = ReadingWindowKit::fixedFont(9);
    auto* ruler = new QLabel(kRuler);
    ruler->setObjectName(QStringLiteral("lblCetvel"));
    ruler->setFont(fixed);
    g->addWidget(ruler, 0, 1);
    const QString titles[] = {QStringLiteral("Türkçe"), QStringLiteral("Matematik"),
                              QStringLiteral("Fen /\nH.Bilgisi"), QStringLiteral("Sosyal")};
    const char* names[] = {"T", "M", "F", "S"};
    for (int r = 0; r < 4; ++r) {
        const int t = kShownTests[r];
        g->addWidget(new QLabel(titles[r]), 1 + 2 * r, 0, 2, 1);
        m_keyLbls[t] = new QLabel;
        m_keyLbls[t]->setObjectName(QStringLiteral("L%1DCevap").arg(QLatin1String(names[r])));
        m_answerLbls[t] = new QLabel;
        m_answerLbls[t]->setObjectName(QStringLiteral("L%1Cevap").arg(QLatin1String(names[r])));
        for (QLabel* l : {m_keyLbls[t], m_answerLbls[t]}) {
            l->setFont(fixed);
            l->setTextFormat(Qt::PlainText);
            l->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(kRuler) + 4);
        }
        m_answerLbls[t]->setStyleSheet(QStringLiteral("color:#a00000"));
        g->addWidget(m_keyLbls[t], 1 + 2 * r, 1);
        g->addWidget(m_answerLbls[t], 2 + 2 * r, 1);
    }
    return panel;
}

// ---------------------------------------------------------------------------------------
// Selectors

int TYGSOku::classValue() const {
    return m_sinif->currentData().toInt();
}

QString TYGSOku::branch() const {
    return m_sube->currentData().toString();
}

void TYGSOku::fillExams() {
    // Listed through a query of its own: filling the list must not move the shared exam
    // table under the definitions window.
    const QVariant keep = m_sinav->currentData();
    m_sinav->clear();
    m_sinav->addItem(QString());
    const int sinif = classValue();
    if (sinif == 0)
        return;
    Query q(m_dm.database());
    q.add(QStringLiteral("Select SinavKD, SinavAd From YGSSNV Where Sinif = :sinif"));
    q.add(QStringLiteral("Order By SinavKD"));
    q.bindValue(QStringLiteral(":sinif"), sinif);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString code = q.asString(QStringLiteral("SinavKD"));
        m_sinav->addItem(code + QStringLiteral("  -  ") + q.asString(QStringLiteral("SinavAd")),
                         code);
    }
    m_sinav->setCurrentIndex(std::max(0, m_sinav->findData(keep)));
}

void TYGSOku::fillBranches() {
    const QVariant keep = m_sube->currentData();
    m_sube->clear();
    m_sube->addItem(QString());
    const int sinif = classValue();
    if (sinif == 0)
        return;
    Query& qs = *m_dm.QSube();
    qs.close();
    qs.clear();
    qs.add(QStringLiteral("Select Distinct(Sinif),Sube From Ogrenci Where (sinif=:sinif)"));
    qs.bindValue(QStringLiteral(":sinif"), QString::number(sinif));
    qs.open();
    for (qs.first(); !qs.eof(); qs.next()) {
        const QString sube = qs.asString(QStringLiteral("Sube"));
        if (sube.isEmpty())
            continue;
        m_sube->addItem(sube + QStringLiteral("  -  ") + qs.asString(QStringLiteral("Sinif")),
                        sube);
    }
    m_sube->setCurrentIndex(std::max(0, m_sube->findData(keep)));
}

void TYGSOku::refreshLists() {
    // Exams and branches added in other windows meanwhile appear; the choices stay.
    fillExams();
    fillBranches();
}

void TYGSOku::classChosen() {
    m_exam.reset();
    m_sinav->setCurrentIndex(-1);
    m_sube->setCurrentIndex(-1);
    Table& exams = *m_dm.TYGSSNV();
    const int sinif = classValue();
    if (sinif != 0) {
        exams.setFilter(YgsFilters::classExams(sinif));
        exams.setFiltered(true);
    } else {
        exams.setFiltered(false);
    }
    fillExams();
    fillBranches();
    m_sinav->setCurrentIndex(0);
    m_sube->setCurrentIndex(0);
    applyResultFilter();
    m_sinav->setFocus();
}

void TYGSOku::examChosen() {
    const QString code = m_sinav->currentData().toString();
    m_exam.reset();
    if (!code.isEmpty())
        m_exam = YgsExam::find(m_dm, classValue(), code);
    if (!m_exam) {
        applyResultFilter();
        return;
    }
    showKeys(*m_exam);
    Table& formulas = *m_dm.TYGSSNVFORMUL();
    formulas.setFilter(YgsFilters::examFormulas(m_exam->code, m_exam->sinif));
    formulas.setFiltered(true);
    applyResultFilter();
    m_sube->setFocus();
}

void TYGSOku::branchChosen() {
    applyResultFilter();
}

void TYGSOku::applyResultFilter() {
    Table& results = *m_dm.TYGSSONUC();
    if (results.state() != Table::State::Browse)
        results.cancel();
    // Before an exam is chosen nothing is listed.
    const QString code = m_exam ? m_exam->code : QString();
    results.setFilter(YgsFilters::examResults(code, classValue(), branch()));
    results.setFiltered(true);
    updateCount();
}

void TYGSOku::updateCount() {
    if (m_countLbl)
        m_countLbl->setText(QStringLiteral("Okunan Öğrenci Sayısı ") +
                            QString::number(m_dm.TYGSSONUC()->recordCount()) +
                            QStringLiteral(" Adet"));
}

bool TYGSOku::checkClassAndExam() {
    if (classValue() == 0) {
        message(QStringLiteral("Öncelikle Sınıf Seçiniz."));
        m_sinif->setFocus();
        return false;
    }
    if (!m_exam) {
        message(QStringLiteral("Öncelikle Sınav Seçiniz."));
        m_sinav->setFocus();
        return false;
    }
    return true;
}

YgsExam TYGSOku::currentExam() {
    // Read afresh each time: a key corrected in the definitions window counts at once.
    if (m_exam) {
        if (auto fresh = YgsExam::find(m_dm, m_exam->sinif, m_exam->code))
            m_exam = *fresh;
    }
    return *m_exam;
}

// ---------------------------------------------------------------------------------------
// Scanning

bool TYGSOku::prepareScan() {
    if (!checkClassAndExam())
        return false;
    Table& students = *m_dm.TOgrenci();
    students.setFilter(YgsFilters::classStudents(classValue(), branch()));
    students.setFiltered(true);
    applyResultFilter();
    return true;
}

void TYGSOku::readFrame(const cv::Mat& frame) {
    if (!m_exam)
        return;
    const YgsSheetRead read =
        YgsSheetReader::read(frame, m_session->readSettings(), m_session->contrast());
    switch (read.status) {
    case YgsSheetRead::Status::NoPicture:
        m_session->showNoPicture();
        return;
    case YgsSheetRead::Status::NoSheet:
        if (read.zeroHeight)
            m_session->showZeroHeight();
        else
            m_session->showNoSheet();
        return;
    case YgsSheetRead::Status::YksSheet:
        m_lastStatus = read.status;
        m_session->showRefused(read.reason, read.view);
        return;
    case YgsSheetRead::Status::Uncertain:
        m_lastStatus = read.status;
        m_session->showUncertain(read.view);
        return;
    case YgsSheetRead::Status::Sheet:
        break;
    }
    m_lastStatus = read.status;
    m_session->showSheet(cv::Mat());
    m_session->setStatus(QString());

    m_numberText = QStringLiteral("0");
    m_booklet.clear();
    m_answers.clear();
    const YgsExam exam = currentExam();
    const YgsFormulas formulas = YgsFormulas::find(m_dm, exam.sinif, exam.code);
    m_booklet = read.decoded.booklet;
    m_answers = read.answers();
    const YgsStoreResult r =
        m_scorer.store(read.decoded.number, m_booklet, m_answers, exam, formulas);
    m_numberText = r.numberText;
    m_last = r;
    if (r.status == YgsStoreResult::Status::StudentNotFound) {
        // The previous student's photo and scores must not stand beside this sheet.
        clearStudent();
        m_noLbl->setText(r.numberText);
        QString text = QStringLiteral("Öğrenci Bulunamadı.");
        QString why = r.numberText + QStringLiteral(" Nolu Öğrenci Bulunamadı");
        if (auto outside = StudentWhereabouts::outsideChoice(
                m_dm, r.numberText.toInt(), QString::number(classValue()), branch())) {
            text = *outside;
            why = *outside;
        }
        m_nameLbl->setText(text);
        m_session->showNotStored(why, read.view);
        return;
    }
    showStored(r);
    m_session->showNote(ReadingWindowKit::bookletNote(m_booklet, r.score.booklet));
    m_session->showSheet(read.view);
}

void TYGSOku::clearStudent() {
    m_photo->clear();
    m_nameLbl->clear();
    m_noLbl->clear();
    m_classLbl->clear();
    m_bookletLbl->setText(QStringLiteral("KT:"));
    for (int r = 0; r < 5; ++r)
        for (int c = 1; c < 4; ++c)
            m_counts[r][c]->setText(QStringLiteral("0"));
    for (QLabel* l : m_scores)
        l->clear();
    for (QLabel* l : m_answerLbls)
        l->clear();
}

void TYGSOku::showChosenRow() {
    if (m_session->isBusy())
        return;
    const YgsStoreResult r = YgsResultRow::read(m_dm, *m_dm.TYGSSONUC());
    if (r.status == YgsStoreResult::Status::Stored)
        showStored(r);
}

void TYGSOku::showStored(const YgsStoreResult& r) {
    ReadingWindowKit::showPhoto(m_photo, r.photo);
    m_nameLbl->setText(r.ad + QLatin1Char(' ') + r.soyad);
    m_noLbl->setText(QString::number(r.ogrNo));
    m_classLbl->setText(r.sinif + QLatin1Char('-') + r.sube);
    showScore(r.score);
}

void TYGSOku::showScore(const YgsScore& s) {
    m_bookletLbl->setText(QStringLiteral("KT:") + s.booklet);
    for (int r = 0; r < 4; ++r) {
        const YgsTestScore& t = s.tests[static_cast<std::size_t>(kShownTests[r])];
        m_counts[r][0]->setText(QString::number(t.ss));
        m_counts[r][1]->setText(QString::number(t.d));
        m_counts[r][2]->setText(QString::number(t.y));
        m_counts[r][3]->setText(AnswerChecker::format2(t.n));
    }
    m_counts[4][0]->setText(QString::number(s.topSS));
    m_counts[4][1]->setText(QString::number(s.topD));
    m_counts[4][2]->setText(QString::number(s.topY));
    m_counts[4][3]->setText(AnswerChecker::format2(s.topN));
    for (std::size_t n = 0; n < s.ygs.size(); ++n)
        m_scores[n]->setText(s.ygs[n] ? QString::number(*s.ygs[n], 'f', 3) : QString());
    for (std::size_t t = 0; t < s.tests.size(); ++t) {
        m_keyLbls[t]->setText(s.tests[t].key);
        m_answerLbls[t]->setText(s.tests[t].answers);
    }
}

void TYGSOku::showKeys(const YgsExam& exam) {
    int total = 0;
    for (int r = 0; r < 4; ++r) {
        const int t = kShownTests[r];
        const QString& key = exam.keys[static_cast<std::size_t>(t)][0];
        m_counts[r][0]->setText(QString::number(key.size()));
        total += static_cast<int>(key.size());
        m_keyLbls[t]->setText(key);
        m_answerLbls[t]->clear();
    }
    m_counts[4][0]->setText(QString::number(total));
}

// ---------------------------------------------------------------------------------------
// Result actions

void TYGSOku::deleteOne() {
    if (!checkClassAndExam())
        return;
    m_session->stopScanning();
    Table& results = *m_dm.TYGSSONUC();
    if (results.recordCount() == 0 || results.recNo() < 0)
        return;
    const QString text = results.asString(QStringLiteral("AD")) + QLatin1Char(' ') +
                         results.asString(QStringLiteral("Soyad")) +
                         QStringLiteral(" Adlı Öğrencinin Sınav Kaydı Silinecek Eminmisiniz ?");
    if (!DialogService::instance().question(this, windowTitle(), text))
        return;
    results.remove();
    updateCount();
}

void TYGSOku::deleteAll() {
    if (!checkClassAndExam())
        return;
    m_session->stopScanning();
    const QString code = m_exam->code;
    if (!DialogService::instance().question(
            this, windowTitle(),
            code + QStringLiteral("Nolu Sınavda TÜM Öğrenciler Silinecek Eminmisiniz ?")))
        return;
    Table& results = *m_dm.TYGSSONUC();
    if (results.state() != Table::State::Browse)
        results.cancel();
    Query& q = *m_dm.Query1();
    q.close();
    q.clear();
    q.add(QStringLiteral("Delete From YGSSonuc Where(SinavKd = :kod)"));
    q.add(QStringLiteral("And (Sinif= :sinif)"));
    q.bindValue(QStringLiteral(":kod"), code);
    q.bindValue(QStringLiteral(":sinif"), m_exam->sinif);
    q.execute();
    results.refresh();
    updateCount();
}

void TYGSOku::evaluate() {
    if (m_session->isBusy())
        return;
    // Without a chosen exam the result table is not restricted to one exam; nothing may be
    // scored with keys that are not its own.
    if (!checkClassAndExam())
        return;
    const YgsExam exam = currentExam();
    const YgsFormulas formulas = YgsFormulas::find(m_dm, exam.sinif, exam.code);
    applyResultFilter();
    Table& results = *m_dm.TYGSSONUC();
    // Afterwards the row the operator was on is shown re-scored.
    const QVariant current =
        results.recNo() >= 0 ? results.value(QStringLiteral("OgrNo")) : QVariant();
    int count = 0;
    m_progress->setRange(0, std::max(1, results.recordCount()));
    m_session->runExclusive({m_sinif, m_sinav, m_sube, m_deleteBtn, m_deleteAllBtn, m_evaluateBtn},
                            m_progress, [&](const ScanSession::Progress& progress) {
                                count = YgsEvaluator::run(results, exam, formulas, progress);
                            });
    if (current.isValid() && results.locate(QStringLiteral("OgrNo"), {current}))
        showChosenRow();
    else
        showKeys(exam);
    m_session->setStatus(ReadingWindowKit::reScoredText(count, false));
}

void TYGSOku::message(const QString& text) {
    m_session->message(text);
}

// ---------------------------------------------------------------------------------------
// Window events

void TYGSOku::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Each activation refreshes the device list (the selectors follow through their
    // ListRefresher); a running session keeps its device.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_session->isBusy())
        refreshDevices();
}

void TYGSOku::closeEvent(QCloseEvent* event) {
    if (m_session->isBusy()) {
        event->ignore(); // the evaluation still walks the results; closing waits for its end
        return;
    }
    ActionGuard::run(this, [this] {
        m_session->shutdown();
        m_dm.TOgrenci()->setFiltered(false);
        m_dm.TYGSSNV()->setFiltered(false);
    });
    event->accept();
}
