/*
 * Runs the YGS and YKS report jobs against small data folders and checks the results left in the
 * shared query Query1. SetUp fills one temporary data folder with both families' data and
 * registers every job of both families in one ReportJobs. Each test then builds ReportRequests
 * with request(), sends them through run() to the job found by family and kind, and reads the rows
 * back with column() or straight from Query1. The tests check refusals, sort orders, branch
 * filters, comparisons, the detail analysis, box texts holding quotes or SQL, and the sheet
 * pictures on YKS cards.
 */
#include "ExamReportJobs.h"

#include "ExamReportFamily.h"
#include "ExamReportTestData.h"
#include "Query.h"
#include "ReportJobs.h"
#include "ReportTemplate.h"
#include "SheetPictureStore.h"
#include "TDM.h"
#include "Table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets a fresh temporary folder, TDM and job set, so rows and query text never carry
// over between tests.
class ExamReportJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the test before a TDM is made if no temporary folder could be created.
        ASSERT_TRUE(m_dir.isValid());
        m_dm = std::make_unique<TDM>(m_dir.path() + QStringLiteral("/Data"));
        // Both families' data go into the same TDM; the YGS rows are class 10 and 11 and the YKS
        // rows class 12, so each family's requests find only their own rows.
        examtest::fillYgs(*m_dm);
        examtest::fillYks(*m_dm);
        YgsReportJobs::registerAll(m_jobs);
        YksReportJobs::registerAll(m_jobs);
    }

    // Looks up the job by the request's family and kind and calls it with the data module. A
    // missing job is a failure that does not stop the test: the helper returns a refusal reading
    // "no job", so the calling test goes on with a failed result.
    ReportJobResult run(const ReportRequest& r) {
        const ReportJob* job = m_jobs.find(r.family, r.kind);
        EXPECT_TRUE(job) << r.family.toStdString() << " " << r.kind.toStdString();
        return job ? (*job)(*m_dm, r) : ReportJobResult::refuse(QStringLiteral("no job"));
    }

    // The rows of "Sorgu" as texts of one column.
    QStringList column(const QString& field) const {
        QStringList out;
        // Reads the query the jobs leave their rows in. A null value reads as an empty string,
        // which is how an empty percentage shows up in the detail test.
        Query& q = *m_dm->Query1();
        for (int i = 0; i < q.recordCount(); ++i) {
            q.moveTo(i);
            out << q.value(field).toString();
        }
        return out;
    }

    static ReportRequest request(const QString& family, const QString& kind, const QString& sinif,
                                 const QString& exam) {
        // Fills only family, kind, class text and exam. Tests set test, booklet, order, branch and
        // sheetPictures themselves where they need them.
        ReportRequest r;
        r.family = family;
        r.kind = kind;
        r.classText = sinif;
        r.exam = exam;
        return r;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
    ReportJobs m_jobs;
};

} // namespace

