// The GUI-free KTT core against a real data folder: storing a read, re-evaluation, bands and
// batch reading of rendered webcam pictures.

#include "FamilyBatch.h"
#include "KttBand.h"
#include "KttBatchReader.h"
#include "KttExam.h"
#include "KttFilters.h"
#include "KttReEvaluator.h"
#include "KttSheetReader.h"
#include "KttSheetScorer.h"
#include "KttTestData.h"
#include "Query.h"
#include "TestEngine.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>

using namespace ktttest;

namespace {

// Booklet A's key is ABCDE repeated five times, so question 3 (index 2) expects C and question 7
// (index 6) expects B. Later tests rely on these positions when they plant wrong or cancelled
// answers.
const QString kLesson = QStringLiteral("MATEMATİK");
const QString kKeyA = QStringLiteral("ABCDEABCDEABCDEABCDEABCDE");
// Booklet C's key is five C, then five D, E, A and B. Every answer differs from kKeyA, so a stored
// KT can be told apart by which key lands in DCevap.
const QString kKeyC = QStringLiteral("CCCCCDDDDDEEEEEAAAAABBBBB");

// Each test gets a fresh data folder in a temporary directory. It holds students 42 (class 10,
// branch A) and 43 (class 10, branch B), and exam KTT1 in two lessons. The mathematics exam has
// keys A and C but an empty B key; the physics exam has only key A. The results table starts
// filtered to mathematics KTT1.
class KttCore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        TestEngine::prepareDataFolder(m_dir.path() + QStringLiteral("/Data"));
        if (HasFatalFailure() || IsSkipped())
            return;
        m_dm = std::make_unique<TDM>(m_dir.path() + QStringLiteral("/Data"));
        ASSERT_TRUE(m_dm->startupError().isEmpty()) << m_dm->startupError().toStdString();
        addStudent(*m_dm, {42, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("Ayşe"),
                           QStringLiteral("Yılmaz")});
        addStudent(*m_dm, {43, QStringLiteral("10"), QStringLiteral("B"), QStringLiteral("Mehmet"),
                           QStringLiteral("Öztürk")});
        addExam(*m_dm, kLesson, QStringLiteral("KTT1"), kKeyA, QString(), kKeyC);
        addExam(*m_dm, QStringLiteral("FİZİK"), QStringLiteral("KTT1"), kKeyA);
        useExamFilter();
    }

    // Switches off the filter on the shared exam-definitions table so any lesson can be located.
    // It then builds the exam from the row it lands on, which leaves the table's cursor there.
    // Later tests call exam() only for that side effect, before edit() and post(). EXPECT is used
    // because an ASSERT cannot return a value.
    KttExam exam(const QString& lesson = kLesson, const QString& code = QStringLiteral("KTT1")) {
        Table& t = *m_dm->TSnvTanim();
        t.setFiltered(false);
        EXPECT_TRUE(t.locate(QStringLiteral("Ders;SinavKd"), {lesson, code}));
        return KttExam::fromCurrent(t);
    }
    // Shows all students again and limits the results table to mathematics KTT1. This is the state
    // SetUp leaves and several tests restore.
    void useExamFilter() {
        m_dm->TOgrenci()->setFiltered(false);
        m_dm->TSnvSonuc()->setFilter(KttFilters::examResults(kLesson, QStringLiteral("KTT1")));
        m_dm->TSnvSonuc()->setFiltered(true);
    }
    // Narrows both the students and the results to one class and branch. A branch filter thereby
    // limits which students a read can match and which results a re-evaluation touches.
    void useBranch(const QString& sube, const QString& sinif) {
        m_dm->TOgrenci()->setFilter(KttFilters::branchStudents(sube, sinif));
        m_dm->TOgrenci()->setFiltered(true);
        m_dm->TSnvSonuc()->setFilter(
            KttFilters::branchResults(kLesson, QStringLiteral("KTT1"), sube, sinif));
        m_dm->TSnvSonuc()->setFiltered(true);
    }
    // Counts through SQL on Query1 rather than through the filtered table, so rows hidden by a
    // filter are still counted. It filters on lesson only, so every exam code of that lesson is
    // included.
    int resultCount(const QString& lesson = kLesson) {
        Query& q = *m_dm->Query1();
        q.close();
        q.clear();
        q.add(QStringLiteral("Select count(*) n From SnvSonuc Where Ders = :d"));
        q.bindValue(QStringLiteral(":d"), lesson);
        q.open();
        return q.asInteger(QStringLiteral("n"));
    }

    // Members are destroyed in reverse order, so m_dm closes the data folder before m_dir deletes
    // the directory.
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
};

} // namespace

