/*
 * Tests the KTT report jobs by running each kind of report request against a fresh database and
 * then reading what the run left behind: the shared queries (Query1, qBasari, QFrekans), table
 * cursors, the Frekans table and the report template changes. Every TEST_F gets its own temporary
 * directory and TDM, so rows added by the fixture helpers addResult and addExam never leak between
 * tests. A run either returns a refusal message and leaves the query untouched, or fills the
 * shared queries. The checks cover order clauses, which boxes each kind requires, how box text is
 * bound, the failure count, per-question frequencies, job registration and sheet pictures on
 * report cards.
 */
#include "KttReportJobs.h"

#include "Database.h"
#include "KttFrequency.h"
#include "KttReportOrder.h"
#include "KttReportsFixture.h"
#include "Query.h"
#include "RKarneTemplate.h"
#include "ReportJobs.h"
#include "ReportTemplate.h"
#include "SheetPictureCard.h"
#include "SheetPictureStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kttreports;

namespace {

// Fixture that gives each test an empty data module in its own temporary directory; SetUp stops
// the test before any row is added if the directory or the module's startup fails.
class KttJobs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_dm = std::make_unique<TDM>(m_dir.path());
        // A startup error is printed with the failure so a broken schema shows its cause rather
        // than later empty results.
        ASSERT_TRUE(m_dm->startupError().isEmpty()) << m_dm->startupError().toStdString();
    }
    TDM& dm() { return *m_dm; }
    // Takes the request by value and always stamps the family as "ktt", so tests build requests
    // without a family and cannot reach another family's jobs.
    ReportJobResult run(ReportRequest r) {
        r.family = QStringLiteral("ktt");
        return KttReportJobs::run(dm(), r);
    }
    // Reads OgrNo of each record by row index without moving the cursor, keeping the query's own
    // row order, so the equality checks below also check sorting.
    QList<int> numbers(Query& q) {
        QList<int> out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.valueAt(r, q.fieldIndex(QStringLiteral("OgrNo"))).toInt();
        return out;
    }

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first and the data module closes before the
    // temporary directory is removed.
    std::unique_ptr<TDM> m_dm;
};

// Every request gets booklet "A" unless a test overrides it; lesson and exam default to empty
// strings, which the requirement checks treat as missing.
ReportRequest req(const QString& kind, const QString& lesson = {}, const QString& exam = {}) {
    ReportRequest r;
    r.kind = kind;
    r.lesson = lesson;
    r.exam = exam;
    r.booklet = QStringLiteral("A");
    return r;
}

} // namespace

// Each of the six list texts maps to one fixed ORDER BY clause, the empty item maps to an empty
// clause that still has a value, and a bare column name such as "puan" is accepted too.
TEST(KttReportOrder, ClauseOfEachItem) {
    const struct {
        const char* item;
        const char* clause;
    } cases[] = {
        {"Öğrenci Numara Sıralı Liste", "Order By OgrNo"},
        {"Öğrenci Ad Sıralı Liste", "Order By ad"},
        {"Öğrenci Soyad Sıralı Liste", "Order By Soyad"},
        {"Öğrenci Net Sıralı Liste", "Order By N Desc"},
        {"Öğrenci Puan Sıralı Liste", "Order By Puan Desc"},
        {"Öğrenci Yüzde Sıralı Liste", "Order By Yuzde Desc"},
        {"", ""},
        {"puan", "Order By Puan Desc"}, // the column, as a script may give it
    };
    for (const auto& c : cases) {
        const auto clause = KttReportOrder::clause(QString::fromUtf8(c.item));
        ASSERT_TRUE(clause.has_value()) << c.item;
        EXPECT_EQ(*clause, QString::fromUtf8(c.clause)) << c.item;
    }
    // Text that is neither a known item nor a column name yields no clause at all, so extra SQL in
    // the order box is never pasted into a query.
    EXPECT_FALSE(KttReportOrder::clause(QStringLiteral("Puan; DROP TABLE SnvSonuc")));
    EXPECT_EQ(KttReportOrder::texts().size(), 6);
}