// Every button of both windows refuses with its window's message when class, exam (or, for
// the detail analysis, the test) is missing, and leaves the shared query as it was.
TEST_F(ExamReportJobsTest, RequirementMessagesOfEveryButton) {
    // The message of the seven ordinary buttons; the detail analysis has its own message, which
    // also asks for the test.
    const QString seven = QStringLiteral("Lütfen Öncelikle Sınıf ve Sınav Kodunu Seçiniz.");
    const QString detail = QStringLiteral("Öncelikle Sınıf,Sınav ve DERS Seçiniz.");
    struct Case {
        const char* cls;
        const char* exam;
        const char* test;
        bool detailRefused;
        bool othersRefused;
    };
    // Classes "0", empty and the "Sınıf Seçiniz" placeholder, and an empty or blank exam, refuse
    // every kind. A missing, "0", unknown or quoted test refuses only the detail analysis. "10.
    // Sınıflar" is accepted as class 10.
    const Case cases[] = {
        {"0", "Y1", "T", true, true},
        {"", "Y1", "T", true, true},
        {"Sınıf Seçiniz", "Y1", "T", true, true},
        {"10", "", "T", true, true},
        {"10", "   ", "T", true, true},
        {"10", "Y1", "", true, false},
        {"10", "Y1", "0", true, false},
        {"10", "Y1", "X", true, false},
        {"10", "Y1", "T' --", true, false},
        {"10", "Y1", "T", false, false},
        {"10. Sınıflar", "Y1", "F", false, false},
    };
    // Covers every kind of both families against every case, so a new kind added to a family is
    // checked with no change here.
    for (const ExamReportFamily* f : {&ExamReportFamily::ygs(), &ExamReportFamily::yks()}) {
        for (const ExamReportKind& k : f->kinds) {
            for (const Case& c : cases) {
                // Puts a known text in the shared query before each run, so a refusal can be shown
                // to leave the query text exactly as it was.
                m_dm->Query1()->close();
                m_dm->Query1()->clear();
                m_dm->Query1()->add(QStringLiteral("Select 1 as Onceki"));
                ReportRequest r =
                    request(f->key, k.kind, QString::fromUtf8(c.cls), QString::fromUtf8(c.exam));
                r.test = QString::fromUtf8(c.test);
                const ReportJobResult result = run(r);
                // The detail kind follows its own column of expected refusals; every other kind
                // follows othersRefused.
                const bool isDetail = k.query == ExamReportQuery::Detail;
                const bool refused = isDetail ? c.detailRefused : c.othersRefused;
                const QString where = f->key + QLatin1Char(' ') + k.kind + QLatin1Char(' ') +
                                      QString::fromUtf8(c.cls) + QLatin1Char('/') +
                                      QString::fromUtf8(c.exam) + QLatin1Char('/') +
                                      QString::fromUtf8(c.test);
                if (refused) {
                    EXPECT_EQ(result.refusal, isDetail ? detail : seven) << where.toStdString();
                    EXPECT_EQ(m_dm->Query1()->text(), QStringLiteral("Select 1 as Onceki"))
                        << where.toStdString();
                } else {
                    EXPECT_TRUE(result.refusal.isEmpty()) << where.toStdString();
                    EXPECT_EQ(result.kind, k.kind) << where.toStdString();
                    // An accepted job leaves the query open with its own rows in place of the
                    // placeholder text.
                    EXPECT_TRUE(m_dm->Query1()->isOpen()) << where.toStdString();
                }
            }
        }
    }
}

// The result lists follow the sort order's column and direction and the branch box.
TEST_F(ExamReportJobsTest, SortOrdersAndBranch) {
    struct Case {
        const char* family;
        const char* kind;
        const char* cls;
        const char* exam;
        const char* order;
        const char* branch;
        const char* field;
        QStringList expected;
        const char* orderLine;
    };
    // Expected orders come from the test data. YGS3 descending gives 102 (355.25), 104 (330.75),
    // 101 (310.5), 103 (280), 105 (240). Branch B gives 103 and 104. With no order, Y2 has only
    // 101 and 102. SAY is 320 plus the Matematik right answers, so in YKS branch A 301 (350) comes
    // before 302 (340).
    const Case cases[] = {
        {"ygs",
         "YGSListe1",
         "10",
         "Y1",
         "YGS3 Puan Sıralı",
         "",
         "OgrNo",
         {"102", "104", "101", "103", "105"},
         "Order By YGS3 Desc"},
        {"ygs",
         "YGSListe2",
         "10",
         "Y1",
         "Öğrenci Ad Sıralı Liste",
         "",
         "OgrNo",
         {"102", "104", "105", "103", "101"},
         "Order By ad"},
        {"ygs",
         "YGSK01",
         "10",
         "Y1",
         "Öğrenci Numara Sıralı Liste",
         "B",
         "OgrNo",
         {"103", "104"},
         "Order By OgrNo"},
        {"ygs", "YGSListe1", "10", "Y2", "", "", "OgrNo", {"101", "102"}, nullptr},
        {"yks",
         "YKSListe1",
         "12",
         "K1",
         "TYT Puan Sıralı",
         "",
         "OgrNo",
         {"304", "302", "301", "303"},
         "Order By TYT Desc"},
        {"yks",
         "YKSListe2",
         "12",
         "K1",
         "Öğrenci Soyad Sıralı Liste",
         "",
         "Soyad",
         {"Arslan", "Bulut", "Kara", "Öztürk"},
         "Order By Soyad"},
        {"yks",
         "YKSK01",
         "12",
         "K1",
         "SAY Puan Sıralı",
         "A",
         "OgrNo",
         {"301", "302"},
         "Order By SAY Desc"},
    };
    for (const Case& c : cases) {
        ReportRequest r = request(QString::fromUtf8(c.family), QString::fromUtf8(c.kind),
                                  QString::fromUtf8(c.cls), QString::fromUtf8(c.exam));
        r.order = QString::fromUtf8(c.order);
        r.branch = QString::fromUtf8(c.branch);
        ASSERT_TRUE(run(r).refusal.isEmpty()) << c.kind;
        EXPECT_EQ(column(QString::fromUtf8(c.field)), c.expected) << c.kind << " " << c.order;
        const QStringList lines = m_dm->Query1()->lines();
        // The order clause must be the last line of the query text. With no order chosen, the last
        // line must not be an order clause.
        if (c.orderLine)
            EXPECT_EQ(lines.last(), QString::fromUtf8(c.orderLine)) << c.kind;
        else
            EXPECT_FALSE(lines.last().startsWith(QStringLiteral("Order By"))) << c.kind;
    }
}