// The sheet answers A for question 3, where the key says C, and leaves question 4 blank. Number
// "0042" loses its leading zeros and matches student 42.
TEST_F(KttCore, FirstReadAppendsAndRereadOverwritesTheOneRecord) {
    KttSheetScorer scorer(*m_dm);
    QString answers = kKeyA;
    answers[2] = QLatin1Char('A'); // one wrong
    answers[3] = QLatin1Char(' '); // one blank
    const KttStoreResult first =
        scorer.store(QStringLiteral("0042"), QStringLiteral("A"), answers, exam());
    // Stored status with appended set marks a new row. The second store of the same student and
    // exam must report appended false and leave one row, checked by SQL as well.
    ASSERT_EQ(first.status, KttStoreResult::Status::Stored);
    EXPECT_TRUE(first.appended);
    const KttStoreResult again =
        scorer.store(QStringLiteral("0042"), QStringLiteral("A"), answers, exam());
    EXPECT_FALSE(again.appended);
    EXPECT_EQ(resultCount(), 1);

    Table& r = *m_dm->TSnvSonuc();
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.asString("Ad"), QStringLiteral("Ayşe"));
    EXPECT_EQ(r.asString("Soyad"), QStringLiteral("Yılmaz"));
    EXPECT_EQ(r.asString("Sinif"), QStringLiteral("10"));
    EXPECT_EQ(r.asString("Sube"), QStringLiteral("A"));
    EXPECT_EQ(r.asString("CepTel"), QStringLiteral("5551112233"));
    EXPECT_EQ(r.asString("SinavAd"), QStringLiteral("KTT1 DENEME"));
    EXPECT_EQ(r.asDate("SinavTar"), QDate(2026, 12, 1));
    // After a store, the students table rests on the matched student, so its REF is the one the
    // result was linked to.
    EXPECT_EQ(r.asInteger("OgrRef"), m_dm->TOgrenci()->asInteger("REF"));
    EXPECT_EQ(r.asString("KT"), QStringLiteral("A"));
    EXPECT_EQ(r.asString("DCevap"), kKeyA);
    // The check string has D for each correct answer, Y at index 2 for the wrong answer and B at
    // index 3 for the blank.
    EXPECT_EQ(r.asString("Kontrol"), QStringLiteral("DDYBDDDDDDDDDDDDDDDDDDDDD"));
    // The wrong answer is kept in lower case, the blank stays a space, and correct answers stay
    // upper case.
    EXPECT_EQ(r.asString("Cevap").mid(0, 5), QStringLiteral("ABa E"));
    EXPECT_EQ(r.asInteger("SS"), 25);
    EXPECT_EQ(r.asInteger("D"), 23);
    EXPECT_EQ(r.asInteger("Y"), 1);
    // With four wrongs cancelling one right (DY is 4 for this exam), N = 23 - 1/4 = 22.75. Puan is
    // 22.75 / 25 × 100 = 91 for a maximum of 100.
    EXPECT_DOUBLE_EQ(r.asFloat("N"), 22.75);
    EXPECT_DOUBLE_EQ(r.asFloat("Puan"), 91.0);
    EXPECT_DOUBLE_EQ(r.asFloat("Yuzde"), 91.0);
    // 91 percent lands in the same band as 75.5 and 100.5 in the band table below.
    EXPECT_EQ(first.band, KttBand::Pekiyi);
}

