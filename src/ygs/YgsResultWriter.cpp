/*
 * Writes a YgsScore field by field through a setter. The Table overload wraps setValue on the
 * current record, and the function overload lets a caller such as IdentityUpsert collect the same
 * fields.
 */
#include "YgsResultWriter.h"

#include "Table.h"
#include "YgsScoring.h"

void YgsResultWriter::write(Table& results, const YgsScore& score) {
    write(
        [&results](const QString& field, const QVariant& value) { results.setValue(field, value); },
        score);
}

void YgsResultWriter::write(const std::function<void(const QString&, const QVariant&)>& set,
                            const YgsScore& s) {
    set(QStringLiteral("KT"), s.booklet);
    const auto& tests = YgsTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t) {
        std::vector<QString> subjects;
        // The result prefixes of the test's sub-subjects, in YgsTests order, tell
        // TestScoring::write where each per-subject count goes.
        for (const YgsSubject& u : tests[t].subjects)
            subjects.push_back(u.result);
        TestScoring::write(set, tests[t].prefix, subjects, s.tests[t]);
    }
    set(QStringLiteral("TopSS"), s.topSS);
    set(QStringLiteral("TopD"), s.topD);
    set(QStringLiteral("TopY"), s.topY);
    set(QStringLiteral("TopN"), s.topN);
    for (std::size_t n = 0; n < s.ygs.size(); ++n)
        if (s.ygs[n])
            set(QStringLiteral("YGS%1").arg(n + 1), *s.ygs[n]);
}