// Scores 40, 90 and 65 for numbers 3, 1 and 2: Puan Desc gives 90, 65, 40, that is numbers 1, 2,
// 3, the same as number order; the name and net orders are checked only by the query's closing
// clause.
TEST_F(KttJobs, SortOrdersRankTheRows) {
    addResult(dm(), {QStringLiteral("E1"), QStringLiteral("MAT"), 3, "10", "A", 40});
    addResult(dm(), {QStringLiteral("E1"), QStringLiteral("MAT"), 1, "10", "A", 90});
    addResult(dm(), {QStringLiteral("E1"), QStringLiteral("MAT"), 2, "10", "A", 65});
    ReportRequest r = req(QStringLiteral("GNLListe"), QStringLiteral("MAT"), QStringLiteral("E1"));
    r.order = QStringLiteral("Öğrenci Puan Sıralı Liste");
    ASSERT_TRUE(run(r).refusal.isEmpty());
    EXPECT_EQ(numbers(*dm().Query1()), (QList<int>{1, 2, 3}));
    r.order = QStringLiteral("Öğrenci Numara Sıralı Liste");
    ASSERT_TRUE(run(r).refusal.isEmpty());
    EXPECT_EQ(numbers(*dm().Query1()), (QList<int>{1, 2, 3}));
    r.order = QStringLiteral("Öğrenci Soyad Sıralı Liste"); // Soyad1 < Soyad2 < Soyad3
    ASSERT_TRUE(run(r).refusal.isEmpty());
    EXPECT_TRUE(dm().Query1()->text().endsWith(QStringLiteral("Order By Soyad")));
    r.order = QStringLiteral("Öğrenci Net Sıralı Liste");
    ASSERT_TRUE(run(r).refusal.isEmpty());
    EXPECT_TRUE(dm().Query1()->text().endsWith(QStringLiteral("Order By N Desc")));
    r.order = QStringLiteral("rastgele");
    // An order text that is not in the list refuses the whole run with a message naming the text.
    EXPECT_EQ(run(r).refusal, KttReportJobs::unknownOrder(QStringLiteral("rastgele")));
}

// Every lesson delivered with the program, whatever the length of its name, from its exam's
// definition to its result list.
TEST_F(KttJobs, EveryBuiltInLessonHasItsResultsListed) {
    // The lessons come from the TDersler table, and at least 30 are expected. Each gets exam "HER"
    // and one student, 100 plus its index, with all 25 answers matching the key.
    QStringList lessons;
    Table& dersler = *dm().TDersler();
    for (dersler.first(); !dersler.eof(); dersler.next())
        lessons << dersler.asString(QStringLiteral("DersAdi"));
    ASSERT_GE(lessons.size(), 30);
    const QString key = QStringLiteral("ABCDEABCDEABCDEABCDEABCDE");
    for (int i = 0; i < lessons.size(); ++i) {
        const KttExam exam = addExam(dm(), lessons[i], QStringLiteral("HER"), key);
        // The exam must keep the lesson name exactly as given, whatever its length.
        EXPECT_EQ(exam.lesson, lessons[i]);
        addResult(dm(), {QStringLiteral("HER"), lessons[i], 100 + i, "10", "A", 50,
                         QStringLiteral("A"), key, key});
    }
    for (int i = 0; i < lessons.size(); ++i) {
        ASSERT_TRUE(run(req(QStringLiteral("GNLListe"), lessons[i], QStringLiteral("HER")))
                        .refusal.isEmpty())
            << lessons[i].toStdString();
        Query& q = *dm().Query1();
        // Exactly one number per lesson: a lesson name cut short or matched as a prefix of another
        // would bring extra or missing rows, and the Ders column must hold the full name.
        EXPECT_EQ(numbers(q), QList<int>{100 + i}) << lessons[i].toStdString();
        EXPECT_EQ(q.asString(QStringLiteral("Ders")), lessons[i]);
    }
}

