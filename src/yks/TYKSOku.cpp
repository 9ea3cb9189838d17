/*
 * Supplies the YKS part of the generic mock-exam reading window. yksFamily describes the family's
 * tables, captions and statuses, and the base is built from it. The overrides then supply the
 * result and answer panels, the booklet-A key display, reading one camera frame with
 * YksSheetReader, storing that read through m_scorer, redisplaying the current result row, and the
 * evaluation run. buildResultPanel sizes the shared labels() structure: nine count rows and four
 * score labels. showKeys and showScore index into that structure directly, so it must exist before
 * either of them runs.
 */
#include "TYKSOku.h"

#include "ReadingWindowKit.h"
#include "ReadingWindowParts.h"
#include "TDM.h"
#include "Table.h"
#include "YksEvaluator.h"
#include "YksResultRow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// Both exams and results point at the shared TDM tables as they are when the window is built. The
// YKS exam table is dm.TYKSSNV() and the result table is dm.TYKSSONUC().
MockExamReadingWindow::Family yksFamily(TDM& dm) {
    MockExamReadingWindow::Family f;
    f.objectName = QStringLiteral("YKSOku");
    f.title = QStringLiteral("YKS SINAVLARI OKUMA ÖLÇME ve DEĞERLENDİRME EKRANI");
    f.examTable = QStringLiteral("YKSSNV");
    f.resultTable = QStringLiteral("YKSSonuc");
    f.deleteAllCaption = QStringLiteral("Tümünü Sil");
    f.exams = dm.TYKSSNV();
    f.results = dm.TYKSSONUC();
    f.code = QStringLiteral("YKS");
    f.storedStatus = QStringLiteral("Okundu");
    // Lamp off and "Öğrenci Bulunamadı" in the status line; a student of another class or
    // branch is named as such, which tells the operator more.
    f.unknownStudentStatus = QStringLiteral("Öğrenci Bulunamadı");
    // The evaluation reads and writes the result rows through the database.
    f.evaluationBypassesTable = true;
    return f;
}

// An empty optional gives an empty label, so a score that has not been computed shows nothing. A
// present value goes through decimalText with 3 as its precision argument.
QString yksScoreText(const std::optional<double>& v) {
    return v ? ReadingWindowKit::decimalText(*v, 3) : QString();
}

} // namespace

// build() runs only once the derived object exists, so any virtual call it makes reaches these YKS
// overrides rather than the base versions.
TYKSOku::TYKSOku(TDM& dm, QWidget* parent) : YksReadingWindowBase(dm, yksFamily(dm), parent) {
    build();
}

