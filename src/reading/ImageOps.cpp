#include "ImageOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <opencv2/imgproc.hpp>
#include <stdexcept>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// v x 255 / level, rounded, for every pair of 8-bit inputs (at [level * 256 + v]): the
// flat-field division by table, as a floating division per pixel costs more than the rest of
// the tone steps together.
const uchar* quotientTable() {
    static const std::vector<uchar> quotient = [] {
        std::vector<uchar> q(256 * 256);
        for (int l = 0; l < 256; ++l)
            for (int v = 0; v < 256; ++v)
                q[static_cast<std::size_t>(l * 256 + v)] =
                    cv::saturate_cast<uchar>(v * 255.0 / std::max(l, 16));
        return q;
    }();
    return quotient.data();
}

cv::Mat lutFrom(const std::array<int, 256>& values) {
    cv::Mat lut(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        lut.at<uchar>(i) = cv::saturate_cast<uchar>(values[static_cast<std::size_t>(i)]);
    return lut;
}

void applyLut(cv::Mat& image, const cv::Mat& lut) {
    if (!image.empty())
        cv::LUT(image, lut, image);
}

// Gray level below which `fraction` of the pixels lie.
int percentile(const cv::Mat& gray8, double fraction) {
    int hist[256] = {};
    for (int y = 0; y < gray8.rows; ++y) {
        const uchar* p = gray8.ptr<uchar>(y);
        for (int x = 0; x < gray8.cols; ++x)
            ++hist[p[x]];
    }
    const double target = fraction * static_cast<double>(gray8.total());
    double acc = 0;
    for (int v = 0; v < 256; ++v) {
        acc += hist[v];
        if (acc >= target)
            return v;
    }
    return 255;
}

// cv::resize(src, dst, Size(), f, f, INTER_AREA), made fast for large reductions: first by a
// whole factor (OpenCV's block-averaging path, the picture's last few rows and columns left
// out), then the rest of the way.
void shrink(const cv::Mat& src, cv::Mat& dst, double f) {
    const cv::Size target(std::max(1, static_cast<int>(std::lround(src.cols * f))),
                          std::max(1, static_cast<int>(std::lround(src.rows * f))));
    const int k = static_cast<int>(std::floor(1.0 / f));
    if (k < 2 || src.cols / k < target.width || src.rows / k < target.height) {
        cv::resize(src, dst, target, 0, 0, cv::INTER_AREA);
        return;
    }
    const cv::Mat roi = src(cv::Rect(0, 0, src.cols - src.cols % k, src.rows - src.rows % k));
    cv::Mat half;
    cv::resize(roi, half, cv::Size(roi.cols / k, roi.rows / k), 0, 0, cv::INTER_AREA);
    if (half.size() == target)
        dst = half;
    else
        cv::resize(half, dst, target, 0, 0, cv::INTER_LINEAR);
}

double skewScore(const std::vector<cv::Point2f>& points, double angleDeg, int binsHalf,
                 std::vector<int>& rows, std::vector<int>& cols) {
    const double a = angleDeg * kPi / 180.0;
    const float c = static_cast<float>(std::cos(a));
    const float s = static_cast<float>(std::sin(a));
    const int bins = 2 * binsHalf + 1;
    rows.assign(static_cast<std::size_t>(bins), 0);
    cols.assign(static_cast<std::size_t>(bins), 0);
    const float off = static_cast<float>(binsHalf) + 0.5f;
    for (const auto& p : points) {
        const int xr = static_cast<int>(p.x * c + p.y * s + off);
        const int yr = static_cast<int>(-p.x * s + p.y * c + off);
        ++cols[static_cast<std::size_t>(xr)];
        ++rows[static_cast<std::size_t>(yr)];
    }
    double score = 0;
    for (int i = 0; i < bins; ++i) {
        const double r = rows[static_cast<std::size_t>(i)];
        const double k = cols[static_cast<std::size_t>(i)];
        score += r * r + k * k;
    }
    return score;
}

} // namespace

