/*
 * Turns the current YKSSONUC record into the YksStoreResult the reading window shows. It takes the
 * identity, the booklet, each test's counts through TestScoring::read with that test's prefix, the
 * totals and the four scores, then looks up the student's photo by number with a separate query.
 */
#include "YksResultRow.h"

#include "DataSet.h"
#include "Query.h"
#include "TDM.h"
#include "TestScoring.h"
#include "YksTests.h"

namespace {
std::optional<double> score(const DataSet& results, const QString& field) {
    // A null field stays nothing, so a score that was never computed is not shown as 0.
    if (results.isNull(field))
        return std::nullopt;
    return results.asFloat(field);
}
} // namespace

YksStoreResult YksResultRow::read(TDM& dm, const DataSet& results) {
    YksStoreResult r;
    // A negative recNo also counts as no current row; the default result is returned unchanged.
    if (results.recordCount() == 0 || results.recNo() < 0)
        return r;
    r.status = YksStoreResult::Status::Stored;
    r.ogrNo = results.asInteger(QStringLiteral("OgrNo"));
    // The text is made from the stored integer, so it shows the number as that integer prints.
    r.numberText = QString::number(r.ogrNo);
    r.ad = results.asString(QStringLiteral("AD"));
    r.soyad = results.asString(QStringLiteral("Soyad"));
    r.sinif = results.asString(QStringLiteral("Sinif"));
    r.sube = results.asString(QStringLiteral("Sube"));
    // A row holds the first session's booklet, or only the second's when that was read alone.
    r.booklet = results.asString(QStringLiteral("KT"));
    // tyt is true only when a first-session booklet is stored; the booklet shown is then KT,
    // otherwise KT2.
    r.tyt = !r.booklet.isEmpty();
    if (!r.tyt)
        r.booklet = results.asString(QStringLiteral("KT2"));
    YksScore& s = r.score;
    const auto& tests = YksTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t) {
        s.tests[t] = TestScoring::read(results, tests[t].prefix);
    }
    s.topSS = results.asInteger(QStringLiteral("TopSS"));
    s.topD = results.asInteger(QStringLiteral("TopD"));
    s.topY = results.asInteger(QStringLiteral("TopY"));
    s.topN = results.asFloat(QStringLiteral("TopN"));
    s.scores.tyt = score(results, QStringLiteral("TYT"));
    s.scores.ea = score(results, QStringLiteral("EA"));
    s.scores.say = score(results, QStringLiteral("SAY"));
    s.scores.soz = score(results, QStringLiteral("SOZ"));

    Query q(dm.database());
    q.add(QStringLiteral("Select RESIMJPG From Ogrenci Where OgrNo = :no"));
    q.bindValue(QStringLiteral(":no"), r.ogrNo);
    q.open();
    // With no matching Ogrenci row the photo stays empty, while the status is still Stored.
    if (!q.isEmpty())
        r.photo = q.asBlob(QStringLiteral("RESIMJPG"));
    return r;
}
