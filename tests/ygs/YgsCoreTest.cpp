// The GUI-free YGS core against a real data folder: test scoring with sub-subjects, the
// booklet decision, storing a read, evaluation after corrections, the definitions' data
// work, telling YGS and YKS sheets apart, and batch reading of rendered webcam pictures.

#include "Database.h"
#include "SheetNormaliser.h"
#include "SheetTypeMark.h"
#include "TestEngine.h"
#include "YgsBatchReader.h"
#include "YgsDefinitions.h"
#include "YgsEvaluator.h"
#include "YgsExam.h"
#include "YgsFilters.h"
#include "YgsFormulas.h"
#include "YgsScoring.h"
#include "YgsSheetReader.h"
#include "YgsSheetScorer.h"
#include "YgsTestData.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace ygstest;

namespace {

const QString kCode = QStringLiteral("DEN1");

// The letter after `c`: a wrong answer to a key letter.
QChar wrong(QChar c) {
    // Maps a key letter to the next one in the same position of "BCDEA", so A gives B and E wraps
    // round to A, which can never match the key letter it came from.
    return QLatin1Char("BCDEA"[QStringLiteral("ABCDE").indexOf(c)]);
}

// `right` answers as the key, then `wrongs` wrong ones, the rest blank (40 in all).
QString answers(const QString& key, int right, int wrongs) {
    // Builds one test's 40 marks from a key: for example answers(k, 20, 8) is questions 1-20 as
    // the key, 21-28 shifted by wrong(), and 29-40 blank.
    QString a;
    for (int i = 0; i < 40; ++i) {
        if (i < right)
            a += key.at(i);
        else if (i < right + wrongs)
            a += wrong(key.at(i));
        else
            a += QLatin1Char(' ');
    }
    return a;
}

// Four tests all keyed with the same pattern, so one answer string scores right in each of them;
// the fixture gives booklet A offset 0 and booklet B offset 1.
Keys keys(int offset) {
    return {pattern(offset), pattern(offset), pattern(offset), pattern(offset)};
}

// Both classes get the same formula rows, so a score difference between classes can come only from
// the keys.
const QList<Row> kFormulas = exampleFormulas();

// Each test gets a fresh data folder in a temporary directory: three students, exam DEN1 defined
// in class 10 and class 11 with different keys, and the tables left filtered to class 10.
class YgsCore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        TestEngine::prepareDataFolder(m_dir.path() + QStringLiteral("/Data"));
        // prepareDataFolder may fail or skip the test from inside a helper, where ASSERT or skip
        // only leaves that helper, so the fixture has to stop here itself.
        if (HasFatalFailure() || IsSkipped())
            return;
        m_dm = std::make_unique<TDM>(m_dir.path() + QStringLiteral("/Data"));
        ASSERT_TRUE(m_dm->startupError().isEmpty()) << m_dm->startupError().toStdString();
        // 101 and 102 are in class 10 on different branches; 201 is in class 11 only, which lets
        // the tests check that class 10 work never reaches it.
        addStudent(*m_dm, {101, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("Ayşe"),
                           QStringLiteral("Yılmaz")});
        addStudent(*m_dm, {102, QStringLiteral("10"), QStringLiteral("B"), QStringLiteral("Mehmet"),
                           QStringLiteral("Öztürk")});
        addStudent(*m_dm, {201, QStringLiteral("11"), QStringLiteral("A"), QStringLiteral("Zeynep"),
                           QStringLiteral("Kaya")});
        addExam(*m_dm, 10, kCode, keys(0), keys(1));
        addFormulas(*m_dm, 10, kCode, kFormulas);
        // The same code in another class, with other keys.
        addExam(*m_dm, 11, kCode, keys(2), keys(3));
        addFormulas(*m_dm, 11, kCode, kFormulas);
        useExam(10);
    }

    // Puts the student and result tables in the view a window would have for one class: students
    // of that class, and results of DEN1 in that class; store() and YgsEvaluator::run work on
    // whatever this view holds.
    void useExam(int sinif) {
        m_dm->TOgrenci()->setFilter(YgsFilters::classStudents(sinif));
        m_dm->TOgrenci()->setFiltered(true);
        m_dm->TYGSSONUC()->setFilter(YgsFilters::examResults(kCode, sinif));
        m_dm->TYGSSONUC()->setFiltered(true);
    }
    // Reads the exam row afresh each call, so a key or DY changed with setExamField is seen by the
    // next store or evaluation.
    YgsExam exam(int sinif = 10) { return *YgsExam::find(*m_dm, sinif, kCode); }
    YgsFormulas formulas(int sinif = 10) { return YgsFormulas::find(*m_dm, sinif, kCode); }

    // The student number is passed as a five-digit text padded with zeros, 101 becoming "00101",
    // as a sheet read would give it.
    YgsStoreResult store(int number, const QString& booklet, const QStringList& a, int sinif = 10) {
        YgsSheetScorer scorer(*m_dm);
        return scorer.store(QString::number(number).rightJustified(5, QLatin1Char('0')), booklet, a,
                            exam(sinif), formulas(sinif));
    }
    // The stored result row of a student.
    QVariantMap row(int number, int sinif = 10) {
        return resultRow(*m_dm, QStringLiteral("YGSSONUC"), number, sinif);
    }
    // Returns the first column of the first row of the query, used here for counts.
    int count(const QString& sql) { return firstNumber(*m_dm, sql); }
    // Writes one field of the YGSSNV row for DEN1 in the given class, standing in for an edit made
    // in the definitions window.
    void setExamField(int sinif, const QString& field, const QVariant& value) {
        ygstest::setExamField(*m_dm, QStringLiteral("YGSSNV"), kCode, sinif, field, value);
    }

    // Declared before m_dm, so m_dm is destroyed first and the data module lets go of the folder
    // before the temporary directory removes it.
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
};

} // namespace