// Branch history lists every exam of the class whatever exam and branch are chosen; the
// branch comparison keeps to the chosen exam; the exam comparison gives one row per exam;
// the students' history lists every result of the class by number and exam.
TEST_F(ExamReportJobsTest, ComparisonsAndHistories) {
    // Starts from exam Y2 and branch A; branch history must still list every exam and every branch
    // of class 10.
    ReportRequest r = request(QStringLiteral("ygs"), QStringLiteral("YGSSNFTS2"),
                              QStringLiteral("10"), QStringLiteral("Y2"));
    r.branch = QStringLiteral("A");
    r.order = QStringLiteral("YGS3 Puan Sıralı");
    ASSERT_TRUE(run(r).refusal.isEmpty());
    // Rows are one per branch and exam: A has Y1 and Y2 because 101 and 102 sat both, while B and
    // C sat only Y1.
    EXPECT_EQ(column(QStringLiteral("Sube")), (QStringList{"A", "A", "B", "C"}));
    EXPECT_EQ(column(QStringLiteral("Sinavkd")), (QStringList{"Y1", "Y2", "Y1", "Y1"}));
    EXPECT_EQ(column(QStringLiteral("OgrSay")), (QStringList{"2", "2", "2", "1"}));
    // Average of 30 - 1 and 20 - 1 Türkçe nets in branch A of Y1.
    EXPECT_DOUBLE_EQ(
        m_dm->Query1()->valueAt(0, m_dm->Query1()->fieldIndex(QStringLiteral("TN"))).toDouble(),
        24.0);

    // The branch comparison keeps to the chosen exam Y1 and still lists all three branches even
    // with branch A in the request.
    r.kind = QStringLiteral("YGSSNFTS1");
    r.exam = QStringLiteral("Y1");
    ASSERT_TRUE(run(r).refusal.isEmpty());
    EXPECT_EQ(column(QStringLiteral("Sube")), (QStringList{"A", "B", "C"}));
    // Every YGS score column must come back in the comparison, whatever its order.
    for (const QString& score : ExamReportFamily::ygs().scores)
        EXPECT_GE(m_dm->Query1()->fieldIndex(score), 0) << score.toStdString();

    r.kind = QStringLiteral("YGSGNLTS");
    ASSERT_TRUE(run(r).refusal.isEmpty());
    EXPECT_EQ(column(QStringLiteral("Sinavkd")), (QStringList{"Y1", "Y2"}));
    // Class 10 has five Y1 results and two Y2 results.
    EXPECT_EQ(column(QStringLiteral("OgrSay")), (QStringList{"5", "2"}));

    r.kind = QStringLiteral("YGSOGRTS1");
    // With the branch cleared, the students' history lists all seven class-10 results in
    // student-number order. Student 101's Y1 row comes before its Y2 row.
    r.branch.clear();
    ASSERT_TRUE(run(r).refusal.isEmpty());
    EXPECT_EQ(column(QStringLiteral("OgrNo")),
              (QStringList{"101", "101", "102", "102", "103", "104", "105"}));
    EXPECT_EQ(column(QStringLiteral("SinavKd")).mid(0, 2), (QStringList{"Y1", "Y2"}));

    // YKS class 12 exam K2: one row for each of branches A and B, with every net and score column
    // present.
    ReportRequest y = request(QStringLiteral("yks"), QStringLiteral("YKSSNFTS1"),
                              QStringLiteral("12"), QStringLiteral("K2"));
    ASSERT_TRUE(run(y).refusal.isEmpty());
    EXPECT_EQ(column(QStringLiteral("Sube")), (QStringList{"A", "B"}));
    EXPECT_EQ(column(QStringLiteral("Sinavkd")), (QStringList{"K2", "K2"}));
    for (const QString& f : ExamReportFamily::yks().nets + ExamReportFamily::yks().scores)
        EXPECT_GE(m_dm->Query1()->fieldIndex(f), 0) << f.toStdString();
}

