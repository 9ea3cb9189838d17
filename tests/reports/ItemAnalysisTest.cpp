#include "ItemAnalysis.h"

#include "BuiltInTemplates.h"
#include "Database.h"
#include "ItemAnalysisJobs.h"
#include "ItemAnalysisReport.h"
#include "PreparedReport.h"
#include "ReportDataRegistry.h"
#include "ReportEngine.h"
#include "ReportExporter.h"
#include "ReportModuleSetup.h"
#include "TDM.h"
#include "Utf8Text.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr double kEps = 1e-4;

} // namespace

// Five students, four questions, worked out by hand. Scores 4, 3, 2, 1, 0: mean 2, variance
// 10 / 5 = 2, median 2. p = .8 .6 .4 .2, sum of pq = .8, KR-20 = 4/3 (1 - .8/2) = .8.
// The 27 % groups are one student each (5 x .27 rounds to 1): the first and the last, right
// and wrong on every question, so D = 1. Point-biserial of question 1: right mean 2.5, wrong
// mean 0: (2.5 - 0) / sqrt(2) x sqrt(.8 x .2) = .70711; question 2: right 3, wrong .5:
// 2.5 / sqrt(2) x sqrt(.24) = .86603.
TEST(ItemAnalysisTest, HandWorkedClassOfFive) {
    const ItemAnalysis a = ItemAnalysis::compute(QStringLiteral("ABCD"),
                                                 {QStringLiteral("ABCD"), QStringLiteral("ABCA"),
                                                  QStringLiteral("ABDA"), QStringLiteral("ACDA"),
                                                  QStringLiteral("CCDB")});
    EXPECT_EQ(a.scores(), (QList<int>{4, 3, 2, 1, 0}));
    EXPECT_NEAR(a.mean(), 2.0, kEps);
    EXPECT_NEAR(a.standardDeviation(), std::sqrt(2.0), kEps);
    EXPECT_NEAR(a.median(), 2.0, kEps);
    ASSERT_TRUE(a.kr20());
    EXPECT_NEAR(*a.kr20(), 0.8, kEps);
    ASSERT_EQ(a.items().size(), 4);
    const double p[] = {0.8, 0.6, 0.4, 0.2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(a.items()[i].difficulty, p[i], kEps) << i;
        ASSERT_TRUE(a.items()[i].discrimination);
        EXPECT_NEAR(*a.items()[i].discrimination, 1.0, kEps) << i;
        EXPECT_TRUE(a.items()[i].warning.isEmpty());
    }
    EXPECT_NEAR(*a.items()[0].pointBiserial, 0.70711, kEps);
    EXPECT_NEAR(*a.items()[1].pointBiserial, 0.86603, kEps);
    // Question 4 (key D): D once, A three times, B once.
    const auto& q4 = a.items()[3].optionShare;
    EXPECT_NEAR(q4[0], 0.6, kEps);
    EXPECT_NEAR(q4[1], 0.2, kEps);
    EXPECT_NEAR(q4[3], 0.2, kEps);
    // Score shares 100, 75, 50, 25, 0 %.
    const QList<ItemAnalysis::Bin>& h = a.histogram();
    ASSERT_EQ(h.size(), 10);
    EXPECT_EQ(h[0].count, 1);
    EXPECT_EQ(h[2].count, 1);
    EXPECT_EQ(h[5].count, 1);
    EXPECT_EQ(h[7].count, 1);
    EXPECT_EQ(h[9].count, 1);
    EXPECT_EQ(h[0].label, QStringLiteral("%0-9"));
    EXPECT_EQ(h[9].label, QStringLiteral("%90-100"));
}

