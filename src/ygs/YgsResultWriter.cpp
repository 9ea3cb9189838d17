#include "YgsResultWriter.h"

#include "Table.h"
#include "YgsScoring.h"

void YgsResultWriter::write(Table& results, const YgsScore& s) {
    results.setValue(QStringLiteral("KT"), s.booklet);
    const auto& tests = YgsTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t) {
        const QString& p = tests[t].prefix;
        const YgsTestScore& r = s.tests[t];
        results.setValue(p + QStringLiteral("DCevap"), r.key);
        results.setValue(p + QStringLiteral("Cevap"), r.answers);
        results.setValue(p + QStringLiteral("Kontrol"), r.check);
        results.setValue(p + QStringLiteral("SS"), r.ss);
        results.setValue(p + QStringLiteral("D"), r.d);
        results.setValue(p + QStringLiteral("Y"), r.y);
        results.setValue(p + QStringLiteral("N"), r.n);
        for (std::size_t j = 0; j < tests[t].subjects.size() && j < r.subjects.size(); ++j) {
            const QString& q = tests[t].subjects[j].result;
            const YgsSubjectScore& u = r.subjects[j];
            results.setValue(q + QStringLiteral("SS"), u.ss);
            results.setValue(q + QStringLiteral("D"), u.d);
            results.setValue(q + QStringLiteral("Y"), u.y);
            results.setValue(q + QStringLiteral("N"), u.n);
        }
    }
    results.setValue(QStringLiteral("TopSS"), s.topSS);
    results.setValue(QStringLiteral("TopD"), s.topD);
    results.setValue(QStringLiteral("TopY"), s.topY);
    results.setValue(QStringLiteral("TopN"), s.topN);
    for (std::size_t n = 0; n < s.ygs.size(); ++n)
        if (s.ygs[n])
            results.setValue(QStringLiteral("YGS%1").arg(n + 1), *s.ygs[n]);
}