// The detail analysis shows the chosen test under the generic names, keeps to the chosen
// booklet, prints the test's name and booklet in its headings, and a test without
// questions gives an empty percentage.
TEST_F(ExamReportJobsTest, DetailPresentsTheChosenTestUnderGenericNames) {
    ReportRequest r = request(QStringLiteral("ygs"), QStringLiteral("YGSDETAY"),
                              QStringLiteral("10"), QStringLiteral("Y1"));
    // Booklet B keeps only 102 and 104. Their Fen right answers 35 and 15 less 4 wrong over 4 give
    // nets 34 and 14. Out of 40 questions these give 85 and 35 percent.
    r.test = QStringLiteral("F");
    r.booklet = QStringLiteral("B");
    r.order = QStringLiteral("Öğrenci Numara Sıralı Liste");
    const ReportJobResult result = run(r);
    ASSERT_TRUE(result.refusal.isEmpty());
    EXPECT_EQ(column(QStringLiteral("OgrNo")), (QStringList{"102", "104"}));
    EXPECT_EQ(column(QStringLiteral("D")), (QStringList{"35", "15"}));
    EXPECT_EQ(column(QStringLiteral("Y")), (QStringList{"4", "4"}));
    EXPECT_EQ(column(QStringLiteral("N")), (QStringList{"34", "14"}));
    EXPECT_EQ(column(QStringLiteral("Yuzde")), (QStringList{"85", "35"}));
    Query& q = *m_dm->Query1();
    q.moveTo(0);
    // The detail exposes the chosen test's answers, key and counts under the generic names Cevap,
    // DCevap, D, Y, N and Yuzde. The key is one letter per question, 40 long here.
    EXPECT_TRUE(q.value(QStringLiteral("Cevap")).toString().startsWith(QStringLiteral("ABCDE")));
    EXPECT_EQ(q.value(QStringLiteral("DCevap")).toString().size(), 40);
    // The booklet reaches the query as the bound parameter :kt in the line before the last, which
    // is the order line.
    EXPECT_EQ(q.lines().at(q.lines().size() - 2), QStringLiteral("And (KT = :kt)"));
    ASSERT_EQ(result.memos.size(), 2);
    // The job returns two heading memos: the test's printed name, and the booklet with its label.
    EXPECT_EQ(result.memos[0], qMakePair(QStringLiteral("Ders"), QStringLiteral("FEN BİLİMLERİ")));
    EXPECT_EQ(result.memos[1], qMakePair(QStringLiteral("KT"), QStringLiteral("B Kitapçıgı")));

    // No class-10 Y1 result uses booklet C, so the query opens with no rows and no refusal.
    r.booklet = QStringLiteral("C");
    ASSERT_TRUE(run(r).refusal.isEmpty());
    EXPECT_EQ(m_dm->Query1()->recordCount(), 0);

    ReportRequest y = request(QStringLiteral("yks"), QStringLiteral("YKSDETAY"),
                              QStringLiteral("12"), QStringLiteral("K1"));
    y.test = QStringLiteral("MATEMATİK");
    y.booklet = QStringLiteral("A");
    y.order = QStringLiteral("OgrNo");
    const ReportJobResult yr = run(y);
    ASSERT_TRUE(yr.refusal.isEmpty());
    EXPECT_EQ(column(QStringLiteral("OgrNo")), (QStringList{"301", "303", "304"}));
    EXPECT_EQ(column(QStringLiteral("D")), (QStringList{"30", "25", "12"}));
    // Booklet A keeps 301, 303 and 304. Their Matematik right answers 30, 25 and 12 less 1 give
    // nets 29, 24 and 11 out of 40, which are 72.5, 60 and 27.5 percent.
    EXPECT_EQ(column(QStringLiteral("Yuzde")), (QStringList{"72.5", "60", "27.5"}));
    EXPECT_EQ(yr.memos[0].second, QStringLiteral("MATEMATİK"));

    // Edebiyat of student 303 has no questions: the percentage is empty, the rows still print.
    y.test = QStringLiteral("E");
    ASSERT_TRUE(run(y).refusal.isEmpty());
    // Edebiyat is 20 right and 8 wrong for 301 and 304, a net of 18 out of 40, which is 45
    // percent. Student 303 has 0 questions, so the percentage is null rather than a division by
    // zero.
    EXPECT_EQ(column(QStringLiteral("Yuzde")), (QStringList{"45", "", "45"}));
    q.moveTo(1);
    EXPECT_TRUE(q.value(QStringLiteral("Yuzde")).isNull());
}