// A cancelled key position, lower-case answers, a double mark, a blank, a short string and
// a question that the weak student gets right and the strong one wrong. Analysed: questions
// 1, 3, 4. Scores 1, 2, 1, 1 (mean 1.25, variance .1875, median 1); the strongest is the
// second student, the weakest the last in the given order among the equal scores.
// p = .5 .5 .25; sum pq = .6875; KR-20 = 3/2 (1 - .6875 / .1875) = -4.
// Question 4: upper wrong, lower right: D = -1; r = (1 - 4/3) / .43301 x .43301 = -.33333.
TEST(ItemAnalysisTest, CancelledBlankDoubleMarkAndNegativeDiscrimination) {
    const ItemAnalysis a = ItemAnalysis::compute(QStringLiteral("a*BC"),
                                                 {QStringLiteral("AXCD"), QStringLiteral("aXbd"),
                                                  QStringLiteral("B BD"), QStringLiteral("*  c")});
    ASSERT_EQ(a.items().size(), 3);
    EXPECT_EQ(a.items()[0].question, 1);
    EXPECT_EQ(a.items()[1].question, 3);
    EXPECT_EQ(a.items()[2].question, 4);
    EXPECT_EQ(a.scores(), (QList<int>{1, 2, 1, 1}));
    EXPECT_NEAR(a.mean(), 1.25, kEps);
    EXPECT_NEAR(a.standardDeviation(), std::sqrt(0.1875), kEps);
    EXPECT_NEAR(a.median(), 1.0, kEps);
    EXPECT_NEAR(*a.kr20(), -4.0, kEps);

    const ItemAnalysis::Item& q1 = a.items()[0];
    EXPECT_NEAR(q1.difficulty, 0.5, kEps);
    EXPECT_NEAR(q1.optionShare[0], 0.5, kEps); // "A" and "a"
    EXPECT_NEAR(q1.optionShare[1], 0.25, kEps);
    EXPECT_NEAR(q1.invalidShare, 0.25, kEps); // the double mark
    EXPECT_NEAR(*q1.pointBiserial, 0.57735, kEps);
    const ItemAnalysis::Item& q3 = a.items()[1];
    EXPECT_NEAR(q3.blankShare, 0.25, kEps);
    EXPECT_NEAR(*q3.discrimination, 1.0, kEps);
    const ItemAnalysis::Item& q4 = a.items()[2];
    EXPECT_NEAR(q4.difficulty, 0.25, kEps);
    EXPECT_NEAR(*q4.discrimination, -1.0, kEps);
    EXPECT_NEAR(*q4.pointBiserial, -1.0 / 3, kEps);
    EXPECT_EQ(q4.warning, u("Negatif ayırt edicilik"));

    EXPECT_EQ(a.histogram()[3].count, 3); // 1 of 3 right: 33 %
    EXPECT_EQ(a.histogram()[6].count, 1); // 2 of 3: 66 %
}

// Ten students: the 27 % groups hold three each (2.7 rounds to 3), and a question with a
// small difference between them is flagged as low.
TEST(ItemAnalysisTest, GroupsOfThreeAndLowDiscrimination) {
    // Question 1 separates the groups completely; question 2 is right for two of the upper
    // three and for two of the lower three: D = 0, flagged; question 3: 3 against 1.
    const QStringList answers = {
        QStringLiteral("AAA"), QStringLiteral("AAA"), QStringLiteral("ABA"), // scores 3 3 2
        QStringLiteral("AAB"), QStringLiteral("ABB"), QStringLiteral("ABB"), // 2 1 1
        QStringLiteral("BAB"), QStringLiteral("BBA"), QStringLiteral("BAB"), // 1 1 1
        QStringLiteral("BAB")};                                              // 1
    const ItemAnalysis a = ItemAnalysis::compute(QStringLiteral("AAA"), answers);
    // Ordered by score: students 1, 2 (3), 3, 4 (2), then the rest in the given order: the
    // upper three are 1, 2, 3 and the lower three 8, 9, 10.
    EXPECT_NEAR(*a.items()[0].discrimination, 1.0, kEps);
    EXPECT_NEAR(*a.items()[1].discrimination, 0.0, kEps);
    EXPECT_EQ(a.items()[1].warning, u("Düşük ayırt edicilik"));
    EXPECT_NEAR(*a.items()[2].discrimination, 2.0 / 3, kEps);
    EXPECT_EQ(a.items()[2].warning, QString());
}

TEST(ItemAnalysisTest, NothingToMeasureGivesNoFigures) {
    const ItemAnalysis none = ItemAnalysis::compute(QStringLiteral("ABC"), {});
    EXPECT_EQ(none.students(), 0);
    EXPECT_FALSE(none.kr20());
    EXPECT_FALSE(none.items()[0].discrimination);
    EXPECT_FALSE(none.items()[0].pointBiserial);

    // Everyone right: no spread, so no correlation and no reliability, and no division by 0.
    const ItemAnalysis same = ItemAnalysis::compute(
        QStringLiteral("AB"), {QStringLiteral("AB"), QStringLiteral("AB"), QStringLiteral("AB")});
    EXPECT_FALSE(same.kr20());
    EXPECT_FALSE(same.items()[0].pointBiserial);
    EXPECT_NEAR(same.items()[0].difficulty, 1.0, kEps);

    const ItemAnalysis cancelled =
        ItemAnalysis::compute(QStringLiteral("**"), {QStringLiteral("AB")});
    EXPECT_TRUE(cancelled.items().isEmpty());
    EXPECT_EQ(cancelled.histogram()[0].count, 0);
}