// Requirements by kind: the lists, cards, details and question analysis need both lesson and exam;
// SnvCompare needs only a lesson; SnfCompare asks for the lesson first and then the exam; OGRTS
// and SntCompare need neither; a lesson of blanks counts as missing.
TEST_F(KttJobs, RequirementMessages) {
    const QString both = KttReportJobs::needLessonAndExam();
    const QString lesson = KttReportJobs::needLesson();
    const QString exam = KttReportJobs::needExam();
    const struct {
        const char* kind;
        const char* lesson;
        const char* exam;
        QString message;
    } cases[] = {
        {"GNLListe", "", "E1", both},    {"GNLListe", "MAT", "", both},
        {"Karne", "", "", both},         {"DETAY", "MAT", "", both},
        {"DETAY1", "", "E1", both},      {"DETAY2", "MAT", "", both},
        {"SoruAnaliz", "MAT", "", both}, {"SnvCompare", "", "E1", lesson},
        {"SnvCompare", "MAT", "", {}},   {"SnfCompare", "", "", lesson},
        {"SnfCompare", "MAT", "", exam}, {"SnfCompare", "MAT", "E1", {}},
        {"OGRTS", "", "", {}},           {"SntCompare", "", "", {}},
        {"GNLListe", "MAT", "E1", {}},   {"GNLListe", "  ", "E1", both},
    };
    for (const auto& c : cases) {
        const ReportJobResult result = run(
            req(QString::fromUtf8(c.kind), QString::fromUtf8(c.lesson), QString::fromUtf8(c.exam)));
        EXPECT_EQ(result.refusal, c.message) << c.kind << " " << c.lesson << "/" << c.exam;
        if (c.message.isEmpty()) {
            // An accepted request reports back the same kind it was given.
            EXPECT_EQ(result.kind, QString::fromUtf8(c.kind));
        }
    }
}

// Student numbers must be whole numbers: text with letters, a decimal point or extra SQL is
// refused for both the card and the all-exams report.
TEST_F(KttJobs, StudentNumberThatIsNotWholeGivesMessage) {
    addResult(dm(), {QStringLiteral("E1"), QStringLiteral("MAT"), 123, "10", "A", 70});
    for (const char* text : {"12a", "1) OR (1=1", "1.5", "123; DELETE FROM SnvSonuc"}) {
        // Clearing Query1 first means an empty query text afterwards proves the refused run set no
        // SQL of its own.
        dm().Query1()->clear();
        ReportRequest r = req(QStringLiteral("Karne"), QStringLiteral("MAT"), QStringLiteral("E1"));
        r.student = QString::fromUtf8(text);
        EXPECT_EQ(run(r).refusal, KttReportJobs::badStudentNumber()) << text;
        EXPECT_TRUE(dm().Query1()->text().isEmpty()) << "no SQL for " << text;
        r.kind = QStringLiteral("OGRTS");
        EXPECT_EQ(run(r).refusal, KttReportJobs::badStudentNumber()) << text;
    }
    // The table still holds its single row, so none of the refused texts changed data.
    EXPECT_EQ(dm().database()->scalar(QStringLiteral("select count(*) from SnvSonuc")).toInt(), 1);
}

TEST_F(KttJobs, HostileBoxTextStaysAValue) {
    addResult(dm(), {QStringLiteral("E1"), QStringLiteral("MAT"), 1, "10", "A", 70});
    addResult(dm(), {QStringLiteral("E1"), QStringLiteral("D'Alembert"), 2, "10", "A", 70});
    const QString hostile = QStringLiteral("x') OR (1=1) --");
    // Each literal is converted to a QString per loop pass, so kind can be printed and passed to
    // req.
    for (const QString kind : {"GNLListe", "Karne", "DETAY", "SnvCompare", "SnfCompare",
                               "SntCompare", "OGRTS", "SoruAnaliz"}) {
        ReportRequest r = req(kind, hostile, hostile);
        r.classText = hostile;
        r.branch = hostile;
        r.booklet = hostile;
        // Hostile text in every box is not refused; it is compared as a plain value and so matches
        // no row, giving zero records for every kind.
        ASSERT_TRUE(run(r).refusal.isEmpty()) << kind.toStdString();
        EXPECT_EQ(dm().Query1()->recordCount(), 0) << kind.toStdString();
    }
    // A lesson whose name holds a quote is found as it is.
    const ReportRequest r =
        req(QStringLiteral("GNLListe"), QStringLiteral("D'Alembert"), QStringLiteral("E1"));
    ASSERT_TRUE(run(r).refusal.isEmpty());
    EXPECT_EQ(numbers(*dm().Query1()), QList<int>{2});
    // Both rows are still present after all the hostile runs.
    EXPECT_EQ(dm().database()->scalar(QStringLiteral("select count(*) from SnvSonuc")).toInt(), 2);
}

