/*
 * Compares an answer string with a key position by position, counting correct, wrong and blank
 * answers and building a per-question mark string. It then derives the net, the KTT score and the
 * percentage with two-decimal rounding. It chooses a booklet by counting matches against each key.
 */
#include "AnswerChecker.h"

#include <cmath>

// Walks the key's length, so answers beyond it are ignored and a short answer string leaves the
// remaining positions blank. For example, key "AB*C" with answers "aC" for KTT gives check "DY*B",
// d=1, y=1, ss=3 and answers "Ac". The match test comes before the '*' test, so an answer of '*'
// on a cancelled position counts as correct.
CheckResult AnswerChecker::check(const QString& answers, const QString& key, ExamFamily family) {
    CheckResult r;
    r.answers = answers;
    r.ss = static_cast<int>(key.size());
    const int length = static_cast<int>(key.size());
    for (int i = 0; i < length; ++i) {
        const QChar k = key.at(i);
        const bool hasAnswer = i < answers.size();
        const QChar a = hasAnswer ? answers.at(i) : QChar();
        if (hasAnswer && QString(a).compare(QString(k), Qt::CaseInsensitive) == 0) {
            ++r.d;
            // r.answers starts as a copy of answers, so this index is in range whenever hasAnswer
            // holds.
            r.answers[i] = a.toUpper();
            r.check.append(QLatin1Char('D'));
        } else if (k == QLatin1Char('*')) {
            r.check.append(QLatin1Char('*'));
            if (family == ExamFamily::Ktt)
                --r.ss;
        } else if (hasAnswer && a != QLatin1Char(' ')) {
            ++r.y;
            r.answers[i] = a.toLower();
            r.check.append(QLatin1Char('Y'));
        } else {
            r.check.append(QLatin1Char('B'));
        }
    }
    return r;
}

CheckResult AnswerChecker::check(const QString& answers, const QString& key, ExamFamily family,
                                 int dy) {
    CheckResult r = check(answers, key, family);
    r.n = net(r.d, r.y, dy);
    return r;
}

// For example, d=10, y=3, dy=4 gives 10 − 0.75 = 9.25. A dy of 0 or less means wrong answers cost
// nothing.
double AnswerChecker::net(int d, int y, int dy) {
    if (dy < 1)
        return d;
    return round2(static_cast<double>(d) - static_cast<double>(y) / dy);
}

// For example, n=9.25, ss=20, maxPuan=100 gives puan 46.25 and yuzde 46.25. When ss is 0, both
// stay 0 instead of dividing by zero.
void AnswerChecker::scoreKtt(CheckResult& result, int dy, double maxPuan) {
    result.n = net(result.d, result.y, dy);
    result.puan = 0;
    result.yuzde = 0;
    if (result.ss >= 1) {
        result.puan = round2(result.n * maxPuan / result.ss);
        result.yuzde = round2(result.n * 100.0 / result.ss);
    }
}

double AnswerChecker::round2(double value) {
    // NaN and infinities become 0, so a bad division never reaches the formatted text.
    if (!std::isfinite(value))
        return 0;
    // Halves away from zero, as the "0.00" pattern formats; the product in extended
    // precision so that 0.125 stays a half.
    const long double scaled = static_cast<long double>(value) * 100.0L;
    const long double r = std::round(scaled);
    double out = static_cast<double>(r / 100.0L);
    if (out == 0.0)
        out = 0.0; // no "-0.00"
    return out;
}

QString AnswerChecker::format2(double value) {
    return QString::number(round2(value), 'f', 2);
}

int AnswerChecker::matches(const QString& answers, const QString& key) {
    int m = 0;
    for (int i = 0; i < key.size() && i < answers.size(); ++i)
        if (key.at(i).toUpper() == answers.at(i).toUpper())
            ++m;
    return m;
}

QString AnswerChecker::inferKttBooklet(const QString& answers, const QStringList& keys) {
    static const QString letters = QStringLiteral("ABCD");
    // bestCount starts at -1, so the first letter is always taken at least once, giving "A" when
    // nothing matches anywhere.
    int best = 0;
    int bestCount = -1;
    for (int i = 0; i < 4; ++i) {
        const int c = i < keys.size() ? matches(answers, keys.at(i)) : 0;
        if (c > bestCount) {
            bestCount = c;
            best = i;
        }
    }
    return QString(letters.at(best));
}

QString AnswerChecker::inferTwoBooklet(const QString& answers, const QString& keyA,
                                       const QString& keyB) {
    return matches(answers, keyB) > matches(answers, keyA) ? QStringLiteral("B")
                                                           : QStringLiteral("A");
}

// indexOf searches "ABCD" for the booklet text, so a booklet not found there gives -1 and is
// returned unchanged, and A is never replaced. For example, "C" with only two keys gives index 2,
// which is past the list, so the booklet becomes "A".
QString AnswerChecker::kttBooklet(const QString& decoded, const QString& answers,
                                  const QStringList& keys) {
    QString booklet = decoded.trimmed();
    if (booklet.isEmpty() || booklet == QLatin1String("*"))
        booklet = inferKttBooklet(answers, keys);
    const int index = QStringLiteral("ABCD").indexOf(booklet);
    if (index >= 1 && (index >= keys.size() || keys.at(index).trimmed().isEmpty()))
        booklet = QStringLiteral("A");
    return booklet;
}
