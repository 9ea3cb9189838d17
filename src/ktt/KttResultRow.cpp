/*
 * Fills a store result field by field from the results dataset's current row and derives the band
 * from the stored percentage. The photo comes from a query of its own, so the shared student table
 * does not move.
 */
#include "KttResultRow.h"

#include "DataSet.h"
#include "Query.h"
#include "TDM.h"

KttStoreResult KttResultRow::read(TDM& dm, const DataSet& results) {
    KttStoreResult r;
    // With an empty set or no current row, the default-built result is returned as it is.
    if (results.recordCount() == 0 || results.recNo() < 0)
        return r;
    r.status = KttStoreResult::Status::Stored;
    r.ogrNo = results.asInteger(QStringLiteral("OgrNo"));
    r.numberText = QString::number(r.ogrNo);
    r.ad = results.asString(QStringLiteral("Ad"));
    r.soyad = results.asString(QStringLiteral("Soyad"));
    r.sinif = results.asString(QStringLiteral("Sinif"));
    r.sube = results.asString(QStringLiteral("Sube"));
    KttScore& s = r.score;
    s.booklet = results.asString(QStringLiteral("KT"));
    s.key = results.asString(QStringLiteral("DCevap"));
    s.answers = results.asString(QStringLiteral("Cevap"));
    s.check = results.asString(QStringLiteral("Kontrol"));
    s.ss = results.asInteger(QStringLiteral("SS"));
    s.d = results.asInteger(QStringLiteral("D"));
    s.y = results.asInteger(QStringLiteral("Y"));
    s.n = results.asFloat(QStringLiteral("N"));
    s.puan = results.asFloat(QStringLiteral("Puan"));
    s.yuzde = results.asFloat(QStringLiteral("Yuzde"));
    r.band = KttBands::forPercent(s.yuzde);

    Query q(dm.database());
    q.add(QStringLiteral("Select RESIMJPG From Ogrenci Where OgrNo = :no"));
    q.bindValue(QStringLiteral(":no"), r.ogrNo);
    q.open();
    // A student missing from the register leaves the photo empty, but the result is still Stored.
    if (!q.isEmpty())
        r.photo = q.asBlob(QStringLiteral("RESIMJPG"));
    return r;
}