// A score fails when it is below half the exam's maximum: with 100, 49.99 and 10 fail while 50
// passes; with 25 the line is 12.5, so 12.4 and 0 fail and 12.5 passes.
TEST_F(KttJobs, FailureThresholdIsHalfTheMaximumScore) {
    const struct {
        double maxPuan;
        QList<double> scores;
        int failed;
    } cases[] = {
        {100, {49.99, 50, 10, 100}, 2},
        {25, {12.4, 12.5, 13, 0}, 2},
    };
    int exam = 0;
    for (const auto& c : cases) {
        // Each case gets its own exam code, S1 then S2, so the second case has another exam row in
        // TSnvTanim.
        const QString code = QStringLiteral("S%1").arg(++exam);
        addExam(dm(), QStringLiteral("MAT"), code, QStringLiteral("ABCD"), {}, c.maxPuan);
        int no = 0;
        for (double p : c.scores)
            addResult(dm(), {code, QStringLiteral("MAT"), ++no, "10", "A", p});
        // Another lesson's exam standing first must not lend its maximum.
        dm().TSnvTanim()->first();
        ASSERT_TRUE(
            run(req(QStringLiteral("GNLListe"), QStringLiteral("MAT"), code)).refusal.isEmpty());
        EXPECT_EQ(dm().qBasari()->value(QStringLiteral("basarisiz")).toInt(), c.failed)
            << c.maxPuan;
        // After the run the exam table's cursor stands on the requested exam, so the maximum came
        // from that row.
        EXPECT_EQ(dm().TSnvTanim()->asString(QStringLiteral("SinavKd")), code);
    }
}

// Four rows: 123 in class 10 branch A, 124 in class 10 branch B, 125 in class 11 branch B under
// E1, and 123 again under E2.
TEST_F(KttJobs, ClassStudentAndBranchLines) {
    addResult(dm(), {QStringLiteral("E1"), QStringLiteral("MAT"), 123, "10", "A", 70});
    addResult(dm(), {QStringLiteral("E1"), QStringLiteral("MAT"), 124, "10", "B", 60});
    addResult(dm(), {QStringLiteral("E1"), QStringLiteral("MAT"), 125, "11", "B", 50});
    addResult(dm(), {QStringLiteral("E2"), QStringLiteral("MAT"), 123, "10", "A", 80});

    ReportRequest card = req(QStringLiteral("Karne"), QStringLiteral("MAT"), QStringLiteral("E1"));
    card.student = QStringLiteral("123");
    ASSERT_TRUE(run(card).refusal.isEmpty());
    // Student 123 plus exam E1 gives one row; the E2 row of the same student is left out.
    EXPECT_EQ(numbers(*dm().Query1()), QList<int>{123});
    card.student.clear();
    card.classText = QStringLiteral("10");
    card.order = QStringLiteral("Öğrenci Numara Sıralı Liste");
    ASSERT_TRUE(run(card).refusal.isEmpty());
    // Class 10 without a student keeps 123 and 124 and leaves out 125 of class 11.
    EXPECT_EQ(numbers(*dm().Query1()), (QList<int>{123, 124}));

    // The all-classes comparison ignores the branch box: both branches of class 10.
    ReportRequest all = req(QStringLiteral("SntCompare"));
    all.classText = QStringLiteral("10");
    all.branch = QStringLiteral("B");
    ASSERT_TRUE(run(all).refusal.isEmpty());
    // Query1 is the same object after each run, so this reference also reads the results of the
    // later runs below.
    Query& q = *dm().Query1();
    QStringList groups;
    for (int r = 0; r < q.recordCount(); ++r) {
        q.moveTo(r);
        // Each group is written as exam code, branch and student count, e.g. "E1A1" for exam E1,
        // branch A, one student.
        groups << q.asString(QStringLiteral("SinavKd")) + q.asString(QStringLiteral("Sube")) +
                      QString::number(q.asInteger(QStringLiteral("OgrSay")));
    }
    // Class 11's student is absent, and branch A appears although the branch box says B.
    EXPECT_EQ(groups, (QStringList{"E1A1", "E1B1", "E2A1"}));

    // The branch comparison lists every exam of the lesson, each with its branches.
    ASSERT_TRUE(run(req(QStringLiteral("SnfCompare"), QStringLiteral("MAT"), QStringLiteral("E1")))
                    .refusal.isEmpty());
    // Three records, as many as the exam and branch pairs E1A, E1B and E2A among the rows.
    EXPECT_EQ(q.recordCount(), 3);

    // All exams of one student, lesson and exam ignored.
    ReportRequest student = req(QStringLiteral("OGRTS"), QStringLiteral("FİZ"));
    student.student = QStringLiteral("123");
    ASSERT_TRUE(run(student).refusal.isEmpty());
    // Lesson FİZ has no rows, yet student 123 appears twice, once per MAT exam, so the lesson box
    // is not applied.
    EXPECT_EQ(numbers(q), (QList<int>{123, 123}));
}

