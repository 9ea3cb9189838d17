#include "MarkReader.h"

#include <cmath>
#include <cstdlib>

MarkReader::MarkReader(const cv::Mat& work, cv::Mat* view) : m_work(work), m_view(view) {}

int MarkReader::darkCount(int x, int y) {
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
    m_counts.push_back(dark);
    return dark;
}

double MarkReader::darkness(int x, int y, double radius) const {
    const int channels = m_work.channels();
    const int red = channels >= 3 ? 2 : 0;
    const int r = static_cast<int>(std::ceil(radius));
    const double r2 = radius * radius;
    long sum = 0;
    int n = 0;
    for (int dy = -r; dy <= r; ++dy) {
        const int yy = y + dy;
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy > r2)
                continue;
            ++n;
            const int xx = x + dx;
            if (yy < 0 || yy >= m_work.rows || xx < 0 || xx >= m_work.cols)
                continue;
            sum += 255 - m_work.ptr<uchar>(yy)[xx * channels + red];
        }
    }
    return n > 0 ? static_cast<double>(sum) / n : 0.0;
}

QChar MarkReader::choose(const std::vector<int>& counts, const QString& alphabet, int minimum,
                         int difference) {
    QChar result = QLatin1Char(' ');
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
    if (m_margin <= 0 || choice == QLatin1Char('*'))
        return;
    int first = -1;
    int second = -1;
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
    if (second >= m_clearFilled && first - second < m_margin)
        ++m_nearDoubles;
}

int MarkReader::studentNumber(const QString& digits) {
    const QString t = digits.trimmed();
    if (t.isEmpty())
        return 0;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : 0;
}