cv::Mat ImageOps::gray(const cv::Mat& image) {
    if (image.empty())
        return {};
    if (image.channels() == 1)
        return image.clone();
    cv::Mat out;
    // The usual luma weights (about 30 R + 59 G + 11 B percent), in fixed point.
    cv::cvtColor(image, out, image.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    return out;
}

cv::Rect ImageOps::autoCropRect(const cv::Mat& image, double borderRate, cv::Mat* paperMask) {
    const cv::Rect whole(0, 0, image.cols, image.rows);
    auto wholeResult = [&]() {
        if (paperMask)
            *paperMask = cv::Mat(image.rows, image.cols, CV_8U, cv::Scalar(255));
        return whole;
    };
    if (image.empty())
        return whole;
    const cv::Mat g = image.channels() == 1 ? image : gray(image);
    const int maxDim = std::max(image.cols, image.rows);
    const double scale = maxDim > 256 ? 256.0 / maxDim : 1.0;
    cv::Mat small;
    if (scale < 1.0)
        shrink(g, small, scale);
    else
        small = g;
    if (small.cols < 8 || small.rows < 8)
        return wholeResult();

    // Remove ink (dark details smaller than the kernel) so only the paper's light is left.
    const int k = std::max(3, (std::max(small.cols, small.rows) / 25) | 1);
    cv::Mat closed;
    cv::morphologyEx(small, closed, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(k, k)));
    cv::blur(closed, closed, cv::Size(3, 3));

    // Seed: the brightest spot of the central half.
    const cv::Rect centre(closed.cols / 4, closed.rows / 4, std::max(1, closed.cols / 2),
                          std::max(1, closed.rows / 2));
    double maxVal = 0;
    cv::Point seed;
    cv::minMaxLoc(closed(centre), nullptr, &maxVal, nullptr, &seed);
    seed += centre.tl();
    if (maxVal < 40)
        return wholeResult();

    // The closing also fills a strip of background narrower than its kernel between the
    // paper and the picture's edge (a sheet held near the edge of the view), and the growth
    // would take that strip for paper; its dark pixels would then pass for ink. Dark
    // background is recognised in the picture before the closing: areas much darker than the
    // paper around them, thicker than a line, that reach the picture's edge.
    cv::Mat edgeDark;
    {
        cv::Mat paperShare;
        closed.convertTo(paperShare, CV_8U, 0.6);
        cv::Mat dark;
        cv::compare(small, paperShare, dark, cv::CMP_LT);
        cv::morphologyEx(dark, dark, cv::MORPH_OPEN,
                         cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
        cv::Mat framed;
        cv::copyMakeBorder(dark, framed, 1, 1, 1, 1, cv::BORDER_CONSTANT, cv::Scalar(255));
        cv::floodFill(framed, cv::Point(0, 0), cv::Scalar(128));
        cv::compare(framed(cv::Rect(1, 1, dark.cols, dark.rows)), 128, edgeDark, cv::CMP_EQ);
    }

    // Grow over neighbours that differ by at most the tolerance (slow light gradients pass,
    // the paper's edge does not) and stay reasonably bright. A growth that runs out into a
    // light, soft-edged background and takes nearly the whole picture is tried again with a
    // tighter tolerance and a higher floor.
    const int tol0 = std::max(1, static_cast<int>(std::lround(borderRate)));
    cv::Mat region(closed.size(), CV_8U, cv::Scalar(0));
    std::vector<std::vector<cv::Point>> contours;
    std::size_t biggest = 0;
    const struct {
        int tol;
        double floor;
    } tries[] = {{tol0, 0.4}, {std::max(1, tol0 * 2 / 3), 0.5}, {std::max(1, tol0 / 2), 0.6}};
    for (const auto& attempt : tries) {
        const int floor = static_cast<int>(maxVal * attempt.floor);
        // The growth is OpenCV's flood fill with a floating range (each pixel compared with
        // the neighbour it is reached from); pixels below the floor are walls in its mask.
        cv::Mat walls(closed.rows + 2, closed.cols + 2, CV_8U, cv::Scalar(0));
        cv::Mat inner = walls(cv::Rect(1, 1, closed.cols, closed.rows));
        inner.setTo(1, closed < floor);
        cv::floodFill(closed, walls, seed, cv::Scalar(), nullptr, cv::Scalar(attempt.tol),
                      cv::Scalar(attempt.tol), 4 | cv::FLOODFILL_MASK_ONLY | (255 << 8));
        cv::compare(inner, 255, region, cv::CMP_EQ);
        region.setTo(0, edgeDark);
        // Fill holes (large dark print enclosed by paper).
        contours.clear();
        cv::findContours(region.clone(), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
        if (contours.empty())
            return wholeResult();
        biggest = 0;
        for (std::size_t i = 1; i < contours.size(); ++i)
            if (cv::contourArea(contours[i]) > cv::contourArea(contours[biggest]))
                biggest = i;
        region.setTo(0);
        cv::drawContours(region, contours, static_cast<int>(biggest), cv::Scalar(255), cv::FILLED);
        // Touching all four sides means it ran out into the background.
        const cv::Rect b = cv::boundingRect(contours[biggest]);
        const bool allSides =
            b.x == 0 && b.y == 0 && b.br().x == region.cols && b.br().y == region.rows;
        if (!allSides && cv::countNonZero(region) < 0.85 * static_cast<double>(region.total()))
            break;
    }
    const double area = cv::countNonZero(region);
    const cv::Rect last = cv::boundingRect(contours[biggest]);
    if (area < 0.03 * static_cast<double>(region.total()) ||
        area >= 0.85 * static_cast<double>(region.total()) ||
        last == cv::Rect(0, 0, region.cols, region.rows))
        return wholeResult();

    const cv::Rect box = cv::boundingRect(contours[biggest]);
    cv::Rect full(static_cast<int>(std::floor(box.x / scale)),
                  static_cast<int>(std::floor(box.y / scale)), 0, 0);
    full.width = static_cast<int>(std::ceil((box.x + box.width) / scale)) - full.x;
    full.height = static_cast<int>(std::ceil((box.y + box.height) / scale)) - full.y;
    full &= whole;
    if (full.width < 2 || full.height < 2)
        return wholeResult();
    if (paperMask) {
        // Keep clear of the paper's edge, where paper and background mix.
        cv::erode(region, region, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
        cv::Mat up;
        cv::resize(region, up, image.size(), 0, 0, cv::INTER_NEAREST);
        *paperMask = up(full).clone();
    }
    return full;
}

cv::Rect ImageOps::autoCrop2(cv::Mat& image, double borderRate) {
    const cv::Rect r = autoCropRect(image, borderRate);
    if (!image.empty())
        image = image(r).clone();
    return r;
}

cv::Mat ImageOps::intensityLut(int low, int high, int change) {
    std::array<int, 256> v{};
    for (int i = 0; i < 256; ++i) {
        v[static_cast<std::size_t>(i)] = i;
        if (i >= low && i <= high && high > low) {
            const double t = static_cast<double>(i - low) / (high - low);
            v[static_cast<std::size_t>(i)] =
                static_cast<int>(std::lround(i + change * std::sin(kPi * t)));
        }
    }
    return lutFrom(v);
}

cv::Mat ImageOps::brightnessContrastLut(int brightness, int contrast) {
    std::array<int, 256> v{};
    for (int i = 0; i < 256; ++i)
        v[static_cast<std::size_t>(i)] =
            static_cast<int>(std::lround((i - 128) * (1.0 + contrast / 100.0) + 128 + brightness));
    return lutFrom(v);
}

cv::Mat ImageOps::contrastLut(int amount) {
    return brightnessContrastLut(0, amount);
}

void ImageOps::intensity(cv::Mat& image, int low, int high, int change) {
    applyLut(image, intensityLut(low, high, change));
}

void ImageOps::adjustBrightnessContrastSaturation(cv::Mat& image, int brightness, int contrast,
                                                  int saturation) {
    if (image.empty())
        return;
    if (image.channels() >= 3 && saturation != 0) {
        const cv::Mat g = gray(image);
        const float f = 1.0f + saturation / 100.0f;
        for (int y = 0; y < image.rows; ++y) {
            uchar* p = image.ptr<uchar>(y);
            const uchar* gp = g.ptr<uchar>(y);
            for (int x = 0; x < image.cols; ++x) {
                for (int c = 0; c < 3; ++c) {
                    uchar& v = p[x * image.channels() + c];
                    v = cv::saturate_cast<uchar>(gp[x] + (v - gp[x]) * f);
                }
            }
        }
    }
    applyLut(image, brightnessContrastLut(brightness, contrast));
}

cv::Matx23d ImageOps::rotationMatrix(cv::Size size, double angle, cv::Size* canvas) {
    const cv::Point2d c((size.width - 1) / 2.0, (size.height - 1) / 2.0);
    cv::Mat r = cv::getRotationMatrix2D(c, angle, 1.0);
    cv::Matx23d m(r.at<double>(0, 0), r.at<double>(0, 1), r.at<double>(0, 2), r.at<double>(1, 0),
                  r.at<double>(1, 1), r.at<double>(1, 2));
    const double a = angle * kPi / 180.0;
    const double ca = std::abs(std::cos(a));
    const double sa = std::abs(std::sin(a));
    const double w = size.width - 1;
    const double h = size.height - 1;
    // Extent of the turned picture; the tiny epsilon keeps 0 and 90 degrees exact.
    const int nw = static_cast<int>(std::ceil(w * ca + h * sa - 1e-9)) + 1;
    const int nh = static_cast<int>(std::ceil(w * sa + h * ca - 1e-9)) + 1;
    m(0, 2) += (nw - 1) / 2.0 - c.x;
    m(1, 2) += (nh - 1) / 2.0 - c.y;
    if (canvas)
        *canvas = cv::Size(nw, nh);
    return m;
}

void ImageOps::rotate(cv::Mat& image, double angle, const cv::Scalar& background) {
    if (image.empty())
        return;
    cv::Size canvas;
    const cv::Matx23d m = rotationMatrix(image.size(), angle, &canvas);
    cv::Mat out;
    cv::warpAffine(image, out, cv::Mat(m), canvas, cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   background);
    image = out;
}

namespace {

// Otsu's threshold of a histogram: the level that best splits it into two classes (the
// largest between-class variance; the first such level on ties).
int otsuLevel(const std::array<std::uint32_t, 256>& hist, double total) {
    double sum = 0;
    for (int v = 0; v < 256; ++v)
        sum += v * static_cast<double>(hist[static_cast<std::size_t>(v)]);
    double q1 = 0, mu1 = 0, best = 0;
    int level = 0;
    for (int v = 0; v < 256; ++v) {
        const double p = hist[static_cast<std::size_t>(v)];
        const double q2 = q1 + p;
        if (q2 <= 0 || q2 >= total) {
            q1 = q2;
            mu1 += v * p;
            continue;
        }
        mu1 += v * p;
        const double m1 = mu1 / q2;
        const double m2 = (sum - mu1) / (total - q2);
        const double between = q2 * (total - q2) * (m1 - m2) * (m1 - m2);
        if (between > best) {
            best = between;
            level = v;
        }
        q1 = q2;
    }
    return level;
}

// The dark pixels of a picture as two evenly thinned point sets, centred on the picture's
// middle: `fine` (at most `fineLimit` points, in the picture's pixels) and `coarse` (at most
// `coarseLimit`, scaled as if the picture were `coarseSide` pixels at most). Dark is at or
// below Otsu's level of the picture, at most 140. One pass over the picture serves both.
struct DarkPoints {
    std::vector<cv::Point2f> fine, coarse;
    int fineBinsHalf = 0, coarseBinsHalf = 0;
};
DarkPoints darkPoints(const cv::Mat& g, int coarseSide, std::size_t fineLimit,
                      std::size_t coarseLimit) {
    DarkPoints out;
    std::array<std::uint32_t, 256> hist{};
    for (int y = 0; y < g.rows; ++y) {
        const uchar* p = g.ptr<uchar>(y);
        for (int x = 0; x < g.cols; ++x)
            ++hist[p[x]];
    }
    const double all = static_cast<double>(g.total());
    const int level = std::min(otsuLevel(hist, all), 140);
    std::size_t total = 0;
    for (int v = 0; v <= level; ++v)
        total += hist[static_cast<std::size_t>(v)];
    const std::size_t fineStride = total > fineLimit ? total / fineLimit + 1 : 1;
    const std::size_t coarseStride = total > coarseLimit ? total / coarseLimit + 1 : 1;
    out.fine.reserve(total / fineStride + 1);
    out.coarse.reserve(total / coarseStride + 1);
    const int maxDim = std::max(g.cols, g.rows);
    const float s = maxDim > coarseSide ? float(coarseSide) / float(maxDim) : 1.0f;
    const float cx = (g.cols - 1) / 2.0f;
    const float cy = (g.rows - 1) / 2.0f;
    std::size_t fineCount = 0, coarseCount = 0;
    for (int y = 0; y < g.rows; ++y) {
        const uchar* p = g.ptr<uchar>(y);
        for (int x = 0; x < g.cols; ++x) {
            if (p[x] > level)
                continue;
            if (fineCount == 0)
                out.fine.emplace_back(x - cx, y - cy);
            if (coarseCount == 0)
                out.coarse.emplace_back((x - cx) * s, (y - cy) * s);
            if (++fineCount == fineStride)
                fineCount = 0;
            if (++coarseCount == coarseStride)
                coarseCount = 0;
        }
    }
    out.fineBinsHalf = static_cast<int>(std::ceil(std::hypot(g.cols, g.rows) / 2.0)) + 2;
    out.coarseBinsHalf =
        static_cast<int>(std::ceil(std::hypot(g.cols * s, g.rows * s) / 2.0)) + 2;
    return out;
}

} // namespace

double ImageOps::skewDetection(const cv::Mat& image, int resampleWidth, double range,
                               double precision, bool exhaustive) {
    if (image.empty() || range <= 0 || precision <= 0)
        return 0;
    const cv::Mat g = image.channels() == 1 ? image : gray(image);
    const int work = resampleWidth > 0 ? resampleWidth : 420;
    // One reduction to the fine working size; the coarse one is made from it.
    const int fineSide = std::max(work, 900);
    const int maxDim = std::max(g.cols, g.rows);
    cv::Mat fine = g;
    if (maxDim > fineSide)
        shrink(g, fine, double(fineSide) / maxDim);
    // The coarse search needs only a few dark points; the fine one many (an evenly thinned set
    // of a ruled sheet aliases with its lines).
    const DarkPoints dark = darkPoints(fine, work, 40000, 3000);
    const std::vector<cv::Point2f>& coarsePoints = dark.coarse;
    const std::vector<cv::Point2f>& finePoints = dark.fine;
    const int coarseBins = dark.coarseBinsHalf;
    const int fineBins = dark.fineBinsHalf;
    if (coarsePoints.size() < 20)
        return 0;
    std::vector<int> rows, cols;
    const int steps = static_cast<int>(std::lround(range / precision));
    auto angleOf = [&](int i) { return i * precision; };
    // Best step of [from, to] on a point set; ties go to the smaller angle.
    auto bestIn = [&](const std::vector<cv::Point2f>& pts, int bins, int from, int to) {
        double bestScore = -1;
        int best = 0;
        for (int i = std::max(-steps, from); i <= std::min(steps, to); ++i) {
            const double s = skewScore(pts, angleOf(i), bins, rows, cols);
            if (s > bestScore || (s == bestScore && std::abs(i) < std::abs(best))) {
                bestScore = s;
                best = i;
            }
        }
        return std::make_pair(bestScore, best);
    };
    auto rounded = [&](int i) { return std::round(angleOf(i) * 1000.0) / 1000.0; };
    if (exhaustive)
        return rounded(bestIn(finePoints, fineBins, -steps, steps).second);

    // Coarse: every degree on a thinned set; the best few local peaks are refined to full
    // precision, and the winner once more on the finer picture.
    const int coarse = std::max(1, static_cast<int>(std::lround(1.0 / precision)));
    std::vector<std::pair<double, int>> coarseScores;
    for (int i = -steps; i <= steps; i += coarse)
        coarseScores.emplace_back(skewScore(coarsePoints, angleOf(i), coarseBins, rows, cols), i);
    std::vector<std::pair<double, int>> peaks;
    for (std::size_t j = 0; j < coarseScores.size(); ++j) {
        const double s = coarseScores[j].first;
        const bool left = j == 0 || coarseScores[j - 1].first <= s;
        const bool right = j + 1 == coarseScores.size() || coarseScores[j + 1].first <= s;
        if (left && right)
            peaks.push_back(coarseScores[j]);
    }
    std::sort(peaks.begin(), peaks.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && std::abs(a.second) < std::abs(b.second));
    });
    if (peaks.size() > 3)
        peaks.resize(3);
    // Each peak refined at a fifth of a degree, the best one to full precision on the finer
    // picture.
    const int middle = std::max(1, coarse / 5);
    std::pair<double, int> mid{-1, 0};
    for (const auto& pk : peaks) {
        for (int i = std::max(-steps, pk.second - coarse); i <= std::min(steps, pk.second + coarse);
             i += middle) {
            const double sc = skewScore(coarsePoints, angleOf(i), coarseBins, rows, cols);
            if (sc > mid.first || (sc == mid.first && std::abs(i) < std::abs(mid.second)))
                mid = {sc, i};
        }
    }
    const int half = std::max(1, middle * 2);
    return rounded(bestIn(finePoints, fineBins, mid.second - half, mid.second + half).second);
}

void ImageOps::negative(cv::Mat& image) {
    if (!image.empty())
        cv::bitwise_not(image, image);
}

void ImageOps::calcDensityHistogram(const cv::Mat& image, std::vector<int>& rows,
                                    std::vector<int>& columns, int rowScale, int columnScale,
                                    int rowWindow, int columnWindow) {
    rows.clear();
    columns.clear();
    if (image.empty())
        return;
    const cv::Mat g = image.channels() == 1 ? image : gray(image);
    // Row and column sums in one pass (whole numbers: exact in any order).
    std::vector<std::int64_t> rowSums(static_cast<std::size_t>(g.rows), 0);
    std::vector<std::int64_t> colSums(static_cast<std::size_t>(g.cols), 0);
    for (int y = 0; y < g.rows; ++y) {
        const uchar* p = g.ptr<uchar>(y);
        std::int64_t sum = 0;
        for (int x = 0; x < g.cols; ++x) {
            sum += p[x];
            colSums[static_cast<std::size_t>(x)] += p[x];
        }
        rowSums[static_cast<std::size_t>(y)] = sum;
    }
    auto scale = [](const std::vector<std::int64_t>& sums, std::vector<int>& out, int to,
                    int window) {
        const int n = static_cast<int>(sums.size());
        std::vector<double> v(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            v[static_cast<std::size_t>(i)] = static_cast<double>(sums[static_cast<std::size_t>(i)]);
        if (window > 1) {
            // Gaussian average over about `window` entries: a thick line then has one top,
            // not a ridge of near-equal entries that a quantised profile splits into peaks.
            const double sigma = window / 2.0;
            const int h = static_cast<int>(std::ceil(3 * sigma));
            std::vector<double> kernel(static_cast<std::size_t>(2 * h + 1));
            for (int j = -h; j <= h; ++j)
                kernel[static_cast<std::size_t>(j + h)] = std::exp(-0.5 * j * j / (sigma * sigma));
            std::vector<double> sm(v.size());
            for (int i = 0; i < n; ++i) {
                double acc = 0;
                double wsum = 0;
                for (int j = std::max(0, i - h); j <= std::min(n - 1, i + h); ++j) {
                    const double w = kernel[static_cast<std::size_t>(j - i + h)];
                    acc += w * v[static_cast<std::size_t>(j)];
                    wsum += w;
                }
                sm[static_cast<std::size_t>(i)] = acc / wsum;
            }
            v.swap(sm);
        }
        const double maxSum = v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
        out.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            out[i] = maxSum > 0 ? static_cast<int>(v[i] * to / maxSum) : 0;
    };
    scale(rowSums, rows, rowScale, rowWindow);
    scale(colSums, columns, columnScale, columnWindow);
}

void ImageOps::crop(cv::Mat& image, int x1, int y1, int x2, int y2) {
    const cv::Rect r = cv::Rect(x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)) &
                       cv::Rect(0, 0, image.cols, image.rows);
    image = r.area() > 0 ? cv::Mat(image(r).clone()) : cv::Mat();
}

cv::Mat ImageOps::paperLevel(const cv::Mat& image) {
    if (image.empty())
        return {};
    const int maxDim = std::max(image.cols, image.rows);
    const double scale = maxDim > 160 ? 160.0 / maxDim : 1.0;
    cv::Mat small;
    if (scale < 1.0)
        shrink(image, small, scale);
    else
        small = image.clone();
    const int k = std::max(3, (std::max(small.cols, small.rows) / 14) | 1);
    cv::morphologyEx(small, small, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(k, k)));
    cv::blur(small, small, cv::Size(5, 5));
    cv::Mat level;
    cv::resize(small, level, image.size(), 0, 0, cv::INTER_LINEAR);
    return level;
}

