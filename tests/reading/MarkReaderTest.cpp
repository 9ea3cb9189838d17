#include "MarkReader.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

cv::Mat whitePage(int w = 60, int h = 40) {
    return cv::Mat(h, w, CV_8UC3, cv::Scalar(255, 255, 255));
}

TEST(MarkReader, CountsDarkRedPixelsOfTheNineByNineSquare) {
    cv::Mat work = whitePage();
    cv::rectangle(work, cv::Rect(16, 16, 9, 9), cv::Scalar(0, 0, 0), cv::FILLED);
    // Dark in blue and green but light in red does not count: only red decides.
    cv::rectangle(work, cv::Rect(36, 16, 9, 9), cv::Scalar(0, 0, 200), cv::FILLED);
    cv::Mat view = work.clone();
    MarkReader reader(work, &view);
    EXPECT_EQ(reader.darkCount(20, 20), 81);
    EXPECT_EQ(reader.darkCount(40, 20), 0);
    EXPECT_EQ(reader.darkCount(17, 20), 81 - 3 * 9); // three columns on white
    // Painting: red on dark, yellow on light (BGR), only within the square.
    EXPECT_EQ(view.at<cv::Vec3b>(20, 20), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(view.at<cv::Vec3b>(20, 40), cv::Vec3b(0, 255, 255));
    EXPECT_EQ(view.at<cv::Vec3b>(20, 30), cv::Vec3b(255, 255, 255));
}

TEST(MarkReader, PaintingNeverChangesALaterCount) {
    cv::Mat work = whitePage();
    cv::rectangle(work, cv::Rect(16, 16, 5, 9), cv::Scalar(0, 0, 0), cv::FILLED);
    cv::Mat view = work.clone();
    MarkReader reader(work, &view);
    const int first = reader.darkCount(20, 20);
    EXPECT_EQ(reader.darkCount(20, 20), first);
    EXPECT_EQ(reader.darkCount(22, 20), first - 2 * 9 + 0); // moved right: 2 dark columns fewer
}

TEST(MarkReader, PixelsOutsideThePictureAreLightAndUnpainted) {
    cv::Mat work(10, 10, CV_8UC3, cv::Scalar(0, 0, 0)); // all dark
    cv::Mat view = work.clone();
    MarkReader reader(work, &view);
    EXPECT_EQ(reader.darkCount(0, 0), 25); // 5 x 5 inside
    EXPECT_EQ(reader.darkCount(9, 5), 45); // 5 columns x 9 rows
    EXPECT_EQ(reader.darkCount(-10, -10), 0);
    EXPECT_EQ(reader.darkCount(100, 100), 0);
    EXPECT_EQ(view.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 255));
}

// The one-pass search around a bubble must give what nine disc means give, also at the
// picture's edges (outside is white) and for a disc of one pixel.
TEST(MarkReader, DarkestNearbyIsTheDarkestOfTheNineDiscs) {
    cv::Mat work(40, 50, CV_8UC3);
    cv::RNG rng(11);
    rng.fill(work, cv::RNG::UNIFORM, 0, 256);
    cv::circle(work, {30, 12}, 5, cv::Scalar(0, 0, 0), cv::FILLED);
    const MarkReader reader(work, nullptr);
    for (const double radius : {0.5, 1.5, 3.2, 4.6, 6.0})
        for (const int step : {1, 2, 3})
            for (const cv::Point c : {cv::Point(30, 12), cv::Point(0, 0), cv::Point(49, 39),
                                      cv::Point(-3, 20), cv::Point(25, 20)}) {
                double expected = 0;
                for (int oy = -step; oy <= step; oy += step)
                    for (int ox = -step; ox <= step; ox += step)
                        expected =
                            std::max(expected, reader.darkness(c.x + ox, c.y + oy, radius));
                EXPECT_DOUBLE_EQ(reader.darkestNearby(c.x, c.y, radius, step), expected)
                    << "radius " << radius << " step " << step << " at " << c;
            }
}

struct ChoiceCase {
    const char* name;
    std::vector<int> counts;
    const char* alphabet;
    int minimum;
    int difference;
    char expected;
};

class MarkChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(MarkChoice, LastFilledBubbleDecidesByItsComparison) {
    const auto& c = GetParam();
    EXPECT_EQ(
        MarkReader::choose(c.counts, QString::fromLatin1(c.alphabet), c.minimum, c.difference),
        QLatin1Char(c.expected))
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkChoice,
    ::testing::Values(ChoiceCase{"empty row", {0, 0, 0, 0, 0}, "ABCDE", 10, 3, ' '},
                      ChoiceCase{"just above minimum", {0, 11, 0, 0, 0}, "ABCDE", 10, 3, 'B'},
                      ChoiceCase{"at minimum", {0, 10, 0, 0, 0}, "ABCDE", 10, 3, ' '},
                      ChoiceCase{"double", {60, 58, 0}, "ABC", 10, 5, '*'},
                      ChoiceCase{"weaker third restores", {60, 58, 20}, "ABC", 10, 5, 'A'},
                      ChoiceCase{"stronger third wins", {60, 58, 75}, "ABC", 10, 5, 'C'},
                      ChoiceCase{"clearly darker wins", {30, 70, 0}, "ABC", 10, 5, 'B'},
                      ChoiceCase{"clearly lighter loses", {70, 30, 0}, "ABC", 10, 5, 'A'},
                      ChoiceCase{"equal, difference 1", {50, 50}, "AB", 10, 1, '*'},
                      ChoiceCase{"equal, difference 0", {50, 50}, "AB", 10, 0, 'B'},
                      ChoiceCase{"blank symbol", {0, 40, 0, 0}, "B  A", 10, 3, ' '},
                      ChoiceCase{"booklet A", {0, 0, 0, 40}, "B  A", 10, 3, 'A'}));

// A grid of 9 x 9 dark squares at known centres.
struct Grid {
    std::vector<int> xs{10, 30, 50, 70};
    std::vector<int> ys{10, 30, 50};
    cv::Mat work = cv::Mat(60, 80, CV_8UC3, cv::Scalar(255, 255, 255));
    void fill(int col, int row) {
        cv::rectangle(work, cv::Rect(xs[col] - 4, ys[row] - 4, 9, 9), cv::Scalar(30, 30, 30),
                      cv::FILLED);
    }
};

TEST(MarkReader, RowReaderReadsEachRowAcrossTheColumns) {
    Grid g;
    g.fill(1, 0); // row 0: B
    g.fill(0, 2); // row 2: A and D: double
    g.fill(3, 2);
    MarkReader reader(g.work, nullptr);
    EXPECT_EQ(reader.readRows(g.xs, g.ys, QStringLiteral("ABCD"), 10, 3, 3), QStringLiteral("B *"));
    EXPECT_EQ(reader.counts().size(), 12u);
}

TEST(MarkReader, ColumnReaderReadsEachColumnDownTheRows) {
    Grid g;
    g.fill(0, 2);
    g.fill(2, 0);
    MarkReader reader(g.work, nullptr);
    EXPECT_EQ(reader.readColumns(g.xs, g.ys, QStringLiteral("EDC"), 10, 3, 4),
              QStringLiteral("C E "));
}

struct NumberCase {
    const char* text;
    int expected;
};

class StudentNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StudentNumber, TrimsAndTakesWholeNumbersOnly) {
    EXPECT_EQ(MarkReader::studentNumber(QString::fromLatin1(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StudentNumber,
                         ::testing::Values(NumberCase{" 0042", 42}, NumberCase{"00123", 123},
                                           NumberCase{"12 34", 0}, NumberCase{"1*34", 0},
                                           NumberCase{"     ", 0}, NumberCase{"", 0},
                                           NumberCase{"1234 ", 1234}, NumberCase{"99999", 99999},
                                           NumberCase{"*", 0}));

} // namespace

namespace {

// Two clearly filled squares in one row whose counts differ by at least the double-mark
// difference are read as the darker one (the rule), but the gate notes the row.
TEST(MarkReader, NotesNearDoublesTheRuleReadsAsOneLetter) {
    Grid g;
    g.fill(0, 0);
    g.fill(2, 0);
    // Lighten a column of the second mark: 81 against 72.
    cv::rectangle(g.work, cv::Rect(g.xs[2] + 4, g.ys[0] - 4, 1, 9), cv::Scalar(255, 255, 255),
                  cv::FILLED);
    g.fill(3, 1); // a single mark in row 1
    MarkReader reader(g.work, nullptr);
    reader.watchNearDoubles(45, 25);
    EXPECT_EQ(reader.readRows(g.xs, g.ys, QStringLiteral("ABCD"), 10, 3, 3), QStringLiteral("AD "));
    EXPECT_EQ(reader.nearDoubles(), 1);

    MarkReader unwatched(g.work, nullptr);
    unwatched.readRows(g.xs, g.ys, QStringLiteral("ABCD"), 10, 3, 3);
    EXPECT_EQ(unwatched.nearDoubles(), 0);
}

} // namespace
