#include "SheetNormaliser.h"

#include "ImageOps.h"
#include "SheetLayout.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <opencv2/imgproc.hpp>

namespace {

// The sheet view's display size: the fall-back edges when a profile has too few peaks.
constexpr int kDisplayWidth = 640;
constexpr int kDisplayHeight = 480;
// Frames larger than this are scaled down by a whole factor first, so that a huge picture
// cannot stall the tick.
constexpr int kMaxFrameSide = 4096;
// Longest side of the copy the frame is looked for on.
constexpr int kSearchSide = 960;
// The cropped sheet is drawn with its bubbles at most this many pixels across. What the
// reading measures is a bubble's inside (a third of its diameter around the middle), the ring
// around it and a mark's displacement of a fraction of the pitch: at 16 pixels the inside
// holds about ninety pixels and a tenth of a pitch is one and a half, finer than any of its
// decisions, and the 9 x 9 count square still lies within the bubble as it does on a
// 640 x 480 picture. A larger picture only costs more: every pass over the sheet grows with
// its area.
constexpr double kMaxBubblePixels = 16.0;

cv::Mat toBgr8(const cv::Mat& in) {
    cv::Mat m = in;
    if (m.depth() != CV_8U) {
        double scale = 1.0;
        if (m.depth() == CV_16U)
            scale = 1.0 / 256.0;
        else if (m.depth() == CV_32F || m.depth() == CV_64F)
            scale = 255.0;
        m.convertTo(m, CV_8U, scale);
    }
    cv::Mat out;
    switch (m.channels()) {
    case 1:
        cv::cvtColor(m, out, cv::COLOR_GRAY2BGR);
        return out;
    case 3:
        return m;
    case 4:
        cv::cvtColor(m, out, cv::COLOR_BGRA2BGR);
        return out;
    default:
        return {};
    }
}

// One fitted frame line: position = a + b * t along the other axis.
struct LineFit {
    bool ok = false;
    double a = 0;
    double b = 0;
    double strength = 0; // share of the segments that show a dark line
};

// Measures the frame line near `peak` on the negative image (ink bright). `horizontal`:
// the line runs along x at y ~ peak, sampled for t in [from, to).
LineFit measureLine(const cv::Mat& neg, bool horizontal, int peak, int from, int to, int band) {
    LineFit fit;
    const int length = to - from;
    if (length < 16)
        return fit;
    const int segments = std::clamp(length / 12, 8, 32);
    const double segLen = static_cast<double>(length) / segments;
    const int limit = horizontal ? neg.rows : neg.cols;
    std::vector<double> ts, ps;
    std::vector<int> dark(static_cast<std::size_t>(segments), 0);
    std::vector<double> pos(static_cast<std::size_t>(segments), 0);

    // Mean across one segment at offset `o` perpendicular to the line.
    auto profileAt = [&](int seg, int o) -> double {
        if (o < 0 || o >= limit)
            return 0;
        const int t0 = from + static_cast<int>(seg * segLen);
        const int t1 = std::max(t0 + 1, from + static_cast<int>((seg + 1) * segLen));
        long sum = 0;
        if (horizontal) {
            const uchar* p = neg.ptr<uchar>(o);
            for (int t = t0; t < t1; ++t)
                sum += p[t];
        } else {
            for (int t = t0; t < t1; ++t)
                sum += neg.at<uchar>(t, o);
        }
        return static_cast<double>(sum) / (t1 - t0);
    };

    const int window = std::max(2, static_cast<int>(std::ceil(segLen * 0.12)));
    auto track = [&](int seg, double predicted) -> std::pair<bool, double> {
        const int c = static_cast<int>(std::lround(predicted));
        int best = c;
        double bestV = -1;
        for (int o = c - window; o <= c + window; ++o) {
            const double v = profileAt(seg, o);
            if (v > bestV) {
                bestV = v;
                best = o;
            }
        }
        double lo = bestV;
        for (int o = best - band; o <= best + band; ++o)
            lo = std::min(lo, profileAt(seg, o));
        if (bestV < 70 || bestV - lo < 50)
            return {false, predicted};
        // The line's middle: the centre of its part above half height. The tone steps flatten
        // a line more than a pixel thick to a plateau, whose first top pixel may lie a pixel
        // off its middle.
        const double half = (bestV + lo) / 2.0;
        double mass = 0, moment = 0;
        for (int dir : {-1, 1})
            for (int o = dir < 0 ? best : best + 1; std::abs(o - best) <= band; o += dir) {
                const double v = profileAt(seg, o) - half;
                if (v <= 0)
                    break;
                mass += v;
                moment += v * o;
            }
        return {true, mass > 0 ? moment / mass : static_cast<double>(best)};
    };

    // Lock on in the middle segment anywhere within the band (a tilted line's profile peak
    // need not lie on the line's middle), then track outwards: the line is continuous,
    // bubbles near it are not.
    const int mid = segments / 2;
    double start = peak;
    {
        double bestV = -1;
        for (int o = peak - band; o <= peak + band; ++o) {
            const double v = profileAt(mid, o);
            if (v > bestV) {
                bestV = v;
                start = o;
            }
        }
    }
    for (int dir : {-1, 1}) {
        double last = start;
        double slope = 0;
        int lastSeg = mid;
        for (int seg = dir < 0 ? mid : mid + 1; seg >= 0 && seg < segments; seg += dir) {
            const double predicted = last + slope * (seg - lastSeg);
            const auto [ok, p] = track(seg, predicted);
            if (ok) {
                dark[static_cast<std::size_t>(seg)] = 1;
                pos[static_cast<std::size_t>(seg)] = p;
                if (seg != lastSeg && std::abs(seg - mid) > 1)
                    slope = 0.7 * slope + 0.3 * (p - last) / (seg - lastSeg);
                last = p;
                lastSeg = seg;
            }
        }
    }
    int darkCount = 0;
    for (int s = 0; s < segments; ++s) {
        if (!dark[static_cast<std::size_t>(s)])
            continue;
        ++darkCount;
        ts.push_back(from + (s + 0.5) * segLen);
        ps.push_back(pos[static_cast<std::size_t>(s)]);
    }
    fit.strength = static_cast<double>(darkCount) / segments;
    if (ts.size() < 6)
        return fit;

    auto leastSquares = [](const std::vector<double>& t, const std::vector<double>& p,
                           const std::vector<char>& use, double& a, double& b) {
        double n = 0, st = 0, sp = 0, stt = 0, stp = 0;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (!use[i])
                continue;
            n += 1;
            st += t[i];
            sp += p[i];
            stt += t[i] * t[i];
            stp += t[i] * p[i];
        }
        const double den = n * stt - st * st;
        if (n < 2 || std::abs(den) < 1e-9) {
            b = 0;
            a = n > 0 ? sp / n : 0;
            return;
        }
        b = (n * stp - st * sp) / den;
        a = (sp - b * st) / n;
    };
    std::vector<char> use(ts.size(), 1);
    double a = 0, b = 0;
    leastSquares(ts, ps, use, a, b);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < ts.size(); ++i)
            use[i] = std::abs(ps[i] - (a + b * ts[i])) <= 1.5;
        if (std::count(use.begin(), use.end(), 1) < 6)
            return fit;
        leastSquares(ts, ps, use, a, b);
    }
    fit.ok = true;
    fit.a = a;
    fit.b = b;
    return fit;
}