// ---------------------------------------------------------------------------------------
// One test with its sub-subjects

TEST(YgsScoringTest, OneTestWithItsSubSubjects) {
    // dy is the number of wrongs that cancel one right, counts are the sub-subject sizes in
    // question order, and check uses D for right, Y for wrong, B for blank and * for a cancelled
    // question.
    struct Case {
        const char* name;
        QString key;
        QString answers;
        int dy;
        std::vector<int> counts;
        QString check; // first characters of the verdicts
        int ss, d, y;
        double n;
        std::vector<std::array<double, 3>> subjects; // D, Y, N
        QString stored;                              // first characters of the stored answers
    };
    // dinWrong makes question 1 and questions 36-40 wrong, so with Sosyal counts 15/12/8/5 the
    // first sub-subject loses one and Din Kültürü loses all five.
    const QString k = pattern(0);
    QString dinWrong = k;
    dinWrong[0] = wrong(k.at(0));
    for (int i = 35; i < 40; ++i)
        dinWrong[i] = wrong(k.at(i));
    // Worked numbers: DY 4 gives 20 - 8/4 = 18; the negative case has sub-subjects 2 - 0 = 2, 0 -
    // 4/4 = -1 and 0 - 8/4 = -2, while the test net 2 - 12/4 = -1 is clamped to 0; the cancelled
    // question adds to SS only, giving 1 - 1/4 = 0.75; the short key scores 5 questions, 1 - 4/4 =
    // 0.
    const std::vector<Case> cases = {
        {"DY 4: 20 right, 8 wrong, 12 blank",
         k,
         answers(k, 20, 8),
         4,
         {30, 10},
         QStringLiteral("DDDDDDDDDDDDDDDDDDDDYYYYYYYYBBBB"),
         40,
         20,
         8,
         18.0,
         {{20, 8, 18}, {0, 0, 0}},
         {}},
        {"DY 0: nets are the right counts",
         k,
         answers(k, 20, 8),
         0,
         {30, 10},
         {},
         40,
         20,
         8,
         20.0,
         {{20, 8, 20}, {0, 0, 0}},
         {}},
        {"negative test net is 0, a sub-subject keeps -1",
         k,
         answers(k, 2, 12),
         4,
         {2, 4, 30},
         {},
         40,
         2,
         12,
         0.0,
         {{2, 0, 2}, {0, 4, -1}, {0, 8, -2}},
         {}},
        {"cancelled key question counts in SS only",
         QStringLiteral("A*C"),
         QStringLiteral("BBC"),
         4,
         {3},
         QStringLiteral("Y*D"),
         3,
         1,
         1,
         0.75,
         {{1, 1, 0.75}},
         QStringLiteral("bBC")},
        {"short key scores only its questions",
         QStringLiteral("ABCDE"),
         QString(40, QLatin1Char('A')),
         4,
         {5},
         QStringLiteral("DYYYY"),
         5,
         1,
         4,
         0.0,
         {{1, 4, 0}},
         QStringLiteral("AaaaaAAAAA")},
        {"Sosyal: Din Kültürü takes the last range",
         k,
         dinWrong,
         4,
         {15, 12, 8, 5},
         {},
         40,
         34,
         6,
         32.5,
         {{14, 1, 13.75}, {12, 0, 12}, {8, 0, 8}, {0, 5, -1.25}},
         {}},
        {"questions past the counts belong to no sub-subject",
         k,
         k,
         4,
         {10, 10},
         {},
         40,
         40,
         0,
         40.0,
         {{10, 0, 10}, {10, 0, 10}},
         {}},
        {"a double mark is wrong and stays *",
         QStringLiteral("AB"),
         QStringLiteral("* "),
         4,
         {2},
         QStringLiteral("YB"),
         2,
         0,
         1,
         0.0,
         {{0, 1, -0.25}},
         QStringLiteral("* ")},
    };
    // A wrong answer is stored lower-case ("bBC"), a double mark stays "*", and marks beyond a
    // short key are kept as read, which is why the stored answers keep their full length.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const YgsTestScore s = YgsScoring::scoreTest(c.key, c.answers, c.dy, c.counts);
        EXPECT_TRUE(s.check.startsWith(c.check)) << s.check.toStdString();
        // The verdict string is as long as the key, not the answers, so a five-letter key gives
        // five verdicts even with 40 marks.
        EXPECT_EQ(s.check.size(), c.key.size());
        EXPECT_EQ(s.ss, c.ss);
        EXPECT_EQ(s.d, c.d);
        EXPECT_EQ(s.y, c.y);
        EXPECT_DOUBLE_EQ(s.n, c.n);
        ASSERT_EQ(s.subjects.size(), c.subjects.size());
        for (std::size_t j = 0; j < c.subjects.size(); ++j) {
            // Each sub-subject reports its given count as its SS, even where its questions run
            // past the key, as in the "past the counts" case.
            EXPECT_EQ(s.subjects[j].ss, c.counts[j]);
            EXPECT_EQ(s.subjects[j].d, c.subjects[j][0]) << "sub-subject " << j;
            EXPECT_EQ(s.subjects[j].y, c.subjects[j][1]) << "sub-subject " << j;
            EXPECT_DOUBLE_EQ(s.subjects[j].n, c.subjects[j][2]) << "sub-subject " << j;
        }
        EXPECT_TRUE(s.answers.startsWith(c.stored)) << s.answers.toStdString();
        EXPECT_EQ(s.answers.size(), c.answers.size());
    }
}