// The shared exam table is filtered to physics and put on a row. The lookup of the mathematics
// exam must find it while leaving both that filter and that row as they were.
TEST_F(KttCore, ExamIsFoundWithoutMovingTheSharedTable) {
    Table& exams = *m_dm->TSnvTanim();
    exams.setFilter(KttFilters::lessonExams(QStringLiteral("FİZİK")));
    exams.setFiltered(true);
    exams.first();
    const int row = exams.recNo();
    const auto e = KttExam::find(*m_dm, kLesson, QStringLiteral("KTT1"));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->lesson, kLesson);
    EXPECT_EQ(e->name, QStringLiteral("KTT1 DENEME"));
    EXPECT_EQ(e->date, QDate(2026, 12, 1));
    EXPECT_EQ(e->keys[0], kKeyA);
    // keys is indexed by booklet, A at 0 and C at 2. Index 1 (B) is left unchecked since its key
    // is empty.
    EXPECT_EQ(e->keys[2], kKeyC);
    EXPECT_EQ(e->dy, 4);
    EXPECT_DOUBLE_EQ(e->maxPuan, 100.0);
    EXPECT_EQ(exams.recNo(), row);
    EXPECT_EQ(exams.asString("Ders"), QStringLiteral("FİZİK"));
    // An unknown exam code gives an empty optional rather than a default exam.
    EXPECT_FALSE(KttExam::find(*m_dm, kLesson, QStringLiteral("YOK")).has_value());
}

// The exam code holds a single quote and an "Or 1=1" tail. If the filter text were not quoted, the
// filter would break or match every row; one row under it proves the code stayed a literal value.
TEST_F(KttCore, QuotesInTheExamCodeStayInsideTheFilter) {
    const QString code = QStringLiteral("K'1 Or 1=1");
    addExam(*m_dm, kLesson, code, kKeyA);
    Table& r = *m_dm->TSnvSonuc();
    r.setFilter(KttFilters::examResults(kLesson, code));
    KttSheetScorer scorer(*m_dm);
    scorer.store(QStringLiteral("0042"), QStringLiteral("A"), kKeyA,
                 *KttExam::find(*m_dm, kLesson, code));
    useExamFilter();
    // A second result, for mathematics KTT1, is stored under the normal filter, so the odd filter
    // below has something it must not show.
    scorer.store(QStringLiteral("0042"), QStringLiteral("A"), kKeyA, exam());
    r.setFilter(KttFilters::examResults(kLesson, code));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.asString("SinavKd"), code);
    // Both results are in the lesson, one per exam code, since resultCount counts by lesson only.
    EXPECT_EQ(resultCount(), 2);
}

TEST_F(KttCore, UnknownOrSpoiledNumberStoresNothing) {
    KttSheetScorer scorer(*m_dm);
    // These cover a number that has no student, a spoiled digit read as '*', and a blank between
    // digits. Each must be refused without writing a row.
    for (const QString& digits :
         {QStringLiteral("0099"), QStringLiteral("00*2"), QStringLiteral("0 42")}) {
        const KttStoreResult r = scorer.store(digits, QStringLiteral("A"), kKeyA, exam());
        EXPECT_EQ(r.status, KttStoreResult::Status::StudentNotFound) << digits.toStdString();
    }
    EXPECT_EQ(resultCount(), 0);
    // Leading blanks and zeros vanish: " 042" is student 42.
    EXPECT_EQ(scorer.store(QStringLiteral(" 042"), QStringLiteral("A"), kKeyA, exam()).status,
              KttStoreResult::Status::Stored);
}

// With class 10 branch A chosen, student 43 of branch B is treated as not found even though the
// student exists.
TEST_F(KttCore, StudentOfAnotherBranchIsRefusedWhenABranchIsChosen) {
    useBranch(QStringLiteral("A"), QStringLiteral("10"));
    KttSheetScorer scorer(*m_dm);
    const KttStoreResult r =
        scorer.store(QStringLiteral("0043"), QStringLiteral("A"), kKeyA, exam());
    EXPECT_EQ(r.status, KttStoreResult::Status::StudentNotFound);
    // The refusal reports the number without its leading zeros: "0043" becomes "43".
    EXPECT_EQ(r.numberText, QStringLiteral("43"));
    EXPECT_EQ(resultCount(), 0);
}