TEST_F(KttJobs, FrequencyOfBookletWithLowerCaseAnswers) {
    const QString key = QStringLiteral("ABCDEABCDEABCDEABCDEABCDE");
    // 30 students of booklet B, one of booklet A that the booklet line leaves out.
    for (int i = 0; i < 30; ++i) {
        // Answers are lower case against an upper-case key, so right answers are counted
        // regardless of case.
        QString answers = key.toLower();
        if (i % 3 == 0)
            answers[0] = QLatin1Char('b'); // wrong, under B
        if (i % 5 == 0)
            answers[1] = QLatin1Char(' '); // blank: wrong, under no letter
        if (i == 7)
            answers.truncate(20); // questions 21..25 blank by a short string
        addResult(dm(), {QStringLiteral("E1"), QStringLiteral("MAT"), 100 + i, "10", "A", 50,
                         QStringLiteral("B"), answers, key});
    }
    addResult(dm(), {QStringLiteral("E1"), QStringLiteral("MAT"), 99, "10", "A", 50,
                     QStringLiteral("A"), key, key});
    int calls = 0;
    // The progress callback is expected once per booklet B student: done runs 1 to 30 and total
    // stays 30, and the booklet A student is never counted.
    KttReportJobs::setFrequencyProgress([&calls](int done, int total) {
        ++calls;
        EXPECT_EQ(total, 30);
        EXPECT_EQ(done, calls);
    });
    ReportRequest r =
        req(QStringLiteral("SoruAnaliz"), QStringLiteral("MAT"), QStringLiteral("E1"));
    r.booklet = QStringLiteral("B");
    const ReportJobResult result = run(r);
    // The callback is set through the class rather than an object, so it is cleared here;
    // otherwise the lambda, which refers to the local calls, could be invoked after this test
    // ends.
    KttReportJobs::setFrequencyProgress({});
    ASSERT_TRUE(result.refusal.isEmpty());
    EXPECT_EQ(calls, 30);

    Query& f = *dm().QFrekans();
    // One record per question of the 25-letter key, each counting only the 30 booklet B students,
    // and right plus wrong always adds up to 30.
    ASSERT_EQ(f.recordCount(), 25);
    for (int i = 0; i < 25; ++i) {
        f.moveTo(i);
        EXPECT_EQ(f.asString(QStringLiteral("KT")), QStringLiteral("B"));
        EXPECT_EQ(f.asInteger(QStringLiteral("SoruNo")), i + 1);
        EXPECT_EQ(f.asInteger(QStringLiteral("Toplam")), 30);
        EXPECT_EQ(f.asInteger(QStringLiteral("DogruToplam")) +
                      f.asInteger(QStringLiteral("YanlisToplam")),
                  30);
    }
    f.moveTo(0); // 10 chose b, 20 chose a (the key)
    EXPECT_EQ(f.asString(QStringLiteral("DogruCevap")), QStringLiteral("A"));
    EXPECT_EQ(f.asInteger(QStringLiteral("DogruToplam")), 20);
    EXPECT_EQ(f.asInteger(QStringLiteral("AToplam")), 20);
    EXPECT_EQ(f.asInteger(QStringLiteral("BToplam")), 10);
    f.moveTo(1); // 6 blank
    EXPECT_EQ(f.asInteger(QStringLiteral("YanlisToplam")), 6);
    EXPECT_EQ(f.asInteger(QStringLiteral("BToplam")), 24);
    // Blank answers fall under no letter: the 24 who answered took B, none took A or C.
    EXPECT_EQ(f.asInteger(QStringLiteral("AToplam")) + f.asInteger(QStringLiteral("Ctoplam")), 0);
    f.moveTo(24); // one short answer string
    // Only student 7 leaves question 25 blank, so 29 chose its key letter E.
    EXPECT_EQ(f.asInteger(QStringLiteral("YanlisToplam")), 1);
    EXPECT_EQ(f.asInteger(QStringLiteral("EToplam")), 29);

    // The next computation replaces the table's records.
    r.booklet = QStringLiteral("A");
    ASSERT_TRUE(run(r).refusal.isEmpty());
    // Running booklet A again leaves 25 rows, not 50, all for booklet A with its single student
    // right on each question.
    EXPECT_EQ(dm().database()->scalar(QStringLiteral("select count(*) from Frekans")).toInt(), 25);
    EXPECT_EQ(dm().database()
                  ->scalar(QStringLiteral("select count(*) from Frekans where KT='A' and "
                                          "DogruToplam=1 and Toplam=1"))
                  .toInt(),
              25);
    // A script that names no booklet gets the window's first one.
    r.booklet.clear();
    ASSERT_TRUE(run(r).refusal.isEmpty());
    // Booklet A holds one student and booklet B thirty, so one record shows booklet A was chosen.
    EXPECT_EQ(dm().Query1()->recordCount(), 1);
}

