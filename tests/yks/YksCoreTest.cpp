// The GUI-free YKS core against a real data folder: the score rule and its rounding, the
// booklet decision, a student's two sheets landing in one row in either order, re-reads,
// zero question totals, evaluation after corrections, the sheet-type mark and batch reading
// of rendered webcam pictures.

#include "Database.h"
#include "ExamFilters.h"
#include "NormalisedSheet.h"
#include "SheetEvidence.h"
#include "SheetPictureStore.h"
#include "TestEngine.h"
#include "YksBatchReader.h"
#include "YksEvaluator.h"
#include "YksExam.h"
#include "YksScoring.h"
#include "YksSheetReader.h"
#include "YksSheetScorer.h"
#include "YksTestData.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <gtest/gtest.h>

using namespace ykstest;

namespace {

// The exam code that SetUp gives both the class-11 and the class-12 exam, so a lookup by code
// alone is ambiguous and every helper also takes the class.
const QString kCode = QStringLiteral("YKS1");

// The letter after `c`: a wrong answer to a key letter.
QChar wrong(QChar c) {
    // Finds c's place in ABCDE and takes the letter at that place in BCDEA, so C (index 2) gives D
    // and E wraps round to A; the result always differs from c, which makes it a wrong answer.
    return QLatin1Char("BCDEA"[QStringLiteral("ABCDE").indexOf(c)]);
}

// `right` answers as the key, then `wrongs` wrong ones, the rest blank (40 in all).
QString answers(const QString& key, int right, int wrongs = 0) {
    QString a;
    // Always yields exactly 40 characters, the length of a full answer block; positions past the
    // key's length stay blank even when right or wrongs reach them. With a 40-letter key,
    // answers(k, 30, 10) gives 30 key letters, then 10 shifted letters, and no blanks.
    for (int i = 0; i < 40; ++i) {
        if (i < right && i < key.size())
            a += key.at(i);
        else if (i < right + wrongs && i < key.size())
            a += wrong(key.at(i));
        else
            a += QLatin1Char(' ');
    }
    return a;
}

using Blocks = std::array<QString, 4>;

// Each test gets a fresh data folder inside a temporary directory, with three students (201 and
// 202 in class 11, 301 in class 12) and two exams under the same code whose keys differ by class;
// the student table is left filtered to class 11.
class YksCore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        TestEngine::prepareDataFolder(dataDir());
        // prepareDataFolder is a helper, so a fatal failure or skip inside it only ends the
        // helper; checking here keeps SetUp from opening a half-made folder.
        if (HasFatalFailure() || IsSkipped())
            return;
        m_dm = std::make_unique<TDM>(dataDir());
        // The message printed on failure is the startup error itself, so a broken folder shows why
        // it broke.
        ASSERT_TRUE(m_dm->startupError().isEmpty()) << m_dm->startupError().toStdString();
        addStudent(*m_dm, {201, QStringLiteral("11"), QStringLiteral("A"), QStringLiteral("Zeynep"),
                           QStringLiteral("Kaya")});
        addStudent(*m_dm, {202, QStringLiteral("11"), QStringLiteral("B"), QStringLiteral("Ali"),
                           QStringLiteral("Şahin")});
        addStudent(*m_dm, {301, QStringLiteral("12"), QStringLiteral("A"), QStringLiteral("Ece"),
                           QStringLiteral("Demir")});
        // Class 11 uses fullKeys(0) as booklet A and fullKeys(1) as booklet B; the sheet helpers
        // below rely on this pairing.
        addExam(*m_dm, 11, kCode, fullKeys(0), fullKeys(1));
        // The same code in another class, with other keys.
        addExam(*m_dm, 12, kCode, fullKeys(2), fullKeys(3));
        // The scorer finds students through the filtered student table, so only class-11 numbers
        // are found until a test calls useClass with another class.
        useClass(11);
    }

    QString dataDir() const { return m_dir.path() + QStringLiteral("/Data"); }

    void useClass(int sinif) {
        // Both steps are needed: the filter text alone does not restrict the table until filtering
        // is switched on.
        m_dm->TOgrenci()->setFilter(ExamFilters::classStudents(sinif));
        m_dm->TOgrenci()->setFiltered(true);
    }
    YksExam exam(int sinif = 11, const QString& code = kCode) {
        // Dereferences the found exam directly, so callers only name a class and code that SetUp
        // or the test itself has added.
        return *YksExam::find(*m_dm, sinif, code);
    }

    YksStoreResult store(int number, bool tyt, const QString& booklet, const Blocks& blocks,
                         int sinif = 11, const QString& code = kCode,
                         const SheetEvidence* evidence = nullptr) {
        YksSheetScorer scorer(*m_dm);
        QStringList b;
        for (const QString& s : blocks)
            b << s;
        // The number goes in padded to five digits (201 becomes "00201"), and the session is "1"
        // for a TYT sheet and "2" for an AYT sheet.
        return scorer.store(QString::number(number).rightJustified(5, QLatin1Char('0')),
                            tyt ? QStringLiteral("1") : QStringLiteral("2"), booklet, b,
                            exam(sinif, code), evidence);
    }

    // The TYT sheet of the score example: Türkçe 30, T. Sosyal 10, Temel Matematik 20, T. Fen
    // 10 right answers of booklet A.
    Blocks tytSheet() {
        const Keys k = fullKeys(0);
        // Blocks 0 to 3 are the four TYT tests. With no wrong answers each net equals its right
        // count: 30 + 10 + 20 + 10 = 70 of 120.
        return {answers(k[0], 30), answers(k[1], 10), answers(k[2], 20), answers(k[3], 10)};
    }
    // The AYT sheet of the example, booklet B: Edebiyat 20, Sosyal blank, Matematik 30, Fen 10.
    Blocks aytSheet() {
        const Keys k = fullKeys(1);
        // Blocks 4 to 7 of the key list are the AYT tests; block 5 stays 40 blanks, so that test
        // has no right answers.
        return {answers(k[4], 20), QString(40, QLatin1Char(' ')), answers(k[6], 30),
                answers(k[7], 10)};
    }

    QVariantMap row(int number, int sinif = 11, const QString& code = kCode) {
        // Reads the single YKSSONUC row for this student, class and exam code, keyed by field
        // name.
        return resultRow(*m_dm, QStringLiteral("YKSSONUC"), number, sinif, code);
    }
    int count(const QString& sql) { return firstNumber(*m_dm, sql); }
    void setExamField(int sinif, const QString& field, const QVariant& value) {
        // Only touches the kCode exam row of the given class, so tests that build other codes
        // cannot edit them through this helper.
        ygstest::setExamField(*m_dm, QStringLiteral("YKSSNV"), kCode, sinif, field, value);
    }

    // Declared before m_dm, so it is destroyed after it and the database is closed before its
    // folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
};