// One booklet case: the letter read from the sheet, which key the answers copy, and the booklet
// expected in KT with its key expected in DCevap.
struct BookletCase {
    const char* decoded;
    const char* answers; // "C" = the C key, "A" = the A key
    const char* stored;
};

// Built on KttCore so each case gets the same fresh folder and filters.
class KttBooklet : public KttCore, public ::testing::WithParamInterface<BookletCase> {};

TEST_P(KttBooklet, StoredBookletAndItsKey) {
    const BookletCase c = GetParam();
    const QString answers = QLatin1String(c.answers) == QLatin1String("C") ? kKeyC : kKeyA;
    KttSheetScorer scorer(*m_dm);
    const KttStoreResult r =
        scorer.store(QStringLiteral("0042"), QLatin1String(c.decoded), answers, exam());
    ASSERT_EQ(r.status, KttStoreResult::Status::Stored);
    Table& t = *m_dm->TSnvSonuc();
    // The results table rests on the row just stored, so the checks read that row.
    EXPECT_EQ(t.asString("KT"), QLatin1String(c.stored));
    EXPECT_EQ(t.asString("DCevap"), QLatin1String(c.stored) == QLatin1String("C") ? kKeyC : kKeyA);
}

// With an empty or '*' booklet, the booklet whose key the answers fit is chosen (C here). A read
// booklet whose key is empty (D has no key, B's is empty) falls back to A. A read booklet that has
// a key is kept even when the answers fit A's key.
INSTANTIATE_TEST_SUITE_P(
    Cases, KttBooklet,
    ::testing::Values(BookletCase{"", "C", "C"},    // empty booklet inferred from the answers
                      BookletCase{"*", "C", "C"},   // double-marked booklet inferred too
                      BookletCase{"D", "A", "A"},   // D without a D key is checked as A
                      BookletCase{"B", "A", "A"},   // B key empty as well
                      BookletCase{"C", "A", "C"})); // a marked booklet with a key is kept

// Exam BOS is added with an empty A key. The store still succeeds but scores nothing: no
// questions, an empty check string, and zero correct answers and percent.
TEST_F(KttCore, EmptyAKeyStoresZeros) {
    addExam(*m_dm, kLesson, QStringLiteral("BOS"), QString());
    KttSheetScorer scorer(*m_dm);
    const KttStoreResult r = scorer.store(QStringLiteral("0042"), QStringLiteral("A"), kKeyA,
                                          exam(kLesson, QStringLiteral("BOS")));
    ASSERT_EQ(r.status, KttStoreResult::Status::Stored);
    EXPECT_EQ(r.score.ss, 0);
    EXPECT_EQ(r.score.check, QString());
    EXPECT_EQ(r.score.d, 0);
    EXPECT_DOUBLE_EQ(r.score.yuzde, 0.0);
}

