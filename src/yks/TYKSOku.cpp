#include "TYKSOku.h"

#include "ActionGuard.h"
#include "ExamFilters.h"
#include "ExamSelectors.h"
#include "ReadingStudents.h"
#include "ReadingWindowKit.h"
#include "ReadingWindowLayout.h"
#include "ReadingWindowParts.h"
#include "ScanSession.h"
#include "SheetPictureAction.h"
#include "StatusLamp.h"
#include "TDM.h"
#include "Table.h"
#include "YksEvaluator.h"
#include "YksResultRow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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
const QString kTitle = QStringLiteral("YKS SINAVLARI OKUMA ÖLÇME ve DEĞERLENDİRME EKRANI");
using Parts = ReadingWindowParts;

QString scoreText(const std::optional<double>& v) {
    return v ? ReadingWindowKit::decimalText(*v, 3) : QString();
}

} // namespace

TYKSOku::TYKSOku(TDM& dm, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dm(dm), m_scorer(dm, kTickWriteBudgetMs),
      m_students(new ReadingStudents(dm, this)) {
    setObjectName(QStringLiteral("YKSOku"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle);

    m_session = new ScanSession(dm, this);
    m_session->setStartHandler([this] { return prepareScan(); });
    m_session->setTickHandler([this](const cv::Mat& frame) { readFrame(frame); });
    m_session->settingsButton()->setText(QStringLiteral("Okuma Ayarları"));

    m_selectors = std::make_unique<ExamSelectors>(dm, QStringLiteral("YKSSNV"));
    m_sinif = m_selectors->classCombo();
    m_sinav = m_selectors->examCombo();
    m_sube = m_selectors->branchCombo();
    buildUi();
    ActionGuard::run(this, [this] { applyResultFilter(); });
    refreshDevices();
    // An exam or student added in another window appears without choosing the class again.
    m_selectors->followChanges(this, m_dm.TYKSSNV(), [this] { return m_session->isBusy(); });
}

TYKSOku::~TYKSOku() = default;

bool TYKSOku::isScanning() const {
    return m_session->isScanning();
}

bool TYKSOku::isCameraOn() const {
    return m_session->isCameraOn();
}

bool TYKSOku::isEvaluating() const {
    return m_session->isBusy();
}

void TYKSOku::scanTick() {
    m_session->scanTick();
}

void TYKSOku::refreshDevices() {
    m_session->refreshDevices();
}

// ---------------------------------------------------------------------------------------
// Layout

void TYKSOku::buildUi() {
    ReadingWindowLayout::Actions actions;
    actions.classChosen = [this] { classChosen(); };
    actions.examChosen = [this] { examChosen(); };
    actions.branchChosen = [this] { branchChosen(); };
    actions.deleteOne = [this] { deleteOne(); };
    actions.deleteAll = [this] { deleteAll(); };
    actions.evaluate = [this] { evaluate(); };
    actions.rowChosen = [this] { showChosenRow(); };
    QWidget* answers = buildAnswerPanel();
    QWidget* result = buildResultPanel();
    const ReadingWindowLayout::Widgets w =
        ReadingWindowLayout::build(this, kTitle, *m_selectors, *m_session, answers, result,
                                   m_dm.TYKSSONUC(), QStringLiteral("Tümünü Sil"), actions);
    m_grid = w.grid;
    SheetPictureAction::attach(m_grid, m_dm,
                               SheetPictureAction::currentResult(m_dm.TYKSSONUC(), "YKS"));
    m_countLbl = w.count;
    m_progress = w.progress;
    m_deleteBtn = w.deleteOne;
    m_deleteAllBtn = w.deleteAll;
    m_evaluateBtn = w.evaluate;
    connect(m_dm.TYKSSONUC(), &DataSet::rowsChanged, this, [this] { updateCount(); });
    resize(1360, 720);
}

QWidget* TYKSOku::buildResultPanel() {
    auto* panel = new QGroupBox;
    panel->setObjectName(QStringLiteral("pnlSonuc"));
    auto* g = new QGridLayout(panel);
    m_student = ReadingWindowLayout::addStudent(g);

    auto* table = new QGridLayout;
    table->setVerticalSpacing(2);
    const QString columns[] = {QStringLiteral("BÖLÜM ADI"), QStringLiteral("SS"),
                               QStringLiteral("Doğru"), QStringLiteral("Yanlış"),
                               QStringLiteral("Net")};
    const QString rows[] = {QStringLiteral("TÜRKÇE"),
                            QStringLiteral("T. SOSYAL BİLİMLER"),
                            QStringLiteral("T. MATEMATİK"),
                            QStringLiteral("T. FEN BİLİMLERİ"),
                            QStringLiteral("EDEBİYAT COĞRAFYA-1"),
                            QStringLiteral("SOSYAL BİLİMLER"),
                            QStringLiteral("MATEMATİK"),
                            QStringLiteral("FEN BİLİMLERİ"),
                            QStringLiteral("Toplam")};
    const char* suffix[] = {"SS", "D", "Y", "N"};
    for (int c = 0; c < 5; ++c) {
        auto* l = new QLabel(columns[c]);
        l->setAlignment(c == 0 ? Qt::AlignLeft : Qt::AlignCenter);
        table->addWidget(l, 0, c);
    }
    for (int r = 0; r < 9; ++r) {
        table->addWidget(new QLabel(rows[r]), r + 1, 0);
        const QString prefix =
            r < 8 ? YksTests::all()[static_cast<std::size_t>(r)].prefix : QStringLiteral("Top");
        for (int c = 0; c < 4; ++c) {
            m_counts[r][c] =
                Parts::valueLabel(QStringLiteral("L%1%2").arg(prefix, QLatin1String(suffix[c])));
            table->addWidget(m_counts[r][c], r + 1, c + 1);
        }
    }
    const QString scoreRows[] = {QStringLiteral("TYT-PUAN"), QStringLiteral("EA -PUAN"),
                                 QStringLiteral("SAY-PUAN"), QStringLiteral("SÖZ -PUAN")};
    const char* scoreNames[] = {"LTYT", "LEA", "LSAY", "LSOZ"};
    for (int n = 0; n < 4; ++n) {
        table->addWidget(new QLabel(scoreRows[n]), n + 1, 6);
        m_scores[n] = Parts::valueLabel(QLatin1String(scoreNames[n]));
        m_scores[n]->setText(QString());
        m_scores[n]->setMinimumWidth(80);
        table->addWidget(m_scores[n], n + 1, 7);
    }
    table->setColumnMinimumWidth(5, 16);
    g->addLayout(table, 4, 0, 1, 5);
    g->setColumnStretch(4, 1);
    return panel;
}

QWidget* TYKSOku::buildAnswerPanel() {
    auto* panel = new QGroupBox(QStringLiteral("Öğrenci Cevap Bilgileri"));
    panel->setObjectName(QStringLiteral("pnlCevaplar"));
    auto* g = new QGridLayout(panel);
    g->setVerticalSpacing(0);
    const QFont fixed = Parts::fixedFont(8);
    auto* ruler = new QLabel(Parts::ruler());
    ruler->setObjectName(QStringLiteral("lblCetvel"));
    ruler->setFont(fixed);
    g->addWidget(ruler, 0, 1);
    const QString titles[] = {QStringLiteral("TÜRKÇE"),       QStringLiteral("T. SOSYAL BİL."),
                              QStringLiteral("T. MATEMATİK"), QStringLiteral("T.FEN BİLİMLERİ"),
                              QStringLiteral("EDE. COĞ"),     QStringLiteral("SOSYAL BİL."),
                              QStringLiteral("MATEMATİK"),    QStringLiteral("FEN BİLİMLERİ")};
    for (int t = 0; t < YksTests::kCount; ++t) {
        const QString& prefix = YksTests::all()[static_cast<std::size_t>(t)].prefix;
        g->addWidget(new QLabel(titles[t]), 1 + 2 * t, 0, 2, 1);
        m_keyLbls[t] = new QLabel;
        m_keyLbls[t]->setObjectName(QStringLiteral("L%1DCevap").arg(prefix));
        m_answerLbls[t] = new QLabel;
        m_answerLbls[t]->setObjectName(QStringLiteral("L%1Cevap").arg(prefix));
        for (QLabel* l : {m_keyLbls[t], m_answerLbls[t]}) {
            l->setFont(fixed);
            l->setTextFormat(Qt::PlainText);
            l->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(Parts::ruler()) + 4);
        }
        m_answerLbls[t]->setStyleSheet(QStringLiteral("color:#a00000"));
        g->addWidget(m_keyLbls[t], 1 + 2 * t, 1);
        g->addWidget(m_answerLbls[t], 2 + 2 * t, 1);
    }
    return panel;
}

// ---------------------------------------------------------------------------------------
// Selectors

int TYKSOku::classValue() const {
    return m_selectors->classValue();
}

QString TYKSOku::branch() const {
    return m_selectors->branch();
}

void TYKSOku::classChosen() {
    m_exam.reset();
    clearStudent();
    m_selectors->classChosen(*m_dm.TYKSSNV());
    applyResultFilter();
    ReadingWindowKit::openList(m_sinav);
}

void TYKSOku::examChosen() {
    clearStudent(); // the student shown belonged to the previous exam
    const QString code = m_selectors->examCode();
    m_exam.reset();
    if (!code.isEmpty())
        m_exam = YksExam::find(m_dm, classValue(), code);
    if (m_exam)
        showKeys(*m_exam);
    applyResultFilter();
    if (m_exam)
        m_sube->setFocus();
}

void TYKSOku::branchChosen() {
    clearStudent();
    applyResultFilter();
}

void TYKSOku::applyResultFilter() {
    Table& results = *m_dm.TYKSSONUC();
    if (results.state() != Table::State::Browse)
        results.cancel();
    // Before an exam is chosen nothing is listed.
    const QString code = m_exam ? m_exam->code : QString();
    results.setFilter(ExamFilters::examResults(code, classValue(), branch()));
    results.setFiltered(true);
    updateCount();
}

void TYKSOku::updateCount() {
    if (m_countLbl)
        m_countLbl->setText(QStringLiteral("Okunan Öğrenci Sayısı ") +
                            QString::number(m_dm.TYKSSONUC()->recordCount()) +
                            QStringLiteral(" Adet"));
}

bool TYKSOku::checkClassAndExam() {
    if (classValue() == 0) {
        m_session->message(QStringLiteral("Öncelikle Sınıf Seçiniz."));
        m_sinif->setFocus();
        return false;
    }
    if (!m_exam) {
        m_session->message(QStringLiteral("Öncelikle Sınav Seçiniz."));
        ReadingWindowKit::openList(m_sinav);
        return false;
    }
    return true;
}

YksExam TYKSOku::currentExam() {
    // Read afresh each time: a key corrected in the definitions window counts at once.
    if (m_exam) {
        if (auto fresh = YksExam::find(m_dm, m_exam->sinif, m_exam->code))
            m_exam = *fresh;
    }
    return *m_exam;
}

// ---------------------------------------------------------------------------------------
// Scanning

bool TYKSOku::prepareScan() {
    if (!checkClassAndExam())
        return false;
    m_scorer.setStudents(m_students->prepare(ExamFilters::classStudents(classValue(), branch())));
    applyResultFilter();
    return true;
}

void TYKSOku::readFrame(const cv::Mat& frame) {
    if (!m_exam)
        return;
    const YksSheetRead read =
        YksSheetReader::read(frame, m_session->readSettings(), m_session->contrast());
    switch (read.status) {
    case YksSheetRead::Status::NoPicture:
        m_session->showNoPicture();
        return;
    case YksSheetRead::Status::NoSheet:
        if (read.zeroHeight)
            m_session->showZeroHeight();
        else
            m_session->showNoSheet();
        return;
    case YksSheetRead::Status::WrongForm:
        // Without a readable sheet-type mark the blocks belong to no session: nothing stored.
        m_lastStatus = read.status;
        m_session->showRefused(read.reason, read.view);
        return;
    case YksSheetRead::Status::Uncertain:
        m_lastStatus = read.status;
        m_session->showUncertain(read.view);
        return;
    case YksSheetRead::Status::Sheet:
        break;
    }
    m_lastStatus = read.status;
    m_session->showSheet(cv::Mat());
    m_session->setStatus(QString());

    const YksStoreResult r = m_scorer.store(read.decoded.number, read.mark, read.decoded.booklet,
                                            read.blocks(), currentExam(), &read.evidence);
    m_last = r;
    if (r.status == YksStoreResult::Status::StudentNotFound) {
        // The previous student's photo and scores must not stand beside this sheet.
        clearScores();
        bool outside = false;
        const QString why =
            m_student.showNotFound(m_dm, r.numberText, classValue(), branch(), &outside);
        // Lamp off and "Öğrenci Bulunamadı" in the status line; a student of another class or
        // branch is named as such, which tells the operator more.
        m_session->showNotStored(outside ? why : QStringLiteral("Öğrenci Bulunamadı"), read.view,
                                 false);
        return;
    }
    showStored(r);
    m_session->setStatus(QStringLiteral("Okundu"));
    m_session->showNote(ReadingWindowKit::bookletNote(read.decoded.booklet, r.booklet));
    m_session->showSheet(read.view);
}

void TYKSOku::showStored(const YksStoreResult& r) {
    m_student.show(r.photo, r.ad, r.soyad, r.ogrNo, r.sinif, r.sube);
    m_student.booklet->setText(QStringLiteral("KT:") + r.booklet);
    showScore(r.score);
}

void TYKSOku::showChosenRow() {
    if (m_session->isBusy())
        return;
    const YksStoreResult r = YksResultRow::read(m_dm, *m_dm.TYKSSONUC());
    if (r.status == YksStoreResult::Status::Stored)
        showStored(r);
}

void TYKSOku::clearStudent() {
    m_student.clear();
    clearScores();
}

void TYKSOku::clearScores() {
    for (auto& row : m_counts)
        for (int c = 1; c < 4; ++c)
            row[c]->setText(QStringLiteral("0"));
    for (QLabel* l : m_scores)
        l->clear();
    for (QLabel* l : m_answerLbls)
        l->clear();
}

void TYKSOku::showScore(const YksScore& s) {
    for (int t = 0; t < YksTests::kCount; ++t) {
        const TestScore& r = s.tests[static_cast<std::size_t>(t)];
        m_counts[t][0]->setText(QString::number(r.ss));
        m_counts[t][1]->setText(QString::number(r.d));
        m_counts[t][2]->setText(QString::number(r.y));
        m_counts[t][3]->setText(ReadingWindowKit::decimalText(r.n));
        m_keyLbls[t]->setText(r.key);
        m_answerLbls[t]->setText(r.answers);
    }
    m_counts[8][0]->setText(QString::number(s.topSS));
    m_counts[8][1]->setText(QString::number(s.topD));
    m_counts[8][2]->setText(QString::number(s.topY));
    m_counts[8][3]->setText(ReadingWindowKit::decimalText(s.topN));
    m_scores[0]->setText(scoreText(s.scores.tyt));
    m_scores[1]->setText(scoreText(s.scores.ea));
    m_scores[2]->setText(scoreText(s.scores.say));
    m_scores[3]->setText(scoreText(s.scores.soz));
}

void TYKSOku::showKeys(const YksExam& exam) {
    int total = 0;
    for (int t = 0; t < YksTests::kCount; ++t) {
        const QString key = exam.key(t, QStringLiteral("A"));
        m_counts[t][0]->setText(QString::number(key.size()));
        // The total counts Türkçe, Temel Matematik and the four AYT tests.
        if (t != YksTests::TSosyal && t != YksTests::TFen)
            total += static_cast<int>(key.size());
        m_keyLbls[t]->setText(key);
        m_answerLbls[t]->clear();
    }
    m_counts[8][0]->setText(QString::number(total));
}

// ---------------------------------------------------------------------------------------
// Result actions

void TYKSOku::deleteOne() {
    if (!checkClassAndExam())
        return;
    m_session->stopScanning();
    if (Parts::deleteCurrent(*m_dm.TYKSSONUC(), this, windowTitle()))
        updateCount();
}

void TYKSOku::deleteAll() {
    if (!checkClassAndExam())
        return;
    m_session->stopScanning();
    if (Parts::deleteExamResults(*m_dm.TYKSSONUC(), *m_dm.Query1(), QStringLiteral("YKSSonuc"),
                                 m_exam->code, m_exam->sinif, this, windowTitle()))
        updateCount();
}

void TYKSOku::evaluate() {
    if (m_session->isBusy())
        return;
    // Without a chosen exam the result table is not restricted to one exam; nothing may be
    // scored with keys that are not its own.
    if (!checkClassAndExam())
        return;
    const YksExam exam = currentExam();
    applyResultFilter();
    Table& results = *m_dm.TYKSSONUC();
    m_progress->setRange(0, std::max(1, results.recordCount()));
    const QString sube = branch();
    // Afterwards the row the operator was on is shown re-scored.
    const QVariant current =
        results.recNo() >= 0 ? results.value(QStringLiteral("OgrNo")) : QVariant();
    int count = 0;
    m_session->runExclusive({m_sinif, m_sinav, m_sube, m_deleteBtn, m_deleteAllBtn, m_evaluateBtn},
                            m_progress, [&](const ScanSession::Progress& progress) {
                                // Each row is shown as it is re-scored.
                                count =
                                    YksEvaluator::run(*m_dm.database(), exam, progress, sube,
                                                      [this](const YksScore& s) { showScore(s); });
                            });
    results.refresh();
    updateCount();
    if (current.isValid() && results.locate(QStringLiteral("OgrNo"), {current}))
        showChosenRow();
    else
        showKeys(exam);
    m_session->setStatus(ReadingWindowKit::reScoredText(count, false));
}

// ---------------------------------------------------------------------------------------
// Window events

void TYKSOku::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Each activation refreshes the device list (the selectors follow through their
    // ListRefresher); a running session keeps its device.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_session->isBusy())
        refreshDevices();
}

void TYKSOku::closeEvent(QCloseEvent* event) {
    if (m_session->isBusy()) {
        event->ignore(); // the evaluation still walks the results; closing waits for its end
        return;
    }
    ActionGuard::run(this, [this] {
        m_session->shutdown();
        // This window's filter on the results; the shared table goes back to showing every row.
        m_dm.TYKSSONUC()->setFiltered(false);
    });
    event->accept();
}
