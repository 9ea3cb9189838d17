/*
 * Copies one exam definition out of a data set into a plain value and answers booklet questions
 * from the copied keys. fromCurrent reads whatever record the data set is on, so callers position
 * the cursor first. find opens its own parameterised query over YGSSNV and passes that query to
 * fromCurrent, leaving the shared exam table where it was.
 */
#include "YgsExam.h"

#include "DataSet.h"
#include "Query.h"
#include "TDM.h"

#include <algorithm>

std::array<QString, YgsTests::kCount> YgsExam::keysFor(const QString& booklet) const {
    // Any text other than "B", such as an empty string, "*" or a lower-case "b", selects column 0,
    // the booklet A keys.
    const int b = booklet == QLatin1String("B") ? 1 : 0;
    std::array<QString, YgsTests::kCount> out;
    for (int t = 0; t < YgsTests::kCount; ++t)
        out[static_cast<std::size_t>(t)] =
            keys[static_cast<std::size_t>(t)][static_cast<std::size_t>(b)];
    return out;
}

bool YgsExam::bookletBBlank() const {
    for (const auto& k : keys)
        if (!k[1].trimmed().isEmpty())
            return false;
    return true;
}

YgsExam YgsExam::fromCurrent(const DataSet& exams) {
    YgsExam e;
    e.code = exams.asString(QStringLiteral("SinavKD"));
    e.name = exams.asString(QStringLiteral("SinavAd"));
    e.date = exams.value(QStringLiteral("SnvTar")).toDate();
    e.sinif = static_cast<int>(exams.asInteger(QStringLiteral("Sinif")));
    e.dy = static_cast<int>(exams.asInteger(QStringLiteral("DY")));
    const auto& tests = YgsTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t) {
        e.keys[t][0] = exams.asString(tests[t].keyA);
        e.keys[t][1] = exams.asString(tests[t].keyB);
        for (const YgsSubject& s : tests[t].subjects)
            e.counts[t].push_back(std::max(0, static_cast<int>(exams.asInteger(s.examCount))));
    }
    return e;
}

std::optional<YgsExam> YgsExam::find(TDM& dm, int sinif, const QString& code) {
    Query q(dm.database());
    q.add(QStringLiteral("Select * From YGSSNV Where Sinif = :sinif And SinavKD = :kod"));
    q.bindValue(QStringLiteral(":sinif"), sinif);
    q.bindValue(QStringLiteral(":kod"), code);
    q.open();
    // No row means no exam of that class and code; otherwise the first row of the query is read.
    if (q.eof())
        return std::nullopt;
    return fromCurrent(q);
}
