/*
 * Checks SheetLayout's static helpers against fixed tables: toPixel turning a percentage of an
 * extent into a whole pixel, kindForFrame choosing a sheet kind from a frame's width-to-height
 * ratio within an exam family, and the field tables and bubble lists that forKind returns. Each
 * parameterised suite passes one struct's fields straight into a single call and compares the
 * result exactly. The plain tests read counts, alphabets and row positions from the layouts.
 */
#include "SheetLayout.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Extent is in pixels, percent is a share of it, and shift is added to the rounded pixel.
struct PixelCase {
    int extent;
    double percent;
    int shift;
    int expected;
};

class LayoutToPixel : public ::testing::TestWithParam<PixelCase> {};

// The cases pin the rounding mode: rounding half away from zero would turn 6.5 into 7 and 2.5 into
// 3 and fail both cases.
TEST_P(LayoutToPixel, RoundsHalfToEvenThenShifts) {
    const auto& c = GetParam();
    EXPECT_EQ(SheetLayout::toPixel(c.extent, c.percent, c.shift), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutToPixel,
                         ::testing::Values(PixelCase{300, 2.5, 0, 8}, // 7.5 -> 8 (even)
                                           PixelCase{100, 6.5, 0, 6}, // 6.5 -> 6 (even)
                                           PixelCase{100, 7.5, 0, 8}, // 7.5 -> 8
                                           PixelCase{200, 50.0, 0, 100},
                                           PixelCase{400, 6.667, 0, 27}, // 26.668
                                           PixelCase{400, 6.667, 3, 30}, // shift after rounding
                                           PixelCase{400, 6.667, -10, 17},
                                           PixelCase{10, 25.0, 0, 2}, // 2.5 -> 2
                                           PixelCase{10, 35.0, 0, 4}, // 3.5 -> 4
                                           PixelCase{0, 50.0, 2, 2}));

// An expected value of nullopt means that no window of the family holds the ratio.
struct RatioCase {
    ExamFamily family;
    int width;
    int height;
    std::optional<SheetKind> expected;
};

class RatioWindows : public ::testing::TestWithParam<RatioCase> {};

// The ratio is width over height, and each window excludes its bounds. For Ktt, 45/100 = 0.45 lies
// inside (0.4, 0.5) and gives Ktt25, and 86/100 lies inside (0.85, 1.2) and gives Ktt100. The
// bounds 0.4, 0.5, 0.85 and 1.2 themselves give no kind.
TEST_P(RatioWindows, SelectKindWithExclusiveBounds) {
    const auto& c = GetParam();
    EXPECT_EQ(SheetLayout::kindForFrame(c.family, c.width, c.height), c.expected);
}

// The family decides which windows apply: a ratio of 1.35 is Ygs or Yks by family and no kind for
// Ktt. A zero or negative height must give no kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatioWindows,
    ::testing::Values(RatioCase{ExamFamily::Ktt, 45, 100, SheetKind::Ktt25},
                      RatioCase{ExamFamily::Ktt, 100, 45, std::nullopt},  // turned by 90 degrees
                      RatioCase{ExamFamily::Ktt, 50, 100, std::nullopt},  // exactly 0.5
                      RatioCase{ExamFamily::Ktt, 40, 100, std::nullopt},  // exactly 0.4
                      RatioCase{ExamFamily::Ktt, 85, 100, std::nullopt},  // exactly 0.85
                      RatioCase{ExamFamily::Ktt, 120, 100, std::nullopt}, // exactly 1.2
                      RatioCase{ExamFamily::Ktt, 86, 100, SheetKind::Ktt100},
                      RatioCase{ExamFamily::Ktt, 371, 322, SheetKind::Ktt100},
                      RatioCase{ExamFamily::Ktt, 119, 100, SheetKind::Ktt100},
                      RatioCase{ExamFamily::Ktt, 135, 100, std::nullopt},
                      RatioCase{ExamFamily::Ygs, 135, 100, SheetKind::Ygs},
                      RatioCase{ExamFamily::Yks, 135, 100, SheetKind::Yks},
                      RatioCase{ExamFamily::Yks, 130, 100, std::nullopt}, // exactly 1.3
                      RatioCase{ExamFamily::Yks, 140, 100, std::nullopt}, // exactly 1.4
                      RatioCase{ExamFamily::Ygs, 45, 100, std::nullopt},
                      RatioCase{ExamFamily::Ktt, 45, 0, std::nullopt},
                      RatioCase{ExamFamily::Ktt, 45, -100, std::nullopt}));

// field() finds a field by name and throws std::out_of_range for an unknown name. Ktt25's booklet
// row must coincide exactly with the last answer row.
TEST(SheetLayout, FieldsHaveTheCountsOfTheSheets) {
    const auto& k25 = SheetLayout::forKind(SheetKind::Ktt25);
    EXPECT_EQ(k25.field("number").count, 4);
    EXPECT_EQ(k25.field("number").ys.size(), 10u);
    EXPECT_EQ(k25.field("answers1").ys.size(), 25u);
    EXPECT_DOUBLE_EQ(k25.field("booklet").ys.at(0), k25.field("answers1").ys.at(24));

    const auto& k100 = SheetLayout::forKind(SheetKind::Ktt100);
    EXPECT_EQ(k100.field("number").count, 5);
    EXPECT_EQ(k100.answerFieldNames().size(), 4);
    EXPECT_EQ(k100.field("booklet").xs.size(), 4u);

    const auto& yks = SheetLayout::forKind(SheetKind::Yks);
    EXPECT_EQ(yks.field("mark").alphabet, QStringLiteral("2   1"));
    EXPECT_EQ(yks.field("booklet").alphabet, QStringLiteral("B  A"));
    // Digit 1 of the number lies on the lowest row of the bottom band.
    EXPECT_DOUBLE_EQ(yks.field("number").ys.front(), 96.0134);
    EXPECT_DOUBLE_EQ(yks.field("block1").ys.front(), 62.6144);
    EXPECT_THROW(yks.field("nothing"), std::out_of_range);
}

// bubbles() yields one entry per non-blank symbol position. In alphabets such as "2   1" the
// spaces yield no bubble, so Yks's mark field adds 2 rather than 5.
TEST(SheetLayout, BubblesSkipBlankSymbolsAndCoverEveryPosition) {
    // 4 x 10 number + 4 booklet + 25 x 5 answers
    EXPECT_EQ(SheetLayout::forKind(SheetKind::Ktt25).bubbles().size(), 40u + 4u + 125u);
    // For Ktt100 the count is 5 × 10 number positions, 4 booklet positions and 100 × 5 answers.
    EXPECT_EQ(SheetLayout::forKind(SheetKind::Ktt100).bubbles().size(), 50u + 4u + 500u);
    // 50 number + 4 x 200 answers + 2 booklet
    EXPECT_EQ(SheetLayout::forKind(SheetKind::Ygs).bubbles().size(), 50u + 800u + 2u);
    // + 2 mark positions
    EXPECT_EQ(SheetLayout::forKind(SheetKind::Yks).bubbles().size(), 50u + 2u + 800u + 2u);
}

} // namespace