// ---------------------------------------------------------------------------------------
// Booklet decision

TEST(YgsScoringTest, BookletDecisionComparesTestByTest) {
    // keys is indexed by test, then booklet (0 for A, 1 for B); only Türkçe and Sosyal have keys
    // here, so only they take part in the decision.
    YgsExam e;
    e.keys = {{{QStringLiteral("AAAAA"), QStringLiteral("CCCCC")},
               {QStringLiteral("BBBBB"), QStringLiteral("DDDDD")},
               {QString(), QString()},
               {QString(), QString()}}};
    const QString blank(40, QLatin1Char(' '));
    // Pads each given test to 40 marks and leaves the last two tests blank.
    auto read = [&](const QString& t, const QString& s) {
        return QStringList{(t + blank).left(40), (s + blank).left(40), blank, blank};
    };
    struct Case {
        const char* name;
        QString booklet;
        QStringList answers;
        QString expected;
    };
    // Traces: blank with CCCCC matches B five times and A none; the double mark case matches B 3 +
    // 2 = 5 times against A's 2; AACC matches each booklet twice and the tie goes to A; a read A
    // or B is kept whatever the answers match.
    const std::vector<Case> cases = {
        {"a read A stays A", QStringLiteral("A"), read(QStringLiteral("CCCCC"), {}), "A"},
        {"a read B stays B", QStringLiteral("B"), read(QStringLiteral("AAAAA"), {}), "B"},
        {"blank: B matches more", QString(), read(QStringLiteral("CCCCC"), {}), "B"},
        {"double mark: decided the same way", QStringLiteral("*"),
         read(QStringLiteral("CCCAA"), QStringLiteral("DD")), "B"},
        {"tie gives A", QString(), read(QStringLiteral("AACC"), {}), "A"},
        // Joined strings would compare B's Sosyal key with the Türkçe answers' blanks after
        // the five-question Türkçe key, and give B (3 against 0).
        {"short keys line up per test", QString(),
         read(QStringLiteral("CCC"), QStringLiteral("BBBBB")), "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(YgsScoring::decideBooklet(c.booklet, c.answers, e), c.expected);
    }
    // No booklet-B key at all: B becomes A, read or decided.
    YgsExam noB = e;
    // A key of spaces only counts as no key, so here booklet B exists in no test.
    for (auto& k : noB.keys)
        k[1] = QStringLiteral("  ");
    EXPECT_EQ(YgsScoring::decideBooklet(QStringLiteral("B"), read({}, {}), noB), "A");
}

// ---------------------------------------------------------------------------------------
// Storing a read

TEST_F(YgsCore, StoredRowMatchesTheHandCalculation) {
    // Türkçe all right, Sosyal 30 right and 10 wrong, Matematik 20 right and 20 blank, Fen 8 wrong
    // and 32 blank.
    const QString k = pattern(0);
    const QStringList read = {k, answers(k, 30, 10), answers(k, 20, 0), answers(k, 0, 8)};
    const YgsStoreResult r = store(101, QStringLiteral("A"), read);
    ASSERT_EQ(r.status, YgsStoreResult::Status::Stored);
    EXPECT_TRUE(r.appended);
    const QVariantMap m = row(101);
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(m.value("KT").toString(), "A");
    // The exam name is built from the code, not read from the sheet.
    EXPECT_EQ(m.value("SINAVAD").toString(), "DEN1 DENEMESİ");
    EXPECT_EQ(m.value("AD").toString(), "Ayşe");
    EXPECT_EQ(m.value("SUBE").toString(), "A");
    // Türkçe 40 right, Sosyal 30 - 10/4, Matematik 20, Fen 0 - 8/4 clamped to 0.
    EXPECT_DOUBLE_EQ(m.value("TN").toDouble(), 40);
    EXPECT_DOUBLE_EQ(m.value("SN").toDouble(), 27.5);
    EXPECT_DOUBLE_EQ(m.value("MN").toDouble(), 20);
    EXPECT_DOUBLE_EQ(m.value("FN").toDouble(), 0);
    EXPECT_EQ(m.value("FY").toInt(), 8);
    // Fen's sub-subjects are not clamped: Fizik 0 - 8/4.
    EXPECT_DOUBLE_EQ(m.value("FIZN").toDouble(), -2);
    // Sosyal 15/12/8/5: Felsefe 3 right and 5 wrong, Din Kültürü 5 wrong.
    EXPECT_EQ(m.value("TARD").toInt(), 15);
    EXPECT_EQ(m.value("COGD").toInt(), 12);
    EXPECT_EQ(m.value("FELD").toInt(), 3);
    EXPECT_EQ(m.value("FELY").toInt(), 5);
    EXPECT_EQ(m.value("DINY").toInt(), 5);
    EXPECT_EQ(m.value("DINSS").toInt(), 5);
    EXPECT_DOUBLE_EQ(m.value("DINN").toDouble(), -1.25);
    // Totals add the four tests: 40 + 30 + 20 + 0 = 90 right, 10 + 8 = 18 wrong, and nets 40 +
    // 27.5 + 20 + 0 = 87.5, using Fen's clamped net rather than -2.
    EXPECT_EQ(m.value("TOPSS").toInt(), 160);
    EXPECT_EQ(m.value("TOPD").toInt(), 90);
    EXPECT_EQ(m.value("TOPY").toInt(), 18);
    EXPECT_DOUBLE_EQ(m.value("TOPN").toDouble(), 87.5);
    // YGS1 = 100 + 3.3 x 40 + 1.7 x 27.5 + 3.3 x 20 + 1.7 x 0; YGS6 = 100 + 40 + 27.5 + 80.
    EXPECT_NEAR(m.value("YGS1").toDouble(), 344.75, 1e-9);
    EXPECT_NEAR(m.value("YGS6").toDouble(), 247.5, 1e-9);
    // The verdicts for Sosyal are 30 D then 10 Y, the 40 questions after a full right run.
    EXPECT_EQ(m.value("SKONTROL").toString(),
              QString(30, QLatin1Char('D')) + QString(10, QLatin1Char('Y')));
    // Question 31 of Sosyal is the first wrong one, so its stored mark is the lower-case wrong
    // letter.
    EXPECT_EQ(m.value("SCEVAP").toString().mid(30, 1), QString(wrong(k.at(30)).toLower()));
    // The stored key is the one the row was scored with, so a later key change can be seen against
    // it.
    EXPECT_EQ(m.value("TDCEVAP").toString(), k);

    // The same sheet again: still one row, overwritten.
    const YgsStoreResult again = store(101, QStringLiteral("A"), {k, k, k, k});
    EXPECT_FALSE(again.appended);
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YGSSONUC")), 1);
    EXPECT_DOUBLE_EQ(row(101).value("TOPN").toDouble(), 160);
}

TEST_F(YgsCore, UnknownNumberAndOtherClassStoreNothing) {
    const QString k = pattern(0);
    // 201 is in class 11: the window looks students up in the chosen class only.
    EXPECT_EQ(store(201, QStringLiteral("A"), {k, k, k, k}).status,
              YgsStoreResult::Status::StudentNotFound);
    // Number 0 is padded to "00000" by store(), yet the result reports it as "0".
    const YgsStoreResult none = store(0, QStringLiteral("A"), {k, k, k, k});
    EXPECT_EQ(none.status, YgsStoreResult::Status::StudentNotFound);
    EXPECT_EQ(none.numberText, "0");
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YGSSONUC")), 0);
}

TEST_F(YgsCore, MissingFormulaRowLeavesItsScoreEmpty) {
    // Removing formula row 4 shows that a missing formula gives a null score rather than a zero,
    // while the other rows are still applied.
    Query q(m_dm->database());
    q.add(QStringLiteral("Delete From YGSSNVFORMUL Where sira = 4"));
    q.execute();
    const QString k = pattern(0);
    store(101, QStringLiteral("A"), {k, k, k, k});
    const QVariantMap m = row(101);
    EXPECT_TRUE(m.value("YGS4").isNull());
    // With every test at 40 right, row 3 comes to 100 + 400 here.
    EXPECT_NEAR(m.value("YGS3").toDouble(), 100 + 40 * 10, 1e-9);
}

TEST_F(YgsCore, BookletBWithoutKeysIsScoredWithA) {
    // A single space in each booklet B key field is treated as no key.
    for (const char* f : {"TBCevap", "SBCevap", "MBCevap", "FBCevap"})
        setExamField(10, QLatin1String(f), QStringLiteral(" "));
    const QString k = pattern(0);
    // Sheet read as booklet B with booklet A's answers: scored with A, so every question is right
    // and TOPD is 4 x 40 = 160.
    const YgsStoreResult r = store(101, QStringLiteral("B"), {k, k, k, k});
    EXPECT_EQ(r.score.booklet, "A");
    EXPECT_EQ(row(101).value("KT").toString(), "A");
    EXPECT_EQ(row(101).value("TOPD").toInt(), 160);
}

// ---------------------------------------------------------------------------------------
// Evaluation

TEST_F(YgsCore, EvaluationAfterACorrectedKey) {
    const QString a = pattern(0);
    const QString b = pattern(1);
    // Question 3 of Türkçe booklet A is "C"; 101 marked "C", 102 marked "D".
    QString markedD = a;
    markedD[2] = QLatin1Char('D');
    // 101 matches the Türkçe A key fully, 102 misses question 3, and 103 uses booklet B.
    store(101, QStringLiteral("A"), {a, a, a, a});
    store(102, QStringLiteral("A"), {markedD, a, a, a});
    addStudent(*m_dm, {103, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("Ali"),
                       QStringLiteral("Can")});
    store(103, QStringLiteral("B"), {b, b, b, b});
    // The same code in class 11 must not be touched.
    useExam(11);
    store(201, QStringLiteral("A"), {pattern(2), pattern(2), pattern(2), pattern(2)});
    const double other = row(201, 11).value("YGS1").toDouble();
    useExam(10);
    EXPECT_EQ(row(101, 10).value("TD").toInt(), 40);
    EXPECT_EQ(row(102, 10).value("TD").toInt(), 39);

    QString corrected = a;
    corrected[2] = QLatin1Char('D');
    // Changes only Türkçe booklet A question 3 from C to D, so 101 loses a right answer and 102
    // gains one.
    setExamField(10, QStringLiteral("TACevap"), corrected);
    // run scores every row in the filtered result table, 3 rows of class 10, against the reloaded
    // key, and returns how many it handled.
    const int done = YgsEvaluator::run(*m_dm->TYGSSONUC(), exam(), formulas());
    EXPECT_EQ(done, 3);
    EXPECT_EQ(row(101).value("TD").toInt(), 39);
    // 101's C is now wrong, so it is stored lower-case and the verdicts begin D, D, Y.
    EXPECT_EQ(row(101).value("TCEVAP").toString().at(2), QLatin1Char('c'));
    EXPECT_EQ(row(101).value("TKONTROL").toString().left(3), "DDY");
    EXPECT_EQ(row(102).value("TD").toInt(), 40);
    EXPECT_EQ(row(102).value("TDCEVAP").toString(), corrected);
    EXPECT_EQ(row(103).value("TD").toInt(), 40); // booklet B: its key did not change
    EXPECT_EQ(row(103).value("KT").toString(), "B");
    // 102 now has all 160 right, 80 in tests weighted 3.3 and 80 in tests weighted 1.7 by formula
    // 1.
    EXPECT_NEAR(row(102).value("YGS1").toDouble(), 100 + 3.3 * 80 + 1.7 * 80, 1e-9);
    EXPECT_DOUBLE_EQ(row(201, 11).value("YGS1").toDouble(), other);
}

TEST_F(YgsCore, EvaluationFollowsDYAndSubSubjectCounts) {
    const QString k = pattern(0);
    // Matematik has 30 right, 8 wrong and 2 blank; at first MATD is 30, all right answers in the
    // first sub-subject.
    QString m = answers(k, 30, 8); // questions 29 and 30 right, 31-38 wrong
    store(101, QStringLiteral("A"), {k, k, m, k});
    EXPECT_EQ(row(101).value("MATD").toInt(), 30);
    // DY 0 and a new 28/12 split of Matematik are set after storing, so only the evaluation can
    // bring them into the row.
    setExamField(10, QStringLiteral("DY"), 0);
    setExamField(10, QStringLiteral("MatSS"), 28);
    setExamField(10, QStringLiteral("GeoSS"), 12);
    YgsEvaluator::run(*m_dm->TYGSSONUC(), exam(), formulas());
    const QVariantMap r = row(101);
    EXPECT_DOUBLE_EQ(r.value("MN").toDouble(), 30);
    // Questions 1-28 now fall in the first sub-subject and questions 29-40 in the second: 2 right
    // and 8 wrong, net 2 because DY 0 ignores wrongs.
    EXPECT_EQ(r.value("MATD").toInt(), 28);
    EXPECT_EQ(r.value("MATSS").toInt(), 28);
    EXPECT_EQ(r.value("GEOD").toInt(), 2);
    EXPECT_EQ(r.value("GEOY").toInt(), 8);
    EXPECT_DOUBLE_EQ(r.value("GEON").toDouble(), 2); // DY 0: the right count
}

TEST_F(YgsCore, EvaluationOfABookletBWhoseKeysWereCleared) {
    const QString b = pattern(1);
    store(101, QStringLiteral("B"), {b, b, b, b});
    for (const char* f : {"TBCevap", "SBCevap", "MBCevap", "FBCevap"})
        setExamField(10, QLatin1String(f), QString());
    YgsEvaluator::run(*m_dm->TYGSSONUC(), exam(), formulas());
    const QVariantMap r = row(101);
    // Scored with A, as a read would be: no test left without questions.
    EXPECT_EQ(r.value("KT").toString(), "A");
    // TSS 40 shows Türkçe is scored with A's 40 questions rather than an empty B key.
    EXPECT_EQ(r.value("TSS").toInt(), 40);
    EXPECT_EQ(r.value("TDCEVAP").toString(), pattern(0));
}

TEST_F(YgsCore, EvaluationWithNoRowsWritesNothing) {
    // The callback gets the current position and the total, and returns true so the run goes on.
    int calls = 0;
    int lastTotal = -1;
    EXPECT_EQ(YgsEvaluator::run(*m_dm->TYGSSONUC(), exam(), formulas(),
                                [&](int, int total) {
                                    ++calls;
                                    lastTotal = total;
                                    return true;
                                }),
              0);
    // With no rows the callback is still called once, with a total of 0, and nothing is written.
    EXPECT_EQ(lastTotal, 0);
    EXPECT_EQ(calls, 1);
}

// ---------------------------------------------------------------------------------------
// Definitions

class YgsDefinitionsTest : public YgsCore {
protected:
    // Starts a new exam row in the shared table as the list window does.
    void newExam(int sinif, const QString& code, const QString& turkceA) {
        // Unfilters and appends without posting, so YgsDefinitions::save finds the new row still
        // being edited, as it would from the window.
        Table& t = *m_dm->TYGSSNV();
        t.setFiltered(false);
        t.append();
        t.setValue(QStringLiteral("SinavKD"), code);
        t.setValue(QStringLiteral("Sinif"), sinif);
        t.setValue(QStringLiteral("TACevap"), turkceA);
        t.setValue(QStringLiteral("DY"), 4);
    }
    // Six formula rows, each with a base of `base` and no coefficients, except row 1 with base 100
    // and 3.5 on its first coefficient.
    YgsDefinitions::Grid grid(double base = 100) {
        YgsDefinitions::Grid g;
        for (auto& r : g)
            r = {base, 0, 0, 0, 0};
        g[0] = {100, 3.5, 0, 0, 0};
        return g;
    }
    // Returns -1 when the formula row is missing, a value MaxPuan itself would not take here.
    double maxPuan(const QString& code, int sinif, int sira) {
        Query q(m_dm->database());
        q.add(QStringLiteral("Select MaxPuan From YGSSNVFORMUL Where Sinavkd = :k And Sinif = :s "
                             "And sira = :n"));
        q.bindValue(QStringLiteral(":k"), code);
        q.bindValue(QStringLiteral(":s"), sinif);
        q.bindValue(QStringLiteral(":n"), sira);
        q.open();
        return q.eof() ? -1 : q.asFloat(QStringLiteral("MaxPuan"));
    }
};

TEST_F(YgsDefinitionsTest, MaxPuanIsTakenFromTheKeysAtSaving) {
    newExam(9, QStringLiteral("YENİ"), pattern(0));
    YgsDefinitions::save(*m_dm, grid());
    // Row 1 MaxPuan is 100 + 3.5 x 40 = 240 with a 40-question Türkçe key; row 2 has no
    // coefficients and stays at its base of 100.
    EXPECT_DOUBLE_EQ(maxPuan(QStringLiteral("YENİ"), 9, 1), 240);
    EXPECT_DOUBLE_EQ(maxPuan(QStringLiteral("YENİ"), 9, 2), 100);
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YGSSNVFORMUL Where Sinavkd = 'YENİ'")), 6);

    // A shorter key counts only after the next save; each save replaces the six rows.
    Table& t = *m_dm->TYGSSNV();
    ASSERT_TRUE(t.locate(QStringLiteral("SinavKD;Sinif"), {QStringLiteral("YENİ"), 9}));
    t.edit();
    t.setValue(QStringLiteral("TACevap"), pattern(0, 20));
    t.post();
    // Posting the exam row alone leaves MaxPuan as it was; only save recomputes it.
    EXPECT_DOUBLE_EQ(maxPuan(QStringLiteral("YENİ"), 9, 1), 240);
    // save works on the row being edited, so the row is put back into edit state first.
    t.edit();
    YgsDefinitions::save(*m_dm, grid());
    // With the 20-question key row 1 becomes 100 + 3.5 x 20 = 170, and the row count stays 6
    // because the rows are replaced, not added.
    EXPECT_DOUBLE_EQ(maxPuan(QStringLiteral("YENİ"), 9, 1), 170);
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YGSSNVFORMUL Where Sinavkd = 'YENİ'")), 6);
}

TEST_F(YgsDefinitionsTest, AFailedSaveLeavesExamAndFormulasAsTheyWere) {
    SQLITE_FILE_ONLY(); // the failing trigger below is written in SQLite's dialect
    newExam(9, QStringLiteral("YENİ"), pattern(0));
    YgsDefinitions::save(*m_dm, grid());
    // The sixth formula row cannot be written.
    m_dm->database()->exec(
        QStringLiteral("Create Trigger failSixth Before Insert On YGSSNVFORMUL When "
                       "NEW.sira = 6 Begin Select Raise(Abort, 'disk full'); End"));
    Table& t = *m_dm->TYGSSNV();
    ASSERT_TRUE(t.locate(QStringLiteral("SinavKD;Sinif"), {QStringLiteral("YENİ"), 9}));
    t.edit();
    t.setValue(QStringLiteral("TACevap"), pattern(0, 10));
    // A failed save is expected to throw; cancel then drops the pending 10-question key from the
    // table.
    EXPECT_ANY_THROW(YgsDefinitions::save(*m_dm, grid(50)));
    t.cancel();
    // Six rows with the old maximums and the old key show that nothing of the failed save stayed,
    // neither the new bases of 50 nor the shorter key.
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YGSSNVFORMUL Where Sinavkd = 'YENİ'")), 6);
    EXPECT_DOUBLE_EQ(maxPuan(QStringLiteral("YENİ"), 9, 1), 240);
    EXPECT_DOUBLE_EQ(maxPuan(QStringLiteral("YENİ"), 9, 2), 100);
    const YgsExam stored = *YgsExam::find(*m_dm, 9, QStringLiteral("YENİ"));
    EXPECT_EQ(stored.keys[0][0], pattern(0));
}

TEST_F(YgsDefinitionsTest, CodesAreUniquePerClassOnly) {
    EXPECT_TRUE(YgsDefinitions::codeTaken(*m_dm, 10, kCode));
    // The code is trimmed before comparing, so " DEN1 " is taken in class 10.
    EXPECT_TRUE(YgsDefinitions::codeTaken(*m_dm, 10, QStringLiteral(" DEN1 ")));
    EXPECT_FALSE(YgsDefinitions::codeTaken(*m_dm, 9, kCode));
    // A code holding quotes is looked up as plain text and matches nothing.
    EXPECT_FALSE(YgsDefinitions::codeTaken(*m_dm, 10, QStringLiteral("DEN1' Or '1'='1")));
}

TEST_F(YgsDefinitionsTest, DeleteTakesResultsAndFormulasOfThatClassOnly) {
    const QString k = pattern(0);
    store(101, QStringLiteral("A"), {k, k, k, k});
    useExam(11);
    store(201, QStringLiteral("A"), {k, k, k, k}, 11);
    Table& t = *m_dm->TYGSSNV();
    t.setFiltered(false);
    // remove deletes the exam row the table is on, so it has to be located first with the filter
    // off.
    ASSERT_TRUE(t.locate(QStringLiteral("SinavKD;Sinif"), {kCode, 10}));
    YgsDefinitions::remove(*m_dm);
    EXPECT_FALSE(YgsExam::find(*m_dm, 10, kCode));
    EXPECT_TRUE(YgsExam::find(*m_dm, 11, kCode));
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YGSSONUC Where Sinif = 10")), 0);
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YGSSONUC Where Sinif = 11")), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YGSSNVFORMUL Where Sinif = 10")), 0);
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YGSSNVFORMUL Where Sinif = 11")), 6);
}

