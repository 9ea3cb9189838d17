/*
 * Paints pencil marks onto an 8-bit BGR raster, one mark at a time in list order, so later marks
 * darken over earlier ones. For each mark, the bubble centre from the callback, shifted by dx and
 * dy bubble diameters, fixes a square patch. A coverage map (alpha, 0 to 1) is drawn in that patch
 * at four times the raster resolution, averaged back down to raster size, and multiplied into the
 * pixels. The mark's seed drives every random choice, so the same mark always draws the same way.
 */
#include "PencilPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>
#include <random>

namespace {

// Sub-pixels per raster pixel along each side; averaging each 4 × 4 block back down gives edges a
// fractional coverage instead of a hard step.
constexpr int kOversample = 4;
// Grey 240 is treated as bare paper, so a mark of grey 240 or above darkens nothing.
constexpr double kPaper = 240.0; // the paper tone the marks' greys refer to

} // namespace

PencilPainter::PencilPainter(CentreOf centreOf, double bubbleDiameter)
    : m_centreOf(std::move(centreOf)), m_diameter(bubbleDiameter) {}

void PencilPainter::paint(cv::Mat& raster, const QList<PencilMark>& marks) const {
    for (const PencilMark& m : marks)
        paintOne(raster, m);
}

void PencilPainter::paintOne(cv::Mat& raster, const PencilMark& m) const {
    const double d = m_diameter;
    const cv::Point2d centre =
        m_centreOf(m.field, m.item, m.choice) + cv::Point2d(m.dx * d, m.dy * d);
    // The draws below are taken in a fixed order from this generator, so inserting or moving a
    // unit(rng) call changes the pattern of every seeded mark.
    std::mt19937 rng(m.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    // Reach is how far from the centre, in raster pixels, the mark can put graphite: erasures get
    // 30 % extra for the blur, fills add their overshoot and stray lines add a margin.
    double reach = 0;
    switch (m.kind) {
    case PencilMark::Kind::Fill:
        reach = m.size * d / 2 + m.overshoot * d;
        break;
    case PencilMark::Kind::Erased:
        reach = m.size * d / 2 * 1.3;
        break;
    case PencilMark::Kind::StrayDot:
        reach = m.size * d / 2;
        break;
    case PencilMark::Kind::StrayLine:
        reach = m.size * d / 2 + 0.1 * d;
        break;
    }
    // The square has side 2r + 1 around the floored centre, with a 2-pixel margin, clipped to the
    // raster; for example d = 20 and size 0.95 give reach 9.5, r = 12 and a 25 × 25 box.
    const int r = static_cast<int>(std::ceil(reach)) + 2;
    const cv::Rect box =
        cv::Rect(static_cast<int>(std::floor(centre.x)) - r,
                 static_cast<int>(std::floor(centre.y)) - r, 2 * r + 1, 2 * r + 1) &
        cv::Rect(0, 0, raster.cols, raster.rows);
    // A mark whose square lies wholly off the raster clips to an empty box and paints nothing.
    if (box.area() <= 0)
        return;
    const int s = kOversample;
    cv::Mat alpha(box.height * s, box.width * s, CV_32FC1, cv::Scalar(0));
    // Patch pixel (px, py) -> raster coordinates relative to the mark's centre.
    const double ox = box.x - centre.x;
    const double oy = box.y - centre.y;
    // Maps a sub-pixel of the patch to raster coordinates relative to the mark's centre, with
    // raster pixel centres on whole numbers; toPatch maps such a point back, rounded, for OpenCV's
    // drawing calls.
    auto rel = [&](int px, int py) {
        return cv::Point2d(ox + (px + 0.5) / s - 0.5, oy + (py + 0.5) / s - 0.5);
    };
    auto toPatch = [&](cv::Point2d p) {
        return cv::Point(static_cast<int>(std::lround((p.x - ox + 0.5) * s)),
                         static_cast<int>(std::lround((p.y - oy + 0.5) * s)));
    };

    // Semi-axes in raster pixels; for stray marks, a is half the dot diameter or half the line
    // length.
    const double a = m.size * d / 2;
    const double b = a * m.aspect;
    const double ang = m.angle * std::numbers::pi / 180.0;
    const double ca = std::cos(ang), sa = std::sin(ang);
    double tone = m.grey / kPaper;

    if (m.kind == PencilMark::Kind::Fill || m.kind == PencilMark::Kind::Erased) {
        // A hand-drawn outline: the radius wavers around the ellipse.
        const double p1 = unit(rng) * 2 * std::numbers::pi, p2 = unit(rng) * 2 * std::numbers::pi;
        // Amplitudes of the outline's waver; together they move the edge by at most 9 % of the
        // radius.
        const double w1 = 0.03 + 0.04 * unit(rng), w2 = 0.02 * unit(rng);
        // Strokes: parallel bands of uneven pressure, a little gap between some of them.
        const double strokeDir = ang + (unit(rng) - 0.5) * std::numbers::pi * 0.6;
        const double sc = std::cos(strokeDir), ss = std::sin(strokeDir);
        const double spacing = std::max(0.6, 0.09 * d);
        // The patch is cut into 64 parallel bands with pressures 0.78 to 1; the offset of 32 in t
        // centres the band numbering on the mark, and band indices outside 0 to 63 are clamped.
        std::vector<double> pressure(64);
        for (double& p : pressure)
            p = 0.78 + 0.22 * unit(rng);
        // The share of each band weakened to 0.3: coverage 0.8 gives gap 0.2, coverage 1 gives no
        // gaps, and gaps never exceed half a band.
        const double gap = std::clamp(1.0 - m.coverage, 0.0, 0.5);
        for (int py = 0; py < alpha.rows; ++py) {
            float* row = alpha.ptr<float>(py);
            for (int px = 0; px < alpha.cols; ++px) {
                const cv::Point2d q = rel(px, py);
                // The sub-pixel is rotated into the ellipse's own axes; rho is its radius in units
                // of the semi-axes, and theta is its angle on the ellipse.
                const double u = q.x * ca + q.y * sa;
                const double v = -q.x * sa + q.y * ca;
                const double rho = std::hypot(u / a, v / b);
                const double theta = std::atan2(v / b, u / a);
                const double edge =
                    1 + w1 * std::sin(3 * theta + p1) + w2 * std::sin(7 * theta + p2);
                // Sub-pixels beyond the wavering outline keep alpha 0.
                if (rho >= edge)
                    continue;
                const double t = (-q.x * ss + q.y * sc) / spacing + 32;
                const int band = std::clamp(static_cast<int>(std::floor(t)), 0, 63);
                const double frac = t - std::floor(t);
                double v0 = pressure[static_cast<std::size_t>(band)];
                if (frac < gap)
                    v0 *= 0.3;
                row[px] = static_cast<float>(v0);
            }
        }
        if (m.kind == PencilMark::Kind::Fill && m.overshoot > 0) {
            // Scribbles that run out over the outline.
            const int n = 2 + static_cast<int>(unit(rng) * 3);
            for (int i = 0; i < n; ++i) {
                const double phi = unit(rng) * 2 * std::numbers::pi;
                const cv::Point2d from(0.3 * a * std::cos(phi + 2.5),
                                       0.3 * b * std::sin(phi + 2.5));
                const double len = a + m.overshoot * d * (0.5 + 0.5 * unit(rng));
                const cv::Point2d to(len * std::cos(phi), len * std::sin(phi));
                cv::line(alpha, toPatch(from), toPatch(to), cv::Scalar(0.8 + 0.2 * unit(rng)),
                         std::max(1, static_cast<int>(std::lround(0.12 * d * s))), cv::LINE_AA);
            }
        }
        if (m.kind == PencilMark::Kind::Erased) {
            // The rubber leaves a soft-edged smudge of graphite, not strokes.
            cv::GaussianBlur(alpha, alpha, cv::Size(0, 0), std::max(1.0, 0.1 * d * s));
            // After the blur, every pixel is lifted to at least 0.15, and the threshold returns to
            // zero only pixels that held almost no graphite. Any smudge left therefore keeps a
            // floor of 0.15 coverage, and the min call caps alpha at 1.
            alpha = alpha * 0.85 + 0.15;
            cv::threshold(alpha, alpha, 0.1501, 0, cv::THRESH_TOZERO);
            cv::min(alpha, 1.0, alpha);
        }
    } else if (m.kind == PencilMark::Kind::StrayDot) {
        // A filled ellipse with semi-axes a and a × aspect in sub-pixels, at least 1 each, turned
        // by the mark's angle.
        cv::ellipse(alpha, toPatch({0, 0}),
                    cv::Size(std::max(1, static_cast<int>(a * s)),
                             std::max(1, static_cast<int>(a * m.aspect * s))),
                    m.angle, 0, 360, cv::Scalar(1.0), cv::FILLED, cv::LINE_AA);
    } else {
        // A segment of length size × d, centred on the mark's centre and pointing along angle,
        // 0.05 d thick.
        const cv::Point2d half(a * ca, a * sa);
        cv::line(alpha, toPatch(-half), toPatch(half), cv::Scalar(1.0),
                 std::max(1, static_cast<int>(std::lround(0.05 * d * s))), cv::LINE_AA);
    }

    cv::Mat small;
    // INTER_AREA averages each 4 × 4 block, so a pixel half covered by strokes gets alpha near
    // 0.5.
    cv::resize(alpha, small, box.size(), 0, 0, cv::INTER_AREA);
    // Graphite darkens what lies under it: paper and print alike.
    const double strength = 1.0 - std::clamp(tone, 0.0, 1.0);
    for (int y = 0; y < box.height; ++y) {
        const float* al = small.ptr<float>(y);
        cv::Vec3b* px = raster.ptr<cv::Vec3b>(box.y + y) + box.x;
        for (int x = 0; x < box.width; ++x) {
            // The pixel is scaled by 1 − alpha × strength, with strength = 1 − grey/240; for grey
            // 60 and full cover, a paper pixel of 240 becomes 240 × 0.25 = 60. Printed ink under
            // the mark is darkened the same way.
            const double f = 1.0 - std::clamp(static_cast<double>(al[x]), 0.0, 1.0) * strength;
            for (int c = 0; c < 3; ++c)
                px[x][c] = cv::saturate_cast<uchar>(px[x][c] * f);
        }
    }
}
