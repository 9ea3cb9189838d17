/*
 * Table-driven gtest cases for AnswerChecker. check marks each key position as right, wrong, blank
 * or cancelled and counts SS, D and Y. net and scoreKtt turn these counts into a net, a percentage
 * and a score rounded to two decimals. kttBooklet and inferTwoBooklet choose a booklet by its
 * matches with each key, which matches counts.
 */
#include "AnswerChecker.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Holds the input answers, key and family, then the expected re-cased answers, the mark string and
// the SS, D and Y counts.
struct CheckCase {
    const char* name;
    QString answers;
    QString key;
    ExamFamily family;
    QString checkedAnswers;
    QString check;
    int ss, d, y;
};

class AnswerCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(AnswerCheck, MarksEveryPositionOfTheKey) {
    const auto& c = GetParam();
    const CheckResult r = AnswerChecker::check(c.answers, c.key, c.family);
    EXPECT_EQ(r.answers, c.checkedAnswers) << c.name;
    EXPECT_EQ(r.check, c.check) << c.name;
    EXPECT_EQ(r.ss, c.ss) << c.name;
    EXPECT_EQ(r.d, c.d) << c.name;
    EXPECT_EQ(r.y, c.y) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerCheck,
    ::testing::Values(
        CheckCase{"case marking", "abXD ", "ABCDE", ExamFamily::Ktt, "ABxD ", "DDYDB", 5, 3, 1},
        CheckCase{"cancelled KTT", "BBC", "A*C", ExamFamily::Ktt, "bBC", "Y*D", 2, 1, 1},
        CheckCase{"cancelled YGS keeps SS", "BBC", "A*C", ExamFamily::Ygs, "bBC", "Y*D", 3, 1, 1},
        CheckCase{"star against star is right", "A*", "A*", ExamFamily::Ktt, "A*", "DD", 2, 2, 0},
        CheckCase{"double mark is wrong", "*", "A", ExamFamily::Yks, "*", "Y", 1, 0, 1},
        CheckCase{"short answers are blank", "AB", "ABC*E", ExamFamily::Ktt, "AB", "DDB*B", 4, 2,
                  0},
        CheckCase{"empty key", "ABCDE", "", ExamFamily::Ktt, "ABCDE", "", 0, 0, 0},
        CheckCase{"lower-case key", "a", "a", ExamFamily::Ktt, "A", "D", 1, 1, 0}));

TEST(AnswerChecker, TwentyFiveAnswersAgainstAFortyCharacterKey) {
    // Key positions past the 25 answers count as blank, so SS is 40 less the one star, which gives
    // 39.
    const QString key = QString(25, QLatin1Char('A')) + QStringLiteral("BBBBB*BBBBBBBBB");
    const CheckResult r = AnswerChecker::check(QString(25, QLatin1Char('A')), key, ExamFamily::Ktt);
    EXPECT_EQ(r.check, QString(25, QLatin1Char('D')) + QStringLiteral("BBBBB*BBBBBBBBB"));
    EXPECT_EQ(r.ss, 39);
    EXPECT_EQ(r.d, 25);
}

struct NetCase {
    int d, y, dy;
    double expected;
};

class AnswerNet : public ::testing::TestWithParam<NetCase> {};

TEST_P(AnswerNet, DeductsOneRightPerDyWrong) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(AnswerChecker::net(c.d, c.y, c.dy), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerNet,
                         ::testing::Values(NetCase{10, 6, 4, 8.5}, NetCase{10, 6, 0, 10},
                                           NetCase{10, 6, -1, 10}, NetCase{1, 1, 4, 0.75},
                                           NetCase{2, 1, 3, 1.67}, // 1.666.. to two decimals
                                           NetCase{0, 2, 3, -0.67}, NetCase{9, 1, 8, 8.88},
                                           NetCase{30, 10, 4, 27.5}));

TEST(AnswerChecker, KttScoreAndPercentage) {
    CheckResult r =
        AnswerChecker::check(QStringLiteral("BBC"), QStringLiteral("A*C"), ExamFamily::Ktt);
    // One right, one wrong and one cancelled: the net is 1 - 1/4 = 0.75, which is 37.5 per cent of
    // SS 2, and with MaxPuan 100 the score is 37.5.
    AnswerChecker::scoreKtt(r, 4, 100);
    EXPECT_DOUBLE_EQ(r.n, 0.75);
    EXPECT_DOUBLE_EQ(r.yuzde, 37.5);
    EXPECT_DOUBLE_EQ(r.puan, 37.5);

    CheckResult neg =
        AnswerChecker::check(QStringLiteral("BBBBB"), QStringLiteral("AAAAB"), ExamFamily::Ktt);
    // One right and four wrong at DY 1 give a net of -3, which is -60 per cent of five questions
    // and -30 of MaxPuan 50.
    AnswerChecker::scoreKtt(neg, 1, 50);
    EXPECT_DOUBLE_EQ(neg.n, -3);
    EXPECT_DOUBLE_EQ(neg.yuzde, -60);
    EXPECT_DOUBLE_EQ(neg.puan, -30);

    CheckResult third =
        AnswerChecker::check(QStringLiteral("A  "), QStringLiteral("AAA"), ExamFamily::Ktt);
    AnswerChecker::scoreKtt(third, 4, 100);
    EXPECT_DOUBLE_EQ(third.yuzde, 33.33);
}