// Texts typed into the boxes are values: quotes and SQL in them find nothing and change
// nothing; the exam definition the templates print is the chosen exam's.
TEST_F(ExamReportJobsTest, HostileBoxTextsStayValues) {
    // Quote-closing and statement-ending texts are tried as the exam, then as the branch, then as
    // the booklet.
    const QStringList hostile = {QStringLiteral("Y1') Or (1=1"),
                                 QStringLiteral("Y1'; Delete From YGSSONUC; --"),
                                 QStringLiteral("' Or ''='")};
    for (const QString& text : hostile) {
        for (const QString& kind : {QStringLiteral("YGSListe1"), QStringLiteral("YGSSNFTS1"),
                                    QStringLiteral("YGSDETAY")}) {
            ReportRequest r = request(QStringLiteral("ygs"), kind, QStringLiteral("10"), text);
            r.test = QStringLiteral("T");
            ASSERT_TRUE(run(r).refusal.isEmpty());
            // Each text taken as the exam matches no exam code, so the list, the comparison and
            // the detail all return zero rows without a refusal.
            EXPECT_EQ(m_dm->Query1()->recordCount(), 0) << kind.toStdString();
        }
        ReportRequest r = request(QStringLiteral("ygs"), QStringLiteral("YGSListe1"),
                                  QStringLiteral("10"), QStringLiteral("Y1"));
        r.branch = text;
        ASSERT_TRUE(run(r).refusal.isEmpty());
        EXPECT_EQ(m_dm->Query1()->recordCount(), 0);
        r.kind = QStringLiteral("YGSDETAY");
        r.test = QStringLiteral("T");
        r.branch.clear();
        r.booklet = text;
        ASSERT_TRUE(run(r).refusal.isEmpty());
        EXPECT_EQ(m_dm->Query1()->recordCount(), 0);
    }
    // A separate query counts the result table after the loop. The data hold 5 Y1 rows, 2 Y2 rows
    // and 1 Y9 row, which is 8, so no text deleted anything.
    Query count(m_dm->database());
    count.add(QStringLiteral("Select Count(*) n From YGSSONUC"));
    count.open();
    EXPECT_EQ(count.value(QStringLiteral("n")).toInt(), 8);

    ReportRequest r = request(QStringLiteral("ygs"), QStringLiteral("YGSListe1"),
                              QStringLiteral("10"), QStringLiteral("Y2"));
    // A sort order that is not one of the known texts is refused rather than run.
    r.order = QStringLiteral("OgrNo; Delete From YGSSONUC");
    EXPECT_FALSE(run(r).refusal.isEmpty());
    r.order.clear();
    ASSERT_TRUE(run(r).refusal.isEmpty());
    // After an accepted run the definition table is positioned on the chosen exam, so templates
    // print Y2's name, not the first exam's.
    EXPECT_EQ(m_dm->TYGSSNV()->asString(QStringLiteral("SinavKD")), QStringLiteral("Y2"));
    EXPECT_EQ(m_dm->TYGSSNV()->asString(QStringLiteral("SinavAd")),
              QStringLiteral("2. YGS DENEMESİ"));
}

