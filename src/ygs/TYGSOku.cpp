/*
 * Supplies the YGS-specific parts of the mock-exam reading window: the family description handed
 * to the shared base, the score and answer panels, and the routines that fill them. On-screen rows
 * follow kShownTests, while score, key and answer data are indexed by test number, so each fill
 * maps screen row r to test kShownTests[r]. A sheet read from a frame is stored through the scorer
 * with the exam's formulas. showScore renders the result in three cases: a freshly stored sheet, a
 * row of the results table, and each row during re-evaluation.
 */
#include "TYGSOku.h"

#include "ReadingWindowKit.h"
#include "ReadingWindowParts.h"
#include "TDM.h"
#include "Table.h"
#include "YgsEvaluator.h"
#include "YgsFormulas.h"
#include "YgsResultRow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// Rows of the score table and the answer panel, as test indices (Türkçe, Matematik, Fen,
// Sosyal).
constexpr int kShownTests[] = {0, 2, 3, 1};

// Gives the shared base the window name, title, exam and result tables, their TDM tables and the
// family code.
MockExamReadingWindow::Family ygsFamily(TDM& dm) {
    MockExamReadingWindow::Family f;
    f.objectName = QStringLiteral("YGSOku");
    f.title = QStringLiteral("YGS SINAVLARI OKUMA ÖLÇME ve DEĞERLENDİRME EKRANI");
    f.examTable = QStringLiteral("YGSSNV");
    f.resultTable = QStringLiteral("YGSSonuc");
    f.deleteAllCaption = QStringLiteral("Okunan Tüm \nÖğrencileri Sil");
    f.exams = dm.TYGSSNV();
    f.results = dm.TYGSSONUC();
    f.code = QStringLiteral("YGS");
    return f;
}

} // namespace

TYGSOku::TYGSOku(TDM& dm, QWidget* parent) : YgsReadingWindowBase(dm, ygsFamily(dm), parent) {
    // build is called from this constructor and not from the base one. While the base constructor
    // runs, the panel overrides would not yet dispatch to this class.
    build();
}

