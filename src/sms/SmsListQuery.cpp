#include "SmsListQuery.h"

#include "Query.h"

std::optional<QString> SmsListQuery::refusal(const SmsListRequest& r) {
    if (r.messageType.isEmpty())
        return QStringLiteral("Lütfen Mesaj Şablonu Seçiniz");
    if (r.messageType != QLatin1String("GENEL") && r.examCode.isEmpty())
        return QStringLiteral("Lütfen Sınav Seçiniz");
    return std::nullopt;
}

// Results and register share the column names Ad, Soyad, Sinif, Sube (and VeliTel for
// KTT), so the result table's columns are named with their table; the parent's number
// always comes from the register, where it is kept up to date.
void SmsListQuery::open(Query& q, const SmsListRequest& r) {
    q.close();
    q.clear();
    QString t; // the table whose columns are listed and filtered
    if (r.messageType == QLatin1String("YGS")) {
        t = QStringLiteral("YGSSONUC");
        q.add(QStringLiteral("Select YGSSONUC.OgrNo as OgrNo, YGSSONUC.AD as Ad, YGSSONUC.Soyad as "
                             "Soyad, YGSSONUC.Sinavad as SinavAd, YGSSONUC.Sinif as Sinif, "
                             "YGSSONUC.Sube as Sube, YGS1, YGS2, YGS3, YGS4, YGS5, YGS6, "
                             "Ogrenci.VeliTel as VeliTel From YGSSONUC LEFT JOIN Ogrenci on "
                             "Ogrenci.OgrNo=YGSSONUC.OgrNo Where 1=1 "));
    } else if (r.messageType == QLatin1String("YKS")) {
        t = QStringLiteral("YKSSONUC");
        q.add(QStringLiteral("Select YKSSONUC.OgrNo as OgrNo, YKSSONUC.AD as Ad, YKSSONUC.Soyad as "
                             "Soyad, YKSSONUC.Sinavad as SinavAd, YKSSONUC.Sinif as Sinif, "
                             "YKSSONUC.Sube as Sube, TYT, SOZ, SAY, EA, Ogrenci.VeliTel as VeliTel "
                             "From YKSSONUC LEFT JOIN Ogrenci on Ogrenci.OgrNo=YKSSONUC.OgrNo "
                             "Where 1=1 "));
    } else if (r.messageType == QLatin1String("KTT")) {
        t = QStringLiteral("SnvSonuc");
        q.add(QStringLiteral("Select SnvSonuc.OgrNo as OgrNo, SnvSonuc.Ad as Ad, SnvSonuc.Soyad as "
                             "Soyad, SnvSonuc.SinavAd as SinavAd, SnvSonuc.Sinif as Sinif, "
                             "SnvSonuc.Sube as Sube, Puan, Ogrenci.VeliTel as VeliTel From "
                             "SnvSonuc LEFT JOIN Ogrenci on Ogrenci.OgrNo=SnvSonuc.OgrNo "
                             "Where 1=1 "));
    } else {
        t = QStringLiteral("Ogrenci");
        q.add(QStringLiteral("Select * From Ogrenci Where 1=1 "));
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
    q.add(QStringLiteral("Group BY %1.OgrNo").arg(t));
    q.add(QStringLiteral("Order By %1.Sinif,%1.Sube,%1.OgrNo").arg(t));
    q.open();
}
