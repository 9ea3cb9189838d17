/*
 * Scores every student on the key's valid questions and derives item and test statistics from a
 * right/wrong matrix built once. compute first picks the key positions holding A..E, marks each
 * student right or wrong there and sums the scores. The mean, population standard deviation and
 * median come from those scores. Students are then ranked for the upper and lower groups, and each
 * question gets option shares, difficulty, discrimination, point-biserial and a warning. KR-20 and
 * a ten-bin histogram complete the result.
 */
#include "ItemAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

bool isOption(QChar c) {
    return c >= QLatin1Char('A') && c < QLatin1Char('A' + ItemAnalysis::kOptions);
}

QChar answerAt(const QString& answers, int position) {
    // Beyond the end of a short student string the answer reads as blank; answers are upper-cased
    // to compare case-blind with the key.
    return position < answers.size() ? answers.at(position).toUpper() : QLatin1Char(' ');
}

// Size of the upper and of the lower group: 27 % of the students, at least one.
int groupSize(int students) {
    // For 30 students, 0.27*30 = 8.1 rounds to 8. For one student, 0.27 rounds to 0 and the floor
    // of 1 applies.
    return std::max(1, int(std::lround(0.27 * students)));
}

double medianOf(QList<int> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    // An even count averages the two middle values: {3, 5, 7, 9} gives 6.
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2.0;
}

} // namespace

ItemAnalysis ItemAnalysis::compute(const QString& keyText, const QStringList& answers) {
    ItemAnalysis a;
    const QString key = keyText.toUpper();
    QList<int> positions;
    for (int i = 0; i < key.size(); ++i)
        if (isOption(key.at(i)))
            positions << i;
    const int n = int(answers.size());
    const int k = int(positions.size());
    a.m_students = n;

    // right[s][j]: student s answered analysed question j right.
    std::vector<std::vector<char>> right(n, std::vector<char>(k, 0));
    for (int s = 0; s < n; ++s) {
        int score = 0;
        for (int j = 0; j < k; ++j) {
            const int pos = positions.at(j);
            // A blank never matches, since every analysed key position holds A..E.
            right[s][j] = answerAt(answers.at(s), pos) == key.at(pos);
            score += right[s][j];
        }
        a.m_scores << score;
    }

    if (n > 0) {
        a.m_mean = std::accumulate(a.m_scores.begin(), a.m_scores.end(), 0.0) / n;
        double squares = 0;
        for (int score : a.m_scores)
            squares += (score - a.m_mean) * (score - a.m_mean);
        a.m_sd = std::sqrt(squares / n);
        a.m_median = medianOf(a.m_scores);
    }

    // Students ordered by score, strongest first; equal scores keep the order given.
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int x, int y) { return a.m_scores.at(x) > a.m_scores.at(y); });
    const int group = groupSize(n);

    double sumPq = 0;
    for (int j = 0; j < k; ++j) {
        Item item;
        const int pos = positions.at(j);
        item.question = pos + 1;
        item.key = key.at(pos);
        int rightCount = 0;
        double rightScores = 0;
        for (int s = 0; s < n; ++s) {
            const QChar c = answerAt(answers.at(s), pos);
            // Upper-case A..E count as options, a space as blank and anything else as invalid, so
            // the three shares sum to 1 after dividing by n.
            if (isOption(c))
                item.optionShare[c.unicode() - 'A'] += 1;
            else if (c == QLatin1Char(' '))
                item.blankShare += 1;
            else
                item.invalidShare += 1;
            if (right[s][j]) {
                ++rightCount;
                rightScores += a.m_scores.at(s);
            }
        }
        if (n > 0) {
            for (double& share : item.optionShare)
                share /= n;
            item.blankShare /= n;
            item.invalidShare /= n;
            item.difficulty = double(rightCount) / n;
        }
        const double p = item.difficulty;
        sumPq += p * (1 - p);

        if (n >= 2) {
            int upper = 0, lower = 0;
            for (int g = 0; g < group; ++g) {
                upper += right[order[g]][j];
                lower += right[order[n - 1 - g]][j];
            }
            // Right answers in the top group minus those in the bottom group, per group member.
            // Group 8 with 7 right above and 2 below gives (7-2)/8 = 0.625.
            item.discrimination = double(upper - lower) / group;
        }
        if (rightCount > 0 && rightCount < n && a.m_sd > 0) {
            const double meanRight = rightScores / rightCount;
            // The wrong-answer mean comes from the total score minus the right students' scores,
            // so no second pass is needed.
            const double meanWrong = (a.m_mean * n - rightScores) / (n - rightCount);
            item.pointBiserial = (meanRight - meanWrong) / a.m_sd * std::sqrt(p * (1 - p));
        }
        // Tests whether a discrimination exists, not whether it is nonzero, so a value of 0 is
        // still flagged as low.
        if (item.discrimination) {
            if (*item.discrimination < 0)
                item.warning = QStringLiteral("Negatif ayırt edicilik");
            else if (*item.discrimination < kLowDiscrimination)
                item.warning = QStringLiteral("Düşük ayırt edicilik");
        }
        a.m_items << item;
    }

    const double variance = a.m_sd * a.m_sd;
    if (k >= 2 && variance > 0)
        a.m_kr20 = double(k) / (k - 1) * (1 - sumPq / variance);

    for (int b = 0; b < kHistogramBins; ++b) {
        // Bin b covers b*10 to b*10+9, and the last bin runs to 100.
        const int from = b * 100 / kHistogramBins;
        const int to = b == kHistogramBins - 1 ? 100 : from + 100 / kHistogramBins - 1;
        a.m_histogram << Bin{
            QLatin1Char('%') + QString::number(from) + QLatin1Char('-') + QString::number(to), 0};
    }
    if (k > 0)
        for (int score : a.m_scores) {
            // The integer bin comes from the share right: k = 20 and score 13 give 130/20 = 6, the
            // %60-69 bin. A full score gives 10, which is clamped into the last bin.
            const int bin = std::min(kHistogramBins - 1, score * kHistogramBins / k);
            a.m_histogram[bin].count += 1;
        }
    return a;
}