// At webcam resolution a filled bubble is hardly larger than the 9 x 9 sampling square, so a
// mark a pixel off-centre leaves the square's corners light and two equally filled bubbles
// give different counts. Solid marks (blobs, not the thin printed outlines or letters) are
// grown until they cover the square's corners; thin print is left alone. `natural` receives
// the red channel as it was: the bubbles' darkness is a measure of the marks as drawn, and a
// grown mark is painted one flat grey.
void growSolidMarks(cv::Mat& work, double bubbleDiameter, double pitch, cv::Mat& natural) {
    // Never so far that a grown mark reaches into its neighbour's sampling square, even a
    // mark a little larger than its bubble and a pixel off-centre.
    const int grow = std::min({3, static_cast<int>(std::ceil(7.0 - bubbleDiameter / 2.0)),
                               static_cast<int>(std::floor(pitch - 5.5 - 0.6 * bubbleDiameter))});
    if (grow <= 0 || bubbleDiameter < 6.0 || work.empty())
        return;
    cv::extractChannel(work, natural, work.channels() >= 3 ? 2 : 0);
    cv::Mat dark = natural < 128;
    const int k = std::clamp(static_cast<int>(std::lround(bubbleDiameter * 0.45)) | 1, 3, 7);
    cv::morphologyEx(dark, dark, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(k, k)));
    cv::dilate(dark, dark,
               cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * grow + 1, 2 * grow + 1)));
    work.setTo(cv::Scalar(40, 40, 40), dark);
}

// A slanted or bowed frame line spreads over many profile entries, and noise can split that
// ridge into two peaks that both outrank the opposite line: the frame then collapses to a
// sliver that no ratio window takes. Only in that case the opposite line is looked for away
// from the ridge; two peaks a fair way apart are left exactly as the peak search gave them.
std::pair<int, int> separatePeaks(const std::vector<int>& profile, std::pair<int, int> peaks) {
    const int n = static_cast<int>(profile.size());
    const int minApart = n / 4;
    if (peaks.first < 1 || peaks.second < 1 || std::abs(peaks.first - peaks.second) >= minApart)
        return peaks;
    const int ridge = (peaks.first + peaks.second) / 2;
    std::vector<int> rest = profile;
    for (int i = std::max(0, ridge - n / 8); i <= std::min(n - 1, ridge + n / 8); ++i)
        rest[static_cast<std::size_t>(i)] = 0;
    const int other = SheetNormaliser::peakSearch(rest).first;
    if (other < 1 || std::abs(other - ridge) < minApart)
        return peaks;
    return {ridge, other};
}

// Corners of a four-cornered polygon ordered top-left, top-right, bottom-right, bottom-left
// (by the sums and differences of the coordinates).
std::array<cv::Point2d, 4> orderedCorners(const std::vector<cv::Point>& poly) {
    auto pick = [&](auto better) {
        cv::Point best = poly[0];
        for (const cv::Point& p : poly)
            if (better(p, best))
                best = p;
        return cv::Point2d(best);
    };
    std::array<cv::Point2d, 4> q;
    q[0] = pick([](cv::Point a, cv::Point b) { return a.x + a.y < b.x + b.y; });
    q[2] = pick([](cv::Point a, cv::Point b) { return a.x + a.y > b.x + b.y; });
    q[1] = pick([](cv::Point a, cv::Point b) { return a.x - a.y > b.x - b.y; });
    q[3] = pick([](cv::Point a, cv::Point b) { return a.x - a.y < b.x - b.y; });
    return q;
}