TEST(AnswerChecker, AllCancelledLeavesScoreAndPercentageZero) {
    CheckResult r =
        AnswerChecker::check(QStringLiteral("AB"), QStringLiteral("**"), ExamFamily::Ktt);
    AnswerChecker::scoreKtt(r, 4, 100);
    EXPECT_EQ(r.ss, 0);
    EXPECT_EQ(r.puan, 0);
    EXPECT_EQ(r.yuzde, 0);
}

TEST(AnswerChecker, RoundsHalvesAwayFromZeroLikeTheFormatPattern) {
    EXPECT_EQ(AnswerChecker::format2(0.125), QStringLiteral("0.13"));
    EXPECT_EQ(AnswerChecker::format2(-0.125), QStringLiteral("-0.13"));
    EXPECT_EQ(AnswerChecker::format2(8.5), QStringLiteral("8.50"));
    // A value that rounds to zero prints without a minus sign.
    EXPECT_EQ(AnswerChecker::format2(-0.001), QStringLiteral("0.00"));
    EXPECT_DOUBLE_EQ(AnswerChecker::round2(2.0 / 3.0), 0.67);
}

struct BookletCase {
    const char* name;
    QString decoded;
    QString answers;
    QStringList keys;
    QString expected;
};

class KttBooklet : public ::testing::TestWithParam<BookletCase> {};

TEST_P(KttBooklet, InfersAndFallsBack) {
    const auto& c = GetParam();
    EXPECT_EQ(AnswerChecker::kttBooklet(c.decoded, c.answers, c.keys), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KttBooklet,
    ::testing::Values(
        BookletCase{"read booklet kept", "C", "AAAA", {"AAAA", "", "BBBB", ""}, "C"},
        BookletCase{"blank inferred", " ", "CCCB", {"AAAA", "BBBB", "CCCC", "DDDD"}, "C"},
        BookletCase{"double inferred", "*", "bbbb", {"AAAA", "BBBB", "CCCC", "DDDD"}, "B"},
        BookletCase{"tie prefers A over C", "", "AACC", {"AAXX", "", "XXCC", ""}, "A"},
        BookletCase{"tie prefers B over D", "", "BBDD", {"XXXX", "BBXX", "", "XXDD"}, "B"},
        BookletCase{"four empty keys", "", "ABCD", {"", "", "", ""}, "A"},
        BookletCase{"D without key falls back", "D", "DDDD", {"AAAA", "BBBB", "", " "}, "A"},
        BookletCase{"blank answers and keys", "", "    ", {"", "", "", ""}, "A"},
        BookletCase{"answers shorter than key", "", "B", {"AAAA", "BBBB", "", ""}, "B"},
        BookletCase{"missing keys", "", "CC", {"AA"}, "A"}));

TEST(AnswerChecker, TwoBookletsNeedAStrictlyBetterB) {
    // Here AB matches one letter of each key, and a tie keeps A. B wins only with two matches
    // against one.
    EXPECT_EQ(AnswerChecker::inferTwoBooklet(QStringLiteral("AB"), QStringLiteral("AX"),
                                             QStringLiteral("XB")),
              QStringLiteral("A"));
    EXPECT_EQ(AnswerChecker::inferTwoBooklet(QStringLiteral("AB"), QStringLiteral("AX"),
                                             QStringLiteral("AB")),
              QStringLiteral("B"));
    EXPECT_EQ(AnswerChecker::inferTwoBooklet(QStringLiteral("ab"), QString(), QStringLiteral("AB")),
              QStringLiteral("B"));
}

TEST(AnswerChecker, MatchesCompareUpperCasedAndStopAtTheAnswers) {
    // Lower-case answers still count, and only positions inside both strings are compared.
    EXPECT_EQ(AnswerChecker::matches(QStringLiteral("aBc"), QStringLiteral("ABCDE")), 3);
    EXPECT_EQ(AnswerChecker::matches(QStringLiteral("ABCDE"), QStringLiteral("AB")), 2);
    EXPECT_EQ(AnswerChecker::matches(QStringLiteral("ABC"), QString()), 0);
}

} // namespace
