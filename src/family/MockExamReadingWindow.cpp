/*
 * Implements the shared base of the mock-exam reading windows. The constructor connects the
 * ScanSession's start and tick handlers and creates the ExamSelectors. build, called after
 * construction, lays out the panels and attaches the shared results table. Choosing a class clears
 * the exam, and choosing an exam loads it through the family's loadExam. Every choice re-filters
 * the shared results table by exam, class and branch. Each camera tick is read with readSheet and
 * stored with storeSheet, and evaluate re-scores every listed row with the freshly loaded exam.
 * The window's filter on the shared results table is removed when the window closes.
 */
#include "MockExamReadingWindow.h"

#include "ActionGuard.h"
#include "DataSet.h"
#include "ExamFilters.h"
#include "ExamSelectors.h"
#include "ReadingStudents.h"
#include "ReadingWindowKit.h"
#include "ReadingWindowParts.h"
#include "SheetPictureAction.h"
#include "TDM.h"
#include "Table.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

MockExamReadingWindow::MockExamReadingWindow(TDM& dm, const Family& family, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dm(dm), m_family(family),
      m_students(new ReadingStudents(dm, this)) {
    setObjectName(m_family.objectName);
    // The window deletes itself on close. closeEvent refuses to close while the session is busy,
    // so deletion waits for any evaluation to finish.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_family.title);

    // The session is a child of the window. Starting a scan asks prepareScan, and each camera
    // frame goes to readFrame.
    m_session = new ScanSession(dm, this);
    m_session->setStartHandler([this] { return prepareScan(); });
    m_session->setTickHandler([this](const cv::Mat& frame) { readFrame(frame); });
    m_session->settingsButton()->setText(QStringLiteral("Okuma Ayarları"));

    // The combo pointers are kept so the window can focus them and disable them during an
    // evaluation.
    m_selectors = std::make_unique<ExamSelectors>(dm, m_family.examTable);
    m_sinif = m_selectors->classCombo();
    m_sinav = m_selectors->examCombo();
    m_sube = m_selectors->branchCombo();
}

MockExamReadingWindow::~MockExamReadingWindow() = default;

void MockExamReadingWindow::build() {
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
        ReadingWindowLayout::build(this, m_family.title, *m_selectors, *m_session, answers, result,
                                   m_family.results, m_family.deleteAllCaption, actions);
    m_grid = w.grid;
    // The picture action follows the current row of this family's results table.
    SheetPictureAction::attach(m_grid, dm(),
                               SheetPictureAction::currentResult(m_family.results, m_family.code));
    m_countLbl = w.count;
    m_progress = w.progress;
    m_deleteBtn = w.deleteOne;
    m_deleteAllBtn = w.deleteAll;
    m_evaluateBtn = w.evaluate;
    // The count label follows every rowsChanged of the shared results table, not only rows stored
    // by this window.
    connect(m_family.results, &DataSet::rowsChanged, this, [this] { updateCount(); });
    resize(1360, 720);

    // No exam is chosen yet, so this first filter lists nothing.
    ActionGuard::run(this, [this] { applyResultFilter(); });
    refreshDevices();
    // An exam or student added in another window appears without choosing the class again.
    m_selectors->followChanges(this, m_family.exams, [this] { return m_session->isBusy(); });
}

QString MockExamReadingWindow::folderEntryText() {
    return ScanSession::folderEntryText();
}

bool MockExamReadingWindow::isScanning() const {
    return m_session->isScanning();
}

bool MockExamReadingWindow::isCameraOn() const {
    return m_session->isCameraOn();
}

bool MockExamReadingWindow::isEvaluating() const {
    return m_session->isBusy();
}

void MockExamReadingWindow::scanTick() {
    m_session->scanTick();
}

void MockExamReadingWindow::refreshDevices() {
    m_session->refreshDevices();
}

// ---------------------------------------------------------------------------------------
// Panels

void MockExamReadingWindow::ScoreLabels::showCounts(std::size_t row, int ss, int d, int y,
                                                    double n) const {
    // The three whole counts go into the row's first three labels as integers, and the fourth
    // value is written as a decimal.
    const std::array<QLabel*, 4>& c = counts[row];
    c[0]->setText(QString::number(ss));
    c[1]->setText(QString::number(d));
    c[2]->setText(QString::number(y));
    c[3]->setText(ReadingWindowKit::decimalText(n));
}

void MockExamReadingWindow::ScoreLabels::clear() const {
    // Counting starts at column 1, so each row's first count label keeps its text while the others
    // are reset to "0".
    for (const auto& row : counts)
        for (std::size_t c = 1; c < row.size(); ++c)
            row[c]->setText(QStringLiteral("0"));
    for (QLabel* l : scores)
        l->clear();
    for (QLabel* l : answers)
        l->clear();
}

QWidget* MockExamReadingWindow::answerPanel(const QList<AnswerRow>& rows, int pointSize,
                                            int spacing) {
    auto* panel = new QGroupBox(QStringLiteral("Öğrenci Cevap Bilgileri"));
    panel->setObjectName(QStringLiteral("pnlCevaplar"));
    auto* g = new QGridLayout(panel);
    g->setVerticalSpacing(spacing);
    const QFont fixed = ReadingWindowParts::fixedFont(pointSize);
    const QString ruler = ReadingWindowParts::ruler();
    auto* rulerLbl = new QLabel(ruler);
    rulerLbl->setObjectName(QStringLiteral("lblCetvel"));
    rulerLbl->setFont(fixed);
    g->addWidget(rulerLbl, 0, 1);
    // The labels are indexed by row.test, not by position. Every test index must therefore be
    // below rows.size().
    m_labels.keys.assign(static_cast<std::size_t>(rows.size()), nullptr);
    m_labels.answers.assign(static_cast<std::size_t>(rows.size()), nullptr);
    for (int r = 0; r < rows.size(); ++r) {
        const AnswerRow& row = rows[r];
        const auto t = static_cast<std::size_t>(row.test);
        // Row 0 holds the ruler, and each answer row takes two grid rows with the title spanning
        // both. For r = 1, the title spans rows 3–4, the key sits in row 3 and the answers in row
        // 4.
        g->addWidget(new QLabel(row.title), 1 + 2 * r, 0, 2, 1);
        QLabel*& key = m_labels.keys[t];
        QLabel*& answers = m_labels.answers[t];
        key = new QLabel;
        key->setObjectName(QStringLiteral("L%1DCevap").arg(row.name));
        answers = new QLabel;
        answers->setObjectName(QStringLiteral("L%1Cevap").arg(row.name));
        // Plain text keeps answer characters from being read as rich-text markup.
        for (QLabel* l : {key, answers}) {
            l->setFont(fixed);
            l->setTextFormat(Qt::PlainText);
            // Both labels are at least as wide as the ruler plus 4 pixels, so each answer line
            // lines up under the ruler.
            l->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(ruler) + 4);
        }
        answers->setStyleSheet(QStringLiteral("color:#a00000"));
        g->addWidget(key, 1 + 2 * r, 1);
        g->addWidget(answers, 2 + 2 * r, 1);
    }
    return panel;
}