TEST_F(YgsDefinitionsTest, ClassDefaultsFillOnlyRowsWithAZeroBase) {
    const auto defaults = YgsDefinitions::classDefaults(*m_dm, 10);
    for (const auto& d : defaults)
        ASSERT_TRUE(d.has_value());
    // An all-zero grid with only row 3 given; rows with a zero base are the ones filled from the
    // class defaults.
    YgsDefinitions::Grid g{};
    g[2] = {150, 1, 2, 3, 4};
    const YgsDefinitions::Grid filled = YgsDefinitions::withDefaults(g, defaults);
    EXPECT_DOUBLE_EQ(filled[2].taban, 150);
    EXPECT_DOUBLE_EQ(filled[2].fk, 4);
    EXPECT_DOUBLE_EQ(filled[0].taban, defaults[0]->taban);
    EXPECT_DOUBLE_EQ(filled[5].mk, defaults[5]->mk);
    // A class without defaults leaves the grid at zero and the counts at 0.
    const auto none = YgsDefinitions::classDefaults(*m_dm, 8);
    EXPECT_DOUBLE_EQ(YgsDefinitions::withDefaults(YgsDefinitions::Grid{}, none)[0].taban, 0);
    // A class with no defaults gets zero counts rather than an error.
    for (int c : YgsDefinitions::classCounts(*m_dm, 8))
        EXPECT_EQ(c, 0);
    const std::vector<int> tenth = YgsDefinitions::classCounts(*m_dm, 10);
    // Class 10 gives 11 counts, the first of them above zero.
    EXPECT_EQ(tenth.size(), 11u);
    EXPECT_GT(tenth[0], 0);
}

