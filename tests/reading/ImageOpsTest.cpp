#include "ImageOps.h"

#include "SheetNormaliser.h"

#include <cmath>
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

cv::Mat numbered(int w, int h) {
    cv::Mat m(h, w, CV_8UC1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m.at<uchar>(y, x) = static_cast<uchar>(y * w + x);
    return m;
}

TEST(ImageOps, CropKeepsTheHalfOpenRectangle) {
    cv::Mat m = numbered(10, 8);
    ImageOps::crop(m, 2, 1, 6, 5);
    ASSERT_EQ(m.cols, 4);
    ASSERT_EQ(m.rows, 4);
    EXPECT_EQ(m.at<uchar>(0, 0), 1 * 10 + 2);
    EXPECT_EQ(m.at<uchar>(3, 3), 4 * 10 + 5);
}

TEST(ImageOps, CropOutsideThePictureIsClippedOrEmpty) {
    cv::Mat m = numbered(10, 8);
    ImageOps::crop(m, -5, -5, 3, 3);
    EXPECT_EQ(m.size(), cv::Size(3, 3));
    cv::Mat n = numbered(10, 8);
    ImageOps::crop(n, 20, 20, 30, 30);
    EXPECT_TRUE(n.empty());
}

TEST(ImageOps, NegativeInvertsEveryChannel) {
    cv::Mat m(2, 2, CV_8UC3, cv::Scalar(0, 100, 255));
    ImageOps::negative(m);
    EXPECT_EQ(m.at<cv::Vec3b>(1, 1), cv::Vec3b(255, 155, 0));
}

struct RotationCase {
    double angle;
    cv::Point marker;   // in a 5 x 3 picture
    cv::Size canvas;    // expected canvas
    cv::Point expected; // where the marker lands
};

class ImageOpsRotation : public ::testing::TestWithParam<RotationCase> {};

// Counter-clockwise as seen on screen, about the picture's centre, on a canvas that holds the
// whole turned picture.
TEST_P(ImageOpsRotation, TurnsCounterClockwiseAboutTheCentre) {
    const auto& c = GetParam();
    cv::Mat m(3, 5, CV_8UC1, cv::Scalar(0));
    m.at<uchar>(c.marker) = 255;
    ImageOps::rotate(m, c.angle, cv::Scalar(0));
    ASSERT_EQ(m.size(), c.canvas);
    cv::Point at;
    double maxVal = 0;
    cv::minMaxLoc(m, nullptr, &maxVal, nullptr, &at);
    EXPECT_EQ(at, c.expected);
    EXPECT_GE(maxVal, 250);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageOpsRotation,
                         ::testing::Values(RotationCase{0, {4, 0}, {5, 3}, {4, 0}},
                                           // top-right corner goes to the top-left
                                           RotationCase{90, {4, 0}, {3, 5}, {0, 0}},
                                           RotationCase{-90, {4, 0}, {3, 5}, {2, 4}},
                                           RotationCase{180, {4, 0}, {5, 3}, {0, 2}},
                                           RotationCase{90, {2, 1}, {3, 5}, {1, 2}}));

TEST(ImageOps, DensityHistogramScalesToTheLargestSum) {
    cv::Mat m(3, 4, CV_8UC1, cv::Scalar(0));
    m.row(0).setTo(200);   // sum 800
    m.row(1).setTo(100);   // sum 400
    m.at<uchar>(2, 0) = 7; // sum 7
    std::vector<int> rows, cols;
    ImageOps::calcDensityHistogram(m, rows, cols, 50, 50);
    EXPECT_EQ(rows, (std::vector<int>{50, 25, 0}));      // 7 * 50 / 800 truncates to 0
    EXPECT_EQ(cols, (std::vector<int>{50, 48, 48, 48})); // 300 of 307 truncates
}

// Two thick lines (ten rows each) whose rows differ a little, as a webcam sees them: the
// quantised profile is a ridge with dips, so the two strongest peaks can both lie on one line.
// Averaged over a line's thickness each line has one top.
TEST(ImageOps, AveragedProfileGivesAThickLineOneTop) {
    cv::Mat neg(400, 300, CV_8UC1, cv::Scalar(0));
    for (int y = 50; y < 60; ++y)
        neg.row(y).setTo(240 + (y * 7) % 13);
    for (int y = 330; y < 340; ++y)
        neg.row(y).setTo(236 + (y * 5) % 11);
    std::vector<int> raw, cols, smooth;
    ImageOps::calcDensityHistogram(neg, raw, cols, 50, 50);
    ImageOps::calcDensityHistogram(neg, smooth, cols, 50, 50, 9, 9);
    const auto [a, b] = SheetNormaliser::peakSearch(raw);
    EXPECT_LT(std::abs(a - b), 12); // both on one line
    const auto [c, d] = SheetNormaliser::peakSearch(smooth);
    EXPECT_NEAR(std::min(c, d), 55, 3);
    EXPECT_NEAR(std::max(c, d), 335, 3);
}

TEST(ImageOps, IntensityBrightensMidTonesOnly) {
    cv::Mat lut = ImageOps::intensityLut(80, 255, 100);
    EXPECT_EQ(lut.at<uchar>(0), 0);
    EXPECT_EQ(lut.at<uchar>(79), 79);
    EXPECT_EQ(lut.at<uchar>(80), 80);
    EXPECT_EQ(lut.at<uchar>(168), 255); // 168 + ~100, clamped
    EXPECT_EQ(lut.at<uchar>(255), 255);
    for (int v = 81; v < 255; ++v)
        EXPECT_GE(lut.at<uchar>(v), v);
}

TEST(ImageOps, AdjustGainOffsetRefusesAnEmptyPicture) {
    cv::Mat empty;
    EXPECT_THROW(ImageOps::adjustGainOffset(empty), std::runtime_error);
}

TEST(ImageOps, AdjustGainOffsetMakesShadedPaperWhiteAndKeepsInkDark) {
    // Paper lit from the left: 220 down to 90 gray; ink squares at both ends.
    cv::Mat m(200, 400, CV_8UC3);
    for (int x = 0; x < m.cols; ++x)
        m.col(x).setTo(cv::Scalar::all(220 - x * 130 / 400));
    cv::rectangle(m, cv::Rect(20, 90, 20, 20), cv::Scalar::all(40), cv::FILLED);
    cv::rectangle(m, cv::Rect(360, 90, 20, 20), cv::Scalar::all(25), cv::FILLED);
    ImageOps::adjustGainOffset(m);
    EXPECT_GT(m.at<cv::Vec3b>(20, 380)[2], 200); // shaded paper
    EXPECT_GT(m.at<cv::Vec3b>(20, 20)[2], 200);
    EXPECT_LT(m.at<cv::Vec3b>(100, 30)[2], 128);
    EXPECT_LT(m.at<cv::Vec3b>(100, 370)[2], 128);
}

// The scan tick's one-pass tone step gives what the steps give one after the other (a level of
// rounding apart), on a tinted, unevenly lit sheet with ink of several greys.
TEST(ImageOps, NaturalTonesEqualsTheStepsInTurn) {
    cv::Mat m(240, 320, CV_8UC3);
    for (int y = 0; y < m.rows; ++y)
        for (int x = 0; x < m.cols; ++x)
            m.at<cv::Vec3b>(y, x) =
                cv::Vec3b(static_cast<uchar>(170 - x / 8), static_cast<uchar>(195 - x / 6 + y / 20),
                          static_cast<uchar>(215 - x / 5));
    for (int i = 0; i < 12; ++i)
        cv::circle(m, {20 + 25 * i, 60 + 10 * (i % 5)}, 8, cv::Scalar::all(15 + 12 * i),
                   cv::FILLED);
    cv::rectangle(m, cv::Rect(10, 150, 300, 6), cv::Scalar(30, 40, 50), cv::FILLED);
    cv::Mat steps = m.clone();
    ImageOps::adjustGainOffset(steps);
    for (int i = 0; i < 3; ++i)
        ImageOps::whiteBalanceAutoWhite(steps);
    ImageOps::contrast(steps, 20);
    cv::Mat once = m.clone();
    ImageOps::naturalTones(once, 3, 20);
    EXPECT_LE(cv::norm(steps, once, cv::NORM_INF), 2.0);
    cv::Mat empty;
    EXPECT_THROW(ImageOps::naturalTones(empty, 3, 20), std::runtime_error);
}

// A page of dark horizontal and vertical lines (a frame and rows), turned by `angle`.
cv::Mat linedPage(double angle) {
    cv::Mat m(480, 640, CV_8UC1, cv::Scalar(235));
    cv::rectangle(m, cv::Rect(120, 60, 400, 360), cv::Scalar(20), 4);
    for (int y = 90; y < 400; y += 22)
        for (int x = 150; x < 500; x += 30)
            cv::circle(m, {x, y}, 6, cv::Scalar(40), cv::FILLED);
    ImageOps::rotate(m, angle, cv::Scalar(235));
    return m;
}

class ImageOpsSkew : public ::testing::TestWithParam<double> {};

TEST_P(ImageOpsSkew, FindsTheLevellingAngleLikeTheExhaustiveSearch) {
    const double angle = GetParam();
    const cv::Mat page = linedPage(angle);
    const double fast = ImageOps::skewDetection(page, 0, 30, 0.1);
    const double full = ImageOps::skewDetection(page, 0, 30, 0.1, true);
    EXPECT_NEAR(fast, -angle, 0.15);
    EXPECT_NEAR(fast, full, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Angles, ImageOpsSkew,
                         ::testing::Values(-27.5, -12.3, -3.0, -0.4, 0.0, 0.7, 4.4, 17.0, 29.0));

TEST(ImageOps, SkewIgnoresBackgroundOutsideThePaperMask) {
    // The pipeline blanks the background before the search: a blank picture says 0.
    cv::Mat m(100, 100, CV_8UC1, cv::Scalar(255));
    EXPECT_EQ(ImageOps::skewDetection(m, 0, 30, 0.1), 0.0);
}

struct CropCase {
    const char* name;
    int background; // desk gray
    int gradient;   // added from left to right
    int shadow;     // darkening of the lower part of the desk
};

class ImageOpsAutoCrop : public ::testing::TestWithParam<CropCase> {};

TEST_P(ImageOpsAutoCrop, FindsThePaperOnAnUnevenDesk) {
    const auto& c = GetParam();
    cv::Mat m(480, 640, CV_8UC3);
    for (int y = 0; y < m.rows; ++y)
        for (int x = 0; x < m.cols; ++x) {
            const int v = c.background + c.gradient * x / 640 - (y > 300 ? c.shadow : 0) +
                          ((x * 7 + y * 13) % 11) - 5; // a little texture
            m.at<cv::Vec3b>(y, x) = cv::Vec3b::all(cv::saturate_cast<uchar>(v));
        }
    const cv::Rect paper(150, 70, 330, 350);
    // Paper with light falling off to the right, and print on it.
    for (int y = paper.y; y < paper.br().y; ++y)
        for (int x = paper.x; x < paper.br().x; ++x)
            m.at<cv::Vec3b>(y, x) = cv::Vec3b::all(static_cast<uchar>(230 - (x - 150) / 6));
    cv::rectangle(m, cv::Rect(180, 100, 270, 290), cv::Scalar::all(20), 3);
    cv::Mat mask;
    const cv::Rect r = ImageOps::autoCropRect(m, 6.0, &mask);
    EXPECT_NEAR(r.x, paper.x, 6) << c.name;
    EXPECT_NEAR(r.y, paper.y, 6) << c.name;
    EXPECT_NEAR(r.br().x, paper.br().x, 6) << c.name;
    EXPECT_NEAR(r.br().y, paper.br().y, 6) << c.name;
    ASSERT_EQ(mask.size(), r.size());
    EXPECT_EQ(mask.at<uchar>(r.height / 2, r.width / 2), 255);
}

INSTANTIATE_TEST_SUITE_P(Desks, ImageOpsAutoCrop,
                         ::testing::Values(CropCase{"dark", 60, 0, 0},
                                           CropCase{"gradient", 40, 90, 0},
                                           CropCase{"shadow", 110, 0, 50},
                                           CropCase{"light", 140, 0, 30}));

TEST(ImageOps, AutoCropKeepsAPictureWithoutPaperWhole) {
    for (int v : {0, 255}) {
        cv::Mat m(120, 160, CV_8UC3, cv::Scalar::all(v));
        EXPECT_EQ(ImageOps::autoCropRect(m, 6.0), cv::Rect(0, 0, 160, 120));
    }
}

} // namespace