// ---------------------------------------------------------------------------------------
// Selectors

int MockExamReadingWindow::classValue() const {
    return m_selectors->classValue();
}

QString MockExamReadingWindow::branch() const {
    return m_selectors->branch();
}

void MockExamReadingWindow::classChosen() {
    // The exam is cleared before the lists are refilled, so the following filter lists nothing
    // until an exam is chosen.
    m_exam.reset();
    clearStudent();
    m_selectors->classChosen(*m_family.exams);
    applyResultFilter();
    ReadingWindowKit::openList(m_sinav);
}

void MockExamReadingWindow::examChosen() {
    clearStudent(); // the student shown belonged to the previous exam
    const QString code = m_selectors->examCode();
    m_exam.reset();
    // An empty code leaves no exam, and loadExam also gives none when the exam is not found.
    if (!code.isEmpty())
        m_exam = loadExam(classValue(), code);
    // The exam's formulas are read through a query at evaluation; the shared formula table
    // keeps the filter of the definitions window.
    if (m_exam)
        showKeys();
    applyResultFilter();
    if (m_exam)
        m_sube->setFocus();
}

void MockExamReadingWindow::branchChosen() {
    clearStudent();
    applyResultFilter();
}

void MockExamReadingWindow::applyResultFilter() {
    Table& results = *m_family.results;
    // An unposted edit in the shared results table is cancelled, not posted, before the filter
    // changes.
    if (results.state() != Table::State::Browse)
        results.cancel();
    // Before an exam is chosen nothing is listed.
    const QString code = m_exam ? m_exam->code : QString();
    results.setFilter(ExamFilters::examResults(code, classValue(), branch()));
    results.setFiltered(true);
    updateCount();
}

