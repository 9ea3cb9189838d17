// The YKS definitions without windows: the class defaults, the formula page's maxima, the
// stored formula rows, the duplicate check and deleting an exam with what belongs to it.

#include "YksDefinitions.h"

#include "CoreAppEnvironment.h"
#include "Database.h"
#include "ExamDefinitionStore.h"
#include "YksDefinitionsData.h"
#include "YksExam.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace yksdefs;

namespace {

class YksDefinitionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_dm = std::make_unique<TDM>(m_dir.path() + QStringLiteral("/Data"));
        ASSERT_TRUE(m_dm->startupError().isEmpty()) << m_dm->startupError().toStdString();
    }
    // The scalar helper returns an empty QVariant when the query yields no row, so a missing row
    // reads as 0 here.
    int count(const QString& sql, const QVariantList& values = {}) {
        return scalar(*m_dm, sql, values).toInt();
    }
    // Reads one stored formula row by exam code, class and sira, bound to :p0, :p1 and :p2 in that
    // order; a missing row reads as 0.0.
    double maxPuan(const QString& code, int sinif, int sira) {
        return scalar(*m_dm,
                      QStringLiteral("Select MaxPuan From YKSSNVFORMUL Where Sinavkd = :p0 And "
                                     "Sinif = :p1 And sira = :p2"),
                      {code, sinif, sira})
            .toDouble();
    }
    // Starting from an all-zero grid makes every column take the class defaults, since
    // withDefaults keeps only columns with a nonzero base (see the class-defaults test).
    YksDefinitions::Grid defaults(int sinif) {
        YksDefinitions::Grid g{};
        return YksDefinitions::withDefaults(g, YksDefinitions::classDefaults(*m_dm, sinif));
    }

    // m_dir is declared before m_dm, so m_dm is destroyed first and the data folder's database is
    // closed before the temporary folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
};

TEST_F(YksDefinitionsTest, DefaultMaximaAre500AndFollowTheKeyLengths) {
    const YksDefinitions::Grid g = defaults(11);
    const auto keys = fullKeys();
    for (const YksFormula& f : g)
        EXPECT_DOUBLE_EQ(f.maximum(keys), 500);
    // A 30-letter Türkçe key: 100 + 5 x 30 + 5 x 40 for TYT.
    auto shortTurkce = keys;
    shortTurkce[YksTests::Turkce] = key(30);
    EXPECT_DOUBLE_EQ(g[0].maximum(shortTurkce), 450);
    // The TYT Sosyal and TYT Fen keys have no coefficient.
    auto noTytSides = keys;
    noTytSides[YksTests::TSosyal].clear();
    noTytSides[YksTests::TFen].clear();
    for (const YksFormula& f : g)
        EXPECT_DOUBLE_EQ(f.maximum(noTytSides), 500);
    // Every coefficient goes with its own test: EA = 100 + 2 x 10 + 2 x 40 + 3 x 40 + 3 x 40.
    auto shortTurkceOnly = keys;
    shortTurkceOnly[YksTests::Turkce] = key(10);
    EXPECT_DOUBLE_EQ(g[1].maximum(shortTurkceOnly), 440);
    shortTurkceOnly = keys;
    shortTurkceOnly[YksTests::Fen] = key(10);
    EXPECT_DOUBLE_EQ(g[2].maximum(shortTurkceOnly), 410); // SAY: 3 x 30 less
    EXPECT_DOUBLE_EQ(g[3].maximum(shortTurkceOnly), 500); // SÖZ has no Fen
}