// ---------------------------------------------------------------------------------------
// Sheets: YGS against YKS, read end to end and in batch

TEST(YgsSheetTest, YgsAndYksSheetsAreToldApart) {
    Marks m;
    m.number = 101;
    // The third test is left blank, to check that a blank test reads back as spaces only.
    m.answers = {pattern(0), pattern(1), QString(), pattern(2)};
    const ReadSettings settings;
    struct Case {
        SheetRenderer::Sheet sheet;
        QString mark; // what the YKS window's check reads
    };
    // One YGS sheet and the two YKS sheet kinds, each with the mark the YKS check should find on
    // it.
    for (const Case& c : {Case{SheetRenderer::Sheet::Ygs, QString()},
                          Case{SheetRenderer::Sheet::YksPart1, QStringLiteral("1")},
                          Case{SheetRenderer::Sheet::YksPart2, QStringLiteral("2")}}) {
        SCOPED_TRACE(sheetKindName(SheetRenderer::kindOf(c.sheet)).toStdString() + " " +
                     c.mark.toStdString());
        const cv::Mat frame = photograph(m, 3, c.sheet);
        // The YGS reader reads the YGS sheet in full and turns both YKS sheets away with a reason,
        // not a misread.
        const YgsSheetRead r = YgsSheetReader::read(frame, settings);
        if (c.mark.isEmpty()) {
            ASSERT_EQ(r.status, YgsSheetRead::Status::Sheet) << r.reason.toStdString();
            EXPECT_EQ(r.decoded.number, "101");
            EXPECT_EQ(r.decoded.booklet, "A");
            EXPECT_EQ(r.answers().at(0), pattern(0));
            EXPECT_EQ(r.answers().at(2).trimmed(), QString());
            EXPECT_EQ(r.answers().at(3), pattern(2));
        } else {
            EXPECT_EQ(r.status, YgsSheetRead::Status::YksSheet);
            EXPECT_EQ(r.reason, "YKS formu, YGS ekranında okunamaz");
        }
        // The check the YKS reading window uses: a mark on every YKS sheet, none on a YGS one.
        NormaliserOptions o;
        o.family = ExamFamily::Yks;
        // The same picture normalised as a YKS sheet; the type mark is read there so that a YGS
        // sheet also reaches the check.
        const NormalisedSheet sheet = SheetNormaliser(o).normalise(frame);
        ASSERT_EQ(sheet.status, NormalisedSheet::Status::Sheet);
        EXPECT_EQ(SheetTypeMark::read(sheet.work, settings), c.mark);
        EXPECT_EQ(SheetTypeMark::present(sheet.work, settings), !c.mark.isEmpty());
    }
}

