#include "TYGSOku.h"

#include "ActionGuard.h"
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
const QString kRuler = ReadingWindowParts::ruler();
// Rows of the score table and the answer panel, as test indices (Türkçe, Matematik, Fen,
// Sosyal).
constexpr int kShownTests[] = {0, 2, 3, 1};

QString caption(const char* text) {
    return QString::fromUtf8(text).replace(u'\r', u'\n');
}

} // namespace

TYGSOku::TYGSOku(TDM& dm, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dm(dm), m_scorer(dm, kTickWriteBudgetMs),
      m_students(new ReadingStudents(dm, this)) {
    setObjectName(QStringLiteral("YGSOku"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("YGS SINAVLARI OKUMA ÖLÇME ve DEĞERLENDİRME EKRANI"));

    m_session = new ScanSession(dm, this);
    m_session->setStartHandler([this] { return prepareScan(); });
    m_session->setTickHandler([this](const cv::Mat& frame) { readFrame(frame); });
    m_session->settingsButton()->setText(QStringLiteral("Okuma Ayarları"));

    m_selectors = std::make_unique<ExamSelectors>(dm, QStringLiteral("YGSSNV"));
    m_sinif = m_selectors->classCombo();
    m_sinav = m_selectors->examCombo();
    m_sube = m_selectors->branchCombo();
    buildUi();
    ActionGuard::run(this, [this] { applyResultFilter(); });
    refreshDevices();
    // An exam or student added in another window appears without choosing the class again.
    m_selectors->followChanges(this, m_dm.TYGSSNV(), [this] { return m_session->isBusy(); });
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
    const ReadingWindowLayout::Widgets w = ReadingWindowLayout::build(
        this, QStringLiteral("YGS SINAVLARI OKUMA ÖLÇME ve DEĞERLENDİRME EKRANI"), *m_selectors,
        *m_session, answers, result, m_dm.TYGSSONUC(), caption("Okunan Tüm \rÖğrencileri Sil"),
        actions);
    m_grid = w.grid;
    SheetPictureAction::attach(m_grid, m_dm,
                               SheetPictureAction::currentResult(m_dm.TYGSSONUC(), "YGS"));
    m_countLbl = w.count;
    m_progress = w.progress;
    m_deleteBtn = w.deleteOne;
    m_deleteAllBtn = w.deleteAll;
    m_evaluateBtn = w.evaluate;
    connect(m_dm.TYGSSONUC(), &DataSet::rowsChanged, this, [this] { updateCount(); });
    resize(1360, 720);
}

QWidget* TYGSOku::buildResultPanel() {
    auto* panel = new QGroupBox;
    panel->setObjectName(QStringLiteral("pnlSonuc"));
    auto* g = new QGridLayout(panel);
    m_student = ReadingWindowLayout::addStudent(g);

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
            m_counts[r][c] = ReadingWindowParts::valueLabel(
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
            m_scores[n] = ReadingWindowParts::valueLabel(QStringLiteral("LYGS%1").arg(n + 1));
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
    const QFont fixed = ReadingWindowParts::fixedFont(9);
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
    return m_selectors->classValue();
}

QString TYGSOku::branch() const {
    return m_selectors->branch();
}

void TYGSOku::classChosen() {
    m_exam.reset();
    clearStudent();
    m_selectors->classChosen(*m_dm.TYGSSNV());
    applyResultFilter();
    ReadingWindowKit::openList(m_sinav);
}

void TYGSOku::examChosen() {
    clearStudent(); // the student shown belonged to the previous exam
    const QString code = m_sinav->currentData().toString();
    m_exam.reset();
    if (!code.isEmpty())
        m_exam = YgsExam::find(m_dm, classValue(), code);
    if (!m_exam) {
        applyResultFilter();
        return;
    }
    // The exam's formulas are read through a query at evaluation; the shared formula table
    // keeps the filter of the definitions window.
    showKeys(*m_exam);
    applyResultFilter();
    m_sube->setFocus();
}

void TYGSOku::branchChosen() {
    clearStudent();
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
        ReadingWindowKit::openList(m_sinav);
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
    m_scorer.setStudents(m_students->prepare(YgsFilters::classStudents(classValue(), branch())));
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
        m_scorer.store(read.decoded.number, m_booklet, m_answers, exam, formulas, &read.evidence);
    m_numberText = r.numberText;
    m_last = r;
    if (r.status == YgsStoreResult::Status::StudentNotFound) {
        // The previous student's photo and scores must not stand beside this sheet.
        clearScores();
        const QString why = m_student.showNotFound(m_dm, r.numberText, classValue(), branch());
        m_session->showNotStored(why, read.view);
        return;
    }
    showStored(r);
    m_session->showNote(ReadingWindowKit::bookletNote(m_booklet, r.score.booklet));
    m_session->showSheet(read.view);
}

void TYGSOku::clearStudent() {
    m_student.clear();
    clearScores();
}

void TYGSOku::clearScores() {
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
    m_student.show(r.photo, r.ad, r.soyad, r.ogrNo, r.sinif, r.sube);
    showScore(r.score);
}

void TYGSOku::showScore(const YgsScore& s) {
    m_student.booklet->setText(QStringLiteral("KT:") + s.booklet);
    for (int r = 0; r < 4; ++r) {
        const YgsTestScore& t = s.tests[static_cast<std::size_t>(kShownTests[r])];
        m_counts[r][0]->setText(QString::number(t.ss));
        m_counts[r][1]->setText(QString::number(t.d));
        m_counts[r][2]->setText(QString::number(t.y));
        m_counts[r][3]->setText(ReadingWindowKit::decimalText(t.n));
    }
    m_counts[4][0]->setText(QString::number(s.topSS));
    m_counts[4][1]->setText(QString::number(s.topD));
    m_counts[4][2]->setText(QString::number(s.topY));
    m_counts[4][3]->setText(ReadingWindowKit::decimalText(s.topN));
    for (std::size_t n = 0; n < s.ygs.size(); ++n)
        m_scores[n]->setText(s.ygs[n] ? ReadingWindowKit::decimalText(*s.ygs[n], 3) : QString());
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
    if (ReadingWindowParts::deleteCurrent(*m_dm.TYGSSONUC(), this, windowTitle()))
        updateCount();
}

void TYGSOku::deleteAll() {
    if (!checkClassAndExam())
        return;
    m_session->stopScanning();
    if (ReadingWindowParts::deleteExamResults(*m_dm.TYGSSONUC(), *m_dm.Query1(),
                                              QStringLiteral("YGSSonuc"), m_exam->code,
                                              m_exam->sinif, this, windowTitle()))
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
                                // Each row is shown as it is re-scored.
                                count =
                                    YgsEvaluator::run(results, exam, formulas, progress,
                                                      [this](const YgsScore& s) { showScore(s); });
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
        // This window's filter on the results; the shared table goes back to showing every row.
        m_dm.TYGSSONUC()->setFiltered(false);
    });
    event->accept();
}
