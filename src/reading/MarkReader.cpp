/*
 * Samples a sheet picture around given points. darkCount() thresholds a 9 x 9 square of the work
 * image, records the count and may paint the square on the view. darkness(), darkShare(),
 * darkSpot() and darkestNearby() average darkness over discs of the measured picture instead.
 * readRows() and readColumns() pass one count per alphabet letter to choose(), which names the
 * filled bubble, and to checkNearDouble(), which tallies close double marks once
 * watchNearDoubles() has set its thresholds.
 */
#include "MarkReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// Keeps references to work and, when taken, to natural, so both must outlive the reader. natural
// is used only when it is non-empty, the same size as work and 8-bit single-channel; otherwise
// darkness is read from work.
MarkReader::MarkReader(const cv::Mat& work, cv::Mat* view, const cv::Mat* natural)
    : m_work(work), m_view(view),
      m_measured(natural && !natural->empty() && natural->size() == work.size() &&
                         natural->type() == CV_8UC1
                     ? *natural
                     : work) {}

int MarkReader::darkCount(int x, int y) {
    // Paints only on a view the size of work in 8-bit BGR; any other view is left untouched.
    const bool paint =
        m_view && !m_view->empty() && m_view->size() == m_work.size() && m_view->type() == CV_8UC3;
    const int channels = m_work.channels();
    // The red channel: index 2 of BGR(A), the only channel of a gray picture.
    const int red = channels >= 3 ? 2 : 0;
    int dark = 0;
    for (int yy = y - 4; yy <= y + 4; ++yy) {
        if (yy < 0 || yy >= m_work.rows)
            continue;
        const uchar* row = m_work.ptr<uchar>(yy);
        for (int xx = x - 4; xx <= x + 4; ++xx) {
            if (xx < 0 || xx >= m_work.cols)
                continue;
            const bool isDark = row[xx * channels + red] < 128;
            if (isDark)
                ++dark;
            if (paint) {
                // Red when dark, yellow when light (BGR).
                m_view->at<cv::Vec3b>(yy, xx) =
                    isDark ? cv::Vec3b(0, 0, 255) : cv::Vec3b(0, 255, 255);
            }
        }
    }
    // Every call appends its count, painted or not, so counts() follows sampling order.
    m_counts.push_back(dark);
    return dark;
}

double MarkReader::darkness(int x, int y, double radius) const {
    const int channels = m_measured.channels();
    const int red = channels >= 3 ? 2 : 0;
    const int r = static_cast<int>(std::ceil(radius));
    const double r2 = radius * radius;
    long sum = 0;
    // n counts every disc pixel, inside the picture or not, so pixels outside lower the mean as
    // white would. Radius 1.5 gives r = 2, r² = 2.25 and a 3 x 3 disc of 9 pixels.
    int n = 0;
    for (int dy = -r; dy <= r; ++dy) {
        const int yy = y + dy;
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy > r2)
                continue;
            ++n;
            const int xx = x + dx;
            if (yy < 0 || yy >= m_measured.rows || xx < 0 || xx >= m_measured.cols)
                continue;
            sum += 255 - m_measured.ptr<uchar>(yy)[xx * channels + red];
        }
    }
    return n > 0 ? static_cast<double>(sum) / n : 0.0;
}

double MarkReader::darkShare(double x, double y, double radius, double threshold,
                             double* meanDarkness) const {
    const DarkSpot spot = darkSpot(x, y, radius, threshold);
    if (meanDarkness)
        *meanDarkness = spot.meanDarkness;
    return spot.share;
}