void ImageOps::divideByLevel(cv::Mat& image, const cv::Mat& level) {
    if (image.empty() || level.size() != image.size() || level.type() != image.type())
        return;
    const uchar* quotient = quotientTable();
    const int n = image.cols * image.channels();
    for (int y = 0; y < image.rows; ++y) {
        uchar* p = image.ptr<uchar>(y);
        const uchar* l = level.ptr<uchar>(y);
        for (int i = 0; i < n; ++i)
            p[i] = quotient[static_cast<std::size_t>(l[i]) * 256 + p[i]];
    }
}

void ImageOps::divideByLevelInside(const cv::Mat& image, const cv::Mat& level,
                                   const cv::Mat& mask, cv::Mat& out,
                                   std::array<std::uint32_t, 256>& histogram) {
    histogram.fill(0);
    if (image.empty() || image.type() != CV_8UC1 || level.size() != image.size() ||
        level.type() != CV_8UC1 || mask.size() != image.size() || mask.type() != CV_8UC1) {
        out = cv::Mat(image.size(), CV_8UC1, cv::Scalar(255));
        return;
    }
    const uchar* quotient = quotientTable();
    out.create(image.size(), CV_8UC1);
    for (int y = 0; y < image.rows; ++y) {
        const uchar* p = image.ptr<uchar>(y);
        const uchar* l = level.ptr<uchar>(y);
        const uchar* m = mask.ptr<uchar>(y);
        uchar* o = out.ptr<uchar>(y);
        for (int x = 0; x < image.cols; ++x) {
            if (!m[x]) {
                o[x] = 255;
                continue;
            }
            const uchar v = quotient[static_cast<std::size_t>(l[x]) * 256 + p[x]];
            o[x] = v;
            ++histogram[v];
        }
    }
}