TEST_F(YksDefinitionsTest, ClassDefaultsFillCountsAndOnlyColumnsWithAZeroBase) {
    const std::vector<int> expected = {5,  5,  5,  5, 7,  7, 6,  24, 10, 6,
                                       11, 11, 12, 6, 40, 0, 14, 13, 13};
    EXPECT_EQ(YksDefinitions::classCounts(*m_dm, 11), expected);
    const auto d = YksDefinitions::classDefaults(*m_dm, 11);
    // Index 3 is the SÖZ formula, whose default gives Matematik no weight (mk 0).
    ASSERT_TRUE(d[3]);
    EXPECT_DOUBLE_EQ(d[3]->taban, 100);
    EXPECT_DOUBLE_EQ(d[3]->ek, 3);
    EXPECT_DOUBLE_EQ(d[3]->sk, 3);
    EXPECT_DOUBLE_EQ(d[3]->mk, 0);

    YksDefinitions::Grid g{};
    // A nonzero base of 120 makes withDefaults keep the whole column as typed, so fk stays 1
    // instead of the default.
    g[1] = {120, 1, 1, 1, 1, 1, 1};
    const YksDefinitions::Grid filled = YksDefinitions::withDefaults(g, d);
    EXPECT_DOUBLE_EQ(filled[1].taban, 120);
    EXPECT_DOUBLE_EQ(filled[1].fk, 1);
    // Columns 0 and 2 still have base 0, so they take the class-11 defaults: tk 5 and fk 3.
    EXPECT_DOUBLE_EQ(filled[0].tk, 5);
    EXPECT_DOUBLE_EQ(filled[2].fk, 3);

    // A class without default rows: the page keeps its values, the counts become 0.
    const YksDefinitions::Grid kept =
        YksDefinitions::withDefaults(g, YksDefinitions::classDefaults(*m_dm, 8));
    EXPECT_DOUBLE_EQ(kept[0].taban, 0);
    EXPECT_DOUBLE_EQ(kept[1].taban, 120);
    EXPECT_EQ(YksDefinitions::classCounts(*m_dm, 8), std::vector<int>(19, 0));
}

TEST_F(YksDefinitionsTest, SavingStoresTheFormulaPageAndReplacesIt) {
    // Posting is left to save, which must post the exam itself, as the Browse check below shows.
    addExam(*m_dm, 11, QStringLiteral("YKS1"), fullKeys(), false);
    Table& exams = *m_dm->TYKSSNV();
    // Counts set on the still unposted exam row are expected to reach every stored formula row.
    exams.setValue(QStringLiteral("MatSS"), 30);
    exams.setValue(QStringLiteral("GeoSS"), 10);
    YksDefinitions::Grid g = defaults(11);
    g[1].ek = 3.25;
    YksDefinitions::save(*m_dm, g);
    EXPECT_EQ(exams.state(), Table::State::Browse);
    EXPECT_TRUE(YksExam::find(*m_dm, 11, QStringLiteral("YKS1")));
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YKSSNVFORMUL Where Sinavkd = :p0"),
                    {QStringLiteral("YKS1")}),
              4);
    EXPECT_DOUBLE_EQ(maxPuan(QStringLiteral("YKS1"), 11, 1), 500);
    // Raising ek from 3 to 3.25 on a 40-letter key adds 0.25 x 40 = 10 to the default 500.
    EXPECT_DOUBLE_EQ(maxPuan(QStringLiteral("YKS1"), 11, 2), 510);
    EXPECT_EQ(
        scalar(*m_dm, QStringLiteral("Select Ad From YKSSNVFORMUL Where sira = 4")).toString(),
        QStringLiteral("SÖZ"));
    // Key lengths and the AYT counts of the exam go with every row.
    EXPECT_EQ(count(QStringLiteral("Select TSS + TMSS + ESS + SSS + MSS + FSS From YKSSNVFORMUL "
                                   "Where sira = 3")),
              240);
    // Packs both counts into one number: MatSS 30 and GeoSS 10 give 3010.
    EXPECT_EQ(count(QStringLiteral("Select MatSS * 100 + GeoSS From YKSSNVFORMUL Where sira = 2")),
              3010);

    // The page read back as the detail window reads it.
    Table& rows = *m_dm->TYKSSNVFORMUL();
    rows.setFilter(QStringLiteral("SinavKd='YKS1' And Sinif=11"));
    rows.setFiltered(true);
    ASSERT_TRUE(rows.locate(QStringLiteral("sira"), {2}));
    EXPECT_DOUBLE_EQ(YksFormula::fromCurrent(rows).ek, 3.25);
    EXPECT_DOUBLE_EQ(YksFormula::fromCurrent(rows).mk, 3);

    // A second save replaces the rows; a shorter key counts from then on.
    exams.edit();
    exams.setValue(QStringLiteral("TACevap"), key(30));
    g[0].taban = 150;
    YksDefinitions::save(*m_dm, g);
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YKSSNVFORMUL")), 4);
    // 150 + 150 + 200 = 500, with Türkçe now counting 30 letters.
    EXPECT_DOUBLE_EQ(maxPuan(QStringLiteral("YKS1"), 11, 1), 150 + 5 * 30 + 5 * 40);
}