// The jobs read the stored answers and the exam's current key with bound values and print
// the report; the requirement messages come before any query.
class ItemAnalysisJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_dm = std::make_unique<TDM>(m_dir.filePath(QStringLiteral("Data")));
        ASSERT_TRUE(m_dm->startupError().isEmpty());
        Database& db = *m_dm->database();
        db.exec(QStringLiteral("INSERT INTO SnvTanim (SinavKd, SinavAdi, Ders, CevapA, CevapB) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("K1"), u("1. Dönem Matematik"), QStringLiteral("MAT"),
                 QStringLiteral("ABCD"), QStringLiteral("")});
        const char* const answers[] = {"ABCD", "abca", "ABDA", "ACDA", "CCDB"};
        int no = 100;
        for (const char* a : answers)
            db.exec(QStringLiteral("INSERT INTO SnvSonuc (SinavKd, Ders, OgrNo, KT, Cevap, "
                                   "Sinif, Sube) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("K1"), QStringLiteral("MAT"), ++no, QStringLiteral("a"),
                     QString::fromLatin1(a), QStringLiteral("9"), QStringLiteral("A")});
        db.exec(QStringLiteral("INSERT INTO YGSSNV (SinavKD, SinavAd, Sinif, MACevap) "
                               "VALUES (?, ?, ?, ?)"),
                {QStringLiteral("Y1"), QStringLiteral("YGS-1"), 11, QStringLiteral("ABCD")});
        for (const char* a : answers)
            db.exec(QStringLiteral("INSERT INTO YGSSONUC (SinavKd, Sinif, OgrNo, KT, MCevap) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {QStringLiteral("Y1"), 11, ++no, QStringLiteral("A"), QString::fromLatin1(a)});
        db.exec(QStringLiteral("INSERT INTO YKSSNV (SinavKD, SinavAd, Sinif, EBCevap) "
                               "VALUES (?, ?, ?, ?)"),
                {QStringLiteral("Y2"), QStringLiteral("YKS-1"), 12, QStringLiteral("ABCD")});
        for (const char* a : answers)
            db.exec(QStringLiteral("INSERT INTO YKSSONUC (SinavKd, Sinif, OgrNo, KT, KT2, "
                                   "ECevap) VALUES (?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("Y2"), 12, ++no, QStringLiteral("A"), QStringLiteral("B"),
                     QString::fromLatin1(a)});
    }

    ReportRequest request(const QString& family) const {
        ReportRequest r;
        r.family = family;
        r.kind = ItemAnalysisReport::kind();
        return r;
    }

    // Prints the job's report and returns its printed rows as text.
    QString printed(const ReportJobResult& result) {
        EXPECT_TRUE(result.refusal.isEmpty()) << result.refusal.toStdString();
        EXPECT_EQ(result.kind, ItemAnalysisReport::kind());
        ReportDataRegistry data;
        ReportModuleSetup::registerAdapters(*m_dm, data);
        result.addData(data);
        const PreparedReport report =
            ReportEngine::prepare(ItemAnalysisReport::makeTemplate(), data);
        EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join('\n').toStdString();
        QStringList lines;
        for (const QVariantList& row : ReportExporter::tableRows(report)) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << v.toString();
            lines << cells.join(QLatin1Char('|'));
        }
        return lines.join(QLatin1Char('\n'));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
};