// The frame's outline in the dark print (ink bright in `neg`), corners ordered top-left,
// top-right, bottom-right, bottom-left: the largest hole that is a convex quadrilateral (the
// inside of the closed frame line) or, when blur or a fold has broken the line, the convex
// hull of the long pieces of print if that is four-cornered. Either covers a fair share of
// the picture. Only an outline: refineQuad() then finds the line itself.
bool frameOutline(const cv::Mat& neg, std::array<cv::Point2d, 4>& quad) {
    cv::Mat ink = neg > 100;
    // Close the gaps blur and JPEG leave in a thin line.
    cv::dilate(ink, ink, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(ink, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    const double minArea = 0.08 * static_cast<double>(neg.total());
    auto quadrilateral = [](const std::vector<cv::Point>& outline, std::vector<cv::Point>& poly) {
        cv::approxPolyDP(outline, poly, 0.03 * cv::arcLength(outline, true), true);
        return poly.size() == 4 && cv::isContourConvex(poly);
    };
    double bestArea = minArea;
    bool found = false;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (hierarchy[i][3] < 0)
            continue; // an outer boundary, not a hole
        const double area = cv::contourArea(contours[i]);
        std::vector<cv::Point> poly;
        if (area <= bestArea || !quadrilateral(contours[i], poly))
            continue;
        bestArea = area;
        quad = orderedCorners(poly);
        found = true;
    }
    if (found)
        return true;
    // The long pieces of print (the frame line's pieces; marks and letters are short) and
    // their common convex hull.
    std::vector<cv::Point> longPieces;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (hierarchy[i][3] >= 0)
            continue;
        const cv::Rect box = cv::boundingRect(contours[i]);
        if (box.width > neg.cols / 4 || box.height > neg.rows / 4)
            longPieces.insert(longPieces.end(), contours[i].begin(), contours[i].end());
    }
    if (longPieces.size() < 4)
        return false;
    std::vector<cv::Point> hull, poly;
    cv::convexHull(longPieces, hull);
    if (cv::contourArea(hull) <= minArea || !quadrilateral(hull, poly))
        return false;
    quad = orderedCorners(poly);
    found = true;
    return found;
}

// Bilinear sample of an 8-bit gray picture, 0 outside.
double sampleAt(const cv::Mat& img, double x, double y) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    if (x0 < 0 || y0 < 0 || x0 + 1 >= img.cols || y0 + 1 >= img.rows)
        return 0;
    const double fx = x - x0;
    const double fy = y - y0;
    const uchar* r0 = img.ptr<uchar>(y0);
    const uchar* r1 = img.ptr<uchar>(y0 + 1);
    return (1 - fy) * ((1 - fx) * r0[x0] + fx * r0[x0 + 1]) +
           fy * ((1 - fx) * r1[x0] + fx * r1[x0 + 1]);
}