// Student 42 answers everything right; student 43 answers E at question 7, where the key says B.
TEST_F(KttCore, ReEvaluationAfterCancellingAQuestion) {
    KttSheetScorer scorer(*m_dm);
    QString wrong7 = kKeyA;
    wrong7[6] = QLatin1Char('E');
    scorer.store(QStringLiteral("0042"), QStringLiteral("A"), kKeyA, exam());
    scorer.store(QStringLiteral("0043"), QStringLiteral("A"), wrong7, exam());
    // The same student's result in another lesson must stay as it is.
    Table& r = *m_dm->TSnvSonuc();
    // The filter is switched to physics before storing there, so the physics result of student 42
    // is written under that exam.
    r.setFilter(KttFilters::examResults(QStringLiteral("FİZİK"), QStringLiteral("KTT1")));
    scorer.store(QStringLiteral("0042"), QStringLiteral("A"), kKeyA, exam(QStringLiteral("FİZİK")));
    useExamFilter();

    Table& exams = *m_dm->TSnvTanim();
    // Called only to put the exam table on mathematics KTT1 before editing its A key.
    exam();
    exams.edit();
    QString cancelled = kKeyA;
    // Question 7 is cancelled by putting '*' at index 6 of the A key.
    cancelled[6] = QLatin1Char('*');
    exams.setValue(QStringLiteral("CevapA"), cancelled);
    exams.post();

    // A filter switched off elsewhere shows other exams' results too; they are left alone.
    r.setFiltered(false);
    int calls = 0;
    // The callback counts its calls and always returns true. Two results are re-evaluated, the two
    // mathematics KTT1 rows; the physics row visible with the filter off is not counted.
    EXPECT_EQ(KttReEvaluator::run(r, exam(), [&](int, int) { return ++calls > 0; }), 2);
    EXPECT_EQ(calls, 2);
    r.setFiltered(true);
    for (int no : {42, 43}) {
        ASSERT_TRUE(r.locate(QStringLiteral("OgrNo"), {no}));
        EXPECT_EQ(r.asString("Kontrol").at(6), QLatin1Char('*'));
        // The cancelled question leaves 24 questions. Student 43's only wrong answer was on it, so
        // both students now have 24 right, none wrong and 100 percent.
        EXPECT_EQ(r.asInteger("SS"), 24);
        EXPECT_EQ(r.asString("DCevap"), cancelled);
        EXPECT_EQ(r.asInteger("D"), 24);
        EXPECT_EQ(r.asInteger("Y"), 0);
        EXPECT_DOUBLE_EQ(r.asFloat("Yuzde"), 100.0);
    }
    // The physics result keeps all 25 questions and a D at index 6, since only the mathematics key
    // changed.
    r.setFilter(KttFilters::examResults(QStringLiteral("FİZİK"), QStringLiteral("KTT1")));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.asInteger("SS"), 25);
    EXPECT_EQ(r.asString("Kontrol").at(6), QLatin1Char('D'));
}

// Both students answer everything right. Then question 1 is cancelled and only branch B of class
// 10 is re-evaluated.
TEST_F(KttCore, ReEvaluationWithABranchOnlyTouchesThatBranch) {
    KttSheetScorer scorer(*m_dm);
    scorer.store(QStringLiteral("0042"), QStringLiteral("A"), kKeyA, exam());
    scorer.store(QStringLiteral("0043"), QStringLiteral("A"), kKeyA, exam());
    Table& exams = *m_dm->TSnvTanim();
    exam();
    exams.edit();
    exams.setValue(QStringLiteral("CevapA"), QStringLiteral("*") + kKeyA.mid(1));
    exams.post();
    useBranch(QStringLiteral("B"), QStringLiteral("10"));
    // Only student 43 is in branch B, so one result is re-evaluated. Student 42 keeps 25 questions
    // below.
    EXPECT_EQ(KttReEvaluator::run(*m_dm->TSnvSonuc(), exam()), 1);
    useExamFilter();
    Table& r = *m_dm->TSnvSonuc();
    ASSERT_TRUE(r.locate(QStringLiteral("OgrNo"), {43}));
    EXPECT_EQ(r.asInteger("SS"), 24);
    ASSERT_TRUE(r.locate(QStringLiteral("OgrNo"), {42}));
    EXPECT_EQ(r.asInteger("SS"), 25);
}

// A result read on booklet C is re-evaluated after the C key is emptied.
TEST_F(KttCore, ReEvaluationOfAnEmptiedBookletKeyGivesZeros) {
    KttSheetScorer scorer(*m_dm);
    scorer.store(QStringLiteral("0042"), QStringLiteral("C"), kKeyC, exam());
    Table& exams = *m_dm->TSnvTanim();
    exam();
    exams.edit();
    exams.setValue(QStringLiteral("CevapC"), QString());
    exams.post();
    // Re-evaluation keeps KT as C rather than falling back to A as a read does, and an empty key
    // scores zero. There is one row, so the checks read it directly.
    KttReEvaluator::run(*m_dm->TSnvSonuc(), exam());
    Table& r = *m_dm->TSnvSonuc();
    EXPECT_EQ(r.asString("KT"), QStringLiteral("C"));
    EXPECT_EQ(r.asInteger("SS"), 0);
    EXPECT_EQ(r.asInteger("D"), 0);
    EXPECT_DOUBLE_EQ(r.asFloat("Puan"), 0.0);
}

