/*
 * Learns a sheet's empty and filled darkness levels by cutting the sorted bubble darkness where
 * the between-group variance peaks. It then maps a darkness to a fill and a fill to the 0..81
 * count.
 */
#include "MarkLevels.h"

#include <algorithm>
#include <cmath>

namespace {

// Median of the sorted half-open range [from, to), or 0 when that range is empty.
double medianOf(const std::vector<double>& sorted, std::size_t from, std::size_t to) {
    if (to <= from)
        return 0;
    const std::size_t n = to - from;
    const std::size_t mid = from + n / 2;
    return n % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

} // namespace

MarkLevels MarkLevels::learn(std::vector<double> v, const Options& options) {
    MarkLevels levels;
    levels.m_options = options;
    if (v.empty()) {
        levels.m_filled = options.defaultStep;
        return levels;
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // The split of largest between-group variance, over every cut of the sorted values.
    double total = 0;
    for (double x : v)
        total += x;
    double below = 0;
    double best = -1;
    std::size_t cut = n;
    // Cuts only between unequal values, so if all values are equal the cut stays n and no filled
    // group exists. Example: 10, 12, 200, 210 peaks at i = 2 (2 * 2 * 194²), which gives empty 11
    // and filled 205.
    for (std::size_t i = 1; i < n; ++i) {
        below += v[i - 1];
        if (v[i] == v[i - 1])
            continue;
        const double w0 = static_cast<double>(i);
        const double w1 = static_cast<double>(n - i);
        const double m0 = below / w0;
        const double m1 = (total - below) / w1;
        const double between = w0 * w1 * (m1 - m0) * (m1 - m0);
        if (between > best) {
            best = between;
            cut = i;
        }
    }
    levels.m_empty = medianOf(v, 0, cut);
    const double filled = medianOf(v, cut, n);
    levels.m_hasFilled = cut < n && filled - levels.m_empty >= options.minGap;
    levels.m_filled = levels.m_hasFilled ? filled : levels.m_empty + options.defaultStep;
    // Without a filled group, the empty level is the median of every value.
    if (!levels.m_hasFilled)
        levels.m_empty = medianOf(v, 0, n);
    if (!levels.m_hasFilled)
        levels.m_filled = levels.m_empty + options.defaultStep;
    return levels;
}

double MarkLevels::fill(double darkness) const {
    // At least 1, so equal levels never divide by zero.
    const double span = std::max(1.0, m_filled - m_empty);
    return (darkness - m_empty) / span;
}

int MarkLevels::countAt(double f) const {
    const double t =
        (f - m_options.countFrom) / std::max(1e-6, m_options.countTo - m_options.countFrom);
    // With default options, a fill of 0.486 or less gives 0 and a fill of 0.6 or more gives 81.
    return static_cast<int>(std::lround(81.0 * std::clamp(t, 0.0, 1.0)));
}