MarkReader::DarkSpot MarkReader::darkSpot(double x, double y, double radius,
                                          double threshold) const {
    const int channels = m_measured.channels();
    const int red = channels >= 3 ? 2 : 0;
    const double r2 = radius * radius;
    // The box bounds come from the fractional centre, and dx, dy are measured from it, so the disc
    // may sit between pixels.
    const int x0 = static_cast<int>(std::floor(x - radius));
    const int x1 = static_cast<int>(std::ceil(x + radius));
    const int y0 = static_cast<int>(std::floor(y - radius));
    const int y1 = static_cast<int>(std::ceil(y + radius));
    int n = 0;
    int dark = 0;
    long sum = 0;
    double sx = 0, sy = 0;
    for (int yy = y0; yy <= y1; ++yy) {
        const double dy = yy - y;
        const uchar* row = yy >= 0 && yy < m_measured.rows ? m_measured.ptr<uchar>(yy) : nullptr;
        for (int xx = x0; xx <= x1; ++xx) {
            const double dx = xx - x;
            if (dx * dx + dy * dy > r2)
                continue;
            ++n;
            if (!row || xx < 0 || xx >= m_measured.cols)
                continue;
            const int v = 255 - row[xx * channels + red];
            if (v >= threshold) {
                ++dark;
                sum += v;
                sx += dx;
                sy += dy;
            }
        }
    }
    // offset is the mean dx, dy of the dark pixels and stays (0, 0) when none is dark. share
    // divides by every disc pixel, including those off the picture.
    DarkSpot spot;
    if (dark > 0) {
        spot.meanDarkness = static_cast<double>(sum) / dark;
        spot.offset = cv::Point2d(sx / dark, sy / dark);
    }
    spot.share = n > 0 ? static_cast<double>(dark) / n : 0.0;
    return spot;
}

double MarkReader::darkestNearby(int x, int y, double radius, int step) const {
    const int channels = m_measured.channels();
    const int red = channels >= 3 ? 2 : 0;
    const int r = static_cast<int>(std::ceil(radius));
    const double r2 = radius * radius;
    // Half-width of the disc on each of its rows (-1: the row holds none of it), and its
    // number of pixels.
    int halves[64];
    // halves has room for 64 rows, so r can be at most 31; a larger disc falls back to nine
    // darkness() calls.
    if (2 * r + 1 > 64) {
        double best = 0;
        for (int oy = -step; oy <= step; oy += step)
            for (int ox = -step; ox <= step; ox += step)
                best = std::max(best, darkness(x + ox, y + oy, radius));
        return best;
    }
    int n = 0;
    // For each row this finds the widest dx still inside the disc. The disc is symmetric, so the
    // pixels with |dx| <= half are exactly those darkness() sums, and n matches its n.
    for (int dy = -r; dy <= r; ++dy) {
        int half = -1;
        for (int dx = 0; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r2)
                half = dx;
        halves[dy + r] = half;
        n += half < 0 ? 0 : 2 * half + 1;
    }
    if (n == 0)
        return 0.0;
    // Running sums of darkness along each row of the neighbourhood that the nine discs
    // cover (outside the picture: white, 0).
    const int reach = r + step;
    const int width = 2 * reach + 1;
    const int x0 = x - reach;
    std::vector<long> prefix(static_cast<std::size_t>(width + 1));
    long sums[9] = {};
    for (int yy = y - reach; yy <= y + reach; ++yy) {
        prefix[0] = 0;
        const uchar* row = yy >= 0 && yy < m_measured.rows ? m_measured.ptr<uchar>(yy) : nullptr;
        for (int i = 0; i < width; ++i) {
            const int xx = x0 + i;
            const int v =
                row && xx >= 0 && xx < m_measured.cols ? 255 - row[xx * channels + red] : 0;
            prefix[static_cast<std::size_t>(i + 1)] = prefix[static_cast<std::size_t>(i)] + v;
        }
        int k = 0;
        // k runs 0..8 over the nine centres, by oy and then ox. It must advance for every centre
        // even when this row misses that disc, which is why ++k sits in the loop header.
        for (int oy = -step; oy <= step; oy += step) {
            const int dy = yy - (y + oy);
            for (int ox = -step; ox <= step; ox += step, ++k) {
                if (dy < -r || dy > r)
                    continue;
                const int half = halves[dy + r];
                if (half < 0)
                    continue;
                const int centre = reach + ox; // the disc's centre in the row's sums
                // Sums columns centre - half .. centre + half from the prefix. Because |ox| <=
                // step and half <= r, the indices stay within 0 .. width.
                sums[k] += prefix[static_cast<std::size_t>(centre + half + 1)] -
                           prefix[static_cast<std::size_t>(centre - half)];
            }
        }
    }
    long best = 0;
    for (const long v : sums)
        best = std::max(best, v);
    // Divides by the same n as darkness(), so the result equals the best of the nine calls.
    return static_cast<double>(best) / n;
}