// One percent value, the band it must fall in, and the sound file for that band (empty when there
// is none).
struct BandCase {
    double yuzde;
    KttBand band;
    const char* sound;
};
class KttBandTest : public ::testing::TestWithParam<BandCase> {};
TEST_P(KttBandTest, PercentToBand) {
    const BandCase c = GetParam();
    EXPECT_EQ(KttBands::forPercent(c.yuzde), c.band) << c.yuzde;
    EXPECT_EQ(KttBands::soundFile(c.band), QLatin1String(c.sound));
}
// These values pin the edges. -4 and 101 have no band, while -0.5 and 100.5 still do. 25.5 is
// already Orta, 50.5 is still Orta, and 50.51 is Iyi. Kotu and Orta share one sound, Iyi and
// Pekiyi share the other.
INSTANTIATE_TEST_SUITE_P(Cases, KttBandTest,
                         ::testing::Values(BandCase{-4, KttBand::None, ""},
                                           BandCase{-0.5, KttBand::Kotu, "ses/kotu.wav"},
                                           BandCase{0, KttBand::Kotu, "ses/kotu.wav"},
                                           BandCase{25.5, KttBand::Orta, "ses/kotu.wav"},
                                           BandCase{26.5, KttBand::Orta, "ses/kotu.wav"},
                                           BandCase{50.5, KttBand::Orta, "ses/kotu.wav"},
                                           BandCase{50.51, KttBand::Iyi, "ses/iyi.wav"},
                                           BandCase{75.5, KttBand::Pekiyi, "ses/iyi.wav"},
                                           BandCase{100.5, KttBand::Pekiyi, "ses/iyi.wav"},
                                           BandCase{101, KttBand::None, ""}));