void MockExamReadingWindow::updateCount() {
    // The label is null until build creates it.
    if (m_countLbl)
        m_countLbl->setText(QStringLiteral("Okunan Öğrenci Sayısı ") +
                            QString::number(m_family.results->recordCount()) +
                            QStringLiteral(" Adet"));
}

bool MockExamReadingWindow::checkClassAndExam() {
    // A class value of 0 means no class is chosen.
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

// The chosen exam is reloaded so that changes stored since it was loaded are used. If it can no
// longer be found, the copy already held is kept.
void MockExamReadingWindow::refreshExam() {
    if (m_exam) {
        if (auto fresh = loadExam(m_exam->sinif, m_exam->code))
            m_exam = *fresh;
    }
}

// ---------------------------------------------------------------------------------------
// Scanning

bool MockExamReadingWindow::prepareScan() {
    if (!checkClassAndExam())
        return false;
    // The scorer receives the students of the chosen class and branch before the first tick.
    setStudents(m_students->prepare(ExamFilters::classStudents(classValue(), branch())));
    applyResultFilter();
    return true;
}

void MockExamReadingWindow::readFrame(const cv::Mat& frame) {
    // Frames that arrive before an exam is chosen are ignored.
    if (!m_exam)
        return;
    const FrameRead read = readSheet(frame);
    // Only a Sheet outcome goes on to storing. Every other outcome shows its state and ends the
    // tick.
    switch (read.outcome) {
    case FrameRead::Outcome::NoPicture:
        m_session->showNoPicture();
        return;
    case FrameRead::Outcome::NoSheet:
        if (read.zeroHeight)
            m_session->showZeroHeight();
        else
            m_session->showNoSheet();
        return;
    case FrameRead::Outcome::Refused:
        m_session->showRefused(read.reason, read.view);
        return;
    case FrameRead::Outcome::Uncertain:
        m_session->showUncertain(read.view);
        return;
    case FrameRead::Outcome::Sheet:
        break;
    }
    m_session->showSheet(cv::Mat());
    m_session->setStatus(QString());

    // The exam is reloaded before each store, so edits made elsewhere score the next sheet.
    refreshExam();
    const Stored r = storeSheet();
    if (!r.found) {
        // The previous student's photo and scores must not stand beside this sheet.
        m_labels.clear();
        bool outside = false;
        const QString why =
            m_student.showNotFound(m_dm, r.numberText, classValue(), branch(), &outside);
        // A family without an unknown-student status shows the lookup's own text. Otherwise that
        // text is shown only for a number outside the chosen class or branch, and the family's
        // status is shown for any other unknown number.
        if (m_family.unknownStudentStatus.isEmpty())
            m_session->showNotStored(why, read.view);
        else
            m_session->showNotStored(outside ? why : m_family.unknownStudentStatus, read.view,
                                     false);
        return;
    }
    if (!m_family.storedStatus.isEmpty())
        m_session->setStatus(m_family.storedStatus);
    // The note compares the booklet read from the sheet with the booklet whose keys scored it.
    m_session->showNote(ReadingWindowKit::bookletNote(r.readBooklet, r.usedBooklet));
    m_session->showSheet(read.view);
}

void MockExamReadingWindow::clearStudent() {
    m_student.clear();
    m_labels.clear();
}

void MockExamReadingWindow::showChosenRow() {
    // While the session is busy, row changes made by the evaluation do not call showCurrentRow
    // from here.
    if (m_session->isBusy())
        return;
    showCurrentRow();
}

// ---------------------------------------------------------------------------------------
// Result actions

void MockExamReadingWindow::deleteOne() {
    if (!checkClassAndExam())
        return;
    // Scanning stops before any deletion, so no tick stores a sheet during it.
    m_session->stopScanning();
    if (ReadingWindowParts::deleteCurrent(*m_family.results, this, windowTitle()))
        updateCount();
}

void MockExamReadingWindow::deleteAll() {
    if (!checkClassAndExam())
        return;
    m_session->stopScanning();
    // All results of the chosen exam code and class are deleted through the query, whatever branch
    // is chosen.
    if (ReadingWindowParts::deleteExamResults(*m_family.results, *m_dm.Query1(),
                                              m_family.resultTable, m_exam->code, m_exam->sinif,
                                              this, windowTitle()))
        updateCount();
}

void MockExamReadingWindow::evaluate() {
    // A second evaluation cannot start while one runs.
    if (m_session->isBusy())
        return;
    // Without a chosen exam the result table is not restricted to one exam; nothing may be
    // scored with keys that are not its own.
    if (!checkClassAndExam())
        return;
    refreshExam();
    const Evaluation run = evaluation();
    applyResultFilter();
    Table& results = *m_family.results;
    // Afterwards the row the operator was on is shown re-scored.
    const QVariant current =
        results.recNo() >= 0 ? results.value(QStringLiteral("OgrNo")) : QVariant();
    int count = 0;
    // With no rows, the range becomes 0..1 instead of 0..0, which a QProgressBar would show as a
    // busy indicator.
    m_progress->setRange(0, std::max(1, results.recordCount()));
    // The selectors and action buttons stay disabled while run walks the results, and `count`
    // receives the number of rows re-scored.
    m_session->runExclusive({m_sinif, m_sinav, m_sube, m_deleteBtn, m_deleteAllBtn, m_evaluateBtn},
                            m_progress, [&](const ScanSession::Progress& progress) {
                                // Each row is shown as it is re-scored.
                                count = run(results, progress);
                            });
    // When the family's evaluation writes around the table, the table is refreshed so that it and
    // the count show the new values.
    if (m_family.evaluationBypassesTable) {
        results.refresh();
        updateCount();
    }
    // If the remembered student is no longer listed, the exam's keys are shown instead.
    if (current.isValid() && results.locate(QStringLiteral("OgrNo"), {current}))
        showChosenRow();
    else
        showKeys();
    m_session->setStatus(ReadingWindowKit::reScoredText(count, false));
}

// ---------------------------------------------------------------------------------------
// Window events

void MockExamReadingWindow::changeEvent(QEvent* event) {
    // The base handler runs first, so activation state is current when isActiveWindow is checked.
    QWidget::changeEvent(event);
    // Each activation refreshes the device list (the selectors follow through their
    // ListRefresher); a running session keeps its device.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_session->isBusy())
        refreshDevices();
}

void MockExamReadingWindow::closeEvent(QCloseEvent* event) {
    // Closing is refused while the session is busy.
    if (m_session->isBusy()) {
        event->ignore(); // the evaluation still walks the results; closing waits for its end
        return;
    }
    // The session is shut down, then the shared table's filter is turned off so that other windows
    // see every row again.
    ActionGuard::run(this, [this] {
        m_session->shutdown();
        // This window's filter on the results; the shared table goes back to showing every row.
        m_family.results->setFiltered(false);
    });
    event->accept();
}
