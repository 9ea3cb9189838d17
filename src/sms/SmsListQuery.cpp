#include "SmsListQuery.h"

#include "Query.h"
#include "Schema.h"

std::optional<QString> SmsListQuery::refusal(const SmsListRequest& r) {
    if (r.messageType.isEmpty())
        return QStringLiteral("Lütfen Mesaj Şablonu Seçiniz");
    if (r.messageType != QLatin1String("GENEL") && r.examCode.isEmpty())
        return QStringLiteral("Lütfen Sınav Seçiniz");
    return std::nullopt;
}

namespace {

// The parent's number of a result's student: from the register's first row of that number.
QString parentPhoneOf(const QString& results) {
    return QStringLiteral("(Select o.VeliTel From Ogrenci o Where o.OgrNo = %1.OgrNo Order By "
                          "o.rowid Limit 1) as VeliTel")
        .arg(results);
}

} // namespace

// Results and register share the column names Ad, Soyad, Sinif, Sube (and VeliTel for
// KTT), so the result table's columns are named with their table; the parent's number
// always comes from the register, where it is kept up to date. One line a student: a result
// list holds one result per student of the chosen exam (the tables' identity), the register
// list takes the first row of each number and passes over rows without one. Standard SQL
// both engines run alike (no grouping that leaves the other columns to the engine's choice).
void SmsListQuery::open(Query& q, const SmsListRequest& r) {
    q.close();
    q.clear();
    QString t; // the table whose columns are listed and filtered
    if (r.messageType == QLatin1String("YGS")) {
        t = QStringLiteral("YGSSONUC");
        q.add(QStringLiteral("Select YGSSONUC.OgrNo as OgrNo, YGSSONUC.AD as Ad, YGSSONUC.Soyad as "
                             "Soyad, YGSSONUC.Sinavad as SinavAd, YGSSONUC.Sinif as Sinif, "
                             "YGSSONUC.Sube as Sube, YGS1, YGS2, YGS3, YGS4, YGS5, YGS6, ") +
              parentPhoneOf(t) + QStringLiteral(" From YGSSONUC Where 1=1 "));
    } else if (r.messageType == QLatin1String("YKS")) {
        t = QStringLiteral("YKSSONUC");
        q.add(QStringLiteral("Select YKSSONUC.OgrNo as OgrNo, YKSSONUC.AD as Ad, YKSSONUC.Soyad as "
                             "Soyad, YKSSONUC.Sinavad as SinavAd, YKSSONUC.Sinif as Sinif, "
                             "YKSSONUC.Sube as Sube, TYT, SOZ, SAY, EA, ") +
              parentPhoneOf(t) + QStringLiteral(" From YKSSONUC Where 1=1 "));
    } else if (r.messageType == QLatin1String("KTT")) {
        t = QStringLiteral("SnvSonuc");
        q.add(QStringLiteral("Select SnvSonuc.OgrNo as OgrNo, SnvSonuc.Ad as Ad, SnvSonuc.Soyad as "
                             "Soyad, SnvSonuc.SinavAd as SinavAd, SnvSonuc.Sinif as Sinif, "
                             "SnvSonuc.Sube as Sube, Puan, ") +
              parentPhoneOf(t) + QStringLiteral(" From SnvSonuc Where 1=1 "));
    } else {
        t = QStringLiteral("Ogrenci");
        // Every field of the register, as "*" gives them.
        QStringList fields;
        for (const QString& f : Schema::table(t).fieldNames())
            fields << QStringLiteral("Ogrenci.") + f;
        q.add(QStringLiteral("Select %1 From Ogrenci Where Ogrenci.rowid = (Select Min(o.rowid) "
                             "From Ogrenci o Where o.OgrNo = Ogrenci.OgrNo) ")
                  .arg(fields.join(QStringLiteral(", "))));
    }
    const bool family = t != QLatin1String("Ogrenci");
    if (family && !r.examCode.isEmpty()) {
        q.add(QStringLiteral(" And %1.SinavKd=:sinav").arg(t));
        q.bindValue(QStringLiteral("sinav"), r.examCode);
        if (r.messageType == QLatin1String("KTT")) {
            q.add(QStringLiteral(" And SnvSonuc.Ders=:ders"));
            q.bindValue(QStringLiteral("ders"), r.lesson);
        }
    }
    const QString classLevel = r.classLevel.trimmed();
    if (!classLevel.isEmpty()) {
        // A class stored as a number (the YGS and YKS results) matches the typed digits.
        q.add(QStringLiteral(" And CAST(%1.Sinif AS VARCHAR(24))=:sinif").arg(t));
        q.bindValue(QStringLiteral("sinif"), classLevel);
    }
    if (!r.branch.isEmpty()) {
        q.add(QStringLiteral(" And %1.Sube=:sube").arg(t));
        q.bindValue(QStringLiteral("sube"), r.branch);
    }
    q.add(QStringLiteral("Order By %1.Sinif,%1.Sube,%1.OgrNo").arg(t));
    q.open();
}
