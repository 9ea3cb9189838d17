/*
 * Rebuilds a YgsStoreResult from the current YGSSONUC row so it can be shown like a freshly stored
 * sheet. It reads the identity fields, the booklet, each test's stored score through
 * TestScoring::read, the totals and any YGS scores, then fetches the student's photo from Ogrenci.
 */
#include "YgsResultRow.h"

#include "DataSet.h"
#include "Query.h"
#include "TDM.h"
#include "TestScoring.h"
#include "YgsTests.h"

YgsStoreResult YgsResultRow::read(TDM& dm, const DataSet& results) {
    YgsStoreResult r;
    // An empty table or no current record returns the default result, whose status is
    // StudentNotFound and whose other fields are empty.
    if (results.recordCount() == 0 || results.recNo() < 0)
        return r;
    r.status = YgsStoreResult::Status::Stored;
    r.ogrNo = results.asInteger(QStringLiteral("OgrNo"));
    r.numberText = QString::number(r.ogrNo);
    r.ad = results.asString(QStringLiteral("AD"));
    r.soyad = results.asString(QStringLiteral("Soyad"));
    r.sinif = results.asString(QStringLiteral("Sinif"));
    r.sube = results.asString(QStringLiteral("Sube"));
    YgsScore& s = r.score;
    s.booklet = results.asString(QStringLiteral("KT"));
    const auto& tests = YgsTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t) {
        s.tests[t] = TestScoring::read(results, tests[t].prefix);
    }
    s.topSS = results.asInteger(QStringLiteral("TopSS"));
    s.topD = results.asInteger(QStringLiteral("TopD"));
    s.topY = results.asInteger(QStringLiteral("TopY"));
    s.topN = results.asFloat(QStringLiteral("TopN"));
    for (std::size_t n = 0; n < s.ygs.size(); ++n) {
        const QString field = QStringLiteral("YGS%1").arg(n + 1);
        // A null YGSn field leaves that score without a value, as a score written without a
        // formula row would be.
        if (!results.isNull(field))
            s.ygs[n] = results.asFloat(field);
    }

    Query q(dm.database());
    q.add(QStringLiteral("Select RESIMJPG From Ogrenci Where OgrNo = :no"));
    q.bindValue(QStringLiteral(":no"), r.ogrNo);
    q.open();
    // When the register has no row for the number, the photo stays empty.
    if (!q.isEmpty())
        r.photo = q.asBlob(QStringLiteral("RESIMJPG"));
    return r;
}