// Finds the frame line along each side of a rough quadrilateral (in `neg`, ink bright): at
// points along the side, the brightest spot across it within a band, to a fraction of a pixel;
// a straight line through them with strays left out. The corners become the crossings of the
// four lines, each line moved inwards by `inset`. `strength` receives the weakest side's share
// of points on a line. False when a side has too few points.
bool refineQuad(const cv::Mat& neg, std::array<cv::Point2d, 4>& quad, double inset,
                double& strength) {
    strength = 0;
    cv::Point2d centre(0, 0);
    for (const auto& p : quad)
        centre += p * 0.25;
    struct Side {
        cv::Point2d point;  // a point on the line
        cv::Point2d normal; // unit, pointing out of the frame
    };
    std::array<Side, 4> sides;
    double weakest = 1.0;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2d a = quad[static_cast<std::size_t>(i)];
        const cv::Point2d b = quad[static_cast<std::size_t>((i + 1) % 4)];
        const double length = cv::norm(b - a);
        if (length < 16)
            return false;
        const cv::Point2d along = (b - a) * (1.0 / length);
        cv::Point2d normal(along.y, -along.x);
        if ((a - centre).dot(normal) < 0)
            normal = -normal;
        const int samples = std::clamp(static_cast<int>(length / 10), 8, 40);
        const double band = std::max(4.0, 0.03 * length);
        std::vector<cv::Point2d> found;
        for (int k = 0; k < samples; ++k) {
            const double t = 0.06 + 0.88 * (k + 0.5) / samples;
            const cv::Point2d base = a + (b - a) * t;
            std::vector<double> profile;
            double bestV = -1, bestD = 0;
            for (double d = -band; d <= band; d += 0.5) {
                const cv::Point2d p = base + normal * d;
                const double v = sampleAt(neg, p.x, p.y);
                profile.push_back(v);
                if (v > bestV) {
                    bestV = v;
                    bestD = d;
                }
            }
            // A line: clearly darker paper on both sides of it within the band.
            double inside = 255, outside = 255;
            for (std::size_t j = 0; j < profile.size(); ++j) {
                const double d = -band + 0.5 * static_cast<double>(j);
                if (d < bestD - 1.5)
                    inside = std::min(inside, profile[j]);
                else if (d > bestD + 1.5)
                    outside = std::min(outside, profile[j]);
            }
            if (bestV < 70 || bestV - inside < 50 || bestV - outside < 50)
                continue;
            const double l =
                sampleAt(neg, (base + normal * (bestD - 0.5)).x, (base + normal * (bestD - 0.5)).y);
            const double r =
                sampleAt(neg, (base + normal * (bestD + 0.5)).x, (base + normal * (bestD + 0.5)).y);
            const double den = l - 2 * bestV + r;
            const double sub = den < 0 ? std::clamp(0.5 * (l - r) / den, -0.5, 0.5) * 0.5 : 0.0;
            found.push_back(base + normal * (bestD + sub));
        }
        weakest = std::min(weakest, static_cast<double>(found.size()) / samples);
        if (found.size() < 6)
            return false;
        // Line through the points (total least squares), twice without the points further
        // than 1.5 px from the last fit.
        std::vector<char> use(found.size(), 1);
        cv::Point2d mean, dir = along;
        for (int pass = 0; pass < 3; ++pass) {
            std::vector<cv::Point2f> pts;
            for (std::size_t j = 0; j < found.size(); ++j)
                if (use[j])
                    pts.emplace_back(float(found[j].x), float(found[j].y));
            if (pts.size() < 6)
                return false;
            cv::Vec4f fit;
            cv::fitLine(pts, fit, cv::DIST_L2, 0, 0.01, 0.01);
            dir = cv::Point2d(fit[0], fit[1]);
            mean = cv::Point2d(fit[2], fit[3]);
            const cv::Point2d n(dir.y, -dir.x);
            for (std::size_t j = 0; j < found.size(); ++j)
                use[j] = std::abs((found[j] - mean).dot(n)) <= 1.5;
        }
        cv::Point2d n(dir.y, -dir.x);
        if (n.dot(normal) < 0)
            n = -n;
        sides[static_cast<std::size_t>(i)] = {mean - n * inset, n};
    }
    // Corner i lies on sides i - 1 and i.
    std::array<cv::Point2d, 4> q;
    for (int i = 0; i < 4; ++i) {
        const Side& s1 = sides[static_cast<std::size_t>((i + 3) % 4)];
        const Side& s2 = sides[static_cast<std::size_t>(i)];
        // n1 . x = c1, n2 . x = c2
        const double c1 = s1.normal.dot(s1.point);
        const double c2 = s2.normal.dot(s2.point);
        const double det = s1.normal.x * s2.normal.y - s1.normal.y * s2.normal.x;
        if (std::abs(det) < 1e-6)
            return false;
        q[static_cast<std::size_t>(i)] = cv::Point2d((c1 * s2.normal.y - c2 * s1.normal.y) / det,
                                                     (s1.normal.x * c2 - s2.normal.x * c1) / det);
    }
    for (int i = 0; i < 4; ++i)
        if (cv::norm(q[static_cast<std::size_t>(i)] - quad[static_cast<std::size_t>(i)]) >
            0.05 * (cv::norm(quad[0] - quad[2]) + cv::norm(quad[1] - quad[3])))
            return false;
    quad = q;
    strength = weakest;
    return true;
}

// The gray level of the darkest ink (from the histogram of the paper's pixels), as a lookup
// that stretches it to black while paper white stays white: the level below which a small
// share of the paper's pixels lie (the frame line alone covers more than that) is brought down
// to near black, by at most three times the contrast. Identity when that ink is black already.
std::array<uchar, 256> inkStretch(const std::array<std::uint32_t, 256>& hist,
                                  double inkShare = 0.004, double maxGain = 3.0) {
    std::array<uchar, 256> lut{};
    for (int v = 0; v < 256; ++v)
        lut[static_cast<std::size_t>(v)] = static_cast<uchar>(v);
    constexpr int kBlack = 24;
    double total = 0;
    for (const std::uint32_t n : hist)
        total += n;
    if (total < 1)
        return lut;
    double acc = 0;
    int ink = 255;
    for (int v = 0; v < 256; ++v) {
        acc += hist[static_cast<std::size_t>(v)];
        if (acc >= inkShare * total) {
            ink = v;
            break;
        }
    }
    if (ink <= kBlack)
        return lut;
    const double gain = std::min(maxGain, (255.0 - kBlack) / std::max(1, 255 - ink));
    for (int v = 0; v < 256; ++v)
        lut[static_cast<std::size_t>(v)] = cv::saturate_cast<uchar>(255.0 - (255.0 - v) * gain);
    return lut;
}

} // namespace

SheetNormaliser::SheetNormaliser(NormaliserOptions options) : m_options(options) {}