// Batch reading: rendered sheets photographed like a webcam, stored as the window stores.
TEST_F(KttCore, BatchReadsStoresAndReportsEveryFile) {
    // The settings row must give a positive MinOkuma before any sheet is read.
    Table& a = *m_dm->TAyar();
    a.first();
    const int minOkuma = a.asInteger("MinOkuma");
    EXPECT_GT(minOkuma, 0);
    // The sheet for 42 uses the C key but answers A at question 1, leaves question 2 blank and
    // double-marks question 3.
    QString answers = kKeyC;
    answers[0] = QLatin1Char('A');
    answers[1] = QLatin1Char(' ');
    answers[2] = QLatin1Char('*');
    const QString dir = m_dir.path();
    // The booklet is left blank on this sheet, so the booklet is inferred from the answers.
    const QString good = writeSheet(dir, QStringLiteral("a.png"), SheetRenderer::Sheet::Ktt25,
                                    {42, QLatin1Char(' '), answers});
    const QString unknown = writeSheet(dir, QStringLiteral("b.png"), SheetRenderer::Sheet::Ktt25,
                                       {77, QLatin1Char('A'), kKeyA});
    // Student 43 is in branch B, outside the class 10 branch A given to the batch. This sheet must
    // be refused like the unknown number 77.
    const QString other = writeSheet(dir, QStringLiteral("c.png"), SheetRenderer::Sheet::Ktt25,
                                     {43, QLatin1Char('A'), kKeyA});
    const QString blank = dir + QStringLiteral("/d.png");
    // A plain grey picture with no sheet in it, for a file that cannot be read.
    cv::imwrite(blank.toStdString(), cv::Mat(480, 640, CV_8UC3, cv::Scalar(200, 200, 200)));
    m_dm.reset(); // the batch opens the folder itself

    // Both streams write into strings, so the test can read the JSON lines and the error text.
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const int rc = KttBatchReader::main(
        {QStringLiteral("--data"), dir + QStringLiteral("/Data"), QStringLiteral("--ktt"), kLesson,
         QStringLiteral("KTT1"), QStringLiteral("--class"), QStringLiteral("10"),
         QStringLiteral("--branch"), QStringLiteral("A"), good, unknown, other, blank,
         dir + QStringLiteral("/missing.png")},
        out, err);
    // Every file gets its line; the missing one makes the batch report a failure at the end.
    ASSERT_EQ(rc, 1) << errText.toStdString();
    // One JSON object per line, in the order the files were given: 42, 77, 43, the grey picture,
    // then the missing file.
    const QStringList lines = outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << outText.toStdString();
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(first["file"].toString(), good);
    EXPECT_TRUE(first["stored"].toBool()) << lines[0].toStdString();
    EXPECT_EQ(first["OgrNo"].toInt(), 42);
    EXPECT_EQ(first["KT"].toString(), QStringLiteral("C"));
    QString expectedCevap = kKeyC;
    // The wrong answer is lower-cased, the blank stays a space and the double mark stays '*'.
    expectedCevap[0] = QLatin1Char('a');
    expectedCevap[1] = QLatin1Char(' ');
    expectedCevap[2] = QLatin1Char('*');
    EXPECT_EQ(first["Cevap"].toString(), expectedCevap);
    EXPECT_EQ(first["DCevap"].toString(), kKeyC);
    // The double mark counts as wrong, so there are 2 wrong answers: N = 22 - 2/4 = 21.5 and Puan
    // = 21.5 / 25 × 100 = 86.
    EXPECT_EQ(first["Kontrol"].toString(), QStringLiteral("YBY") + QString(22, QLatin1Char('D')));
    EXPECT_EQ(first["SS"].toInt(), 25);
    EXPECT_EQ(first["D"].toInt(), 22);
    EXPECT_EQ(first["Y"].toInt(), 2);
    EXPECT_DOUBLE_EQ(first["N"].toDouble(), 21.5);
    EXPECT_DOUBLE_EQ(first["Puan"].toDouble(), 86.0);
    EXPECT_DOUBLE_EQ(first["Yuzde"].toDouble(), 86.0);
    // Student 77 does not exist and student 43 is outside the chosen branch; both get the same
    // not-found reason.
    for (int i : {1, 2}) {
        const QJsonObject o = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        EXPECT_FALSE(o["stored"].toBool());
        EXPECT_TRUE(o["reason"].toString().endsWith(QStringLiteral(" Nolu Öğrenci Bulunamadı")))
            << lines[i].toStdString();
    }
    // The grey picture and the missing file each report some reason, not checked word for word.
    for (int i : {3, 4}) {
        const QJsonObject o = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        EXPECT_FALSE(o["stored"].toBool());
        EXPECT_FALSE(o["reason"].toString().isEmpty());
    }

    // Reading the same file again overwrites the one record.
    outText.clear();
    // Without class and branch options the same file is read again. With every file stored the
    // batch returns 0, unlike the 1 above.
    ASSERT_EQ(KttBatchReader::main({QStringLiteral("--data"), dir + QStringLiteral("/Data"),
                                    QStringLiteral("--ktt"), kLesson, QStringLiteral("KTT1"), good},
                                   out, err),
              0);
    // "new" is false because the existing row was overwritten rather than appended.
    EXPECT_FALSE(QJsonDocument::fromJson(outText.toUtf8()).object()["new"].toBool());
    // The folder is reopened here, since the batch used its own; resultCount needs m_dm.
    m_dm = std::make_unique<TDM>(dir + QStringLiteral("/Data"));
    EXPECT_EQ(resultCount(), 1);
}

