#include "MarkLevels.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<double> sheet(int empties, double empty, int fills, double filled, int others = 0,
                          double other = 0) {
    std::vector<double> v;
    v.insert(v.end(), static_cast<std::size_t>(empties), empty);
    v.insert(v.end(), static_cast<std::size_t>(fills), filled);
    v.insert(v.end(), static_cast<std::size_t>(others), other);
    return v;
}

struct LevelCase {
    const char* name;
    std::vector<double> darkness;
    double empty;
    double filled;
    bool hasFilled;
};

class MarkLevelsLearn : public ::testing::TestWithParam<LevelCase> {};

// The two groups of a sheet's bubbles and their medians: firm marks, light pencil, a sheet
// with erasures between the groups, and a blank sheet (no filled group: its filled level is a
// fixed step above the paper, so nothing on it reads as a mark).
TEST_P(MarkLevelsLearn, FindsTheSheetsEmptyAndFilledLevels) {
    const LevelCase& c = GetParam();
    const MarkLevels levels = MarkLevels::learn(c.darkness);
    EXPECT_NEAR(levels.empty(), c.empty, 1e-9) << c.name;
    EXPECT_NEAR(levels.filled(), c.filled, 1e-9) << c.name;
    EXPECT_EQ(levels.hasFilledGroup(), c.hasFilled) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, MarkLevelsLearn,
    ::testing::Values(LevelCase{"firm marks", sheet(400, 4, 100, 230), 4, 230, true},
                      LevelCase{"light pencil", sheet(400, 6, 100, 95), 6, 95, true},
                      LevelCase{"erasures", sheet(400, 4, 100, 210, 12, 60), 4, 210, true},
                      LevelCase{"blank sheet", sheet(500, 5, 0, 0), 5, 175, false},
                      LevelCase{"nothing sampled", {}, 0, 170, false}));

// The calibrated count puts the operator's minimum on the sheet's own scale: the default
// minimum (10) lies at the midpoint between the empty and filled levels, a higher minimum
// asks for a darker mark, and a mark 60 % as dark as the sheet's own counts as fully filled.
TEST(MarkLevels, CountsOnTheSheetsOwnScale) {
    const MarkLevels levels = MarkLevels::learn(sheet(400, 0, 100, 200));
    EXPECT_EQ(levels.count(0), 0);
    EXPECT_EQ(levels.count(90), 0);   // fill 0.45: an erasure
    EXPECT_LE(levels.count(99), 10);  // just below the midpoint: not above the default
    EXPECT_GT(levels.count(101), 10); // just above it: filled
    EXPECT_EQ(levels.count(120), 81); // 60 % of the sheet's marks
    EXPECT_EQ(levels.count(240), 81);
    int last = -1;
    for (int d = 0; d <= 255; d += 5) { // never decreasing
        EXPECT_GE(levels.count(d), last);
        last = levels.count(d);
    }
}

} // namespace