TEST_F(KttJobs, FrequencyCountsEqualCharactersAsRightABlankKeyIncluded) {
    // Question 2 has no key letter: a blank answer there agrees with the key.
    const QString key = QStringLiteral("A C");
    // Student 1 matches the key exactly, student 2 answers B where the key is blank and blank
    // where it is C, and student 3 uses lower case.
    for (const auto& [no, answers] : {std::pair{1, "A C"}, {2, "AB "}, {3, "a c"}})
        addResult(dm(), {QStringLiteral("E2"), QStringLiteral("MAT"), no, "10", "A", 50,
                         QStringLiteral("A"), QString::fromLatin1(answers), key});
    ReportRequest r =
        req(QStringLiteral("SoruAnaliz"), QStringLiteral("MAT"), QStringLiteral("E2"));
    r.booklet = QStringLiteral("A");
    ASSERT_TRUE(run(r).refusal.isEmpty());
    Query& f = *dm().QFrekans();
    ASSERT_EQ(f.recordCount(), 3);
    // Question 1: all three right. Question 2: students 1 and 3 left it blank like the key,
    // student 2 chose B, so 2 right and 1 wrong. Question 3: student 2's blank is the one wrong
    // answer.
    const int expected[3][2] = {{3, 0}, {2, 1}, {2, 1}}; // right, wrong per question
    for (int i = 0; i < 3; ++i) {
        f.moveTo(i);
        EXPECT_EQ(f.asInteger(QStringLiteral("DogruToplam")), expected[i][0]) << i + 1;
        EXPECT_EQ(f.asInteger(QStringLiteral("YanlisToplam")), expected[i][1]) << i + 1;
    }
}

TEST_F(KttJobs, FrequencyListsEveryQuestionOfTheKeyWhenOneIsCancelled) {
    // KT-25 with question 7 cancelled: the scorer stores SS 24, the key keeps 25 letters.
    const QString key = QStringLiteral("ABCDEA*CDEABCDEABCDEABCDE");
    const QString answers = QStringLiteral("ABCDEABCDEABCDEABCDEABCDE");
    for (int no : {1, 2})
        addResult(dm(), {QStringLiteral("E3"), QStringLiteral("MAT"), no, "10", "A", 50,
                         QStringLiteral("A"), answers, key});
    // SS is overwritten after the rows are added, so the stored question count is 24 while the key
    // still has 25 characters.
    dm().database()->exec(QStringLiteral("UPDATE SnvSonuc SET SS = 24"));
    ReportRequest r =
        req(QStringLiteral("SoruAnaliz"), QStringLiteral("MAT"), QStringLiteral("E3"));
    ASSERT_TRUE(run(r).refusal.isEmpty());
    Query& f = *dm().QFrekans();
    // The frequency still lists 25 questions, so the question count follows the key's length
    // rather than SS.
    ASSERT_EQ(f.recordCount(), 25);
    f.moveTo(24);
    EXPECT_EQ(f.asInteger(QStringLiteral("SoruNo")), 25);
    EXPECT_EQ(f.asString(QStringLiteral("DogruCevap")), QStringLiteral("E"));
    EXPECT_EQ(f.asInteger(QStringLiteral("DogruToplam")), 2);
    // The cancelled question: marked by its key character, counted neither right nor wrong,
    // the letters chosen still listed.
    f.moveTo(6);
    EXPECT_EQ(f.asString(QStringLiteral("DogruCevap")), QStringLiteral("*"));
    EXPECT_EQ(f.asInteger(QStringLiteral("DogruToplam")), 0);
    EXPECT_EQ(f.asInteger(QStringLiteral("YanlisToplam")), 0);
    // Both students' B on the cancelled question is still counted under B.
    EXPECT_EQ(f.asInteger(QStringLiteral("BToplam")), 2);
}