std::pair<int, int> SheetNormaliser::peakSearch(const std::vector<int>& h,
                                                bool lowEntriesEndPeaks) {
    const int n = static_cast<int>(h.size());
    int prev = 0;
    bool rising = false;
    bool afterGap = false; // the last entry looked at was a low one that ended a peak
    int bestPos = 0, bestVal = 0, secondPos = 0, secondVal = 0;
    auto peakEnded = [&](int i) {
        if (h[prev] > secondVal) {
            if (h[prev] > bestVal) {
                secondPos = bestPos;
                secondVal = bestVal;
                bestPos = i;
                bestVal = h[prev];
            } else {
                secondPos = prev;
                secondVal = h[prev];
            }
        }
    };
    for (int i = 0; i < n; ++i) {
        if (!(h[i] > 6 && h[i] < 255)) {
            if (lowEntriesEndPeaks && h[i] <= 6) {
                if (rising)
                    peakEnded(i);
                rising = false;
                afterGap = true;
            }
            continue;
        }
        if (afterGap || h[prev] < h[i]) {
            afterGap = false;
            rising = true;
            prev = i;
            continue;
        }
        if (rising)
            peakEnded(i);
        prev = i;
        rising = false;
    }
    return {bestPos, secondPos};
}

std::pair<int, int> SheetNormaliser::frameEdges(int a, int b, int displaySize) {
    int lower = std::min(a, b);
    int upper = std::max(a, b);
    if (lower < 1)
        lower = 0;
    if (upper < 1)
        upper = displaySize;
    return {lower + 2, upper - 2};
}

