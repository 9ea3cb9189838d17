#include "GridFitter.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace {

// One axis of one field: its grid lines (table positions in pixels, sorted) and the mark
// coordinates that lie in the field's area.
struct GridAxisData {
    std::vector<double> lines;
    std::vector<double> coords;
    double pitch = 12;
    double centre = 0;
};

struct GridAxisFit {
    bool own = false;
    bool scaleKnown = false;
    double offset = 0;
    double scale = 1;
    int inliers = 0;
};

// Index of the grid line nearest to v among `mapped` (sorted).
std::size_t nearestGridLine(const std::vector<double>& mapped, double v) {
    const auto it = std::lower_bound(mapped.begin(), mapped.end(), v);
    if (it == mapped.begin())
        return 0;
    if (it == mapped.end())
        return mapped.size() - 1;
    const std::size_t i = static_cast<std::size_t>(it - mapped.begin());
    return v - mapped[i - 1] <= mapped[i] - v ? i - 1 : i;
}

// The grid line nearest to a position, in constant time: a table over the lines' span, at a
// quarter of a pixel, of the line nearest to each cell's middle. The true nearest line is that
// one or one of its two neighbours.
class NearestLineTable {
public:
    explicit NearestLineTable(const std::vector<double>& lines) : m_lines(lines) {
        if (lines.empty())
            return;
        m_from = lines.front() - 1;
        const double to = lines.back() + 1;
        const std::size_t cells = static_cast<std::size_t>((to - m_from) * kCellsPerPixel) + 2;
        m_nearest.resize(cells);
        std::size_t k = 0;
        for (std::size_t c = 0; c < cells; ++c) {
            const double v = m_from + (static_cast<double>(c) + 0.5) / kCellsPerPixel;
            while (k + 1 < lines.size() && lines[k + 1] - v < v - lines[k])
                ++k;
            m_nearest[c] = static_cast<int>(k);
        }
    }
    // Index of the line nearest to `v` (a position among the lines' own coordinates).
    std::size_t nearest(double v) const {
        const double cell = (v - m_from) * kCellsPerPixel;
        if (cell < 0)
            return 0;
        if (cell >= static_cast<double>(m_nearest.size()))
            return m_lines.size() - 1;
        std::size_t k = static_cast<std::size_t>(m_nearest[static_cast<std::size_t>(cell)]);
        if (k > 0 && v - m_lines[k - 1] <= m_lines[k] - v)
            --k;
        else if (k + 1 < m_lines.size() && m_lines[k + 1] - v < v - m_lines[k])
            ++k;
        return k;
    }

private:
    static constexpr double kCellsPerPixel = 4;
    const std::vector<double>& m_lines;
    double m_from = 0;
    std::vector<int> m_nearest;
};