TEST_F(ItemAnalysisJobsTest, EachFamilyPrintsItsTestOfTheChosenBooklet) {
    ReportRequest ktt = request(QStringLiteral("ktt"));
    ktt.exam = QStringLiteral("K1"); // one lesson: no need to choose it
    const QString kttText = printed(ItemAnalysisJobs::ktt(*m_dm, ktt));
    EXPECT_TRUE(kttText.contains(u("MAT dersi, A kitapçığı"))) << kttText.toStdString();
    EXPECT_TRUE(kttText.contains(u("1. Dönem Matematik")));
    // Question 1: 80,0 % chose the key A, marked.
    EXPECT_TRUE(kttText.contains(u("80,0 ✓"))) << kttText.toStdString();

    ReportRequest ygs = request(QStringLiteral("ygs"));
    ygs.exam = QStringLiteral("Y1");
    ygs.test = QStringLiteral("m");
    ygs.classText = QStringLiteral("11");
    EXPECT_TRUE(printed(ItemAnalysisJobs::ygs(*m_dm, ygs)).contains(u("Matematik testi")));

    // AYT tests go by the second sheet's booklet.
    ReportRequest yks = request(QStringLiteral("yks"));
    yks.exam = QStringLiteral("Y2");
    yks.test = QStringLiteral("E");
    yks.booklet = QStringLiteral("B");
    EXPECT_TRUE(printed(ItemAnalysisJobs::yks(*m_dm, yks)).contains(u("AYT Edebiyat testi, B")));
}

TEST_F(ItemAnalysisJobsTest, RequirementsAndHostileTexts) {
    const struct {
        const char* family;
        const char* exam;
        const char* test;
        const char* booklet;
        const char* classText;
        const char* message;
    } cases[] = {
        {"ktt", "", "", "", "", "Madde analizi için sınav seçiniz."},
        {"ktt", "K1", "", "E", "", "Kitapçık A, B, C ya da D olmalı."},
        {"ktt", "K1", "", "B", "", "B kitapçığının cevap anahtarı boş."},
        {"ktt", "K1", "", "C", "", "C kitapçığının cevap anahtarı boş."},
        {"ktt", "K1' OR '1'='1", "", "", "", "Sınav bulunamadı."},
        {"ygs", "Y1", "", "", "", "Madde analizi için test seçiniz."},
        {"ygs", "Y1", "M; DROP TABLE YGSSONUC", "", "", "Madde analizi için test seçiniz."},
        {"ygs", "Y1", "M", "C", "", "Kitapçık A ya da B olmalı."},
        {"ygs", "Y1", "M", "", "on bir", "Sınıf bir sayı olmalı."},
        {"ygs", "Y1", "M", "", "10", "Sınav bulunamadı."},
        {"ygs", "Y1", "T", "", "", "A kitapçığının Türkçe cevap anahtarı boş."},
        {"yks", "Y2", "E", "A", "", "A kitapçığının AYT Edebiyat cevap anahtarı boş."},
        {"yks", "Y2", "E", "B", "9", "Sınav bulunamadı."},
    };
    for (const auto& c : cases) {
        ReportRequest r = request(QString::fromLatin1(c.family));
        r.exam = u(c.exam);
        r.test = u(c.test);
        r.booklet = u(c.booklet);
        r.classText = u(c.classText);
        const ReportJobResult result =
            r.family == QLatin1String("ktt")   ? ItemAnalysisJobs::ktt(*m_dm, r)
            : r.family == QLatin1String("ygs") ? ItemAnalysisJobs::ygs(*m_dm, r)
                                               : ItemAnalysisJobs::yks(*m_dm, r);
        EXPECT_EQ(result.refusal, u(c.message)) << c.family << " " << c.exam << " " << c.test;
    }
    // The injected texts above found nothing and changed nothing.
    EXPECT_EQ(m_dm->database()->scalar(QStringLiteral("SELECT COUNT(*) FROM YGSSONUC")).toInt(), 5);

    // A second lesson in the exam makes the lesson a choice.
    m_dm->database()->exec(QStringLiteral("INSERT INTO SnvTanim (SinavKd, Ders, CevapA) "
                                          "VALUES ('K1', 'FIZ', 'AB')"));
    ReportRequest two = request(QStringLiteral("ktt"));
    two.exam = QStringLiteral("K1");
    EXPECT_EQ(ItemAnalysisJobs::ktt(*m_dm, two).refusal, u("Madde analizi için ders seçiniz."));

    // The filters narrow the students; none left is said so.
    ReportRequest branch = request(QStringLiteral("ktt"));
    branch.exam = QStringLiteral("K1");
    branch.lesson = QStringLiteral("MAT");
    branch.branch = QStringLiteral("B");
    EXPECT_EQ(ItemAnalysisJobs::ktt(*m_dm, branch).refusal, u("Seçime uyan sonuç yok."));
}