QWidget* TYGSOku::buildResultPanel() {
    auto* panel = new QGroupBox;
    panel->setObjectName(QStringLiteral("pnlSonuc"));
    auto* g = new QGridLayout(panel);
    // The score table goes below the student block at grid row 4 and spans five columns.
    student() = ReadingWindowLayout::addStudent(g);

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
    ScoreLabels& shown = labels();
    // Five rows of four labels: the four tests, then Toplam. Each row has SS, Doğru, Yanlış and
    // Net.
    shown.counts.assign(5, {});
    for (int r = 0; r < 5; ++r) {
        table->addWidget(new QLabel(rows[r]), r + 1, 0);
        for (int c = 0; c < 4; ++c) {
            QLabel* l = ReadingWindowParts::valueLabel(
                QStringLiteral("L%1%2").arg(QLatin1String(names[r]), QLatin1String(suffix[c])));
            shown.counts[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = l;
            table->addWidget(l, r + 1, c + 1);
        }
    }
    const QString scoreRows[] = {QStringLiteral("YGS 1-2"), QStringLiteral("YGS 3-4"),
                                 QStringLiteral("YGS 5-6")};
    // Six score labels in three rows of two, in columns 7 and 8. Column 5 is a 16-pixel spacer and
    // column 6 holds the captions. Label n is LYGS(n+1), so the "YGS 3-4" row holds LYGS3 and
    // LYGS4.
    shown.scores.assign(6, nullptr);
    for (int r = 0; r < 3; ++r) {
        table->addWidget(new QLabel(scoreRows[r]), r + 1, 6);
        for (int k = 0; k < 2; ++k) {
            const int n = 2 * r + k;
            QLabel* l = ReadingWindowParts::valueLabel(QStringLiteral("LYGS%1").arg(n + 1));
            // Starts empty, so no score shows until a sheet is scored.
            l->setText(QString());
            shown.scores[static_cast<std::size_t>(n)] = l;
            table->addWidget(l, r + 1, 7 + k);
        }
    }
    table->setColumnMinimumWidth(5, 16);
    g->addLayout(table, 4, 0, 1, 5);
    g->setColumnStretch(4, 1);
    return panel;
}

QWidget* TYGSOku::buildAnswerPanel() {
    return answerPanel({{QStringLiteral("Türkçe"), QStringLiteral("T"), kShownTests[0]},
                        {QStringLiteral("Matematik"), QStringLiteral("M"), kShownTests[1]},
                        {QStringLiteral("Fen /\nH.Bilgisi"), QStringLiteral("F"), kShownTests[2]},
                        {QStringLiteral("Sosyal"), QStringLiteral("S"), kShownTests[3]}},
                       9, 1);
}

// Puts the length of each test's first key in that row's SS cell and the sum in Toplam's SS cell.
// For example, keys of 40, 40, 20 and 20 characters give 120. Each key is shown and its answers
// are cleared.
void TYGSOku::showKeys() {
    const ScoreLabels& shown = labels();
    int total = 0;
    for (int r = 0; r < 4; ++r) {
        const auto t = static_cast<std::size_t>(kShownTests[r]);
        const QString& key = m_exam->keys[t][0];
        shown.counts[static_cast<std::size_t>(r)][0]->setText(QString::number(key.size()));
        total += static_cast<int>(key.size());
        shown.keys[t]->setText(key);
        // counts is indexed by screen row r, but keys and answers by test index t.
        shown.answers[t]->clear();
    }
    shown.counts[4][0]->setText(QString::number(total));
}

TYGSOku::FrameRead TYGSOku::readSheet(const cv::Mat& frame) {
    return keep(YgsSheetReader::read(frame, session().readSettings(), session().contrast()),
                YgsSheetRead::Status::YksSheet);
}

TYGSOku::Stored TYGSOku::storeSheet() {
    const YgsExam& exam = *m_exam;
    // Formulas are looked up by the exam's class and code each time a sheet is stored.
    const YgsFormulas formulas = YgsFormulas::find(dm(), exam.sinif, exam.code);
    const YgsStoreResult r = m_scorer.store(m_read.decoded.number, m_read.decoded.booklet,
                                            m_read.answers(), exam, formulas, &m_read.evidence);
    return kept(r, r.score.booklet);
}

void TYGSOku::showCurrentRow() {
    // Reads the results table's current record; a status other than Stored leaves the panels as
    // they are.
    const YgsStoreResult r = YgsResultRow::read(dm(), *dm().TYGSSONUC());
    if (r.status == YgsStoreResult::Status::Stored)
        showStored(r);
}

void TYGSOku::showStored(const YgsStoreResult& r) {
    student().show(r.photo, r.ad, r.soyad, r.ogrNo, r.sinif, r.sube);
    showScore(r.score);
}

void TYGSOku::showScore(const YgsScore& s) {
    const ScoreLabels& shown = labels();
    student().booklet->setText(QStringLiteral("KT:") + s.booklet);
    for (std::size_t r = 0; r < 4; ++r) {
        const YgsTestScore& t = s.tests[static_cast<std::size_t>(kShownTests[r])];
        shown.showCounts(r, t.ss, t.d, t.y, t.n);
    }
    shown.showCounts(4, s.topSS, s.topD, s.topY, s.topN);
    // An empty optional clears its label; a present score shows three decimals.
    for (std::size_t n = 0; n < s.ygs.size(); ++n)
        shown.scores[n]->setText(s.ygs[n] ? ReadingWindowKit::decimalText(*s.ygs[n], 3)
                                          : QString());
    // Keys and answers use test order, so this loop needs no kShownTests mapping.
    for (std::size_t t = 0; t < s.tests.size(); ++t) {
        shown.keys[t]->setText(s.tests[t].key);
        shown.answers[t]->setText(s.tests[t].answers);
    }
}

TYGSOku::Evaluation TYGSOku::evaluation() {
    // The exam and formulas are copied into the closure here, so a later change of m_exam does not
    // reach a running evaluation. The closure also captures this, so the window must outlive the
    // returned function.
    const YgsExam exam = *m_exam;
    const YgsFormulas formulas = YgsFormulas::find(dm(), exam.sinif, exam.code);
    return [this, exam, formulas](Table& results, const ScanSession::Progress& progress) {
        return YgsEvaluator::run(results, exam, formulas, progress,
                                 [this](const YgsScore& s) { showScore(s); });
    };
}