// The offset and scale that put the most marks near a grid line: every hypothesis within the
// search range is scored by how close each mark lies to its nearest line (a mark further than
// `reach` counts nothing, so hurried or stray marks do not pull), then the best one is refined
// by least squares on the marks it explains.
GridAxisFit fitGridAxis(const GridAxisData& a, double maxScale, const GridFitter::Options& options) {
    GridAxisFit out;
    if (a.lines.empty() || static_cast<int>(a.coords.size()) < options.minMarks)
        return out;
    const double p = a.pitch;
    const double reach = 0.3 * p;
    const bool several = a.lines.size() >= 3 && a.lines.back() - a.lines.front() >= 3.5 * p;
    // A hypothesis (o, s) places line t at c + o + s (t - c); a mark at v then lies nearest to
    // the line nearest to c + (v - c - o) / s among the table's own positions.
    const NearestLineTable table(a.lines);
    auto lineFor = [&](double v, double o, double s) {
        return table.nearest(a.centre + (v - a.centre - o) / s);
    };
    auto score = [&](double o, double s) {
        double sum = 0;
        const double invS = 1 / s;
        const double invReach = 1 / reach;
        const double shift = a.centre + o;
        for (double v : a.coords) {
            const std::size_t k = table.nearest(a.centre + (v - shift) * invS);
            const double r = (v - (shift + s * (a.lines[k] - a.centre))) * invReach;
            if (r > -1 && r < 1)
                sum += 1 - r * r;
        }
        // Of two equal explanations the one nearer the table wins.
        return sum - 0.02 * (std::abs(o) / p + 10 * std::abs(s - 1));
    };
    double bestO = 0, bestS = 1, best = -1e9;
    const double maxS = several ? maxScale + 0.01 : 0.0;
    // Coarse steps over the whole range, then fine steps around the best of them.
    auto search = [&](double s0, double s1, double sStep, double o0, double o1, double oStep) {
        for (double s = s0; s <= s1 + 1e-9; s += sStep)
            for (double o = o0; o <= o1 + 1e-9; o += oStep) {
                const double v = score(o, s);
                if (v > best) {
                    best = v;
                    bestO = o;
                    bestS = s;
                }
            }
    };
    search(1 - maxS, 1 + maxS, 0.01, -0.65 * p, 0.65 * p, 0.1 * p);
    const double coarseO = bestO, coarseS = bestS;
    if (maxS > 0)
        search(coarseS - 0.01, coarseS + 0.01, 0.0025, coarseO - 0.1 * p, coarseO + 0.1 * p,
               0.025 * p);
    else
        search(1, 1, 1, coarseO - 0.1 * p, coarseO + 0.1 * p, 0.025 * p);
    // Least squares on the marks the best hypothesis explains, twice.
    double o = bestO, s = bestS;
    int inliers = 0;
    bool scaleKnown = false;
    for (int pass = 0; pass < 2; ++pass) {
        double n = 0, st = 0, sm = 0, stt = 0, stm = 0;
        double lo = 1e9, hi = -1e9;
        for (double v : a.coords) {
            const std::size_t k = lineFor(v, o, s);
            if (std::abs(v - (a.centre + o + s * (a.lines[k] - a.centre))) >= reach)
                continue;
            const double t = a.lines[k] - a.centre;
            const double m = v - a.centre;
            n += 1;
            st += t;
            sm += m;
            stt += t * t;
            stm += t * m;
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        inliers = static_cast<int>(n);
        if (n < options.minMarks)
            return out;
        const double den = n * stt - st * st;
        scaleKnown = several && hi - lo >= 3.5 * p && std::abs(den) > 1e-9;
        if (scaleKnown) {
            s = (n * stm - st * sm) / den;
            o = (sm - s * st) / n;
        } else {
            s = 1;
            o = (sm - st) / n;
        }
    }
    out.own = true;
    out.scaleKnown = scaleKnown;
    out.offset = o;
    out.scale = s;
    out.inliers = inliers;
    return out;
}

double smallestGridStep(const std::vector<double>& v) {
    double step = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        const double d = std::abs(v[i] - v[i - 1]);
        if (d > 0.5 && (step == 0 || d < step))
            step = d;
    }
    return step;
}

} // namespace

namespace {

std::vector<GridFitter::SolidMark> blobCentres(const cv::Mat& solid, double bubble) {
    std::vector<GridFitter::SolidMark> out;
    if (solid.empty())
        return out;
    cv::Mat labels, stats, centroids;
    // 16-bit labels (half the memory traffic) whenever they cannot run out: an opened blob
    // holds at least five pixels and two blobs are a pixel apart, so a picture holds fewer
    // than one per eight pixels.
    const int labelType = solid.total() / 8 < 65535 ? CV_16U : CV_32S;
    const int n =
        cv::connectedComponentsWithStats(solid, labels, stats, centroids, 8, labelType);
    const double area = 3.14159265358979 * bubble * bubble / 4;
    for (int i = 1; i < n; ++i) {
        const int a = stats.at<int>(i, cv::CC_STAT_AREA);
        const int w = stats.at<int>(i, cv::CC_STAT_WIDTH);
        const int h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        // About one bubble: not a speck, not two merged marks or a stretch of print.
        if (a < 0.2 * area || a > 1.6 * area || w > 1.5 * bubble || h > 1.5 * bubble)
            continue;
        const bool firm = a >= 0.45 * area && std::min(w, h) >= 0.6 * bubble;
        out.push_back({{centroids.at<double>(i, 0), centroids.at<double>(i, 1)}, a / area, firm});
    }
    return out;
}

} // namespace

