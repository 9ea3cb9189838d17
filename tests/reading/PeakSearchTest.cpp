#include "SheetNormaliser.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct PeakCase {
    const char* name;
    std::vector<int> profile;
    std::pair<int, int> expected;
    // With low entries ending a peak, where that differs.
    std::optional<std::pair<int, int>> mended = std::nullopt;
};

class PeakSearch : public ::testing::TestWithParam<PeakCase> {};

TEST_P(PeakSearch, FollowsTheRiseAndTieRules) {
    const auto& c = GetParam();
    EXPECT_EQ(SheetNormaliser::peakSearch(c.profile, false), c.expected) << c.name;
    EXPECT_EQ(SheetNormaliser::peakSearch(c.profile, true), c.mended.value_or(c.expected))
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeakSearch,
    ::testing::Values(
        // The stronger later peak becomes best at the entry after its top; the old best
        // keeps the position where it was recorded.
        PeakCase{"two peaks", {0, 10, 20, 10, 0, 0, 30, 40, 30, 0}, {8, 3}},
        // A weaker later peak is the runner-up, recorded at its own top.
        PeakCase{"runner-up at its top", {0, 40, 10, 0, 20, 10}, {2, 4}},
        // Equal values keep the earlier peak as best.
        PeakCase{"tie", {0, 30, 10, 30, 10}, {2, 3}},
        // A plateau ends its rise at the second equal entry.
        PeakCase{"plateau", {0, 20, 20, 0}, {2, 0}},
        // Entries of 6 and below take no part: the valley between vanishes and both rises merge.
        PeakCase{"low entries skipped", {0, 9, 20, 5, 6, 30, 9}, {6, 0}, {{6, 3}}},
        // Two frame lines with a blank inside: as written the second line is lost.
        PeakCase{"blank between lines", {0, 50, 50, 50, 1, 2, 1, 50, 50, 49, 0}, {2, 0}, {{2, 7}}},
        // A rise that never ends is no peak.
        PeakCase{"unfinished rise", {0, 10, 20, 30}, {0, 0}},
        // A peak no higher than the runner-up is ignored.
        PeakCase{"not above runner-up", {0, 40, 10, 30, 10, 30, 10}, {2, 3}},
        PeakCase{"empty", {}, {0, 0}}, PeakCase{"flat", std::vector<int>(50, 50), {0, 0}}));

struct EdgeCase {
    int a, b, display;
    std::pair<int, int> expected;
};

class FrameEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(FrameEdges, OrderFallBackAndInset) {
    const auto& c = GetParam();
    EXPECT_EQ(SheetNormaliser::frameEdges(c.a, c.b, c.display), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameEdges,
    ::testing::Values(EdgeCase{10, 300, 640, {12, 298}}, EdgeCase{300, 10, 640, {12, 298}},
                      // no peak at all: 0 and the display size
                      EdgeCase{0, 0, 640, {2, 638}}, EdgeCase{0, 0, 480, {2, 478}},
                      // one peak: the missing edge is 0
                      EdgeCase{0, 150, 480, {2, 148}}, EdgeCase{1, 150, 480, {3, 148}}));

} // namespace