// The scoring fields of a row, without its identity and record number.
QVariantMap scoring(QVariantMap m) {
    // Dropping these identity fields lets rows of different students or exam codes be compared
    // field by field on their scores and answers alone.
    for (const char* f : {"REF", "OGRNO", "AD", "SOYAD", "SUBE", "SINAVKD", "SINAVAD"})
        m.remove(QLatin1String(f));
    return m;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The score rule

TEST(YksScoringTest, ScoreRuleWithItsRounding) {
    using N = std::array<double, YksTests::kCount>;
    using S = std::array<int, YksTests::kCount>;
    // Question totals of the eight tests: TYT 40 + 20 + 40 + 20 = 120, each AYT test 40.
    const S full = {40, 20, 40, 20, 40, 40, 40, 40};
    struct Case {
        const char* what;
        N nets;
        S ss;
        double tyt, ea, say, soz;
    };
    // The expected values of the first case follow from TYT 333.333 weighted 0.4 plus an AYT part
    // weighted 0.6: SAY uses (30 + 10) / 80 x 400 + 100 = 300, giving 313.333, and SÖZ uses (20 +
    // 0) / 80 x 400 + 100 = 200, giving 253.333.
    const Case cases[] = {
        // 70 / 120 x 400 + 100 = 333.333...; EA = 333.333 x 0.4 + 210 x 0.6 = 343.3332.
        {"score example",
         {30, 10, 20, 10, 20, 0, 30, 10},
         full,
         333.333,
         343.333,
         313.333,
         253.333},
        {"every net full", {40, 20, 40, 20, 40, 40, 40, 40}, full, 500, 500, 500, 500},
        {"every net zero", {}, full, 100, 100, 100, 100},
        // 1 / 120 x 400 + 100 = 103.3333...; 0.5 / 120 x 400 = 1.6666... rounds up.
        {"thirds", {1, 0, 0, 0, 0, 0, 0, 0}, full, 103.333, 101.333, 101.333, 101.333},
        {"halves round up", {0.5, 0, 0, 0, 0, 0, 0, 0}, full, 101.667, 100.667, 100.667, 100.667},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empty previous scores: every total is non-zero here, so each score must be computed
        // fresh.
        const YksScores s = YksScoring::applyRule(c.nets, c.ss, {});
        ASSERT_TRUE(s.tyt && s.ea && s.say && s.soz);
        // Exact comparison works only because the returned scores are already rounded to three
        // decimals, as the r3 checks below show.
        EXPECT_EQ(*s.tyt, c.tyt);
        EXPECT_EQ(*s.ea, c.ea);
        EXPECT_EQ(*s.say, c.say);
        EXPECT_EQ(*s.soz, c.soz);
    }
    // The stored value is exactly the shown text read back.
    EXPECT_EQ(YksScoring::r3(333.3333333L), 333.333);
    EXPECT_EQ(YksScoring::r3(343.3332L), 343.333);
    // A half in the fourth decimal rounds away from zero for both signs, giving 0.001 and -0.001.
    EXPECT_EQ(YksScoring::r3(0.0005L), 0.001);
    EXPECT_EQ(YksScoring::r3(-0.0005L), -0.001);
    // Just below the half, the value rounds down to 2.
    EXPECT_EQ(YksScoring::r3(2.0004999L), 2.0);
    EXPECT_EQ(YksScoring::r3(12345.6785L), 12345.679);
    EXPECT_EQ(YksScoring::r3(1e-9L), 0.0);
}

TEST(YksScoringTest, ZeroQuestionTotalsKeepThePreviousScores) {
    using N = std::array<double, YksTests::kCount>;
    // The same nets as the score example; only the question totals and the previous scores change
    // from case to case.
    const N nets = {30, 10, 20, 10, 20, 0, 30, 10};
    const YksScores previous{111.0, 222.0, 333.0, 444.0};
    struct Case {
        const char* what;
        std::array<int, YksTests::kCount> ss;
        YksScores prev;
        bool tytNew, ayNew, sayNew;
    };
    // Zeroing Türkçe alone is enough to keep TYT; zeroing Edebiyat keeps EA, SÖZ and SAY; zeroing
    // AYT Matematik and Fen keeps only SAY while EA and SÖZ are still computed.
    const Case cases[] = {
        {"no Türkçe keeps TYT", {0, 20, 40, 20, 40, 40, 40, 40}, previous, false, true, true},
        {"no Edebiyat keeps all three, Matematik and Fen answered",
         {40, 20, 40, 20, 0, 40, 40, 40},
         previous,
         true,
         false,
         false},
        {"no AYT Matematik and Fen questions keep SAY",
         {40, 20, 40, 20, 40, 40, 0, 0},
         previous,
         true,
         true,
         false},
        {"nothing before and nothing now stays nothing",
         {40, 20, 40, 20, 40, 40, 0, 0},
         {},
         true,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const YksScores s = YksScoring::applyRule(nets, c.ss, c.prev);
        if (!c.tytNew)
            EXPECT_EQ(s.tyt, c.prev.tyt);
        else
            EXPECT_NE(s.tyt, c.prev.tyt);
        if (!c.ayNew) {
            EXPECT_EQ(s.ea, c.prev.ea);
            EXPECT_EQ(s.soz, c.prev.soz);
        } else {
            // The optional must hold a value before it is dereferenced in the next check.
            ASSERT_TRUE(s.ea && s.soz);
            EXPECT_TRUE(std::isfinite(*s.ea) && std::isfinite(*s.soz));
        }
        // In the last case both sides are empty, so "kept" means SAY stays without a value.
        if (!c.sayNew)
            EXPECT_EQ(s.say, c.prev.say);
        else
            ASSERT_TRUE(s.say && std::isfinite(*s.say));
    }
}

TEST(YksScoringTest, BookletDecision) {
    YksExam e;
    e.keys = {};
    const Keys a = fullKeys(0);
    const Keys b = fullKeys(1);
    for (std::size_t t = 0; t < a.size(); ++t)
        e.keys[t] = {a[t], b[t]};
    std::array<QString, YksTests::kCount> tyt{};
    // Twelve answers agree with booklet B's Türkçe key and only by chance with A's, so B is the
    // closer booklet.
    tyt[0] = answers(b[0], 12); // Türkçe closer to B
    std::array<QString, YksTests::kCount> tie{};
    tie[0] = QString(); // nothing answered: a tie
    std::array<QString, YksTests::kCount> ayt{};
    ayt[5] = answers(b[5], 5);  // AYT Sosyal closer to B
    // Thirty A matches in Edebiyat would outweigh five B matches in Sosyal if Edebiyat were
    // counted; B winning shows it is left out.
    ayt[4] = answers(a[4], 30); // Edebiyat does not take part in the decision
    struct Case {
        const char* what;
        QString read;
        std::array<QString, YksTests::kCount> answers;
        QString expected;
    };
    // A read letter A or B is taken as read, even with no answers to support it; a blank or a
    // double mark ("*") is decided by the answers, and a tie falls to A.
    const Case cases[] = {
        {"read A", QStringLiteral("A"), tyt, QStringLiteral("A")},
        {"read B", QStringLiteral("B"), tie, QStringLiteral("B")},
        {"blank, Türkçe closer to B", QString(), tyt, QStringLiteral("B")},
        {"double mark, Türkçe closer to B", QStringLiteral("*"), tyt, QStringLiteral("B")},
        {"blank, a tie", QString(), tie, QStringLiteral("A")},
        {"blank, AYT Sosyal closer to B, Edebiyat ignored", QString(), ayt, QStringLiteral("B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(YksScoring::decideBooklet(c.read, c.answers, e), c.expected);
    }
    // B without Türkçe, AYT Matematik and AYT Fen B keys is A, whatever the other B keys hold.
    e.keys[YksTests::Turkce][1].clear();
    // A key of only spaces counts as missing, the same as a cleared one.
    e.keys[YksTests::Matematik][1] = QStringLiteral("   ");
    e.keys[YksTests::Fen][1].clear();
    EXPECT_EQ(YksScoring::decideBooklet(QStringLiteral("B"), tie, e), QStringLiteral("A"));
    // Restoring only the Fen B key is enough for a read B to stand again.
    e.keys[YksTests::Fen][1] = b[7];
    EXPECT_EQ(YksScoring::decideBooklet(QStringLiteral("B"), tie, e), QStringLiteral("B"));
}

// ---------------------------------------------------------------------------------------
// Storing sheets

TEST_F(YksCore, BothSheetsOfAStudentLandInOneRowInEitherOrder) {
    // 201: TYT first; 202: AYT first.
    const YksStoreResult first = store(201, true, QStringLiteral("A"), tytSheet());
    ASSERT_EQ(first.status, YksStoreResult::Status::Stored);
    // appended is true only when the store created a new row.
    EXPECT_TRUE(first.appended);
    QVariantMap r = row(201);
    EXPECT_DOUBLE_EQ(r.value("TYT").toDouble(), 333.333);
    // With no AYT sheet yet, the AYT part is 100, so EA is 0.4 x 333.333 + 60.
    EXPECT_DOUBLE_EQ(r.value("EA").toDouble(), 193.333); // 333.333 x 0.4 + 100 x 0.6
    EXPECT_EQ(r.value("KT").toString(), "A");
    // KT2 stays empty until the AYT session is stored.
    EXPECT_TRUE(r.value("KT2").isNull());

    const YksStoreResult aytFirst = store(202, false, QStringLiteral("B"), aytSheet());
    EXPECT_TRUE(aytFirst.appended);
    r = row(202);
    // No TYT sheet yet: its tests have no answers, Türkçe has 40 questions, so TYT is 100.
    EXPECT_DOUBLE_EQ(r.value("TYT").toDouble(), 100);
    EXPECT_DOUBLE_EQ(r.value("EA").toDouble(), 250); // 100 x 0.4 + 350 x 0.6
    EXPECT_EQ(r.value("TD").toInt(), 0);
    EXPECT_TRUE(r.value("TCevap").toString().trimmed().isEmpty());

    // The second sheet finds the row made by the first and updates it, so rowId is unchanged and
    // nothing is appended.
    const YksStoreResult second = store(201, false, QStringLiteral("B"), aytSheet());
    EXPECT_FALSE(second.appended);
    EXPECT_EQ(second.rowId, first.rowId);
    store(202, true, QStringLiteral("A"), tytSheet());
    // Four stores for two students leave exactly two rows.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From YKSSONUC")), 2);

    r = row(201);
    // The hand calculation.
    EXPECT_EQ(r.value("KT").toString(), "A");
    EXPECT_EQ(r.value("KT2").toString(), "B");
    EXPECT_EQ(r.value("TDCEVAP").toString(), fullKeys(0)[0]);
    EXPECT_EQ(r.value("EDCEVAP").toString(), fullKeys(1)[4]);
    EXPECT_EQ(r.value("TSS").toInt(), 40);
    EXPECT_EQ(r.value("TSSS").toInt(), 20);
    EXPECT_EQ(r.value("TD").toInt(), 30);
    EXPECT_DOUBLE_EQ(r.value("TN").toDouble(), 30);
    EXPECT_DOUBLE_EQ(r.value("TSN").toDouble(), 10);
    EXPECT_EQ(r.value("TTARD").toInt(), 5);
    // The ten Sosyal right answers split 5 and 5 over the first two sub-tests, and the ten Fen
    // right answers split 7 and 3.
    EXPECT_EQ(r.value("TCOGD").toInt(), 5);
    EXPECT_EQ(r.value("TFELD").toInt(), 0);
    EXPECT_EQ(r.value("TFIZD").toInt(), 7);
    EXPECT_EQ(r.value("TKIMD").toInt(), 3);
    EXPECT_EQ(r.value("EDEBD").toInt(), 20);
    EXPECT_EQ(r.value("MATD").toInt(), 30);
    EXPECT_EQ(r.value("GEOSS").toInt(), 0);
    EXPECT_EQ(r.value("FIZD").toInt(), 10);
    // Question totals 120 for TYT plus 4 x 40 for AYT give 280; right answers 70 + 60 give 130.
    EXPECT_EQ(r.value("TOPSS").toInt(), 280);
    EXPECT_EQ(r.value("TOPD").toInt(), 130);
    EXPECT_DOUBLE_EQ(r.value("TOPN").toDouble(), 130);
    EXPECT_DOUBLE_EQ(r.value("TYT").toDouble(), 333.333);
    EXPECT_DOUBLE_EQ(r.value("EA").toDouble(), 343.333);
    EXPECT_DOUBLE_EQ(r.value("SAY").toDouble(), 313.333);
    EXPECT_DOUBLE_EQ(r.value("SOZ").toDouble(), 253.333);
    // Sosyal's stored key has 20 letters, its question count, not the 40 of the answer block.
    EXPECT_EQ(r.value("TSCEVAP").toString().size(), 20);

    // The other order gives the same row.
    EXPECT_EQ(scoring(row(202)), scoring(r));
}

TEST_F(YksCore, AReReadReplacesOnlyItsSession) {
    store(201, true, QStringLiteral("A"), tytSheet());
    store(201, false, QStringLiteral("B"), aytSheet());
    const QVariantMap before = row(201);

    // The TYT sheet again, with booklet B and another Türkçe: the AYT session stays.
    const Keys kb = fullKeys(1);
    // Booklet B Türkçe with 10 right and 8 wrong; the other TYT blocks are empty strings rather
    // than 40 blanks.
    store(201, true, QStringLiteral("B"), {answers(kb[0], 10, 8), QString(), QString(), QString()});
    QVariantMap after = row(201);
    EXPECT_EQ(after.value("KT").toString(), "B");
    EXPECT_EQ(after.value("KT2").toString(), "B");
    EXPECT_EQ(after.value("TD").toInt(), 10);
    EXPECT_EQ(after.value("TY").toInt(), 8);
    // With four wrong answers cancelling one right, the net is 10 - 8 / 4 = 8, and TYT becomes 8 /
    // 120 x 400 + 100.
    EXPECT_DOUBLE_EQ(after.value("TN").toDouble(), 8);
    EXPECT_EQ(after.value("TMD").toInt(), 0);
    EXPECT_DOUBLE_EQ(after.value("TYT").toDouble(), YksScoring::r3(8.0L / 120 * 400 + 100));
    // Every AYT field must be unchanged by a TYT re-read.
    for (const char* f : {"ECEVAP", "EDCEVAP", "ED", "EN", "MD", "MN", "FD", "EDEBD", "FIZD"})
        EXPECT_EQ(after.value(QLatin1String(f)), before.value(QLatin1String(f))) << f;
    EXPECT_NE(after.value("EA"), before.value("EA")); // follows the new TYT

    // The AYT sheet again: the new TYT session stays.
    const Keys ka = fullKeys(0);
    // The re-read AYT sheet has only Edebiyat; Matematik's counts drop to 0 rather than keeping
    // the earlier 30.
    store(201, false, QStringLiteral("A"), {answers(ka[4], 40), QString(), QString(), QString()});
    after = row(201);
    EXPECT_EQ(after.value("KT").toString(), "B");
    EXPECT_EQ(after.value("KT2").toString(), "A");
    EXPECT_EQ(after.value("TD").toInt(), 10);
    EXPECT_EQ(after.value("ED").toInt(), 40);
    EXPECT_EQ(after.value("MD").toInt(), 0);
    // However many re-reads, the student still has one row.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From YKSSONUC")), 1);
}

TEST_F(YksCore, ZeroQuestionCountsNeverStoreANonNumber) {
    // Türkçe, AYT Matematik and AYT Fen without keys: no TYT, and SAY has no questions.
    Keys a = fullKeys(0);
    a[YksTests::Turkce].clear();
    a[YksTests::Matematik].clear();
    a[YksTests::Fen].clear();
    // Only booklet A keys are given, with Türkçe, AYT Matematik and AYT Fen empty.
    addExam(*m_dm, 11, QStringLiteral("EKSIK"), a);
    store(201, true, QStringLiteral("A"), tytSheet(), 11, QStringLiteral("EKSIK"));
    QVariantMap r = row(201, 11, QStringLiteral("EKSIK"));
    ASSERT_FALSE(r.isEmpty());
    EXPECT_TRUE(r.value("TYT").isNull());
    EXPECT_EQ(r.value("TSS").toInt(), 0);
    // Edebiyat has questions: EA and SÖZ are computed from an empty TYT (0); SAY stays empty.
    EXPECT_DOUBLE_EQ(r.value("EA").toDouble(), 0.6 * 100);
    EXPECT_TRUE(r.value("SAY").isNull());

    store(201, false, QStringLiteral("A"), {answers(a[4], 40), QString(), QString(), QString()}, 11,
          QStringLiteral("EKSIK"));
    r = row(201, 11, QStringLiteral("EKSIK"));
    // With Matematik at zero questions, Edebiyat's 40 of 40 alone makes the AYT part 500.
    EXPECT_DOUBLE_EQ(r.value("EA").toDouble(), 0.6 * 500); // 40 of 40 Edebiyat, no Matematik
    EXPECT_TRUE(r.value("SAY").isNull());
    // A row where SAY differs from itself would hold a non-number; an empty SAY never matches, so
    // the count stays 0.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From YKSSONUC Where SAY <> SAY")), 0);
}

TEST_F(YksCore, BookletBWithoutKeysIsScoredWithA) {
    Keys noB = fullKeys(1);
    noB[YksTests::Turkce].clear();
    noB[YksTests::Matematik].clear();
    noB[YksTests::Fen].clear();
    addExam(*m_dm, 11, QStringLiteral("TEKA"), fullKeys(0), noB);
    // The sheet is read as booklet B but filled with booklet A's answers.
    const YksStoreResult r =
        store(201, true, QStringLiteral("B"), tytSheet(), 11, QStringLiteral("TEKA"));
    // The store reports A and writes A to KT, so the score is the A example's 333.333.
    EXPECT_EQ(r.booklet, "A");
    EXPECT_EQ(row(201, 11, QStringLiteral("TEKA")).value("KT").toString(), "A");
    EXPECT_DOUBLE_EQ(row(201, 11, QStringLiteral("TEKA")).value("TYT").toDouble(), 333.333);
}

TEST_F(YksCore, UnknownNumberAndOtherClassStoreNothing) {
    // 999 belongs to no student in any class.
    EXPECT_EQ(store(999, true, QStringLiteral("A"), tytSheet()).status,
              YksStoreResult::Status::StudentNotFound);
    // 301 is in class 12: not found while the class-11 students are listed.
    const YksStoreResult other = store(301, true, QStringLiteral("A"), tytSheet());
    EXPECT_EQ(other.status, YksStoreResult::Status::StudentNotFound);
    // The padded "00301" is reported back without its leading zeros.
    EXPECT_EQ(other.numberText, "301");
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From YKSSONUC")), 0);
}

// ---------------------------------------------------------------------------------------
// Evaluation

TEST_F(YksCore, EvaluationAfterACorrectedKey) {
    store(201, true, QStringLiteral("A"), tytSheet());
    store(201, false, QStringLiteral("B"), aytSheet());
    const Keys kb = fullKeys(1);
    store(202, true, QStringLiteral("B"), {answers(kb[0], 30), QString(), QString(), QString()});
    // Only the AYT sheet of this one: its TYT keys and counts stay as stored.
    useClass(12);
    store(301, false, QStringLiteral("A"),
          {answers(fullKeys(2)[4], 40), QString(), QString(), QString()}, 12);
    useClass(11);
    const QVariantMap b201 = row(201);
    const QVariantMap b202 = row(202);
    const QVariantMap b301 = row(301, 12);

    // Question 1 of booklet A's Türkçe corrected: 201 (booklet A) now has it wrong.
    QString key = fullKeys(0)[0];
    key[0] = wrong(key.at(0));
    setExamField(11, QStringLiteral("TACevap"), key);
    int calls = 0;
    // The callback is called once per row with the number done so far and then once more at the
    // end, giving 0, 1, 2 for two class-11 rows; returning true lets evaluation go on.
    const int done = YksEvaluator::evaluate(*m_dm->database(), kCode, 11, [&](int d, int total) {
        EXPECT_EQ(total, 2);
        EXPECT_EQ(d, calls++);
        return true;
    });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(calls, 3);
    QVariantMap r = row(201);
    EXPECT_EQ(r.value("TD").toInt(), 29);
    EXPECT_EQ(r.value("TY").toInt(), 1);
    // The corrected key turns one right into a wrong: 29 - 1 / 4 = 28.75, and the TYT nets become
    // 28.75 + 10 + 20 + 10 = 68.75.
    EXPECT_DOUBLE_EQ(r.value("TN").toDouble(), 28.75);
    EXPECT_EQ(r.value("TDCEVAP").toString(), key);
    // The stored answer at the corrected question must be lower case.
    EXPECT_EQ(r.value("TCEVAP").toString().at(0), r.value("TCEVAP").toString().at(0).toLower());
    EXPECT_EQ(r.value("TKONTROL").toString().left(2), "YD");
    EXPECT_DOUBLE_EQ(r.value("TYT").toDouble(), YksScoring::r3(68.75L / 120 * 400 + 100));
    EXPECT_NE(r.value("EA"), b201.value("EA"));
    EXPECT_EQ(r.value("ED"), b201.value("ED"));
    EXPECT_EQ(row(202).value("TD"), b202.value("TD")); // booklet B: Türkçe unchanged
    EXPECT_EQ(row(301, 12), b301);                     // another class

    // Put it back: the wrong answer is right again and stored in upper case.
    setExamField(11, QStringLiteral("TACevap"), fullKeys(0)[0]);
    YksEvaluator::evaluate(*m_dm->database(), kCode, 11);
    // Evaluating with the original key restores the row exactly, upper-case answer included.
    EXPECT_EQ(row(201), b201);

    // DY 0: every net is its right count. TTarihSS 5 -> 6: question 6 moves to Tarih.
    setExamField(11, QStringLiteral("DY"), 0);
    setExamField(11, QStringLiteral("TTarihSS"), 6);
    store(201, true, QStringLiteral("A"),
          {answers(fullKeys(0)[0], 30, 10), answers(fullKeys(0)[1], 10), QString(), QString()});
    EXPECT_EQ(row(201).value("TY").toInt(), 10);
    // With DY 0 the ten wrong answers cost nothing, so the net stays at the right count.
    EXPECT_DOUBLE_EQ(row(201).value("TN").toDouble(), 30);
    setExamField(11, QStringLiteral("DY"), 4);
    setExamField(11, QStringLiteral("TTarihSS"), 5);
    // Confirms the changed DY is what find sees before evaluation relies on it.
    ASSERT_EQ(YksExam::find(*m_dm, 11, kCode)->dy, 4);
    YksEvaluator::evaluate(*m_dm->database(), kCode, 11);
    // Evaluation applies the new DY 4 to the stored answers: 30 - 10 / 4 = 27.5.
    EXPECT_DOUBLE_EQ(row(201).value("TN").toDouble(), 27.5);
    EXPECT_EQ(row(201).value("TTARD").toInt(), 5);
    setExamField(11, QStringLiteral("DY"), 0);
    setExamField(11, QStringLiteral("TTarihSS"), 6);
    YksEvaluator::evaluate(*m_dm->database(), kCode, 11);
    r = row(201);
    EXPECT_DOUBLE_EQ(r.value("TN").toDouble(), 30);
    EXPECT_EQ(r.value("TTARD").toInt(), 6);
    // With six Tarih questions, the first ten right Sosyal answers split 6 and 4.
    EXPECT_EQ(r.value("TCOGD").toInt(), 4);

    // The AYT-only row of class 12: KT empty, TYT keys stay empty, counts as stored.
    YksEvaluator::evaluate(*m_dm->database(), kCode, 12);
    r = row(301, 12);
    // The AYT-only row has no TYT booklet, and evaluation does not invent one.
    EXPECT_TRUE(r.value("KT").isNull());
    EXPECT_EQ(r.value("TSS"), b301.value("TSS"));
    EXPECT_TRUE(r.value("TDCEVAP").toString().isEmpty());

    // No such exam: nothing happens.
    EXPECT_EQ(YksEvaluator::evaluate(*m_dm->database(), QStringLiteral("YOK"), 11), 0);
}

TEST_F(YksCore, EvaluationKeepsTheStoredBookletLetters) {
    store(202, true, QStringLiteral("B"), tytSheet());
    store(202, false, QStringLiteral("B"), aytSheet());
    ASSERT_EQ(row(202).value("KT").toString(), "B");
    // Booklet B's keys cleared: the rows are scored with A's, their letters stay B.
    for (const char* field : {"TBCevap", "TSBCevap", "TMBCevap", "TFBCevap", "EBCevap", "SBCevap",
                              "MBCevap", "FBCevap"})
        setExamField(11, QString::fromLatin1(field), QString());
    // One class-11 row exists, and evaluation returns that count.
    EXPECT_EQ(YksEvaluator::evaluate(*m_dm->database(), kCode, 11), 1);
    const QVariantMap r = row(202);
    EXPECT_EQ(r.value("KT").toString(), "B");
    EXPECT_EQ(r.value("KT2").toString(), "B");
    // The stored Türkçe key is booklet A's, though the letters stay B.
    EXPECT_EQ(r.value("TDCEVAP").toString(), fullKeys(0)[0]);
}

// ---------------------------------------------------------------------------------------
// Pictures

TEST(YksSheetTest, OnlySheetsWithATypeMarkAreRead) {
    const Keys k = fullKeys(0);
    // Block 0 is the full Türkçe key, blocks 1 and 3 hold 20 answers, and block 2 is left blank.
    const Blocks blocks = {k[0], answers(k[1], 20), QString(), answers(k[3], 20)};
    const Marks m = sheet(201, QLatin1Char('A'), blocks);
    const ReadSettings settings;
    struct Case {
        SheetRenderer::Sheet sheet;
        YksSheetRead::Status status;
        QString mark;
    };
    // The same marks are photographed as each sheet type; the two YKS parts give marks "1" and
    // "2", and a YGS sheet is refused.
    for (const Case& c : {Case{SheetRenderer::Sheet::YksPart1, YksSheetRead::Status::Sheet, "1"},
                          Case{SheetRenderer::Sheet::YksPart2, YksSheetRead::Status::Sheet, "2"},
                          Case{SheetRenderer::Sheet::Ygs, YksSheetRead::Status::WrongForm, ""}}) {
        SCOPED_TRACE(SheetRenderer::sheetName(c.sheet).toStdString());
        const YksSheetRead r = YksSheetReader::read(ygstest::photograph(m, 5, c.sheet), settings);
        ASSERT_EQ(r.status, c.status) << r.reason.toStdString();
        EXPECT_EQ(r.mark, c.mark);
        if (c.status == YksSheetRead::Status::WrongForm) {
            EXPECT_EQ(r.reason, "Yanlış Form");
            continue;
        }
        EXPECT_EQ(r.decoded.number, "201");
        EXPECT_EQ(r.decoded.booklet, "A");
        EXPECT_EQ(r.blocks().at(0), blocks[0]);
        EXPECT_EQ(r.blocks().at(1), blocks[1]);
        // The blank block may come back as blanks or empty, so it is trimmed before comparing.
        EXPECT_EQ(r.blocks().at(2).trimmed(), QString());
        EXPECT_EQ(r.blocks().at(3), blocks[3]);
    }
}

TEST_F(YksCore, BatchReadingGivesOneRowOverTwoRuns) {
    const QString folder = m_dir.path() + QStringLiteral("/forms");
    ASSERT_TRUE(QDir().mkpath(folder));
    const Blocks t = tytSheet();
    const Blocks a = aytSheet();
    const QString tyt = ygstest::writeSheet(folder, QStringLiteral("tyt.png"),
                                            sheet(201, QLatin1Char('A'), t), 11, part(true));
    const QString ayt = ygstest::writeSheet(folder, QStringLiteral("ayt.png"),
                                            sheet(201, QLatin1Char('B'), a), 12, part(false));
    const QString ygs =
        ygstest::writeSheet(folder, QStringLiteral("ygs.png"), sheet(201, QLatin1Char('A'), t), 13,
                            SheetRenderer::Sheet::Ygs);
    const QString unknown = ygstest::writeSheet(folder, QStringLiteral("999.png"),
                                                sheet(999, QLatin1Char('A'), t), 14, part(true));
    m_dm.reset(); // the batch reader opens the folder itself

    auto runBatch = [&](const QStringList& files, int expected) {
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream err(&errText);
        const QStringList args = QStringList{QStringLiteral("--data"), dataDir(),
                                             QStringLiteral("--yks"), QStringLiteral("11"), kCode} +
                                 files;
        // The exit code is compared, and on failure the error text is printed with it.
        EXPECT_EQ(YksBatchReader::main(args, out, err), expected) << errText.toStdString();
        QList<QJsonObject> lines;
        // Each non-empty output line is parsed as a JSON object, one per file, in argument order.
        for (const QString& l : outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines << QJsonDocument::fromJson(l.toUtf8()).object();
        return lines;
    };
    // First run: the TYT sheet, a YGS sheet and an unknown student.
    QList<QJsonObject> lines = runBatch({tyt, ygs, unknown}, 0);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].value("stored").toBool());
    EXPECT_EQ(lines[0].value("half").toString(), "TYT");
    EXPECT_EQ(lines[0].value("booklet").toString(), "A");
    EXPECT_DOUBLE_EQ(lines[0].value("TN").toDouble(), 30);
    EXPECT_DOUBLE_EQ(lines[0].value("TYT").toDouble(), 333.333);
    // "new" is true because this run appended the row.
    EXPECT_TRUE(lines[0].value("new").toBool());
    EXPECT_FALSE(lines[1].value("stored").toBool());
    EXPECT_EQ(lines[1].value("reason").toString(), "Yanlış Form");
    EXPECT_EQ(lines[2].value("reason").toString(), "Öğrenci Bulunamadı.");
    // Second run: the AYT sheet completes the same row.
    lines = runBatch({ayt}, 0);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value("half").toString(), "AYT");
    EXPECT_EQ(lines[0].value("booklet").toString(), "B");
    // The AYT sheet of the second run updates the row made by the first run, so "new" is false.
    EXPECT_FALSE(lines[0].value("new").toBool());
    EXPECT_DOUBLE_EQ(lines[0].value("MN").toDouble(), 30);
    EXPECT_DOUBLE_EQ(lines[0].value("EA").toDouble(), 343.333);
    EXPECT_DOUBLE_EQ(lines[0].value("SAY").toDouble(), 313.333);
    EXPECT_DOUBLE_EQ(lines[0].value("SOZ").toDouble(), 253.333);

    // Both in one run, the other way round, for a fresh exam code: the same row.
    m_dm = std::make_unique<TDM>(dataDir());
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From YKSSONUC")), 1);
    addExam(*m_dm, 11, QStringLiteral("YKS2"), fullKeys(0), fullKeys(1));
    m_dm.reset();
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // The AYT sheet comes before the TYT sheet here, the reverse of the two earlier runs.
    EXPECT_EQ(YksBatchReader::main({QStringLiteral("--data"), dataDir(), QStringLiteral("--yks"),
                                    QStringLiteral("11"), QStringLiteral("YKS2"), ayt, tyt},
                                   out, err),
              0);
    m_dm = std::make_unique<TDM>(dataDir());
    EXPECT_EQ(scoring(row(201, 11, QStringLiteral("YKS2"))), scoring(row(201)));

    // Argument checks.
    QString error;
    // Class 8 makes parse fail.
    EXPECT_FALSE(YksBatchReader::parse({QStringLiteral("--data"), dataDir(),
                                        QStringLiteral("--yks"), QStringLiteral("8"), kCode, tyt},
                                       &error));
    // Without any picture file parse fails too.
    EXPECT_FALSE(YksBatchReader::parse(
        {QStringLiteral("--data"), dataDir(), QStringLiteral("--yks"), QStringLiteral("11"), kCode},
        &error));
}

int main(int argc, char** argv) {
    // The application object is created before gtest starts and lives through every test, so the
    // Qt GUI classes the tests use have one.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Each session's sheet keeps its own picture with the one result row; a re-read of one session
// replaces only that picture, and deleting the row deletes both.
TEST_F(YksCore, EachSessionKeepsItsOwnSheetPicture) {
    auto evidence = [](int grey) {
        NormalisedSheet sheet;
        // A uniform picture whose grey level differs per call, so each SheetEvidence yields
        // different JPEG bytes.
        sheet.work = cv::Mat(400, 700, CV_8UC3, cv::Scalar::all(grey));
        DecodedSheet decoded;
        decoded.kind = SheetKind::Yks;
        return SheetEvidence(sheet, decoded, ReadSettings{});
    };
    const SheetPictureStore::Key key{QStringLiteral("YKS"), kCode, QString(), 11, 201, 1};
    const SheetEvidence first = evidence(200), second = evidence(150), again = evidence(90);
    store(201, true, QStringLiteral("A"), tytSheet(), 11, kCode, &first);
    store(201, false, QStringLiteral("B"), aytSheet(), 11, kCode, &second);
    // Both sessions' pictures sit under one key, TYT first.
    QList<SheetPictureStore::Picture> kept = m_dm->pictures()->pictures(key);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].jpeg, first.jpeg());
    EXPECT_EQ(kept[1].jpeg, second.jpeg());

    // The TYT re-read replaces only the first picture; the AYT picture is unchanged.
    store(201, true, QStringLiteral("A"), tytSheet(), 11, kCode, &again);
    kept = m_dm->pictures()->pictures(key);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].jpeg, again.jpeg());
    EXPECT_EQ(kept[1].jpeg, second.jpeg());

    // Deleting the result row also removes every picture kept under its key.
    m_dm->database()->exec(QStringLiteral("DELETE FROM YKSSONUC WHERE OgrNo = 201"));
    EXPECT_TRUE(m_dm->pictures()->pictures(key).isEmpty());
}