std::vector<GridFitter::SolidMark> GridFitter::solidMarks(const cv::Mat& gray, double bubble) {
    cv::Mat mask = gray < 128;
    const int k = std::clamp(static_cast<int>(std::lround(bubble * 0.45)) | 1, 3, 7);
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(k, k)));
    return blobCentres(mask, bubble);
}

GridFitter::Result GridFitter::fit(const SheetLayout& layout, cv::Size sheet,
                                   const std::vector<SolidMark>& solid, const Options& options) {
    std::vector<cv::Point2d> marks;
    for (const SolidMark& m : solid)
        if (m.firm)
            marks.push_back(m.centre);
    Result result;
    struct FieldData {
        QString name;
        GridAxisData axes[2];
        GridAxisFit fits[2];
    };
    const int extents[2] = {sheet.width, sheet.height};
    std::vector<FieldData> data;
    double sheetPitch = 1e9;
    for (const LayoutField& f : layout.fields()) {
        FieldData d;
        d.name = f.name;
        const std::vector<double>* percents[2] = {&f.xs, &f.ys};
        for (int a = 0; a < 2; ++a) {
            for (double p : *percents[a])
                d.axes[a].lines.push_back(extents[a] * p / 100.0);
            std::sort(d.axes[a].lines.begin(), d.axes[a].lines.end());
        }
        double pitch = smallestGridStep(d.axes[0].lines);
        const double stepY = smallestGridStep(d.axes[1].lines);
        if (pitch == 0 || (stepY > 0 && stepY < pitch))
            pitch = stepY;
        if (pitch == 0)
            pitch = 12;
        sheetPitch = std::min(sheetPitch, pitch);
        for (auto& axis : d.axes)
            axis.pitch = pitch;
        data.push_back(std::move(d));
    }

    // The print as a whole: every grid line of the sheet against every mark, about the
    // sheet's middle.
    double sheetA[2] = {0, 0}, sheetB[2] = {1, 1};
    for (int a = 0; a < 2; ++a) {
        GridAxisData all;
        for (const FieldData& d : data)
            all.lines.insert(all.lines.end(), d.axes[a].lines.begin(), d.axes[a].lines.end());
        std::sort(all.lines.begin(), all.lines.end());
        all.lines.erase(std::unique(all.lines.begin(), all.lines.end(),
                                    [](double u, double v) { return std::abs(u - v) < 0.5; }),
                        all.lines.end());
        all.pitch = sheetPitch < 1e9 ? sheetPitch : 12;
        all.centre = extents[a] / 2.0;
        for (const cv::Point2d& m : marks)
            all.coords.push_back(a == 0 ? m.x : m.y);
        const GridAxisFit g = fitGridAxis(all, options.maxSheetScale, options);
        if (!g.own)
            continue;
        if ((std::abs(g.offset) > options.maxSheetShift * all.pitch ||
             std::abs(g.scale - 1) > options.maxSheetScale) &&
            result.fits) {
            result.fits = false;
            result.field = QStringLiteral("sheet");
        }
        sheetB[a] = g.scale;
        sheetA[a] = all.centre + g.offset - g.scale * all.centre;
    }

    // Each field against the print's placement: its lines moved as the print moved, then its
    // own marks.
    for (FieldData& d : data) {
        for (int a = 0; a < 2; ++a) {
            for (double& t : d.axes[a].lines)
                t = sheetA[a] + sheetB[a] * t;
            d.axes[a].centre = (d.axes[a].lines.front() + d.axes[a].lines.back()) / 2;
        }
        const double margin = 0.6 * d.axes[0].pitch;
        for (const cv::Point2d& m : marks) {
            if (m.x < d.axes[0].lines.front() - margin || m.x > d.axes[0].lines.back() + margin ||
                m.y < d.axes[1].lines.front() - margin || m.y > d.axes[1].lines.back() + margin)
                continue;
            d.axes[0].coords.push_back(m.x);
            d.axes[1].coords.push_back(m.y);
        }
        for (int a = 0; a < 2; ++a)
            d.fits[a] = fitGridAxis(d.axes[a], options.maxScale, options);
    }

    for (FieldData& d : data) {
        FieldFit ff;
        ff.pitch = d.axes[0].pitch;
        for (int a = 0; a < 2; ++a) {
            Axis& axis = a == 0 ? ff.x : ff.y;
            // Local (shift, scale) about the field's centre c on the print's placement:
            // t -> c + shift + scale (A + B t - c).
            auto compose = [&](double c, double shift, double scale) {
                axis.shift = shift;
                axis.scale = scale;
                axis.b = scale * sheetB[a];
                axis.a = c + shift + scale * (sheetA[a] - c);
            };
            compose(0, 0, 1);
            bool refuseUnlessPlaced = false;
            GridAxisFit& own = d.fits[a];
            if (own.own) {
                const bool tooFar = std::abs(own.offset) > options.maxShift * d.axes[a].pitch ||
                                    std::abs(own.scale - 1) > options.maxScale;
                // Most of the field's marks on no grid line: another sheet's grid.
                const bool unexplained =
                    own.inliers * 2 < static_cast<int>(d.axes[a].coords.size());
                if (!tooFar && !unexplained) {
                    compose(d.axes[a].centre, own.offset, own.scale);
                    axis.own = true;
                    continue;
                }
                // The field is placed as its neighbours are (below). A handful of marks (a
                // student number, some of them hurried) is too little to refuse the sheet on:
                // the marks that then lie off their bubbles refuse the read if they matter.
                own.own = false;
                refuseUnlessPlaced = static_cast<int>(d.axes[a].coords.size()) >=
                                     options.minMarksToRefuse;
            }
            // Too few marks of its own: the field whose grid holds this row or column, the
            // nearest one across, places it.
            const std::vector<double>& lines = d.axes[a].lines;
            const FieldData* donor = nullptr;
            double nearest = 1e18;
            for (const FieldData& g : data) {
                if (&g == &d || !g.fits[a].own)
                    continue;
                const std::vector<double>& gl = g.axes[a].lines;
                const double slack = 0.5 * g.axes[a].pitch;
                if (lines.front() < gl.front() - slack || lines.back() > gl.back() + slack)
                    continue;
                const int b = 1 - a;
                const double across = std::abs(g.axes[b].centre - d.axes[b].centre);
                if (across < nearest) {
                    nearest = across;
                    donor = &g;
                }
            }
            if (donor)
                compose(donor->axes[a].centre, donor->fits[a].offset, donor->fits[a].scale);
            // A field of many marks that neither its own grid nor its neighbours' placement
            // explains is not this sheet.
            if (refuseUnlessPlaced && result.fits) {
                std::vector<double> placed;
                for (double t : d.axes[a].lines)
                    placed.push_back(axis.a + axis.b * (t - sheetA[a]) / sheetB[a]);
                int near = 0;
                for (double v : d.axes[a].coords)
                    if (std::abs(v - placed[nearestGridLine(placed, v)]) < 0.3 * d.axes[a].pitch)
                        ++near;
                if (near * 2 < static_cast<int>(d.axes[a].coords.size())) {
                    result.fits = false;
                    result.field = d.name;
                }
            }
        }
        result.fields[d.name] = ff;
    }
    return result;
}