TEST_F(YgsCore, BatchReadingStoresAsTheWindowDoes) {
    const QString folder = m_dir.path() + QStringLiteral("/forms");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString k = pattern(0);
    Marks first;
    first.number = 101;
    // The same marks as the stored-row test, so the batch result can be checked against its
    // hand-worked numbers.
    first.answers = {k, answers(k, 30, 10), answers(k, 20, 0), answers(k, 0, 8)};
    Marks unknown = first;
    unknown.number = 999;
    Marks blankBooklet;
    blankBooklet.number = 102;
    blankBooklet.booklet = QLatin1Char(' ');
    // No booklet mark and answers matching the B keys, so the booklet has to be decided from the
    // answers.
    blankBooklet.answers = {pattern(1), pattern(1), QString(), QString()};
    const QStringList files = {
        writeSheet(folder, QStringLiteral("1.png"), first, 21),
        writeSheet(folder, QStringLiteral("2.png"), unknown, 22),
        writeSheet(folder, QStringLiteral("3.png"), first, 23, SheetRenderer::Sheet::YksPart1),
        writeSheet(folder, QStringLiteral("4.png"), blankBooklet, 24),
        folder + QStringLiteral("/missing.png"),
    };
    // The fixture's data module is closed first so that it does not hold the folder while the
    // batch reader works on it.
    m_dm.reset(); // the batch reader opens the folder itself

    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    YgsBatchReader::Options o;
    o.dataDir = m_dir.path() + QStringLiteral("/Data");
    o.sinif = 10;
    o.examCode = kCode;
    o.files = files;
    // The missing file makes the batch end with 1, after every other file was handled.
    ASSERT_EQ(YgsBatchReader::run(o, out, err), 1) << errText.toStdString();
    const QStringList lines = outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    // Parses line i of the output as a JSON object.
    auto json = [&](int i) { return QJsonDocument::fromJson(lines[i].toUtf8()).object(); };
    const QJsonObject a = json(0);
    EXPECT_TRUE(a.value("stored").toBool());
    EXPECT_EQ(a.value("OgrNo").toInt(), 101);
    EXPECT_EQ(a.value("KT").toString(), "A");
    EXPECT_DOUBLE_EQ(a.value("SN").toDouble(), 27.5);
    EXPECT_DOUBLE_EQ(a.value("FN").toDouble(), 0);
    EXPECT_NEAR(a.value("YGS1").toDouble(), 344.75, 1e-9);
    EXPECT_FALSE(json(1).value("stored").toBool());
    EXPECT_EQ(json(1).value("OgrNo").toInt(), 999);
    // The YKS sheet is rejected with the same reason the YGS window gives.
    EXPECT_EQ(json(2).value("reason").toString(), "YKS formu, YGS ekranında okunamaz");
    EXPECT_TRUE(json(3).value("stored").toBool());
    EXPECT_EQ(json(3).value("KT").toString(), "B"); // decided from the answers
    EXPECT_FALSE(json(4).value("stored").toBool());
    EXPECT_EQ(json(4).value("failure").toString(), "missing");

    QStringList args = {QStringLiteral("--data"), o.dataDir, QStringLiteral("--ygs"),
                        QStringLiteral("13"),     kCode,     files[0]};
    QString error;
    // Class 13 is rejected; the same arguments with class 10 pass.
    EXPECT_FALSE(YgsBatchReader::parse(args, &error));
    args[3] = QStringLiteral("10");
    EXPECT_TRUE(YgsBatchReader::parse(args, &error));
    // An exam code longer than its field would be cut and then name another exam.
    args[4] = QString(31, QLatin1Char('X'));
    EXPECT_FALSE(YgsBatchReader::parse(args, &error));
    // After "--" a file name may start with "--".
    args = {QStringLiteral("--data"),   o.dataDir, QStringLiteral("--ygs"),
            QStringLiteral("10"),       kCode,     QStringLiteral("--"),
            QStringLiteral("--odd.png")};
    const auto parsed = YgsBatchReader::parse(args, &error);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->files, QStringList{QStringLiteral("--odd.png")});
}

int main(int argc, char** argv) {
    // The QGuiApplication is created before InitGoogleTest, so it takes Qt's own options out of
    // argc and argv before gtest reads the rest.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
