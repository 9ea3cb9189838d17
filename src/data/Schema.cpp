/*
 * Builds the program's table definitions once, from compact field specs, and serves them by name.
 * Each table is written as a space-separated list of "Name:Type" items, which parseFields turns
 * into FieldDef records. Helper functions generate the long, regular result-table specs with loops
 * instead of listing every field. build() assembles all definitions in a fixed order with their
 * index orders, then setIdentities attaches identities and lookup keys by table name.
 * Schema::tables() keeps the built list in a function-local static, and Schema::table() searches
 * it case-insensitively.
 */
#include "Schema.h"

#include "DataError.h"

namespace {

// "Name:Type" items; types: S<n> text of n characters, I integer, SI smallint, F float,
// D date, B blob, A autoinc; "=v" after the type gives a default value.
QList<FieldDef> parseFields(const QString& spec) {
    QList<FieldDef> fields;
    // simplified() folds the line breaks and runs of spaces from concatenated literals into single
    // spaces, so items split cleanly and no empty item reaches the parser.
    for (const QString& item : spec.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        // Each item must hold exactly one ':', so a default value after '=' may not contain
        // another one.
        Q_ASSERT(parts.size() == 2);
        FieldDef f;
        f.name = parts[0];
        QString t = parts[1];
        const int eq = int(t.indexOf(QLatin1Char('=')));
        if (eq >= 0) {
            // Defaults are integers only, since the text after '=' goes through toInt:
            // "EdebiyatSS:SI=24" yields a SmallInt field with default 24, and a non-numeric
            // default becomes 0.
            f.defaultValue = t.mid(eq + 1).toInt();
            // The default is cut off before the type code is compared, so "SI=24" is matched as
            // plain "SI".
            t = t.left(eq);
        }
        // These exact comparisons keep "SI" from reaching the string branch below, which accepts
        // any remaining code that starts with 'S'.
        if (t == QLatin1String("I"))
            f.type = FieldType::Integer;
        else if (t == QLatin1String("SI"))
            f.type = FieldType::SmallInt;
        else if (t == QLatin1String("F"))
            f.type = FieldType::Float;
        else if (t == QLatin1String("D"))
            f.type = FieldType::Date;
        else if (t == QLatin1String("B"))
            f.type = FieldType::Blob;
        else if (t == QLatin1String("A"))
            f.type = FieldType::AutoInc;
        else {
            Q_ASSERT(t.startsWith(QLatin1Char('S')));
            f.type = FieldType::String;
            // The digits after 'S' give the size, so "S30" gives 30. "S0" gives size 0, and a code
            // with no digits also gives 0 because toInt fails.
            f.size = t.mid(1).toInt();
        }
        fields << f;
    }
    return fields;
}

// Appends four fields per prefix, each starting with that prefix. For "T" it adds " TSS:SI TD:SI
// TY:SI TN:F", with a leading space so the result can be appended straight to a spec.
QString counts(const QStringList& prefixes) {
    QString s;
    for (const QString& p : prefixes)
        s += QStringLiteral(" %1SS:SI %1D:SI %1Y:SI %1N:F").arg(p);
    return s;
}

// Spec of YGSSONUC. It starts with eleven fixed fields, then twelve 40-character fields named test
// first and kind second ("TCevap", "SDCevap", "FKontrol"). Then come four fields for each of 14
// prefixes, the Top fields, YGS1 to YGS6 as floats, two integer fields per number ("YGS1GS",
// "YGS1SS") and four Din fields.
QString ygsResults() {
    QString s = QStringLiteral("ref:A SinavKd:S30 Sinavad:S50 OgrNo:I AD:S20 Soyad:S20 Sinif:SI "
                               "Sube:S10 Brans:S10 Bol:S10 KT:S1");
    for (const char* kind : {"Cevap", "DCevap", "Kontrol"})
        for (const char* t : {"T", "S", "M", "F"})
            s += QStringLiteral(" %1%2:S40").arg(QLatin1String(t), QLatin1String(kind));
    s += counts(
        {"T", "S", "M", "F", "Dil", "ED", "MAT", "GEO", "Fiz", "Kim", "Bio", "Tar", "Cog", "Fel"});
    s += QStringLiteral(" TopSS:SI TopD:SI TopN:F TopY:SI");
    for (int i = 1; i <= 6; ++i)
        s += QStringLiteral(" YGS%1:F").arg(i);
    for (int i = 1; i <= 6; ++i)
        s += QStringLiteral(" YGS%1GS:I YGS%1SS:I").arg(i);
    s += QStringLiteral(" DinN:F DinSS:I DinD:I DinY:I");
    return s;
}

// Same layout for YKSSONUC, but each of the eight tests has its own length. The two-argument arg
// fills %1 and %2, and the next arg fills %3, so {"TS", 20} with "Cevap" gives " TSCevap:S20".
QString yksResults() {
    QString s = QStringLiteral("ref:A SinavKd:S30 Sinavad:S50 OgrNo:I AD:S20 Soyad:S20 Sinif:SI "
                               "Sube:S10 Brans:S10 Bol:S10 KT:S1 KT2:S1");
    const QList<QPair<QString, int>> tests = {{"T", 40}, {"TM", 40}, {"TS", 20}, {"TF", 20},
                                              {"E", 40}, {"S", 40},  {"M", 40},  {"F", 40}};
    for (const char* kind : {"Cevap", "DCevap", "Kontrol"})
        for (const auto& t : tests)
            s += QStringLiteral(" %1%2:S%3").arg(t.first, QLatin1String(kind)).arg(t.second);
    s += counts({"T",    "TM",   "TS",   "TF",   "E",    "S",    "M",    "F",   "TTar",
                 "TCog", "TFel", "TDin", "TFiz", "TKim", "TBio", "Edeb", "MAT", "GEO",
                 "Fiz",  "Kim",  "Bio",  "Tar",  "Cog",  "Tar2", "Cog2", "Fel"});
    s += QStringLiteral(" DinSS:I DinD:I DinY:I DinN:F");
    s += QStringLiteral(" TopSS:SI TopD:SI TopN:F TopY:SI");
    s += QStringLiteral(" TYT:F EA:F SAY:F SOZ:F TYTGS:I TYTSS:I EAGS:I EASS:I SAYGS:I SAYSS:I "
                        "SOZGS:I SOZSS:I");
    return s;
}

// Wraps one table: its parsed fields, its index map (index name to ordered field list, empty when
// none) and an empty last member. setIdentities fills identity and lookups afterwards.
TableDef def(const QString& name, const QString& fields,
             const QMap<QString, QStringList>& indexes = {}) {
    return TableDef{name, parseFields(fields), indexes, {}};
}

// One result per exam, lesson (KTT) or class (YGS, YKS), and student.
void setIdentities(QList<TableDef>& tables) {
    // Matches by exact, case-sensitive name, so these names must be spelled as in build(). Any
    // other table keeps its identity empty.
    for (TableDef& t : tables) {
        if (t.name == QLatin1String("SnvSonuc"))
            t.identity = {QStringLiteral("SinavKd"), QStringLiteral("Ders"),
                          QStringLiteral("OgrNo")};
        else if (t.name == QLatin1String("YGSSONUC") || t.name == QLatin1String("YKSSONUC"))
            t.identity = {QStringLiteral("SinavKd"), QStringLiteral("Sinif"),
                          QStringLiteral("OgrNo")};
        else if (t.name == QLatin1String("SONUCFORM")) {
            // Six fields, because a picture is also told apart by its family and by the half of
            // the exam it shows.
            t.identity = {QStringLiteral("Aile"),  QStringLiteral("SinavKd"),
                          QStringLiteral("Ders"),  QStringLiteral("Sinif"),
                          QStringLiteral("OgrNo"), QStringLiteral("Yarim")};
            t.lookups = {{QStringLiteral("OgrNo")}}; // a student's pictures, when deleted
        } else if (t.name == QLatin1String("Ogrenci"))
            t.lookups = {{QStringLiteral("OgrNo"), QStringLiteral("REF")}}; // shown by IDXRef
    }
}

// The order of the appends below is the order tables() returns.
QList<TableDef> build() {
    // YGSFORMUL and YGSSNVFORMUL share this one spec, so both have the same fields.
    const QString ygsFormula = QStringLiteral(
        "REF:A Sinavkd:S30 sira:SI Sinif:SI Ad:S10 Taban:F TK:F SK:F MK:F FK:F TSS:SI SSS:SI "
        "MSS:SI FSS:SI DilAnlatimSS:SI EdSS:SI MatSS:SI GeoSS:SI FizSS:SI KimSS:SI BioSS:SI "
        "TarihSS:SI CogSS:SI FelSS:SI MaxPuan:F DinSS:I");
    QList<TableDef> t;
    t << def(QStringLiteral("Ogrenci"),
             QStringLiteral("Sinif:S10 Sube:S10 OgrNo:I Ad:S20 Soyad:S20 TCkimlik:S11 VeliTel:S15 "
                            "REF:A Tel1:S15 CepTel:S15 VeliAdi:S20 Adres1:S30 Adres2:S30 "
                            "Adres3:S30 RESIMJPG:B"),
             {{QStringLiteral("IDXRef"), {QStringLiteral("REF")}}});
    t << def(QStringLiteral("SnvTanim"),
             QStringLiteral("SinavKd:S30 SinavAdi:S50 Ders:S30 REF:A SinavTar:D CevapA:S100 "
                            "CevapB:S100 CevapC:S100 CevapD:S100 MaxPuan:F DY:SI OptikForm:S10 "
                            "OptikFormS:S20"),
             {{QStringLiteral("IDXSinavKD"), {QStringLiteral("SinavKd")}}});
    t << def(QStringLiteral("Dersler"), QStringLiteral("DersAdi:S30 REF:A Derskd:S10"));
    t << def(QStringLiteral("SnvSonuc"),
             QStringLiteral("REF:A SinavKd:S30 SinavAd:S50 SinavTar:D Ders:S30 OgrRef:I OgrNo:I "
                            "TcKimlik:S11 Ad:S20 Soyad:S20 Sinif:S10 Sube:S10 Tel1:S15 CepTel:S15 "
                            "VeliTel:S15 Adres1:S30 Adres2:S30 Adres3:S30 KT:S10 Cevap:S100 "
                            "DCevap:S100 Kontrol:S100 SS:SI D:SI Y:SI N:F Puan:F Yuzde:F "
                            "SnfSira:I SnfOrt:F"),
             {{QStringLiteral("IDXRef"), {QStringLiteral("REF")}}});
    t << def(QStringLiteral("Ayar"),
             QStringLiteral("OKUL:S50 OGRETMEN:S50 SINIF:S10 SUBE:S10 MinOkuma:I Ciftark:I "
                            "OgrKayit:S10 Sesuyari:S10 kotu:B orta:B iyi:B pekiyi:B Sehir:S20 "
                            "ilce:S20 CepTel:S15 GSMTel:S15 EPosta1:S50 Eposta2:S50 Adres1:S100 "
                            "logo:B Brans:S50 ZumreB:S10 FormSakla:S10"));
    t << def(QStringLiteral("ilkod"), QStringLiteral("ilceadi:S20 ilKd:S10 ilcekd:S10 ilAdi:S20"));
    t << def(QStringLiteral("Frekans"),
             QStringLiteral("Ref:A KT:S1 SoruNo:I DogruCevap:S1 DogruToplam:I YanlisToplam:I "
                            "AToplam:I BToplam:I Ctoplam:I DToplam:I EToplam:I Toplam:I "
                            "BosToplam:I"),
             {{QStringLiteral("IDXFr"), {QStringLiteral("KT"), QStringLiteral("SoruNo")}}});
    t << def(QStringLiteral("RAPOR"), QStringLiteral("REF:A AD:S45 DESIGN:B FLAG:S20 SECILI:S5"));
    t << def(QStringLiteral("YGSFORMUL"), ygsFormula);
    t << def(QStringLiteral("YGSSNV"),
             QStringLiteral("SinavKD:S30 SinavAd:S50 Ref:A SnvTar:D Sinif:SI TACevap:S40 "
                            "TBCevap:S40 SACevap:S40 SBCevap:S40 MACevap:S40 MBCevap:S40 "
                            "FACevap:S40 FBCevap:S40 DilAnlatimSS:SI EdebiyatSS:SI TarihSS:SI "
                            "CogSS:SI FelsefeSS:SI MatSS:SI GeoSS:SI FizSS:SI KimSS:SI BioSS:SI "
                            "DY:SI DinSS:I"));
    t << def(QStringLiteral("YGSSNVFORMUL"), ygsFormula);
    t << def(QStringLiteral("YGSSONUC"), ygsResults());
    t << def(QStringLiteral("Brans"), QStringLiteral("KOD:S10 ACK:S100"));
    t << def(QStringLiteral("SMSUSER"),
             QStringLiteral("BASLIK:S15 SIFRE:S20 XML:S250 KONTUR:I GID:S50 KAD:S20"));
    t << def(QStringLiteral("SMSSABLON"), QStringLiteral("ID:A MESAJTIP:S20 ADI:S50 MESAJ:S255"));
    t << def(QStringLiteral("YKSSNV"),
             QStringLiteral(
                 "SinavKD:S30 SinavAd:S50 Ref:A SnvTar:D Sinif:SI TACevap:S40 TBCevap:S40 "
                 "TMACevap:S40 TMBCevap:S40 TSACevap:S20 TSBCevap:S20 TFACevap:S20 TFBCevap:S20 "
                 "EACevap:S40 EBCevap:S40 SACevap:S40 SBCevap:S40 MACevap:S40 MBCevap:S40 "
                 "FACevap:S40 FBCevap:S40 TTarihSS:SI TCogSS:SI TFelSS:SI TDinSS:SI TFizSS:SI "
                 "TKimSS:SI TBioSS:SI EdebiyatSS:SI=24 TarihSS:SI CogSS:SI Tarih2SS:I Cog2SS:SI "
                 "FelsefeSS:SI DinSS:I MatSS:SI GeoSS:SI FizSS:SI KimSS:SI BioSS:SI DY:SI"));
    t << def(QStringLiteral("YKSSNVFORMUL"),
             QStringLiteral("REF:A Sinavkd:S30 sira:SI Sinif:SI Ad:S10 Taban:F TK:F TMK:F EK:F "
                            "SK:F MK:F FK:F TSS:SI TMSS:SI ESS:SI SSS:SI MSS:SI FSS:SI EdSS:SI "
                            "TarihSS:SI CogSS:SI Tarih2SS:SI Cog2SS:SI FelSS:SI DinSS:I MatSS:SI "
                            "GeoSS:SI FizSS:SI KimSS:SI BioSS:SI MaxPuan:F"));
    t << def(QStringLiteral("YKSSONUC"), yksResults());
    t << def(QStringLiteral("YKSFORMUL"),
             QStringLiteral("REF:A Sinavkd:S30 sira:SI Sinif:SI Ad:S10 Taban:F TK:F TMK:F EK:F "
                            "SK:F MK:F FK:F TSS:SI TSSS:SI TMSS:SI TFSS:SI ESS:SI SSS:SI MSS:SI "
                            "FSS:SI TTarSS:SI TCogSS:SI TFelSS:SI TDinSS:SI TFizSS:SI TKimSS:SI "
                            "TBioSS:SI EdSS:SI TarihSS:SI CogSS:SI Tarih2SS:SI Cog2SS:SI FelSS:SI "
                            "DinSS:I MatSS:SI GeoSS:SI FizSS:SI KimSS:SI BioSS:SI MaxPuan:F"));

    // The record of bulk SMS sends: one row per message, GONDERIM numbers the sends.
    t << def(QStringLiteral("SMSGONDERIM"),
             QStringLiteral("ID:A GONDERIM:I ZAMAN:S19 GID:S50 OgrNo:I TELEFON:S15 MESAJ:S0 "
                            "YANIT:S0 DURUM:S100"));
    // The picture of each read sheet, kept with its result (SheetPictureStore).
    t << def(QStringLiteral("SONUCFORM"),
             QStringLiteral("Aile:S3 SinavKd:S30 Ders:S30 Sinif:SI OgrNo:I Yarim:SI Zaman:S19 "
                            "Resim:B"));
    // Runs after every table is appended, since it walks the finished list by name.
    setIdentities(t);
    return t;
}

} // namespace

const QList<TableDef>& Schema::tables() {
    // Built on the first call only. C++ runs the initialisation of a local static once, even with
    // concurrent callers, and the returned reference stays valid for the rest of the process.
    static const QList<TableDef> all = build();
    return all;
}

// Linear scan that returns the first definition whose name equals `name`, ignoring case. Otherwise
// it throws DataError with the name in its message.
const TableDef& Schema::table(const QString& name) {
    for (const TableDef& d : tables())
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    throw DataError(QStringLiteral("Bilinmeyen tablo: %1").arg(name));
}