void ImageOps::adjustGainOffset(cv::Mat& image) {
    if (image.empty())
        throw std::runtime_error("no picture");
    divideByLevel(image, paperLevel(image));
    const cv::Mat g = gray(image);
    int high = std::clamp(percentile(g, 0.75), 128, 255);
    int low = std::min(percentile(g, 0.005), high - 64);
    low = std::max(0, low);
    std::array<int, 256> v{};
    for (int i = 0; i < 256; ++i)
        v[static_cast<std::size_t>(i)] = (i - low) * 255 / std::max(1, high - low);
    applyLut(image, lutFrom(v));
}

void ImageOps::whiteBalanceAutoWhite(cv::Mat& image) {
    if (image.empty() || image.channels() < 3)
        return;
    std::vector<cv::Mat> ch;
    cv::split(image, ch);
    for (auto& c : ch) {
        const int white = std::max(64, percentile(c, 0.95));
        if (white >= 255)
            continue;
        c.convertTo(c, CV_8U, 255.0 / white);
    }
    cv::merge(ch, image);
}

void ImageOps::naturalTones(cv::Mat& image, int whiteBalances, int amount) {
    if (image.empty())
        throw std::runtime_error("no picture");
    if (image.type() != CV_8UC3) {
        adjustGainOffset(image);
        for (int i = 0; i < whiteBalances; ++i)
            whiteBalanceAutoWhite(image);
        contrast(image, amount);
        return;
    }
    const cv::Mat level = paperLevel(image);
    // Flat field, and the histograms of each channel and of the gray picture (the luma
    // weights of gray(), in the same fixed point), in one pass.
    const uchar* quotient = quotientTable();
    std::array<std::array<std::uint32_t, 256>, 3> channelCounts{};
    std::array<std::uint32_t, 256> grayCounts{};
    for (int y = 0; y < image.rows; ++y) {
        uchar* p = image.ptr<uchar>(y);
        const uchar* l = level.ptr<uchar>(y);
        for (int x = 0; x < image.cols; ++x, p += 3, l += 3) {
            const uchar b = quotient[static_cast<std::size_t>(l[0]) * 256 + p[0]];
            const uchar g = quotient[static_cast<std::size_t>(l[1]) * 256 + p[1]];
            const uchar r = quotient[static_cast<std::size_t>(l[2]) * 256 + p[2]];
            p[0] = b;
            p[1] = g;
            p[2] = r;
            ++channelCounts[0][b];
            ++channelCounts[1][g];
            ++channelCounts[2][r];
            ++grayCounts[(b * 1868 + g * 9617 + r * 4899 + (1 << 13)) >> 14];
        }
    }
    std::array<std::array<double, 256>, 3> channel{};
    std::array<double, 256> grayHist{};
    for (int v = 0; v < 256; ++v) {
        for (int c = 0; c < 3; ++c)
            channel[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] =
                channelCounts[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)];
        grayHist[static_cast<std::size_t>(v)] = grayCounts[static_cast<std::size_t>(v)];
    }
    const double total = static_cast<double>(image.total());
    auto percentileOf = [total](const std::array<double, 256>& hist, double fraction) {
        const double target = fraction * total;
        double acc = 0;
        for (int v = 0; v < 256; ++v) {
            acc += hist[static_cast<std::size_t>(v)];
            if (acc >= target)
                return v;
        }
        return 255;
    };
    auto push = [](const std::array<double, 256>& hist, const std::array<int, 256>& lut) {
        std::array<double, 256> out{};
        for (int v = 0; v < 256; ++v)
            out[static_cast<std::size_t>(std::clamp(lut[static_cast<std::size_t>(v)], 0, 255))] +=
                hist[static_cast<std::size_t>(v)];
        return out;
    };
    // Gain and offset, as adjustGainOffset (same tone curve on every channel).
    const int high = std::clamp(percentileOf(grayHist, 0.75), 128, 255);
    const int low = std::max(0, std::min(percentileOf(grayHist, 0.005), high - 64));
    std::array<int, 256> gain{};
    for (int i = 0; i < 256; ++i)
        gain[static_cast<std::size_t>(i)] =
            std::clamp((i - low) * 255 / std::max(1, high - low), 0, 255);
    const cv::Mat contrastCurve = contrastLut(amount);
    cv::Mat lut(1, 256, CV_8UC3);
    for (int c = 0; c < 3; ++c) {
        std::array<int, 256> curve = gain;
        std::array<double, 256> hist = push(channel[static_cast<std::size_t>(c)], gain);
        for (int pass = 0; pass < whiteBalances; ++pass) {
            const int white = std::max(64, percentileOf(hist, 0.95));
            if (white >= 255)
                continue;
            std::array<int, 256> scale{};
            for (int v = 0; v < 256; ++v)
                scale[static_cast<std::size_t>(v)] = cv::saturate_cast<uchar>(v * (255.0 / white));
            for (int& v : curve)
                v = scale[static_cast<std::size_t>(v)];
            hist = push(hist, scale);
        }
        for (int v = 0; v < 256; ++v)
            lut.at<cv::Vec3b>(v)[c] = contrastCurve.at<uchar>(curve[static_cast<std::size_t>(v)]);
    }
    cv::LUT(image, lut, image);
}

void ImageOps::contrast(cv::Mat& image, int amount) {
    applyLut(image, contrastLut(amount));
}