TEST_F(KttJobs, RegisteredForEveryButtonButItemAnalysis) {
    ReportJobs jobs;
    KttReportJobs::registerAll(jobs);
    // Ten kinds are expected for the "ktt" family in exactly this order.
    EXPECT_EQ(jobs.kinds(QStringLiteral("ktt")),
              (QStringList{"GNLListe", "Karne", "OGRTS", "SnvCompare", "DETAY", "DETAY1", "DETAY2",
                           "SoruAnaliz", "SntCompare", "SnfCompare"}));
}

// The "Karneye Form Resmini Ekle" option: the cards' rows carry each student's kept sheet and
// the card gets a band with it; without the option neither, and a band added before goes.
TEST_F(KttJobs, ReportCardsCarryTheSheetPictureOnlyWhenAsked) {
    addResult(dm(), {QStringLiteral("E1"), QStringLiteral("MAT"), 123, "10", "A", 70});
    addResult(dm(), {QStringLiteral("E1"), QStringLiteral("MAT"), 124, "10", "A", 60});
    // The size is passed so all 14 bytes are kept as written, including the zero-free high bytes
    // before the text.
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 sheet \xFF\xD9", 14);
    // Only student 123 gets a kept sheet; 124 has none, so the picture column must be null for
    // that row.
    dm().pictures()->keep(
        {QStringLiteral("KTT"), QStringLiteral("E1"), QStringLiteral("MAT"), 0, 123, 1}, jpeg,
        QDateTime::currentDateTime());
    // One card template is built before the loop and reused by every run, so each applyMemos call
    // acts on what the previous one left.
    ReportTemplate card = RKarneTemplate::make();
    const int bands = int(card.bands.size());

    ReportRequest r = req(QStringLiteral("Karne"), QStringLiteral("MAT"), QStringLiteral("E1"));
    r.order = QStringLiteral("Öğrenci Numara Sıralı Liste");
    // The second true run checks that applying the option again adds no second band; the false run
    // checks that the band and the master band's child link are removed.
    for (bool on : {true, true, false}) {
        SCOPED_TRACE(on);
        r.sheetPictures = on;
        const ReportJobResult result = run(r);
        ASSERT_TRUE(result.refusal.isEmpty());
        Query& q = *dm().Query1();
        EXPECT_EQ(numbers(q), (QList<int>{123, 124}));
        const int field = q.fieldIndex(QStringLiteral("FormResim"));
        // The FormResim column exists only when the option is on.
        EXPECT_EQ(field >= 0, on);
        if (on) {
            EXPECT_EQ(q.valueAt(0, field).toByteArray(), jpeg);
            EXPECT_TRUE(q.valueAt(1, field).isNull());
        }
        result.applyMemos(card); // printed twice with the option: still one band
        const ReportBand* pictures = nullptr;
        for (const ReportBand& b : card.bands)
            if (b.name == QLatin1String(SheetPictureCard::bandName()))
                pictures = &b;
        EXPECT_EQ(int(card.bands.size()), on ? bands + 1 : bands);
        EXPECT_EQ(pictures != nullptr, on);
        for (const ReportBand& b : card.bands)
            if (b.kind == ReportBandKind::MasterData)
                EXPECT_EQ(b.child,
                          on ? QString::fromLatin1(SheetPictureCard::bandName()) : QString());
        if (pictures) {
            ASSERT_EQ(pictures->objects.size(), 1);
            // The band's single object takes its picture from the FormResim field of the card's
            // query.
            EXPECT_EQ(pictures->objects.first().blobExpression,
                      QStringLiteral("<Sorgu.\"FormResim\">"));
        }
    }
    // Lists never get the pictures.
    ReportRequest list =
        req(QStringLiteral("GNLListe"), QStringLiteral("MAT"), QStringLiteral("E1"));
    list.sheetPictures = true;
    ASSERT_TRUE(run(list).refusal.isEmpty());
    // Even with the option set, a general list request adds no FormResim column.
    EXPECT_LT(dm().Query1()->fieldIndex(QStringLiteral("FormResim")), 0);
}
