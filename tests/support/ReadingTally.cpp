/*
 * Accumulates reading outcomes over a batch and formats them as percentages of the total, with the
 * gate's verdicts and the ungated ones counted side by side.
 */
#include "ReadingTally.h"

void ReadingTally::add(const ReadingOutcome& o) {
    ++total;
    // NotRecognised pictures count only in total, so recognised() is the sum of the other three.
    if (o.verdict == ReadingOutcome::Verdict::Exact)
        ++exact;
    else if (o.verdict == ReadingOutcome::Verdict::DoubleResolved)
        ++doubleResolved;
    else if (o.verdict == ReadingOutcome::Verdict::Misread)
        ++misread;
    // An ungated DoubleResolved falls in neither ungated counter.
    if (o.ungated == ReadingOutcome::Verdict::Exact)
        ++ungatedExact;
    else if (o.ungated == ReadingOutcome::Verdict::Misread)
        ++ungatedMisread;
}

QString ReadingTally::ungatedRates() const {
    // An empty tally reports 0 % instead of dividing by zero.
    auto pct = [this](int n) { return total == 0 ? 0.0 : 100.0 * n / total; };
    return QStringLiteral("ungated: exact %1 %, misread %2 %")
        .arg(pct(ungatedExact), 5, 'f', 1)
        .arg(pct(ungatedMisread), 4, 'f', 1);
}

QString ReadingTally::rates() const {
    auto pct = [this](int n) { return total == 0 ? 0.0 : 100.0 * n / total; };
    return QStringLiteral("recognised %1 %, exact %2 %, double->letter %3 %, misread %4 % (n = %5)")
        .arg(pct(recognised()), 5, 'f', 1)
        .arg(pct(exact), 5, 'f', 1)
        .arg(pct(doubleResolved), 4, 'f', 1)
        .arg(pct(misread), 4, 'f', 1)
        .arg(total);
}
