#include "YgsResultWriter.h"

#include "Table.h"
#include "YgsScoring.h"

void YgsResultWriter::write(Table& results, const YgsScore& score) {
    write([&results](const QString& field, const QVariant& value) {
        results.setValue(field, value);
    }, score);
}

void YgsResultWriter::write(const std::function<void(const QString&, const QVariant&)>& set,
                            const YgsScore& s) {
    set(QStringLiteral("KT"), s.booklet);
    const auto& tests = YgsTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t) {
        const QString& p = tests[t].prefix;
        const YgsTestScore& r = s.tests[t];
        set(p + QStringLiteral("DCevap"), r.key);
        set(p + QStringLiteral("Cevap"), r.answers);
        set(p + QStringLiteral("Kontrol"), r.check);
        set(p + QStringLiteral("SS"), r.ss);
        set(p + QStringLiteral("D"), r.d);
        set(p + QStringLiteral("Y"), r.y);
        set(p + QStringLiteral("N"), r.n);
        for (std::size_t j = 0; j < tests[t].subjects.size() && j < r.subjects.size(); ++j) {
            const QString& q = tests[t].subjects[j].result;
            const YgsSubjectScore& u = r.subjects[j];
            set(q + QStringLiteral("SS"), u.ss);
            set(q + QStringLiteral("D"), u.d);
            set(q + QStringLiteral("Y"), u.y);
            set(q + QStringLiteral("N"), u.n);
        }
    }
    set(QStringLiteral("TopSS"), s.topSS);
    set(QStringLiteral("TopD"), s.topD);
    set(QStringLiteral("TopY"), s.topY);
    set(QStringLiteral("TopN"), s.topN);
    for (std::size_t n = 0; n < s.ygs.size(); ++n)
        if (s.ygs[n])
            set(QStringLiteral("YGS%1").arg(n + 1), *s.ygs[n]);
}