NormalisedSheet SheetNormaliser::normalise(const cv::Mat& input) const {
    QElapsedTimer timer;
    timer.start();
    NormalisedSheet out;
    auto finish = [&](NormalisedSheet::Status status, const QString& reason) {
        out.status = status;
        out.reason = reason;
        if (status != NormalisedSheet::Status::Sheet) {
            out.kind.reset();
            out.work.release();
            out.view.release();
        }
        out.ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        return out;
    };

    if (input.empty())
        return finish(NormalisedSheet::Status::NoPicture, QStringLiteral("no picture"));
    cv::Mat frame = toBgr8(input);
    if (frame.empty())
        return finish(NormalisedSheet::Status::NoSheet, QStringLiteral("unsupported picture"));
    if (frame.cols < 16 || frame.rows < 16)
        return finish(NormalisedSheet::Status::NoSheet, QStringLiteral("picture too small"));
    const int side = std::max(frame.cols, frame.rows);
    if (side > kMaxFrameSide) {
        const int factor = (side + kMaxFrameSide - 1) / kMaxFrameSide;
        cv::resize(frame, frame, cv::Size(frame.cols / factor, frame.rows / factor), 0, 0,
                   cv::INTER_AREA);
    }

    // The frame is looked for on a copy of at most kSearchSide pixels: a frame line found on a
    // 960-pixel picture is placed to a fraction of a pixel by the line fit, and the search
    // then costs the same on every camera. Only the sheet itself is resampled from the full
    // picture. `scale` full-size pixels make one pixel of the copy.
    const cv::Mat frameGray = ImageOps::gray(frame);
    cv::Mat searchGray = frameGray;
    double scale = 1.0;
    if (const int longest = std::max(frame.cols, frame.rows); longest > kSearchSide) {
        scale = static_cast<double>(longest) / kSearchSide;
        cv::resize(frameGray, searchGray,
                   cv::Size(std::max(1, static_cast<int>(std::lround(frame.cols / scale))),
                            std::max(1, static_cast<int>(std::lround(frame.rows / scale)))),
                   0, 0, cv::INTER_AREA);
        scale = static_cast<double>(frame.cols) / searchGray.cols;
    }
    // Distances given in full-size pixels, on the copy.
    const double inset = 2.0 / scale;

    // Auto-crop to the paper; the background that remains in the corners is blanked in the
    // profile picture so that it pulls neither the skew nor the peaks.
    cv::Mat paperMask;
    const cv::Rect crop = ImageOps::autoCropRect(searchGray, 6.0, &paperMask);

    // Profile picture: gray, light evened out, the two tone steps in the family's order.
    cv::Mat flat;
    std::array<std::uint32_t, 256> paperHistogram{};
    {
        const cv::Mat g = searchGray(crop);
        ImageOps::divideByLevelInside(g, ImageOps::paperLevel(g), paperMask, flat, paperHistogram);
    }
    const cv::Mat intensity = ImageOps::intensityLut(80, 255, 100);
    const cv::Mat bcs = ImageOps::brightnessContrastLut(50, 10);
    // A blurred camera or a soft focus greys the thin frame line (its darkest pixels lie at 60
    // to 110 instead of near black), and the tone steps, which whiten everything lighter than
    // print, then wipe it out with the marks. The darkest ink of the paper is first stretched
    // back to black, paper white staying white; a sharp picture, whose ink is black already,
    // is left as it is.
    const std::array<uchar, 256> stretch = inkStretch(paperHistogram);
    // The stretch, both steps and the negative as one lookup: the rotation below then fills
    // new corners with 0, the negative of the white background.
    const bool kttOrder = m_options.family == ExamFamily::Ktt;
    cv::Mat tones(1, 256, CV_8U);
    for (int v = 0; v < 256; ++v) {
        const uchar first =
            (kttOrder ? intensity : bcs).at<uchar>(stretch[static_cast<std::size_t>(v)]);
        tones.at<uchar>(v) =
            static_cast<uchar>(255 - (kttOrder ? bcs : intensity).at<uchar>(first));
    }
    cv::Mat toned;
    cv::LUT(flat, tones, toned);

    // The skew is searched on the positive picture.
    out.skew = ImageOps::skewDetection(255 - toned, 0, 30, 0.1);
    cv::Size canvas;
    const cv::Matx23d rot = ImageOps::rotationMatrix(toned.size(), out.skew, &canvas);
    cv::Mat neg;
    if (out.skew == 0.0)
        neg = toned;
    else
        cv::warpAffine(toned, neg, cv::Mat(rot), canvas, cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                       cv::Scalar(0));

    std::vector<int> rows, cols;
    // Above the display size a frame line is many pixels thick and its quantised profile a
    // ridge of near-equal entries; averaging over about a line's thickness gives it one top.
    const int extent = std::max(neg.rows, neg.cols);
    const double fullExtent = extent * scale;
    const int window =
        fullExtent > 660 ? (static_cast<int>(std::lround(fullExtent / 160.0 / scale)) | 1) : 1;
    ImageOps::calcDensityHistogram(neg, rows, cols, 50, 50, window, window);
    auto [px1, px2] = peakSearch(cols);
    auto [py1, py2] = peakSearch(rows);
    if (!m_options.plainCrop) {
        std::tie(px1, px2) = separatePeaks(cols, {px1, px2});
        std::tie(py1, py2) = separatePeaks(rows, {py1, py2});
    }
    // The frame's edges on the copy: the peaks moved inwards by 2 full-size pixels; a missing
    // peak falls back to the edge of the display area (given in full-size pixels).
    auto edges = [&](int a, int b, int display) {
        const double lower = std::min(a, b) < 1 ? 0.0 : std::min(a, b);
        const double upper = std::max(a, b) < 1 ? display / scale : std::max(a, b);
        return std::make_pair(lower + inset, upper - inset);
    };
    const auto [ex1, ex2] = edges(px1, px2, kDisplayWidth);
    const auto [ey1, ey2] = edges(py1, py2, kDisplayHeight);
    // The frame rectangle in full-size pixels.
    auto setFrame = [&](double x1, double y1, double w, double h) {
        out.x1 = static_cast<int>(std::lround(x1 * scale));
        out.y1 = static_cast<int>(std::lround(y1 * scale));
        out.x2 = out.x1 + static_cast<int>(std::lround(w * scale));
        out.y2 = out.y1 + static_cast<int>(std::lround(h * scale));
    };
    if (scale == 1.0) {
        std::tie(out.x1, out.x2) = frameEdges(px1, px2, kDisplayWidth);
        std::tie(out.y1, out.y2) = frameEdges(py1, py2, kDisplayHeight);
    } else {
        setFrame(ex1, ey1, ex2 - ex1, ey2 - ey1);
    }

    if (out.height() == 0) {
        out.zeroHeight = true;
        return finish(NormalisedSheet::Status::NoSheet, QStringLiteral("zero frame height"));
    }
    // On the copy from here on.
    const double w = ex2 - ex1;
    const double h = ey2 - ey1;
    // Fit the four frame lines in narrow bands around their peaks (a frame too small to hold
    // a sheet gives no fit and is judged on its rectangle alone).
    const int bandX = std::max(4, static_cast<int>(std::lround(0.03 * w)));
    const int bandY = std::max(4, static_cast<int>(std::lround(0.03 * h)));
    const int insetX = static_cast<int>(0.04 * w);
    const int insetY = static_cast<int>(0.04 * h);
    const int ix1 = static_cast<int>(std::lround(ex1 - inset));
    const int ix2 = static_cast<int>(std::lround(ex2 + inset));
    const int iy1 = static_cast<int>(std::lround(ey1 - inset));
    const int iy2 = static_cast<int>(std::lround(ey2 + inset));
    const int cx0 = std::clamp(ix1 + insetX, 0, neg.cols);
    const int cx1 = std::clamp(ix2 - insetX, 0, neg.cols);
    const int cy0 = std::clamp(iy1 + insetY, 0, neg.rows);
    const int cy1 = std::clamp(iy2 - insetY, 0, neg.rows);
    const LineFit top = measureLine(neg, true, iy1, cx0, cx1, bandY);
    const LineFit bottom = measureLine(neg, true, iy2, cx0, cx1, bandY);
    const LineFit left = measureLine(neg, false, ix1, cy0, cy1, bandX);
    const LineFit right = measureLine(neg, false, ix2, cy0, cy1, bandX);
    out.frameStrength = std::min({top.strength, bottom.strength, left.strength, right.strength});

    // Corners of the frame in the rotated copy: the plain rectangle, or the quadrilateral of
    // the fitted lines, each moved inwards by the same 2 px as the rectangle's edges.
    const double xm = (ex1 + ex2) / 2.0;
    const double ym = (ey1 + ey2) / 2.0;
    std::array<cv::Point2d, 4> quad = {cv::Point2d(ex1, ey1), cv::Point2d(ex2, ey1),
                                       cv::Point2d(ex2, ey2), cv::Point2d(ex1, ey2)};
    if (scale == 1.0)
        quad = {cv::Point2d(out.x1, out.y1), cv::Point2d(out.x2, out.y1),
                cv::Point2d(out.x2, out.y2), cv::Point2d(out.x1, out.y2)};
    // A quadrilateral's frame as the warp lays it out: the mean lengths of opposite sides, so
    // that the sheet's kind is judged on its true proportions, not on a foreshortened
    // rectangle.
    auto useQuad = [&](const std::array<cv::Point2d, 4>& q) {
        quad = q;
        out.refined = true;
        const double qw = (cv::norm(q[1] - q[0]) + cv::norm(q[2] - q[3])) / 2.0;
        const double qh = (cv::norm(q[3] - q[0]) + cv::norm(q[2] - q[1])) / 2.0;
        setFrame((q[0].x + q[3].x) / 2.0, (q[0].y + q[1].y) / 2.0, qw, qh);
    };
    const bool allFitted = top.ok && bottom.ok && left.ok && right.ok;
    const double tilt = allFitted ? std::max({std::abs(top.b) * w, std::abs(bottom.b) * w,
                                              std::abs(left.b) * h, std::abs(right.b) * h}) /
                                        2.0 * scale
                                  : 0.0;
    // Wherever all four lines were fitted they place the frame, also a level one: a profile
    // peak is good only to a whole pixel (of the search copy: two or three pixels of a large
    // picture), a fitted line to a fraction of one, and at webcam size a pixel is a tenth of
    // a bubble.
    // Four fitted lines far from the peaks' rectangle: one of the two is wrong (a steep slant
    // spreads a line's profile over many rows), so the outline below is looked for as well.
    bool linesDisagree = false;
    if (!m_options.plainCrop && (tilt >= 0.5 || allFitted)) {
        // A tilted line's profile peak lies anywhere within the rows it crosses, so each edge
        // is anchored where its fitted line crosses the frame's middle, not at the peak.
        // Horizontal line: y = y0 + bh (x - xm); vertical line: x = x0 + bv (y - ym).
        auto corner = [&](double y0, double bh, double x0, double bv) {
            const double den = 1 - bv * bh;
            const double x = (x0 + bv * (y0 - bh * xm - ym)) / den;
            const double y = y0 + bh * (x - xm);
            return cv::Point2d(x, y);
        };
        const double yt = top.a + top.b * xm + inset, yb = bottom.a + bottom.b * xm - inset;
        const double xl = left.a + left.b * ym + inset, xr = right.a + right.b * ym - inset;
        std::array<cv::Point2d, 4> q = {
            corner(yt, top.b, xl, left.b), corner(yt, top.b, xr, right.b),
            corner(yb, bottom.b, xr, right.b), corner(yb, bottom.b, xl, left.b)};
        bool sane = true;
        for (int i = 0; i < 4; ++i)
            sane = sane && std::abs(q[i].x - quad[i].x) < 0.09 * w &&
                   std::abs(q[i].y - quad[i].y) < 0.09 * h;
        if (sane)
            useQuad(q);
        else
            linesDisagree = true;
    }

    out.kind = SheetLayout::kindForFrame(m_options.family, out.width(), out.height());
    // Weak lines send the search to the outline whether or not weak frames are refused at the
    // end: a reader without the gate finds the same frame as the gated one.
    const bool weak = out.frameStrength < m_options.minFrameStrength;
    if (!m_options.plainCrop && (!out.kind || weak || linesDisagree)) {
        // The profile peaks missed the frame (a steep slant spreads a line over many rows, a
        // dark band of marks outranks it): look for the frame's outline in the dark print
        // instead, then for the frame line along each of its sides.
        std::array<cv::Point2d, 4> q;
        double strength = 0;
        // On the flat-fielded picture without the tone steps, its ink stretched hard (a
        // frame line that blur has greyed more than the marks then still stands out), as a
        // negative in the same rotated coordinates.
        const std::array<uchar, 256> hard = inkStretch(paperHistogram, 0.03, 4.0);
        cv::Mat hardLut(1, 256, CV_8U);
        for (int v = 0; v < 256; ++v)
            hardLut.at<uchar>(v) = static_cast<uchar>(255 - hard[static_cast<std::size_t>(v)]);
        cv::Mat soft;
        cv::LUT(flat, hardLut, soft);
        if (out.skew != 0.0)
            cv::warpAffine(soft, soft, cv::Mat(rot), canvas, cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                           cv::Scalar(0));
        if (frameOutline(soft, q) && refineQuad(soft, q, inset, strength)) {
            useQuad(q);
            out.frameStrength = strength;
            out.kind = SheetLayout::kindForFrame(m_options.family, out.width(), out.height());
        }
    }
    if (!out.kind && out.refined) {
        // A sheet held at a slant is foreshortened along one side, which the four frame lines
        // cannot tell from a sheet of other proportions: a corner pushed by 4 % of the sheet's
        // size moves its proportions by up to 8 %. A frame whose four lines were all found
        // may lie this far beyond a window; the windows of the family's other sheets are much
        // further away, and a sheet of another family that slips in decodes to nothing the
        // confidence gate lets through.
        constexpr double kSlant = 1.08;
        const double fw = out.width() * 1000.0;
        const double fh = out.height() * 1000.0;
        // Every proportion within that reach, nearest first.
        for (int step = 1; step <= 8 && !out.kind; ++step) {
            const double f = 1.0 + (kSlant - 1.0) * step / 8.0;
            for (const double gf : {f, 1.0 / f})
                if (!out.kind)
                    out.kind = SheetLayout::kindForFrame(m_options.family,
                                                         static_cast<int>(std::lround(fw)),
                                                         static_cast<int>(std::lround(fh * gf)));
        }
    }
    if (!out.kind)
        return finish(NormalisedSheet::Status::NoSheet, QStringLiteral("ratio matches no sheet"));
    if (m_options.confidenceGate && out.frameStrength < m_options.minFrameStrength)
        return finish(NormalisedSheet::Status::NoSheet, QStringLiteral("weak frame lines"));
    const int ow = out.width();
    const int oh = out.height();

    // Work image in one resampling of the full picture: output pixel -> rotated copy (crop or
    // quad) -> the auto-cropped copy before rotation -> the full picture.
    cv::Matx33d rot3(rot(0, 0), rot(0, 1), rot(0, 2), rot(1, 0), rot(1, 1), rot(1, 2), 0, 0, 1);
    if (out.skew == 0.0)
        rot3 = cv::Matx33d::eye();
    // The sheet is drawn no larger than its bubbles need (kMaxBubblePixels); the frame
    // rectangle keeps the picture's own pixels.
    const SheetLayout& layout = SheetLayout::forKind(*out.kind);
    const double fullBubble = layout.bubbleShareOfWidth() * ow;
    const double drawn = fullBubble > kMaxBubblePixels ? kMaxBubblePixels / fullBubble : 1.0;
    const int ww = std::max(1, static_cast<int>(std::lround(ow * drawn)));
    const int wh = std::max(1, static_cast<int>(std::lround(oh * drawn)));
    const std::vector<cv::Point2f> dst = {
        {0.f, 0.f}, {float(ww), 0.f}, {float(ww), float(wh)}, {0.f, float(wh)}};
    std::vector<cv::Point2f> src;
    for (const auto& p : quad)
        src.emplace_back(float(p.x), float(p.y));
    const cv::Mat toRotated = cv::getPerspectiveTransform(dst, src);
    cv::Mat toRotated64;
    toRotated.convertTo(toRotated64, CV_64F);
    const cv::Matx33d outToRot = toRotated64;
    // A pixel centre of the copy lies at the centre of the block of full-size pixels it
    // averages.
    const double ox = (crop.x + 0.5) * scale - 0.5;
    const double oy = (crop.y + 0.5) * scale - 0.5;
    const cv::Matx33d copyToFull(scale, 0, ox, 0, scale, oy, 0, 0, 1);
    cv::Matx33d outToFull = copyToFull * rot3.inv() * outToRot;
    // Drawn at half the picture's size or less, the sheet's part of the picture is first
    // averaged down by a whole factor: a warp samples only the four pixels around each point
    // and would otherwise skip most of them.
    cv::Mat source = frame;
    if (const int k = static_cast<int>(std::floor(1.0 / drawn)); k >= 2) {
        std::vector<cv::Point2d> corners;
        for (const cv::Point2f& d : dst) {
            const cv::Vec3d v = outToFull * cv::Vec3d(d.x, d.y, 1.0);
            corners.emplace_back(v[0] / v[2], v[1] / v[2]);
        }
        double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        for (const cv::Point2d& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        // Whole blocks of k pixels around the sheet, with a block to spare on every side.
        const int bx0 = std::max(0, (static_cast<int>(std::floor(minX)) / k - 1) * k);
        const int by0 = std::max(0, (static_cast<int>(std::floor(minY)) / k - 1) * k);
        const int bx1 = std::min(frame.cols - frame.cols % k,
                                 (static_cast<int>(std::ceil(maxX)) / k + 2) * k);
        const int by1 = std::min(frame.rows - frame.rows % k,
                                 (static_cast<int>(std::ceil(maxY)) / k + 2) * k);
        if (bx1 - bx0 >= 2 * k && by1 - by0 >= 2 * k) {
            cv::resize(frame(cv::Rect(bx0, by0, bx1 - bx0, by1 - by0)), source,
                       cv::Size((bx1 - bx0) / k, (by1 - by0) / k), 0, 0, cv::INTER_AREA);
            // Full-size pixel p lies at (p - b0 + 0.5) / k - 0.5 of the averaged copy.
            const cv::Matx33d fullToSource(1.0 / k, 0, (0.5 - bx0) / k - 0.5, 0, 1.0 / k,
                                           (0.5 - by0) / k - 0.5, 0, 0, 1);
            outToFull = fullToSource * outToFull;
        }
    }
    cv::warpPerspective(source, out.work, cv::Mat(outToFull), cv::Size(ww, wh),
                        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                        cv::Scalar(255, 255, 255));

    // Gain and offset, white balance three times, contrast: one pass over the sheet.
    try {
        ImageOps::naturalTones(out.work, 3, m_options.contrast);
    } catch (const std::exception&) {
        return finish(NormalisedSheet::Status::NoPicture, QStringLiteral("no picture"));
    }
    growSolidMarks(out.work, layout.bubbleShareOfWidth() * ww, layout.pitchShareOfWidth() * ww,
                   out.natural);
    out.view = out.work.clone();
    return finish(NormalisedSheet::Status::Sheet, QString());
}
