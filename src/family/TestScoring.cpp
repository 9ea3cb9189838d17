/*
 * Scores one test and moves it to and from result fields. score checks the answers with
 * AnswerChecker under the YGS rule and spreads right and wrong answers over consecutive
 * sub-subject ranges. write passes every field to a setter the caller supplies, and read takes
 * back the test's own fields from a stored row.
 */
#include "TestScoring.h"

#include "AnswerChecker.h"
#include "DataSet.h"

#include <algorithm>

TestScore TestScoring::score(const QString& key, const QString& answers, int dy,
                             const std::vector<int>& counts) {
    // Cancelled questions stay questions in both families.
    const CheckResult c = AnswerChecker::check(answers, key, ExamFamily::Ygs, dy);
    TestScore t;
    t.key = key;
    t.answers = c.answers;
    t.check = c.check;
    t.ss = c.ss;
    t.d = c.d;
    t.y = c.y;
    // Only the test net is clamped: a negative net from the checker becomes 0.
    t.n = std::max(0.0, c.n);
    t.subjects.resize(counts.size());
    // Sub-subject j covers the questions after the first j-1 counts, up to their sum plus
    // its own count.
    std::vector<int> ends;
    int end = 0;
    // Example: counts {5, 3, -2, 4} give ends {5, 8, 8, 12}. A negative count adds nothing, so its
    // range is empty while its ss keeps -2. Question index 9 passes 5, 8 and 8 and lands in the
    // fourth sub-subject.
    for (std::size_t j = 0; j < counts.size(); ++j) {
        t.subjects[j].ss = counts[j];
        end += std::max(0, counts[j]);
        ends.push_back(end);
    }
    // Only D and Y marks count; other marks are skipped. Indices start at 0 and ends are
    // exclusive, so ends[0] = 5 covers indices 0 to 4.
    for (int i = 0; i < c.check.size(); ++i) {
        const QChar v = c.check.at(i);
        if (v != QLatin1Char('D') && v != QLatin1Char('Y'))
            continue;
        for (std::size_t j = 0; j < ends.size(); ++j) {
            if (i < ends[j]) {
                if (v == QLatin1Char('D'))
                    ++t.subjects[j].d;
                else
                    ++t.subjects[j].y;
                break;
            }
        }
    }
    // Sub-subject nets are not clamped, unlike the test's, and may be negative.
    for (SubjectScore& s : t.subjects)
        s.n = AnswerChecker::net(s.d, s.y, dy);
    return t;
}

void TestScoring::write(const Setter& set, const QString& p,
                        const std::vector<QString>& subjectPrefixes, const TestScore& r) {
    set(p + QStringLiteral("DCevap"), r.key);
    set(p + QStringLiteral("Cevap"), r.answers);
    set(p + QStringLiteral("Kontrol"), r.check);
    set(p + QStringLiteral("SS"), r.ss);
    set(p + QStringLiteral("D"), r.d);
    set(p + QStringLiteral("Y"), r.y);
    set(p + QStringLiteral("N"), r.n);
    // Writes only as many sub-subjects as both the prefixes and the scored subjects provide; any
    // surplus on either side is skipped.
    for (std::size_t j = 0; j < subjectPrefixes.size() && j < r.subjects.size(); ++j) {
        const QString& q = subjectPrefixes[j];
        const SubjectScore& u = r.subjects[j];
        set(q + QStringLiteral("SS"), u.ss);
        set(q + QStringLiteral("D"), u.d);
        set(q + QStringLiteral("Y"), u.y);
        set(q + QStringLiteral("N"), u.n);
    }
}

// The returned subjects vector stays empty.
TestScore TestScoring::read(const DataSet& row, const QString& prefix) {
    TestScore ts;
    ts.key = row.asString(prefix + QStringLiteral("DCevap"));
    ts.answers = row.asString(prefix + QStringLiteral("Cevap"));
    ts.check = row.asString(prefix + QStringLiteral("Kontrol"));
    ts.ss = row.asInteger(prefix + QStringLiteral("SS"));
    ts.d = row.asInteger(prefix + QStringLiteral("D"));
    ts.y = row.asInteger(prefix + QStringLiteral("Y"));
    ts.n = row.asFloat(prefix + QStringLiteral("N"));
    return ts;
}