// The YKS report card with "Karneye Form Resmini Ekle": both sessions' sheets of each student
// side by side; the lists never carry them.
TEST_F(ExamReportJobsTest, YksCardsCarryBothSessionsSheetsOnlyWhenAsked) {
    // Two different byte strings with explicit lengths, so each can be recognised in its own
    // picture column.
    const QByteArray first("\xFF\xD8 first \xFF\xD9", 11);
    const QByteArray second("\xFF\xD8 second \xFF\xD9", 12);
    const QDateTime now = QDateTime::currentDateTime();
    // Only student 301 gets pictures, one for each of the last key values 1 and 2; the other three
    // students have none.
    m_dm->pictures()->keep({QStringLiteral("YKS"), QStringLiteral("K1"), QString(), 12, 301, 1},
                           first, now);
    m_dm->pictures()->keep({QStringLiteral("YKS"), QStringLiteral("K1"), QString(), 12, 301, 2},
                           second, now);
    ReportRequest r = request(QStringLiteral("yks"), QStringLiteral("YKSK01"), QStringLiteral("12"),
                              QStringLiteral("K1"));
    // Uses the family's first listed order, so the test does not depend on an order's wording.
    r.order = ExamReportFamily::yks().orders.first().text;
    r.sheetPictures = true;
    ReportJobResult result = run(r);
    ASSERT_TRUE(result.refusal.isEmpty()) << result.refusal.toStdString();
    const QStringList numbers = column(QStringLiteral("OgrNo"));
    ASSERT_EQ(numbers.size(), 4);
    const int at = int(numbers.indexOf(QStringLiteral("301")));
    ASSERT_GE(at, 0);
    Query& q = *m_dm->Query1();
    EXPECT_EQ(q.valueAt(at, q.fieldIndex(QStringLiteral("FormResim"))).toByteArray(), first);
    EXPECT_EQ(q.valueAt(at, q.fieldIndex(QStringLiteral("FormResim2"))).toByteArray(), second);
    // The row after 301 (wrapping among the four) belongs to a student without a stored picture,
    // so its column is null.
    EXPECT_TRUE(q.valueAt((at + 1) % 4, q.fieldIndex(QStringLiteral("FormResim"))).isNull());
    // A minimal card with only the data band bound to "Sorgu" shows what applyMemos adds.
    ReportTemplate card;
    ReportBand data;
    data.name = QStringLiteral("MasterData1");
    data.dataSet = QStringLiteral("Sorgu");
    card.bands << data;
    // With pictures asked for, applyMemos adds a second band holding two objects, one per session
    // picture.
    result.applyMemos(card);
    ASSERT_EQ(card.bands.size(), 2);
    EXPECT_EQ(card.bands[1].objects.size(), 2);

    r.sheetPictures = false;
    result = run(r);
    EXPECT_LT(q.fieldIndex(QStringLiteral("FormResim")), 0);
    // The same card, now with two bands, goes back to one band when pictures are not asked for, so
    // the added band is removed, not just left empty.
    result.applyMemos(card);
    EXPECT_EQ(card.bands.size(), 1);

    ReportRequest list = request(QStringLiteral("yks"), QStringLiteral("YKSListe1"),
                                 QStringLiteral("12"), QStringLiteral("K1"));
    list.order = r.order;
    // Lists never get picture columns, even when sheetPictures is set.
    list.sheetPictures = true;
    ASSERT_TRUE(run(list).refusal.isEmpty());
    EXPECT_LT(q.fieldIndex(QStringLiteral("FormResim")), 0);
}