QChar MarkReader::choose(const std::vector<int>& counts, const QString& alphabet, int minimum,
                         int difference) {
    QChar result = QLatin1Char(' ');
    // Index of the bubble that every later filled one is compared with; a '*' tie does not change
    // it.
    int chosen = -1;
    const int n = std::min<int>(static_cast<int>(counts.size()), static_cast<int>(alphabet.size()));
    for (int k = 0; k < n; ++k) {
        const int c = counts[static_cast<std::size_t>(k)];
        if (!(c > minimum))
            continue;
        if (chosen < 0) {
            result = alphabet.at(k);
            chosen = k;
            continue;
        }
        // Example: counts 60, 65, 81 with difference 10. 65 ties 60 and gives '*'; then 81 is 21
        // above the chosen 60, so it replaces the outcome with the third letter.
        const int cc = counts[static_cast<std::size_t>(chosen)];
        if (std::abs(c - cc) < difference) {
            result = QLatin1Char('*');
        } else if (c < cc) {
            result = alphabet.at(chosen);
        } else {
            result = alphabet.at(k);
            chosen = k;
        }
    }
    return result;
}

QString MarkReader::readRows(const std::vector<int>& xs, const std::vector<int>& ys,
                             const QString& alphabet, int minimum, int difference, int count) {
    QString out;
    const int len = static_cast<int>(alphabet.size());
    std::vector<int> counts(static_cast<std::size_t>(len));
    for (int r = 0; r < count; ++r) {
        // A missing coordinate becomes -1000, whose square lies wholly outside any picture and so
        // counts 0.
        const int y = r < static_cast<int>(ys.size()) ? ys[static_cast<std::size_t>(r)] : -1000;
        for (int k = 0; k < len; ++k) {
            const int x = k < static_cast<int>(xs.size()) ? xs[static_cast<std::size_t>(k)] : -1000;
            counts[static_cast<std::size_t>(k)] = darkCount(x, y);
        }
        const QChar c = choose(counts, alphabet, minimum, difference);
        checkNearDouble(counts, alphabet, c);
        out.append(c);
    }
    return out;
}

QString MarkReader::readColumns(const std::vector<int>& xs, const std::vector<int>& ys,
                                const QString& alphabet, int minimum, int difference, int count) {
    QString out;
    const int len = static_cast<int>(alphabet.size());
    std::vector<int> counts(static_cast<std::size_t>(len));
    for (int c = 0; c < count; ++c) {
        const int x = c < static_cast<int>(xs.size()) ? xs[static_cast<std::size_t>(c)] : -1000;
        for (int k = 0; k < len; ++k) {
            const int y = k < static_cast<int>(ys.size()) ? ys[static_cast<std::size_t>(k)] : -1000;
            counts[static_cast<std::size_t>(k)] = darkCount(x, y);
        }
        const QChar ch = choose(counts, alphabet, minimum, difference);
        checkNearDouble(counts, alphabet, ch);
        out.append(ch);
    }
    return out;
}

void MarkReader::checkNearDouble(const std::vector<int>& counts, const QString& alphabet,
                                 QChar choice) {
    // Stays off until watchNearDoubles() sets a positive margin. A '*' choice already shows the
    // double and is not counted again.
    if (m_margin <= 0 || choice == QLatin1Char('*'))
        return;
    int first = -1;
    int second = -1;
    // Finds the top two counts over letters that are not spaces. An equal count goes to second, so
    // two equal top counts give a gap of 0.
    for (std::size_t k = 0; k < counts.size() && k < static_cast<std::size_t>(alphabet.size());
         ++k) {
        if (alphabet.at(static_cast<qsizetype>(k)) == QLatin1Char(' '))
            continue;
        const int c = counts[k];
        if (c > first) {
            second = first;
            first = c;
        } else if (c > second) {
            second = c;
        }
    }
    // Example: clearFilled 40, margin 15, counts 70 and 62. second 62 >= 40 and the gap 8 < 15, so
    // this row counts even though choose() named 70.
    if (second >= m_clearFilled && first - second < m_margin)
        ++m_nearDoubles;
}

int MarkReader::studentNumber(const QString& digits) {
    const QString t = digits.trimmed();
    if (t.isEmpty())
        return 0;
    // Any non-digit gives 0, a sign or an inner space included: "12 3" and "-5" read as 0, " 0123
    // " reads as 123.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    // toInt() fails on a value beyond int, which also reads as 0.
    return ok ? n : 0;
}
