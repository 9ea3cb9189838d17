/*
 * Copies one YKSSNV row into a YksExam, either from the current record of a DataSet or from a
 * query of its own by class and code. Key lookups by test and booklet then work on that copy
 * alone.
 */
#include "YksExam.h"

#include "DataSet.h"
#include "Query.h"
#include "TDM.h"

#include <algorithm>

QString YksExam::key(int test, const QString& booklet) const {
    // Any text other than exactly "B" selects A, including "b" and an empty string. A test index
    // outside the array makes at() throw std::out_of_range.
    const std::size_t b = booklet == QLatin1String("B") ? 1 : 0;
    return keys.at(static_cast<std::size_t>(test))[b];
}

std::array<QString, YksTests::kCount> YksExam::keysFor(const QString& booklet) const {
    std::array<QString, YksTests::kCount> out;
    for (int t = 0; t < YksTests::kCount; ++t)
        out[static_cast<std::size_t>(t)] = key(t, booklet);
    return out;
}

bool YksExam::bookletBBlank() const {
    // Only these three B keys decide. Whitespace-only counts as blank, and the other tests' B keys
    // are not looked at.
    for (int t : {YksTests::Turkce, YksTests::Matematik, YksTests::Fen})
        if (!keys[static_cast<std::size_t>(t)][1].trimmed().isEmpty())
            return false;
    return true;
}

YksExam YksExam::fromCurrent(const DataSet& exams) {
    YksExam e;
    e.code = exams.asString(QStringLiteral("SinavKD"));
    e.name = exams.asString(QStringLiteral("SinavAd"));
    e.date = exams.value(QStringLiteral("SnvTar")).toDate();
    e.sinif = static_cast<int>(exams.asInteger(QStringLiteral("Sinif")));
    e.dy = static_cast<int>(exams.asInteger(QStringLiteral("DY")));
    const auto& tests = YksTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t) {
        e.keys[t][0] = exams.asString(tests[t].keyA);
        e.keys[t][1] = exams.asString(tests[t].keyB);
        for (const YksSubject& s : tests[t].subjects)
            e.counts[t].push_back(std::max(0, static_cast<int>(exams.asInteger(s.examCount))));
    }
    return e;
}

std::optional<YksExam> YksExam::find(TDM& dm, int sinif, const QString& code) {
    return find(*dm.database(), sinif, code);
}

std::optional<YksExam> YksExam::find(Database& db, int sinif, const QString& code) {
    Query q(&db);
    q.add(QStringLiteral("Select * From YKSSNV Where Sinif = :sinif And SinavKD = :kod"));
    q.bindValue(QStringLiteral(":sinif"), sinif);
    q.bindValue(QStringLiteral(":kod"), code);
    q.open();
    // An empty result means no such exam. When several rows match, the first one is used.
    if (q.eof())
        return std::nullopt;
    return fromCurrent(q);
}