// Lays out a header row, then rows 1–8 for the eight tests in YksTests::all() order and row 9 for
// the total. Each row has four value labels (SS, D, Y, N) in grid columns 1–4. Column 5 is a
// narrow gap, and columns 6–7 hold the four score captions and values.
QWidget* TYKSOku::buildResultPanel() {
    auto* panel = new QGroupBox;
    panel->setObjectName(QStringLiteral("pnlSonuc"));
    auto* g = new QGridLayout(panel);
    student() = ReadingWindowLayout::addStudent(g);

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
    ScoreLabels& shown = labels();
    // Index 8 is the total row that showKeys and showScore write to. The loops assume exactly
    // eight tests.
    shown.counts.assign(9, {});
    for (int r = 0; r < 9; ++r) {
        table->addWidget(new QLabel(rows[r]), r + 1, 0);
        // A test row takes its test's prefix, and the total row uses Top, which gives the label
        // names LTopSS, LTopD, LTopY and LTopN.
        const QString prefix =
            r < 8 ? YksTests::all()[static_cast<std::size_t>(r)].prefix : QStringLiteral("Top");
        for (int c = 0; c < 4; ++c) {
            QLabel* l = ReadingWindowParts::valueLabel(
                QStringLiteral("L%1%2").arg(prefix, QLatin1String(suffix[c])));
            shown.counts[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = l;
            table->addWidget(l, r + 1, c + 1);
        }
    }
    const QString scoreRows[] = {QStringLiteral("TYT-PUAN"), QStringLiteral("EA -PUAN"),
                                 QStringLiteral("SAY-PUAN"), QStringLiteral("SÖZ -PUAN")};
    const char* scoreNames[] = {"LTYT", "LEA", "LSAY", "LSOZ"};
    shown.scores.assign(4, nullptr);
    for (int n = 0; n < 4; ++n) {
        table->addWidget(new QLabel(scoreRows[n]), n + 1, 6);
        QLabel* l = ReadingWindowParts::valueLabel(QLatin1String(scoreNames[n]));
        // Clears whatever text valueLabel starts with, so no score shows until one is computed.
        l->setText(QString());
        l->setMinimumWidth(80);
        shown.scores[static_cast<std::size_t>(n)] = l;
        table->addWidget(l, n + 1, 7);
    }
    table->setColumnMinimumWidth(5, 16);
    g->addLayout(table, 4, 0, 1, 5);
    g->setColumnStretch(4, 1);
    return panel;
}

// Builds one answer row per test, carrying its title, label prefix and test index. The titles
// array has eight entries, so kCount must not exceed eight.
QWidget* TYKSOku::buildAnswerPanel() {
    const QString titles[] = {QStringLiteral("TÜRKÇE"),       QStringLiteral("T. SOSYAL BİL."),
                              QStringLiteral("T. MATEMATİK"), QStringLiteral("T.FEN BİLİMLERİ"),
                              QStringLiteral("EDE. COĞ"),     QStringLiteral("SOSYAL BİL."),
                              QStringLiteral("MATEMATİK"),    QStringLiteral("FEN BİLİMLERİ")};
    QList<AnswerRow> rows;
    for (int t = 0; t < YksTests::kCount; ++t)
        rows.append({titles[t], YksTests::all()[static_cast<std::size_t>(t)].prefix, t});
    return answerPanel(rows, 8, 0);
}

// Puts each test's booklet-A key in its key label and the key length in its SS cell, and clears
// the shown answers. Example: if Türkçe and T. Matematik have 40-character keys, T. Sosyal and T.
// Fen have 20, and each AYT test has 40, the total is 40+40+4×40 = 240.
void TYKSOku::showKeys() {
    const ScoreLabels& shown = labels();
    int total = 0;
    for (int t = 0; t < YksTests::kCount; ++t) {
        const auto i = static_cast<std::size_t>(t);
        const QString key = m_exam->key(t, QStringLiteral("A"));
        shown.counts[i][0]->setText(QString::number(key.size()));
        // The total counts Türkçe, Temel Matematik and the four AYT tests.
        if (t != YksTests::TSosyal && t != YksTests::TFen)
            total += static_cast<int>(key.size());
        shown.keys[i]->setText(key);
        shown.answers[i]->clear();
    }
    shown.counts[8][0]->setText(QString::number(total));
}

TYKSOku::FrameRead TYKSOku::readSheet(const cv::Mat& frame) {
    // Without a readable sheet-type mark the blocks belong to no session: nothing stored.
    return keep(YksSheetReader::read(frame, session().readSettings(), session().contrast()),
                YksSheetRead::Status::WrongForm);
}

// Stores the read left in m_read by the last readSheet: the number, the sheet-type mark, the
// booklet, the answer blocks and the evidence. They are scored against the current exam, so a
// successful read must come first.
TYKSOku::Stored TYKSOku::storeSheet() {
    const YksStoreResult r = m_scorer.store(m_read.decoded.number, m_read.mark,
                                            m_read.decoded.booklet, m_read.blocks(), *m_exam,
                                            &m_read.evidence);
    return kept(r, r.booklet);
}

// Only a row that reads back as Stored is displayed; for any other status the labels keep what
// they showed before.
void TYKSOku::showCurrentRow() {
    const YksStoreResult r = YksResultRow::read(dm(), *dm().TYKSSONUC());
    if (r.status == YksStoreResult::Status::Stored)
        showStored(r);
}

// The booklet shows with a "KT:" prefix; for example, booklet A appears as "KT:A".
void TYKSOku::showStored(const YksStoreResult& r) {
    student().show(r.photo, r.ad, r.soyad, r.ogrNo, r.sinif, r.sube);
    student().booklet->setText(QStringLiteral("KT:") + r.booklet);
    showScore(r.score);
}

// Writes the eight test rows and the total row, then the four scores. They go in the order TYT,
// EA, SAY, SÖZ, which matches the score labels built in buildResultPanel.
void TYKSOku::showScore(const YksScore& s) {
    const ScoreLabels& shown = labels();
    for (int t = 0; t < YksTests::kCount; ++t) {
        const auto i = static_cast<std::size_t>(t);
        const TestScore& r = s.tests[i];
        shown.showCounts(i, r.ss, r.d, r.y, r.n);
        shown.keys[i]->setText(r.key);
        shown.answers[i]->setText(r.answers);
    }
    shown.showCounts(8, s.topSS, s.topD, s.topY, s.topN);
    shown.scores[0]->setText(yksScoreText(s.scores.tyt));
    shown.scores[1]->setText(yksScoreText(s.scores.ea));
    shown.scores[2]->setText(yksScoreText(s.scores.say));
    shown.scores[3]->setText(yksScoreText(s.scores.soz));
}

// The exam and branch are copied when the evaluation is created, so later edits in the window do
// not change a run in progress. The Table argument is ignored because the evaluator works through
// the database. Each computed score is shown as it comes, and since the lambda captures this, the
// window must outlive the run.
TYKSOku::Evaluation TYKSOku::evaluation() {
    const YksExam exam = *m_exam;
    const QString sube = branch();
    return [this, exam, sube](Table&, const ScanSession::Progress& progress) {
        return YksEvaluator::run(*dm().database(), exam, progress, sube,
                                 [this](const YksScore& s) { showScore(s); });
    };
}
