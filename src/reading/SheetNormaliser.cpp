#include "SheetNormaliser.h"

#include "ImageOps.h"
#include "SheetLayout.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace {

// The sheet view's display size: the fall-back edges when a profile has too few peaks.
constexpr int kDisplayWidth = 640;
constexpr int kDisplayHeight = 480;
// Frames larger than this are scaled down by a whole factor first, so that a huge picture
// cannot stall the tick.
constexpr int kMaxFrameSide = 4096;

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
        const double l = profileAt(seg, best - 1);
        const double r = profileAt(seg, best + 1);
        const double den = l - 2 * bestV + r;
        const double sub = den < 0 ? std::clamp(0.5 * (l - r) / den, -0.5, 0.5) : 0.0;
        return {true, best + sub};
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

// Distance between neighbouring bubble centres as a share of the frame width, per sheet kind.
double pitchShareOfWidth(SheetKind kind) {
    switch (kind) {
    case SheetKind::Ktt25:
        return 15.8 / 190.87;
    case SheetKind::Ktt100:
        return 12.09 / 371.34;
    case SheetKind::Ygs:
    case SheetKind::Yks:
        return 12.09 / 506.46;
    }
    return 0.03;
}

// Printed bubble diameter as a share of the frame width, per sheet kind.
double bubbleShareOfWidth(SheetKind kind) {
    switch (kind) {
    case SheetKind::Ktt25:
        return 12.85 / 190.87;
    case SheetKind::Ktt100:
        return 10.58 / 371.34;
    case SheetKind::Ygs:
    case SheetKind::Yks:
        return 10.58 / 506.46;
    }
    return 0.03;
}

