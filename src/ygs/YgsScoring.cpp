/*
 * Scores a YGS sheet. decideBooklet picks A or B, and score applies that booklet's four keys test
 * by test through TestScoring. score then sums the correct, wrong and blank counts and the nets,
 * and evaluates every formula row that is present. scoreRead chains the two for a freshly read
 * sheet; a caller that already knows the booklet calls score directly.
 */
#include "YgsScoring.h"

#include "AnswerChecker.h"
#include "YgsExam.h"
#include "YgsFormulas.h"

#include <algorithm>

YgsTestScore YgsScoring::scoreTest(const QString& key, const QString& answers, int dy,
                                   const std::vector<int>& counts) {
    return TestScoring::score(key, answers, dy, counts);
}

int YgsScoring::bookletMatches(const std::array<QString, YgsTests::kCount>& keys,
                               const QStringList& answers) {
    int sum = 0;
    for (int t = 0; t < YgsTests::kCount; ++t)
        sum += AnswerChecker::matches(t < answers.size() ? answers.at(t) : QString(),
                                      keys[static_cast<std::size_t>(t)]);
    return sum;
}

QString YgsScoring::decideBooklet(const QString& readBooklet, const QStringList& answers,
                                  const YgsExam& exam) {
    QString booklet = readBooklet.trimmed();
    if (booklet.isEmpty() || booklet == QLatin1String("*")) {
        const int a = bookletMatches(exam.keysFor(QStringLiteral("A")), answers);
        const int b = bookletMatches(exam.keysFor(QStringLiteral("B")), answers);
        // Ties go to A. With 30 matches for A and 30 for B the booklet is A; only something like
        // 31 against 30 gives B.
        booklet = b > a ? QStringLiteral("B") : QStringLiteral("A");
    }
    // Any other read letter, such as "C", is treated as A.
    if (booklet != QLatin1String("B"))
        booklet = QStringLiteral("A");
    // This runs after the guess as well, so a B chosen by matches still falls back to A when no B
    // key is set.
    if (booklet == QLatin1String("B") && exam.bookletBBlank())
        booklet = QStringLiteral("A");
    return booklet;
}

YgsScore YgsScoring::score(const QString& booklet, const QStringList& answers, const YgsExam& exam,
                           const YgsFormulas& formulas) {
    YgsScore s;
    s.booklet = booklet;
    const auto keys = exam.keysFor(booklet);
    for (std::size_t t = 0; t < s.tests.size(); ++t) {
        const int i = static_cast<int>(t);
        s.tests[t] = scoreTest(keys[t], i < answers.size() ? answers.at(i) : QString(), exam.dy,
                               exam.counts[t]);
        s.topSS += s.tests[t].ss;
        s.topD += s.tests[t].d;
        s.topY += s.tests[t].y;
    }
    // The nets are taken in YgsTests order: Türkçe, Sosyal, Matematik, Fen.
    const double tn = s.tests[0].n, sn = s.tests[1].n, mn = s.tests[2].n, fn = s.tests[3].n;
    s.topN = tn + mn + fn + sn;
    // Each formula row present gives YGSn = Taban + TK·tn + SK·sn + MK·mn + FK·fn. For example,
    // Taban 100, TK 3 and tn 20, with the other coefficients 0, gives 160.
    for (std::size_t n = 0; n < 6; ++n)
        if (formulas.rows[n])
            s.ygs[n] = formulas.rows[n]->score(tn, sn, mn, fn);
    return s;
}

YgsScore YgsScoring::scoreRead(const QString& readBooklet, const QStringList& answers,
                               const YgsExam& exam, const YgsFormulas& formulas) {
    return score(decideBooklet(readBooklet, answers, exam), answers, exam, formulas);
}