TEST_F(YksDefinitionsTest, AFailedSaveLeavesExamAndFormulasAsTheyWere) {
    addExam(*m_dm, 11, QStringLiteral("YKS1"), fullKeys(), false);
    // The first save stores all four rows; the trigger below then aborts only the insert of sira 4
    // in the second save.
    YksDefinitions::save(*m_dm, defaults(11));
    // The last formula row cannot be written.
    m_dm->database()->exec(
        QStringLiteral("Create Trigger failFourth Before Insert On YKSSNVFORMUL When "
                       "NEW.sira = 4 Begin Select Raise(Abort, 'disk full'); End"));
    Table& exams = *m_dm->TYKSSNV();
    ASSERT_TRUE(exams.locate(QStringLiteral("SinavKD;Sinif"), {QStringLiteral("YKS1"), 11}));
    exams.edit();
    exams.setValue(QStringLiteral("TACevap"), key(10));
    YksDefinitions::Grid g = defaults(11);
    g[0].taban = 50;
    EXPECT_ANY_THROW(YksDefinitions::save(*m_dm, g));
    // Drops the pending edit of the exam row that the failed save left behind.
    exams.cancel();
    // Still four rows, the old maximum of 500 and the stored 40-letter key: neither the new
    // formula rows nor the shorter key were kept.
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YKSSNVFORMUL")), 4);
    EXPECT_DOUBLE_EQ(maxPuan(QStringLiteral("YKS1"), 11, 1), 500);
    EXPECT_EQ(YksExam::find(*m_dm, 11, QStringLiteral("YKS1"))->keys[0][0], key(40));
}

TEST_F(YksDefinitionsTest, DeleteTakesResultsAndFormulasOfItsOwnClassInOneTransaction) {
    // A code made to look like SQL is only a code, here and in the duplicate check.
    const QString hostile = QStringLiteral("X' Or '1'='1");
    // Each class gets the same code with four formula rows and one result, so together with X
    // below there are 12 formula rows and 3 results.
    for (int sinif : {11, 12}) {
        addExam(*m_dm, sinif, hostile, fullKeys(), false);
        YksDefinitions::save(*m_dm, defaults(sinif));
        addResult(*m_dm, sinif, hostile, 100 + sinif);
    }
    addExam(*m_dm, 11, QStringLiteral("X"), fullKeys(), false);
    YksDefinitions::save(*m_dm, defaults(11));
    addResult(*m_dm, 11, QStringLiteral("X"), 1);
    EXPECT_TRUE(YksDefinitions::codeTaken(*m_dm, 11, hostile));
    // A code padded with spaces counts as taken by the exam X.
    EXPECT_TRUE(YksDefinitions::codeTaken(*m_dm, 11, QStringLiteral(" X ")));
    // Class 9 has no exams, so no code is taken there.
    EXPECT_FALSE(YksDefinitions::codeTaken(*m_dm, 9, hostile));
    EXPECT_FALSE(YksDefinitions::codeTaken(*m_dm, 9, QStringLiteral("Y' Or '1'='1")));

    // A delete that fails at its last step leaves the results and formula rows too.
    Table& exams = *m_dm->TYKSSNV();
    ASSERT_TRUE(exams.locate(QStringLiteral("SinavKD;Sinif"), {hostile, 11}));
    // The trigger aborts only the exam delete, after any deletion of results and formulas has
    // already happened in the same transaction.
    m_dm->database()->exec(QStringLiteral("Create Trigger keepExam Before Delete On YKSSNV Begin "
                                          "Select Raise(Abort, 'locked'); End"));
    EXPECT_ANY_THROW(YksDefinitions::remove(*m_dm));
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YKSSONUC")), 3);
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YKSSNVFORMUL")), 12);
    m_dm->database()->exec(QStringLiteral("Drop Trigger keepExam"));
    // Re-reads the exam table after the failed delete before the exam is located again.
    exams.refresh();

    ASSERT_TRUE(exams.locate(QStringLiteral("SinavKD;Sinif"), {hostile, 11}));
    // Deletes the current exam (the look-alike code in class 11), so one result and four formula
    // rows go with it, leaving 2 results and 8 rows.
    YksDefinitions::remove(*m_dm);
    EXPECT_FALSE(YksExam::find(*m_dm, 11, hostile));
    EXPECT_TRUE(YksExam::find(*m_dm, 12, hostile));
    EXPECT_TRUE(YksExam::find(*m_dm, 11, QStringLiteral("X")));
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YKSSONUC")), 2);
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YKSSONUC Where Sinif = 11")), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YKSSNVFORMUL")), 8);
    EXPECT_EQ(count(QStringLiteral("Select count(*) From YKSSNVFORMUL Where Sinavkd = 'X'")), 4);
}

} // namespace