// At webcam resolution a filled bubble is hardly larger than the 9 x 9 sampling square, so a
// mark a pixel off-centre leaves the square's corners light and two equally filled bubbles
// give different counts. Solid marks (blobs, not the thin printed outlines or letters) are
// grown until they cover the square's corners; thin print is left alone.
void growSolidMarks(cv::Mat& work, double bubbleDiameter, double pitch) {
    // Never so far that a grown mark reaches into its neighbour's sampling square, even a
    // mark a little larger than its bubble and a pixel off-centre.
    const int grow = std::min({3, static_cast<int>(std::ceil(7.0 - bubbleDiameter / 2.0)),
                               static_cast<int>(std::floor(pitch - 5.5 - 0.6 * bubbleDiameter))});
    if (grow <= 0 || bubbleDiameter < 6.0 || work.empty())
        return;
    cv::Mat red;
    cv::extractChannel(work, red, work.channels() >= 3 ? 2 : 0);
    cv::Mat dark = red < 128;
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

// The largest hole of the dark print (ink bright in `neg`) that is a convex quadrilateral
// covering a fair share of the picture, corners ordered top-left, top-right, bottom-right,
// bottom-left.
bool frameHole(const cv::Mat& neg, std::array<cv::Point2d, 4>& quad) {
    cv::Mat ink = neg > 100;
    // Close the gaps blur and JPEG leave in a thin line.
    cv::dilate(ink, ink, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(ink, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    double bestArea = 0.08 * static_cast<double>(neg.total());
    bool found = false;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (hierarchy[i][3] < 0)
            continue; // an outer boundary, not a hole
        const double area = cv::contourArea(contours[i]);
        if (area <= bestArea)
            continue;
        std::vector<cv::Point> poly;
        cv::approxPolyDP(contours[i], poly, 0.03 * cv::arcLength(contours[i], true), true);
        if (poly.size() != 4 || !cv::isContourConvex(poly))
            continue;
        // Order by the sums and differences of the coordinates.
        std::array<cv::Point2d, 4> q;
        auto pick = [&](auto better) {
            cv::Point best = poly[0];
            for (const cv::Point& p : poly)
                if (better(p, best))
                    best = p;
            return cv::Point2d(best);
        };
        q[0] = pick([](cv::Point a, cv::Point b) { return a.x + a.y < b.x + b.y; });
        q[2] = pick([](cv::Point a, cv::Point b) { return a.x + a.y > b.x + b.y; });
        q[1] = pick([](cv::Point a, cv::Point b) { return a.x - a.y > b.x - b.y; });
        q[3] = pick([](cv::Point a, cv::Point b) { return a.x - a.y < b.x - b.y; });
        bestArea = area;
        quad = q;
        found = true;
    }
    return found;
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

    // Auto-crop to the paper; the background that remains in the corners is blanked in the
    // profile picture so that it pulls neither the skew nor the peaks.
    cv::Mat paperMask;
    const cv::Mat frameGray = ImageOps::gray(frame);
    const cv::Rect crop = ImageOps::autoCropRect(frameGray, 6.0, &paperMask);
    const cv::Mat sheet = frame(crop);

    // Profile picture: gray, light evened out, the two tone steps in the family's order.
    cv::Mat g = frameGray(crop).clone();
    ImageOps::divideByLevel(g, ImageOps::paperLevel(g));
    g.setTo(255, paperMask == 0);
    const cv::Mat intensity = ImageOps::intensityLut(80, 255, 100);
    const cv::Mat bcs = ImageOps::brightnessContrastLut(50, 10);
    if (m_options.family == ExamFamily::Ktt) {
        cv::LUT(g, intensity, g);
        cv::LUT(g, bcs, g);
    } else {
        cv::LUT(g, bcs, g);
        cv::LUT(g, intensity, g);
    }

    out.skew = ImageOps::skewDetection(g, 0, 30, 0.1);
    cv::Size canvas;
    const cv::Matx23d rot = ImageOps::rotationMatrix(g.size(), out.skew, &canvas);
    cv::Mat neg;
    if (out.skew == 0.0)
        neg = g.clone();
    else
        cv::warpAffine(g, neg, cv::Mat(rot), canvas, cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                       cv::Scalar(255));
    ImageOps::negative(neg);

    std::vector<int> rows, cols;
    // Above the display size a frame line is many pixels thick and its quantised profile a
    // ridge of near-equal entries; averaging over about a line's thickness gives it one top.
    const int extent = std::max(neg.rows, neg.cols);
    const int window = extent > 660 ? (static_cast<int>(std::lround(extent / 160.0)) | 1) : 1;
    ImageOps::calcDensityHistogram(neg, rows, cols, 50, 50, window, window);
    auto [px1, px2] = peakSearch(cols);
    auto [py1, py2] = peakSearch(rows);
    if (!m_options.plainCrop) {
        std::tie(px1, px2) = separatePeaks(cols, {px1, px2});
        std::tie(py1, py2) = separatePeaks(rows, {py1, py2});
    }
    std::tie(out.x1, out.x2) = frameEdges(px1, px2, kDisplayWidth);
    std::tie(out.y1, out.y2) = frameEdges(py1, py2, kDisplayHeight);

    const int w = out.width();
    const int h = out.height();
    if (h == 0) {
        out.zeroHeight = true;
        return finish(NormalisedSheet::Status::NoSheet, QStringLiteral("zero frame height"));
    }
    // Fit the four frame lines in narrow bands around their peaks (a frame too small to hold
    // a sheet gives no fit and is judged on its rectangle alone).
    const int bandX = std::max(4, static_cast<int>(std::lround(0.03 * w)));
    const int bandY = std::max(4, static_cast<int>(std::lround(0.03 * h)));
    const int insetX = static_cast<int>(0.04 * w);
    const int insetY = static_cast<int>(0.04 * h);
    const int cx0 = std::clamp(out.x1 + insetX, 0, neg.cols);
    const int cx1 = std::clamp(out.x2 - insetX, 0, neg.cols);
    const int cy0 = std::clamp(out.y1 + insetY, 0, neg.rows);
    const int cy1 = std::clamp(out.y2 - insetY, 0, neg.rows);
    const LineFit top = measureLine(neg, true, out.y1 - 2, cx0, cx1, bandY);
    const LineFit bottom = measureLine(neg, true, out.y2 + 2, cx0, cx1, bandY);
    const LineFit left = measureLine(neg, false, out.x1 - 2, cy0, cy1, bandX);
    const LineFit right = measureLine(neg, false, out.x2 + 2, cy0, cy1, bandX);
    out.frameStrength = std::min({top.strength, bottom.strength, left.strength, right.strength});

    // Corners of the frame in the rotated picture: the plain rectangle, or the quadrilateral
    // of the fitted lines, each moved inwards by the same 2 px as the rectangle's edges.
    const double xm = (out.x1 + out.x2) / 2.0;
    const double ym = (out.y1 + out.y2) / 2.0;
    std::array<cv::Point2d, 4> quad = {cv::Point2d(out.x1, out.y1), cv::Point2d(out.x2, out.y1),
                                       cv::Point2d(out.x2, out.y2), cv::Point2d(out.x1, out.y2)};
    const bool allFitted = top.ok && bottom.ok && left.ok && right.ok;
    const double tilt = allFitted ? std::max({std::abs(top.b) * w, std::abs(bottom.b) * w,
                                              std::abs(left.b) * h, std::abs(right.b) * h}) /
                                        2.0
                                  : 0.0;
    if (!m_options.plainCrop && tilt >= 0.5) {
        // A tilted line's profile peak lies anywhere within the rows it crosses, so each edge
        // is anchored where its fitted line crosses the frame's middle, not at the peak.
        // Horizontal line: y = y0 + bh (x - xm); vertical line: x = x0 + bv (y - ym).
        auto corner = [&](double y0, double bh, double x0, double bv) {
            const double den = 1 - bv * bh;
            const double x = (x0 + bv * (y0 - bh * xm - ym)) / den;
            const double y = y0 + bh * (x - xm);
            return cv::Point2d(x, y);
        };
        const double yt = top.a + top.b * xm + 2, yb = bottom.a + bottom.b * xm - 2;
        const double xl = left.a + left.b * ym + 2, xr = right.a + right.b * ym - 2;
        std::array<cv::Point2d, 4> q = {
            corner(yt, top.b, xl, left.b), corner(yt, top.b, xr, right.b),
            corner(yb, bottom.b, xr, right.b), corner(yb, bottom.b, xl, left.b)};
        bool sane = true;
        for (int i = 0; i < 4; ++i)
            sane = sane && std::abs(q[i].x - quad[i].x) < 0.09 * w &&
                   std::abs(q[i].y - quad[i].y) < 0.09 * h;
        if (sane) {
            quad = q;
            out.refined = true;
            // The frame as the warp lays it out: the mean lengths of opposite sides, so that
            // the sheet's kind is judged on its true proportions, not on a foreshortened
            // rectangle.
            const double qw = (cv::norm(q[1] - q[0]) + cv::norm(q[2] - q[3])) / 2.0;
            const double qh = (cv::norm(q[3] - q[0]) + cv::norm(q[2] - q[1])) / 2.0;
            out.x1 = static_cast<int>(std::lround((q[0].x + q[3].x) / 2.0));
            out.y1 = static_cast<int>(std::lround((q[0].y + q[1].y) / 2.0));
            out.x2 = out.x1 + static_cast<int>(std::lround(qw));
            out.y2 = out.y1 + static_cast<int>(std::lround(qh));
        }
    }

    out.kind = SheetLayout::kindForFrame(m_options.family, out.width(), out.height());
    const bool weak = m_options.confidenceGate && out.frameStrength < m_options.minFrameStrength;
    if (!m_options.plainCrop && (!out.kind || weak)) {
        // The profile peaks missed the frame (a steep slant spreads a line over many rows, a
        // dark band of marks outranks it): look for the frame as the largest four-cornered
        // hole of the dark print instead, the inside edge of the closed frame line.
        std::array<cv::Point2d, 4> q;
        if (frameHole(neg, q)) {
            quad = q;
            out.refined = true;
            out.frameStrength = 1.0;
            const double qw = (cv::norm(q[1] - q[0]) + cv::norm(q[2] - q[3])) / 2.0;
            const double qh = (cv::norm(q[3] - q[0]) + cv::norm(q[2] - q[1])) / 2.0;
            out.x1 = static_cast<int>(std::lround((q[0].x + q[3].x) / 2.0));
            out.y1 = static_cast<int>(std::lround((q[0].y + q[1].y) / 2.0));
            out.x2 = out.x1 + static_cast<int>(std::lround(qw));
            out.y2 = out.y1 + static_cast<int>(std::lround(qh));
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
            for (const double g : {f, 1.0 / f})
                if (!out.kind)
                    out.kind = SheetLayout::kindForFrame(m_options.family,
                                                         static_cast<int>(std::lround(fw)),
                                                         static_cast<int>(std::lround(fh * g)));
        }
    }
    if (!out.kind)
        return finish(NormalisedSheet::Status::NoSheet, QStringLiteral("ratio matches no sheet"));
    if (m_options.confidenceGate && out.frameStrength < m_options.minFrameStrength)
        return finish(NormalisedSheet::Status::NoSheet, QStringLiteral("weak frame lines"));
    const int ow = out.width();
    const int oh = out.height();

    // Work image in one resampling: output pixel -> rotated picture (crop or quad) -> the
    // auto-cropped picture before rotation.
    cv::Matx33d rot3(rot(0, 0), rot(0, 1), rot(0, 2), rot(1, 0), rot(1, 1), rot(1, 2), 0, 0, 1);
    if (out.skew == 0.0)
        rot3 = cv::Matx33d::eye();
    const std::vector<cv::Point2f> dst = {
        {0.f, 0.f}, {float(ow), 0.f}, {float(ow), float(oh)}, {0.f, float(oh)}};
    std::vector<cv::Point2f> src;
    for (const auto& p : quad)
        src.emplace_back(float(p.x), float(p.y));
    const cv::Mat toRotated = cv::getPerspectiveTransform(dst, src);
    cv::Mat toRotated64;
    toRotated.convertTo(toRotated64, CV_64F);
    const cv::Matx33d outToRot = toRotated64;
    const cv::Matx33d outToSheet = rot3.inv() * outToRot;
    cv::warpPerspective(sheet, out.work, cv::Mat(outToSheet), cv::Size(ow, oh),
                        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                        cv::Scalar(255, 255, 255));

    // Gain and offset, white balance three times, contrast: one pass over the sheet.
    try {
        ImageOps::naturalTones(out.work, 3, m_options.contrast);
    } catch (const std::exception&) {
        return finish(NormalisedSheet::Status::NoPicture, QStringLiteral("no picture"));
    }
    growSolidMarks(out.work, bubbleShareOfWidth(*out.kind) * ow, pitchShareOfWidth(*out.kind) * ow);
    out.view = out.work.clone();
    return finish(NormalisedSheet::Status::Sheet, QString());
}