// The lists lack --data, give --ktt only a lesson, name no file, give --class without --branch, or
// carry an unknown option. Each must be refused with some message.
TEST(KttBatchArguments, UnusableArgumentsAreRefused) {
    const QStringList bad[] = {
        {QStringLiteral("--ktt"), QStringLiteral("M"), QStringLiteral("K"),
         QStringLiteral("f.png")},
        {QStringLiteral("--data"), QStringLiteral("d"), QStringLiteral("--ktt"),
         QStringLiteral("M")},
        {QStringLiteral("--data"), QStringLiteral("d"), QStringLiteral("--ktt"),
         QStringLiteral("M"), QStringLiteral("K")},
        {QStringLiteral("--data"), QStringLiteral("d"), QStringLiteral("--ktt"),
         QStringLiteral("M"), QStringLiteral("K"), QStringLiteral("--class"), QStringLiteral("10"),
         QStringLiteral("f")},
        {QStringLiteral("--data"), QStringLiteral("d"), QStringLiteral("--ktt"),
         QStringLiteral("M"), QStringLiteral("K"), QStringLiteral("--bogus"), QStringLiteral("f")},
    };
    for (const QStringList& args : bad) {
        QString error;
        EXPECT_FALSE(KttBatchReader::parse(args, &error)) << args.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// The operator reads why the command line was refused: each problem has its own words, the
// first one in the order the arguments are fixed, in the KTT mode and the class-based ones.
TEST(KttBatchArguments, EachRefusalSaysWhatIsWrong) {
    // Splits a sample command line on blanks into arguments.
    const auto args = [](const char* line) {
        return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    using Parse = std::function<bool(const QStringList&, QString*)>;
    const Parse ktt = [](const QStringList& a, QString* e) {
        return KttBatchReader::parse(a, e).has_value();
    };
    // The YGS parser shares the option handling but takes a class and an exam code after --ygs.
    const Parse ygs = [](const QStringList& a, QString* e) {
        return FamilyBatch::parse(a, QStringLiteral("--ygs"), QStringLiteral("YGSSONUC"), e)
            .has_value();
    };
    const struct {
        // References to the two parsers, which live until the end of the test.
        const Parse& parse;
        const char* args;
        const char* error;
    } cases[] = {
        {ktt, "--data", "--data bir klasör ister"},
        {ktt, "--data d --ktt M", "--ktt ders adı ve sınav kodu ister"},
        {ktt, "--data d --ktt M K --class", "--class bir sınıf ister"},
        {ktt, "--data d --ktt M K --branch", "--branch bir şube ister"},
        {ktt, "--data d --ktt M K --bogus f", "bilinmeyen seçenek: --bogus"},
        {ktt, "--ktt M K f", "--data eksik"},
        {ktt, "--data d f", "--ktt eksik"},
        {ktt, "--data d --ktt M K --class 10 f", "--class ve --branch birlikte verilmeli"},
        {ktt, "--data d --ktt M K", "okunacak dosya yok"},
        {ktt, "--data d --ktt M K --", "okunacak dosya yok"},
        {ygs, "--data d --ygs 10", "--ygs sınıf ve sınav kodu ister"},
        {ygs, "--data d --ygs 13 K f", "sınıf 9, 10, 11 ya da 12 olmalı: 13"},
        {ygs, "--data d --ygs on K f", "sınıf 9, 10, 11 ya da 12 olmalı: on"},
        {ygs, "--data d f", "--ygs eksik"},
        {ygs, "--data d --ygs 10 K --class 10 f", "bilinmeyen seçenek: --class"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(c.parse(args(c.args), &error)) << c.args;
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.args;
    }
    // After "--" every argument is a file, and the options before it are kept.
    const auto ok = KttBatchReader::parse(
        args("--data d --ktt M K --class 10 --branch A -- --x.png y.png"), nullptr);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->dataDir, QStringLiteral("d"));
    EXPECT_EQ(ok->lesson, QStringLiteral("M"));
    EXPECT_EQ(ok->examCode, QStringLiteral("K"));
    EXPECT_EQ(ok->cls, QStringLiteral("10"));
    EXPECT_EQ(ok->branch, QStringLiteral("A"));
    EXPECT_EQ(ok->files, (QStringList{QStringLiteral("--x.png"), QStringLiteral("y.png")}));
}

// An exam code the folder does not have stops the batch before any file: exit code 2, nothing on
// out, a message on err.
TEST_F(KttCore, BatchWithAnUnknownExamFails) {
    m_dm.reset();
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    EXPECT_EQ(KttBatchReader::main({QStringLiteral("--data"),
                                    m_dir.path() + QStringLiteral("/Data"), QStringLiteral("--ktt"),
                                    kLesson, QStringLiteral("YOK"), QStringLiteral("x.png")},
                                   out, err),
              2);
    EXPECT_TRUE(outText.isEmpty());
    EXPECT_FALSE(errText.isEmpty());
}

// The Qt application object is built first and lives for the whole run, then googletest takes its
// own flags from the command line.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
