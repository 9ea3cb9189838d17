/*
 * Tests that a TDM built on a data folder creates, seeds, upgrades and opens the tables of the
 * schema, checked through its Table and Query objects and directly through the Database. Each test
 * gets a new temporary folder that SetUp prepares, and start() builds a TDM on it. Tests that need
 * two starts put the first TDM in a block so it is destroyed before the second is built. Field
 * lists are written out separately in expectedTables and compared with both the Table's fields and
 * the engine's columns, while snapshot flattens the database into strings so two starts can be
 * compared. makeOldFolder builds an earlier layout by trimming Schema definitions before creating
 * the tables, and the upgrade tests then hand that folder to start().
 */
#include "TDM.h"

#include "DataError.h"
#include "Database.h"
#include "Query.h"
#include "Schema.h"
#include "Table.h"
#include "TableModel.h"
#include "TestEngine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Splits a space-separated list into names; runs of spaces give no empty entries, so the long
// literals below can wrap freely.
QStringList words(const char* s) {
    return QString::fromUtf8(s).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Expands each prefix into four count fields in the order SS, D, Y, N, each with a leading space
// so the block can follow a literal that ends in a field name; "T S" gives " TSS TD TY TN SSS SD
// SY SN".
QString counts(const char* prefixes) {
    QString out;
    for (const QString& p : words(prefixes))
        out += QStringLiteral(" %1SS %1D %1Y %1N").arg(p);
    return out;
}

// Field lists written out from the table descriptions, independently of Schema.cpp.
QList<QPair<QString, QStringList>> expectedTables() {
    // The result tables repeat a four-field block per prefix, built by counts(); the whole string
    // is split only after concatenation, which is why the block after each counts() call begins
    // with a space.
    QString ygs =
        QStringLiteral("ref SinavKd Sinavad OgrNo AD Soyad Sinif Sube Brans Bol KT "
                       "TCevap SCevap MCevap FCevap TDCevap SDCevap MDCevap FDCevap "
                       "TKontrol SKontrol MKontrol FKontrol") +
        counts("T S M F Dil ED MAT GEO Fiz Kim Bio Tar Cog Fel") +
        QStringLiteral(" TopSS TopD TopN TopY YGS1 YGS2 YGS3 YGS4 YGS5 YGS6 YGS1GS YGS1SS "
                       "YGS2GS YGS2SS YGS3GS YGS3SS YGS4GS YGS4SS YGS5GS YGS5SS YGS6GS "
                       "YGS6SS DinN DinSS DinD DinY");
    QString yks =
        QStringLiteral("ref SinavKd Sinavad OgrNo AD Soyad Sinif Sube Brans Bol KT KT2 "
                       "TCevap TMCevap TSCevap TFCevap ECevap SCevap MCevap FCevap "
                       "TDCevap TMDCevap TSDCevap TFDCevap EDCevap SDCevap MDCevap FDCevap "
                       "TKontrol TMKontrol TSKontrol TFKontrol EKontrol SKontrol MKontrol "
                       "FKontrol") +
        counts("T TM TS TF E S M F TTar TCog TFel TDin TFiz TKim TBio Edeb MAT GEO Fiz "
               "Kim Bio Tar Cog Tar2 Cog2 Fel") +
        QStringLiteral(" DinSS DinD DinY DinN TopSS TopD TopN TopY TYT EA SAY SOZ TYTGS "
                       "TYTSS EAGS EASS SAYGS SAYSS SOZGS SOZSS");
    // Used for two tables below, which are expected to have identical field lists.
    const char* ygsFormula = "REF Sinavkd sira Sinif Ad Taban TK SK MK FK TSS SSS MSS FSS "
                             "DilAnlatimSS EdSS MatSS GeoSS FizSS KimSS BioSS TarihSS CogSS FelSS "
                             "MaxPuan DinSS";
    // Order matters: the upgrade test reads entry 11 as YGSSONUC (0 Ogrenci … 8 YGSFORMUL, 9
    // YGSSNV, 10 YGSSNVFORMUL, 11 YGSSONUC), so inserting or moving an entry above it shifts that
    // index.
    return {
        {"Ogrenci", words("Sinif Sube OgrNo Ad Soyad TCkimlik VeliTel REF Tel1 CepTel VeliAdi "
                          "Adres1 Adres2 Adres3 RESIMJPG")},
        {"SnvTanim", words("SinavKd SinavAdi Ders REF SinavTar CevapA CevapB CevapC CevapD MaxPuan "
                           "DY OptikForm OptikFormS")},
        {"Dersler", words("DersAdi REF Derskd")},
        {"SnvSonuc",
         words("REF SinavKd SinavAd SinavTar Ders OgrRef OgrNo TcKimlik Ad Soyad Sinif "
               "Sube Tel1 CepTel VeliTel Adres1 Adres2 Adres3 KT Cevap DCevap Kontrol SS "
               "D Y N Puan Yuzde SnfSira SnfOrt")},
        {"Ayar", words("OKUL OGRETMEN SINIF SUBE MinOkuma Ciftark OgrKayit Sesuyari kotu orta iyi "
                       "pekiyi Sehir ilce CepTel GSMTel EPosta1 Eposta2 Adres1 logo Brans ZumreB "
                       "FormSakla")},
        {"ilkod", words("ilceadi ilKd ilcekd ilAdi")},
        {"Frekans", words("Ref KT SoruNo DogruCevap DogruToplam YanlisToplam AToplam BToplam "
                          "Ctoplam DToplam EToplam Toplam BosToplam")},
        {"RAPOR", words("REF AD DESIGN FLAG SECILI")},
        {"YGSFORMUL", words(ygsFormula)},
        {"YGSSNV", words("SinavKD SinavAd Ref SnvTar Sinif TACevap TBCevap SACevap SBCevap MACevap "
                         "MBCevap FACevap FBCevap DilAnlatimSS EdebiyatSS TarihSS CogSS FelsefeSS "
                         "MatSS GeoSS FizSS KimSS BioSS DY DinSS")},
        {"YGSSNVFORMUL", words(ygsFormula)},
        {"YGSSONUC", ygs.split(QLatin1Char(' '), Qt::SkipEmptyParts)},
        {"Brans", words("KOD ACK")},
        {"SMSUSER", words("BASLIK SIFRE XML KONTUR GID KAD")},
        {"SMSSABLON", words("ID MESAJTIP ADI MESAJ")},
        {"YKSSNV", words("SinavKD SinavAd Ref SnvTar Sinif TACevap TBCevap TMACevap TMBCevap "
                         "TSACevap TSBCevap TFACevap TFBCevap EACevap EBCevap SACevap SBCevap "
                         "MACevap MBCevap FACevap FBCevap TTarihSS TCogSS TFelSS TDinSS TFizSS "
                         "TKimSS TBioSS EdebiyatSS TarihSS CogSS Tarih2SS Cog2SS FelsefeSS DinSS "
                         "MatSS GeoSS FizSS KimSS BioSS DY")},
        {"YKSSNVFORMUL",
         words("REF Sinavkd sira Sinif Ad Taban TK TMK EK SK MK FK TSS TMSS ESS SSS "
               "MSS FSS EdSS TarihSS CogSS Tarih2SS Cog2SS FelSS DinSS MatSS GeoSS "
               "FizSS KimSS BioSS MaxPuan")},
        {"YKSSONUC", yks.split(QLatin1Char(' '), Qt::SkipEmptyParts)},
        {"YKSFORMUL", words("REF Sinavkd sira Sinif Ad Taban TK TMK EK SK MK FK TSS TSSS TMSS TFSS "
                            "ESS SSS MSS FSS TTarSS TCogSS TFelSS TDinSS TFizSS TKimSS TBioSS EdSS "
                            "TarihSS CogSS Tarih2SS Cog2SS FelSS DinSS MatSS GeoSS FizSS KimSS "
                            "BioSS MaxPuan")},
        {"SMSGONDERIM", words("ID GONDERIM ZAMAN GID OgrNo TELEFON MESAJ YANIT DURUM")},
        {"SONUCFORM", words("Aile SinavKd Ders Sinif OgrNo Yarim Zaman Resim")},
    };
}

// Keeps only the first member of each pair, the column name, in the order the database reports it;
// the narrow-field test reads the second member as the declared type.
QStringList columnsOf(Database* db, const QString& table) {
    QStringList out;
    for (const auto& c : db->columns(table))
        out << c.first;
    return out;
}

// Everything the database holds, to compare two starts.
QStringList snapshot(Database* db) {
    QStringList out;
    // On the server every relation in the current schema is listed with its kind and, for indexes,
    // its definition; ordinary tables ("r") also get their column list and row count, so a dropped
    // column, a new index or changed row count shows as a differing entry.
    if (db->isServer()) {
        QSqlQuery q = db->exec(QStringLiteral(
            "SELECT c.relname, c.relkind, pg_get_indexdef(c.oid), obj_description(c.oid) FROM "
            "pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = "
            "current_schema() ORDER BY c.relname"));
        while (q.next()) {
            QString entry = q.value(0).toString() + QLatin1Char(':') + q.value(1).toString() +
                            QLatin1Char(':') + q.value(2).toString();
            if (q.value(1).toString() == QLatin1String("r"))
                entry += QLatin1Char(':') + columnsOf(db, q.value(0).toString()).join(',') +
                         QLatin1Char(':') +
                         db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") +
                                    db->quote(q.value(0).toString()))
                             .toString();
            out << entry;
        }
        return out;
    }
    // On SQLite, sqlite_master holds the CREATE text of each table, index, view and trigger, so
    // column names and types are already in the entry; only tables add a row count.
    QSqlQuery q =
        db->exec(QStringLiteral("SELECT name, sql, type FROM sqlite_master ORDER BY name"));
    while (q.next()) {
        const QString name = q.value(0).toString();
        QString entry = name + QLatin1Char(':') + q.value(1).toString();
        if (q.value(2).toString() == QLatin1String("table"))
            entry += QLatin1Char(':') + db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") +
                                                   Database::quoteIdentifier(name))
                                            .toString();
        out << entry;
    }
    return out;
}

class TdmTest : public ::testing::Test {
protected:
    void SetUp() override {
        // QTemporaryDir removes its folder when the fixture is destroyed, so no test sees what
        // another left behind.
        ASSERT_TRUE(m_dir.isValid());
        // The Data subfolder is prepared before any TDM or bare Database opens it.
        TestEngine::prepareDataFolder(dataDir());
    }

    // Every TDM and bare Database in a test uses this same path, which is how a second start sees
    // what the first left.
    QString dataDir() const { return m_dir.filePath(QStringLiteral("Data")); }

    // Each call builds a new TDM on the same folder; tests read startupError and open tables right
    // after construction, so all startup work is done by then.
    std::unique_ptr<TDM> start() {
        auto dm = std::make_unique<TDM>(dataDir());
        return dm;
    }

    // A data folder as an older version left it: SnvSonuc still with VeliAdi, the YGS tables
    // without the Din fields, RAPOR without the picked-design mark, none of the SMS and YKS
    // tables.
    void makeOldFolder(bool snvSonucAsView = false) {
        // A bare Database is used so none of TDM's startup logic runs while the old layout is
        // built.
        Database db;
        db.open(dataDir());
        // Thirteen of the 21 tables are created; the SMS and YKS tables and SONUCFORM are left out
        // so the upgrade must create them.
        for (const char* name :
             {"Ayar", "Dersler", "Ogrenci", "RAPOR", "Brans", "YGSFORMUL", "Frekans", "ilkod",
              "SnvTanim", "SnvSonuc", "YGSSNV", "YGSSNVFORMUL", "YGSSONUC"}) {
            // Starts from the current definition and strips it back, so the old layout differs
            // only by the fields removed or added here.
            TableDef def = Schema::table(QString::fromUtf8(name));
            // The four Din fields are removed only from tables whose name starts with YGS;
            // removeIf does nothing where a field is absent.
            for (const char* din : {"DinN", "DinSS", "DinD", "DinY"})
                if (def.name.startsWith(QLatin1String("YGS")))
                    def.fields.removeIf(
                        [&](const FieldDef& f) { return f.name == QLatin1String(din); });
            // SECILI and FormSakla are dropped from whichever table has them, RAPOR and Ayar in
            // the expected lists.
            def.fields.removeIf([](const FieldDef& f) {
                return f.name == QLatin1String("SECILI") || f.name == QLatin1String("FormSakla");
            });
            if (def.name == QLatin1String("SnvSonuc")) {
                FieldDef veli;
                veli.name = QStringLiteral("VeliAdi");
                veli.size = 20;
                // VeliAdi is inserted at index 15, between VeliTel and Adres1, so the upgrade has
                // to remove a column from the middle of the table and not just the last one.
                def.fields.insert(15, veli);
                // In view mode the real table is created under another name and SnvSonuc becomes a
                // view over it; continue skips the normal creation and the server statements for
                // this table.
                if (snvSonucAsView) {
                    def.name = QStringLiteral("SnvSonucData");
                    db.exec(def.createSql(db.engine()));
                    db.exec(QStringLiteral("CREATE VIEW SnvSonuc AS SELECT * FROM SnvSonucData"));
                    continue;
                }
            }
            db.exec(def.createSql(db.engine()));
            // The supporting statements are run only on the server here; on SQLite the old folder
            // is created without them.
            if (db.isServer())
                for (const QString& sql : def.supportSql(db.engine()))
                    db.exec(sql);
        }
        // One result row carrying a VeliAdi value lets the upgrade test check that the row
        // survives the column's removal; no row is written in view mode.
        if (!snvSonucAsView)
            db.exec(QStringLiteral("INSERT INTO SnvSonuc (REF, SinavKd, OgrNo, VeliAdi, Puan) "
                                   "VALUES (7, 'D1', 42, 'Veli', 85.5)"));
    }

    QTemporaryDir m_dir;
};

// Every table must open and carry exactly the listed fields in order, both as the Table reports
// them and as the engine stores them.
TEST_F(TdmTest, FreshFolderHasAllTablesWithTheirFieldsInOrder) {
    auto dm = start();
    EXPECT_EQ(dm->startupError(), QString());
    // On the server the folder holds only its connection setting and the log.
    EXPECT_EQ(QFile::exists(dataDir() + QStringLiteral("/pelmora.db")), !TestEngine::onServer());
    const auto expected = expectedTables();
    // Both counts are pinned at 21, so a table added to Schema without a matching entry here fails
    // instead of going unchecked.
    ASSERT_EQ(expected.size(), 21);
    ASSERT_EQ(Schema::tables().size(), 21);
    for (const auto& [name, fields] : expected) {
        Table* t = dm->table(name);
        ASSERT_NE(t, nullptr) << name.toStdString();
        EXPECT_TRUE(t->isOpen()) << name.toStdString();
        EXPECT_EQ(t->fieldNames(), fields) << name.toStdString();
        EXPECT_EQ(columnsOf(dm->database(), name), fields) << name.toStdString();
        // Building a set shrinks the count only when a name repeats, so this catches a field
        // listed twice.
        EXPECT_EQ(QSet<QString>(fields.begin(), fields.end()).size(), fields.size())
            << name.toStdString();
    }
    // Spot checks for attributes the name lists cannot show: a field size, Tarih2SS being Integer
    // in one table and SmallInt in the other, case-insensitive student filtering and the result
    // table's index name.
    EXPECT_EQ(dm->TSnvSonuc()->fieldDef(QStringLiteral("Cevap")).size, 100);
    EXPECT_EQ(dm->TYKSSNV()->fieldDef(QStringLiteral("Tarih2SS")).type, FieldType::Integer);
    EXPECT_EQ(dm->TYKSSNVFORMUL()->fieldDef(QStringLiteral("Tarih2SS")).type, FieldType::SmallInt);
    EXPECT_TRUE(dm->TOgrenci()->filterCaseInsensitive());
    EXPECT_EQ(dm->TSnvSonuc()->indexName(), QStringLiteral("IDXRef"));
}

TEST_F(TdmTest, FreshFolderGetsSettingsDefaultsAndReferenceData) {
    auto dm = start();
    Table* ayar = dm->TAyar();
    // A new folder gets exactly one settings row with these defaults.
    ASSERT_EQ(ayar->recordCount(), 1);
    EXPECT_EQ(ayar->asInteger(QStringLiteral("MinOkuma")), 10);
    EXPECT_EQ(ayar->asInteger(QStringLiteral("Ciftark")), 3);
    EXPECT_EQ(ayar->asString(QStringLiteral("Sesuyari")), QStringLiteral("False"));
    EXPECT_EQ(ayar->asString(QStringLiteral("OgrKayit")), QStringLiteral("False"));
    // Fields without a default stay null rather than empty.
    EXPECT_TRUE(ayar->isNull(QStringLiteral("OKUL")));
    EXPECT_TRUE(ayar->isNull(QStringLiteral("logo")));

    Query* q = dm->Qilkod();
    q->open();
    EXPECT_EQ(q->recordCount(), 81);
    // locate takes semicolon-separated field names with one value per field, as the next call
    // shows with two.
    EXPECT_TRUE(dm->Tilkod()->locate(QStringLiteral("ilKd"), {QStringLiteral("06")}));
    EXPECT_EQ(dm->Tilkod()->asString(QStringLiteral("ilAdi")), QStringLiteral("Ankara"));
    EXPECT_TRUE(
        dm->Tilkod()->locate(QStringLiteral("ilAdi;ilceadi"),
                             {QString::fromUtf8("İstanbul"), QString::fromUtf8("Kadıköy")}));
    // The filter names the field in lower case as "iladi" yet must match ilAdi; TDM::quoted wraps
    // the value in single quotes.
    dm->Tilkod()->setFilter(QStringLiteral("iladi = ") + TDM::quoted(QString::fromUtf8("Iğdır")));
    dm->Tilkod()->setFiltered(true);
    EXPECT_EQ(dm->Tilkod()->recordCount(), 1);
    EXPECT_EQ(dm->Tilkod()->asString(QStringLiteral("ilKd")), QStringLiteral("76"));

    // Lower bounds only, so rows added to the delivered lists do not break the test.
    EXPECT_GE(dm->TDersler()->recordCount(), 16);
    EXPECT_TRUE(dm->TDersler()->locate(QStringLiteral("DersAdi"),
                                       {QString::fromUtf8("Türk Dili ve Edebiyatı")}));
    EXPECT_GE(dm->TBrans()->recordCount(), 15);

    Table* ygs = dm->TYGSFORMUL();
    // The twelfth-class filter must leave six formula rows; after first() the current row is the
    // one with sira 1.
    ygs->setFilter(QStringLiteral("Sinif = 12"));
    ygs->setFiltered(true);
    ASSERT_EQ(ygs->recordCount(), 6);
    ygs->first();
    EXPECT_EQ(ygs->asInteger(QStringLiteral("sira")), 1);
    EXPECT_EQ(ygs->asString(QStringLiteral("Ad")), QStringLiteral("YGS1"));
    EXPECT_GT(ygs->asFloat(QStringLiteral("Taban")), 0.0);
}

// The first start seeds four different pictures; a user clears one, and the restart must neither
// reseed it nor rewrite the others.
TEST_F(TdmTest, BandPicturesAreSeededOnceAndAClearedOneStaysCleared) {
    const QStringList bands = {QStringLiteral("kotu"), QStringLiteral("orta"),
                               QStringLiteral("iyi"), QStringLiteral("pekiyi")};
    QList<QByteArray> first;
    {
        auto dm = start();
        Table* ayar = dm->TAyar();
        for (const QString& b : bands) {
            const QByteArray jpeg = ayar->asBlob(b);
            // Each seeded picture must begin with the JPEG signature bytes.
            EXPECT_TRUE(jpeg.startsWith("\xFF\xD8\xFF")) << b.toStdString();
            EXPECT_FALSE(first.contains(jpeg)) << b.toStdString(); // four different pictures
            first << jpeg;
        }
        ayar->edit();
        ayar->setValue(QStringLiteral("orta"), QVariant());
        ayar->post();
    }
    auto dm = start();
    EXPECT_TRUE(dm->TAyar()->isNull(QStringLiteral("orta")));
    // pekiyi is the last band, so first.last() holds its bytes from the first start; equality
    // shows an untouched picture is kept as it was.
    EXPECT_EQ(dm->TAyar()->asBlob(QStringLiteral("pekiyi")), first.last());
}

TEST_F(TdmTest, SeedTablesComeWithTheirFixedRows) {
    auto dm = start();
    Table* sms = dm->TSMSSABLON();
    ASSERT_EQ(sms->recordCount(), 4);
    const QString text = QString::fromUtf8(
        "Sayın Veli, Öğrencimiz {adsoyad} {sinav} sınavından {puanlar} puan almıştır");
    const QStringList kinds{"GENEL", "YGS", "KTT", "YKS"};
    int i = 0;
    // The rows come in this order: GENEL first with an empty message, then three kinds sharing the
    // same text.
    for (sms->first(); !sms->eof(); sms->next(), ++i) {
        EXPECT_EQ(sms->asString(QStringLiteral("MESAJTIP")), kinds[i]);
        EXPECT_EQ(sms->asString(QStringLiteral("MESAJ")), i == 0 ? QString() : text);
    }
    sms->first();
    EXPECT_EQ(sms->asString(QStringLiteral("ADI")), QStringLiteral("TOPLU SMS"));

    Table* yks = dm->TYKSFORMUL();
    ASSERT_EQ(yks->recordCount(), 16);
    const QStringList ad{"TYT", "EA", "SAY", QString::fromUtf8("SÖZ")};
    i = 0;
    // Sixteen rows are four classes times four names; for i = 5, Sinif is 9 + 5/4 = 10, sira and
    // REF are 1 + 5%4 = 2 and Ad is "EA".
    for (yks->first(); !yks->eof(); yks->next(), ++i) {
        EXPECT_EQ(yks->asInteger(QStringLiteral("Sinif")), 9 + i / 4);
        EXPECT_EQ(yks->asInteger(QStringLiteral("sira")), 1 + i % 4);
        EXPECT_EQ(yks->asInteger(QStringLiteral("REF")), 1 + i % 4);
        EXPECT_EQ(yks->asString(QStringLiteral("Ad")), ad[i % 4]);
        EXPECT_EQ(yks->asInteger(QStringLiteral("EdSS")), 24);
        EXPECT_EQ(yks->asInteger(QStringLiteral("BioSS")), 13);
    }
    // The class is matched as an int and the name as a string, one value per field of the pair.
    EXPECT_TRUE(yks->locate(QStringLiteral("Sinif;Ad"), {11, QStringLiteral("EA")}));
    EXPECT_EQ(yks->asFloat(QStringLiteral("EK")), 3.0);
    EXPECT_EQ(yks->asFloat(QStringLiteral("SK")), 0.0);
    EXPECT_EQ(dm->TSMSUSER()->recordCount(), 0);
    EXPECT_EQ(dm->TYKSSONUC()->recordCount(), 0);

    // A new YKS exam gets the table default of EdebiyatSS.
    dm->TYKSSNV()->append();
    EXPECT_EQ(dm->TYKSSNV()->asInteger(QStringLiteral("EdebiyatSS")), 24);
    dm->TYKSSNV()->cancel();
}

TEST_F(TdmTest, SecondStartChangesNothing) {
    QStringList first;
    {
        auto dm = start();
        // The edit is posted before the snapshot, so the snapshot includes the changed settings
        // row.
        dm->TAyar()->edit();
        dm->TAyar()->setValue(QStringLiteral("OKUL"), QStringLiteral("Atatürk Lisesi"));
        dm->TAyar()->post();
        first = snapshot(dm->database());
    }
    auto dm = start();
    EXPECT_EQ(dm->startupError(), QString());
    // The second start must change no schema object and no row count, and OKUL keeps its value, so
    // nothing reseeded the settings row.
    EXPECT_EQ(snapshot(dm->database()), first);
    EXPECT_EQ(dm->TAyar()->asString(QStringLiteral("OKUL")), QStringLiteral("Atatürk Lisesi"));
}

TEST_F(TdmTest, OldFolderIsUpgradedOnceAndKeepsItsRows) {
    makeOldFolder();
    QStringList afterFirst;
    {
        auto dm = start();
        EXPECT_EQ(dm->startupError(), QString());
        EXPECT_FALSE(columnsOf(dm->database(), QStringLiteral("SnvSonuc"))
                         .contains(QStringLiteral("VeliAdi")));
        // YGSSONUC must end with exactly the current field list, so the added Din fields land in
        // the listed order at the end.
        EXPECT_EQ(columnsOf(dm->database(), QStringLiteral("YGSSONUC")),
                  expectedTables()[11].second);
        // DinSS is the last field of these three tables' current definitions, so the upgrade must
        // append it there.
        for (const char* t : {"YGSSNV", "YGSSNVFORMUL", "YGSFORMUL"})
            EXPECT_EQ(columnsOf(dm->database(), QString::fromUtf8(t)).last(),
                      QStringLiteral("DinSS"))
                << t;
        EXPECT_EQ(columnsOf(dm->database(), QStringLiteral("RAPOR")),
                  words("REF AD DESIGN FLAG SECILI"));
        Table* sonuc = dm->TSnvSonuc();
        ASSERT_EQ(sonuc->recordCount(), 1);
        EXPECT_EQ(sonuc->asInteger(QStringLiteral("OgrNo")), 42);
        EXPECT_DOUBLE_EQ(sonuc->asFloat(QStringLiteral("Puan")), 85.5);
        EXPECT_FALSE(sonuc->hasField(QStringLiteral("VeliAdi")));
        // The tables the old version did not have are created with their rows.
        EXPECT_EQ(dm->TSMSSABLON()->recordCount(), 4);
        EXPECT_EQ(dm->TYKSFORMUL()->recordCount(), 16);
        EXPECT_TRUE(dm->TSMSGONDERIM()->isOpen());
        EXPECT_EQ(dm->TSMSGONDERIM()->recordCount(), 0);
        // Reference data is delivered only with a new folder.
        EXPECT_EQ(dm->Tilkod()->recordCount(), 0);
        // Ayar was created empty by makeOldFolder, so its single row and the band pictures are
        // supplied by the upgrade, unlike the ilkod rows.
        EXPECT_EQ(dm->TAyar()->recordCount(), 1);
        EXPECT_FALSE(dm->TAyar()->isNull(QStringLiteral("pekiyi"))); // band pictures delivered
        // Every sheet read and every report card finds its student by number: an old folder
        // gets the index that spares reading the whole register each time.
        if (dm->database()->isServer()) {
            EXPECT_EQ(dm->database()
                          ->scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE "
                                                  "lower(indexname) = ?"),
                                   {QStringLiteral("ogrenci_ogrno_ref_lookup")})
                          .toInt(),
                      1);
        } else {
            QString plan;
            // Column 3 of EXPLAIN QUERY PLAN is the detail text; the plan must use the named index
            // and no TEMP B-TREE, which SQLite reports when it must sort, so the index order
            // already serves ORDER BY REF, rowid.
            QSqlQuery q = dm->database()->exec(
                QStringLiteral("EXPLAIN QUERY PLAN SELECT rowid FROM Ogrenci WHERE OgrNo = 42 "
                               "ORDER BY REF, rowid LIMIT 1"));
            while (q.next())
                plan += q.value(3).toString() + QLatin1Char('\n');
            EXPECT_TRUE(plan.contains(QStringLiteral("Ogrenci_OgrNo_REF_lookup")))
                << plan.toStdString();
            EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
        }
        // Taken after the upgrade; the second start must find nothing left to upgrade.
        afterFirst = snapshot(dm->database());
    }
    auto dm = start();
    EXPECT_EQ(snapshot(dm->database()), afterFirst);
}

// A folder of the version that kept the lesson of exams and results at 20 characters, with
// the size triggers and the unique result index that version created.
TEST_F(TdmTest, NarrowLessonFieldsAreWidenedInPlaceAndCutNamesRepaired) {
    SQLITE_FILE_ONLY(); // folders of older versions are SQLite files
    const QString turkish = QString::fromUtf8("Türk Dili ve Edebiyatı");
    // The first 20 characters, the form in which the narrow column stored the lesson.
    const QString turkishCut = turkish.left(20);
    // ambiguousCut is the 20-character start shared by two lessons inserted below, so it matches
    // no single whole name; unknownCut matches no lesson at all.
    const QString ambiguousCut = QString::fromUtf8("Bilgi ve İletişim Te");
    const QString unknownCut = QStringLiteral("Kaldirilmis Bir Ders");
    {
        Database db;
        db.open(dataDir());
        for (const char* name :
             {"Ayar", "Dersler", "Ogrenci", "RAPOR", "Brans", "YGSFORMUL", "Frekans", "ilkod",
              "SnvTanim", "SnvSonuc", "YGSSNV", "YGSSNVFORMUL", "YGSSONUC"}) {
            TableDef def = Schema::table(QString::fromUtf8(name));
            // Every Ders field is narrowed to 20 before the old tables are created.
            for (FieldDef& f : def.fields)
                if (f.name == QLatin1String("Ders"))
                    f.size = 20;
            // Built with the SQLite forms of the statements, then the supporting statements and,
            // for tables with an identity, the unique index.
            db.exec(def.createSql());
            for (const QString& sql : def.supportSql())
                db.exec(sql);
            if (!def.identity.isEmpty())
                db.exec(def.identityIndexSql());
        }
        // Dersler holds the whole names the repair can match cut values against.
        for (const QString& lesson :
             {turkish, QString::fromUtf8("Bilgi ve İletişim Teknolojisi"),
              QString::fromUtf8("Bilgi ve İletişim Teknolojileri"), QStringLiteral("Matematik")})
            db.exec(QStringLiteral("INSERT INTO Dersler (DersAdi) VALUES (?)"), {lesson});
        // Written whole: the old triggers cut them as the old program did.
        for (const QString& lesson : {turkish, ambiguousCut, unknownCut})
            db.exec(QStringLiteral("INSERT INTO SnvTanim (SinavKd, Ders) VALUES ('K1', ?)"),
                    {lesson});
        db.exec(QStringLiteral("INSERT INTO SnvSonuc (REF, SinavKd, Ders, OgrNo, Puan) VALUES "
                               "(7, 'K1', ?, 42, 85.5), (8, 'K1', 'Matematik', 42, 60)"),
                {turkish});
        // Confirms the old trigger actually cut the stored value, so the upgrade has something to
        // repair.
        ASSERT_EQ(db.scalar(QStringLiteral("SELECT Ders FROM SnvSonuc WHERE REF = 7")).toString(),
                  turkishCut);
    }
    QStringList afterFirst;
    {
        auto dm = start();
        ASSERT_EQ(dm->startupError(), QString());
        Database* db = dm->database();
        // Ders must end up declared VARCHAR(30) in both tables.
        for (const char* name : {"SnvTanim", "SnvSonuc"})
            for (const auto& c : db->columns(QString::fromUtf8(name)))
                if (c.first == QLatin1String("Ders"))
                    EXPECT_EQ(c.second, QStringLiteral("VARCHAR(30)")) << name;
        // Rows keep their row ids, values and order; only the cut name that one lesson
        // begins with gets its whole name back.
        QStringList exams;
        QSqlQuery q = db->exec(QStringLiteral("SELECT Ders FROM SnvTanim ORDER BY rowid"));
        while (q.next())
            exams << q.value(0).toString();
        // Only the Turkish cut, which one lesson alone begins with, is restored; the ambiguous and
        // unknown values stay, in their original row order.
        EXPECT_EQ(exams, (QStringList{turkish, ambiguousCut, unknownCut}));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Ders FROM SnvSonuc WHERE REF = 7")).toString(),
                  turkish);
        // REF 8 was inserted second and must still be rowid 2, so the widening kept row ids.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT rowid FROM SnvSonuc WHERE REF = 8")).toInt(),
                  2);
        EXPECT_DOUBLE_EQ(
            db->scalar(QStringLiteral("SELECT Puan FROM SnvSonuc WHERE REF = 7")).toDouble(), 85.5);
        // The unique result index and the autoinc fill came along; the size rule is the new one.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                            "'SnvSonuc_identity'"))
                      .toInt(),
                  1);
        const QString din = QString::fromUtf8("Din Kültürü ve Ahlak Bilgisi");
        // No REF is given: it must become 9, one above the highest existing REF 8, and the
        // over-long lesson must be stored cut to 30 characters.
        db->exec(QStringLiteral("INSERT INTO SnvSonuc (SinavKd, Ders, OgrNo) VALUES ('K2', ?, 43)"),
                 {din + QStringLiteral(" ve Fazlası")});
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT REF FROM SnvSonuc WHERE OgrNo = 43")).toInt(),
                  9);
        EXPECT_EQ(
            db->scalar(QStringLiteral("SELECT Ders FROM SnvSonuc WHERE OgrNo = 43")).toString(),
            (din + QStringLiteral(" ve Fazlası")).left(30));
        // A 28-character lesson posted through the Table fits the new width and is kept whole.
        Table* sonuc = dm->TSnvSonuc();
        sonuc->append();
        sonuc->setValue(QStringLiteral("SinavKd"), QStringLiteral("K3"));
        sonuc->setValue(QStringLiteral("Ders"), din);
        sonuc->setValue(QStringLiteral("OgrNo"), 44);
        sonuc->post();
        EXPECT_EQ(sonuc->asString(QStringLiteral("Ders")), din);
        // The query's ders field must also report size 30, so query results follow the widened
        // column.
        dm->QOrtalama()->open();
        EXPECT_EQ(dm->QOrtalama()->fieldDef(QStringLiteral("ders")).size, 30);
        // The row matches REF 7 on exam code, repaired lesson and student number, and the insert
        // must fail with DataError.
        EXPECT_THROW(db->exec(QStringLiteral("INSERT INTO SnvSonuc (SinavKd, Ders, OgrNo) VALUES "
                                             "('K1', ?, 42)"),
                              {turkish}),
                     DataError);
        // Taken after widening and repair; the second start must leave it unchanged.
        afterFirst = snapshot(db);
    }
    auto dm = start();
    EXPECT_EQ(snapshot(dm->database()), afterFirst);
}

TEST_F(TdmTest, UpgradeStopsSilentlyAtTheFirstFailure) {
    makeOldFolder(/*snvSonucAsView=*/true); // a view cannot lose a column
    // SnvSonuc cannot lose VeliAdi, and the Din fields then reach neither YGSSONUC nor YGSSNV;
    // startupError must stay empty, no transaction may be left open, and the tables must still
    // open.
    auto dm = start();
    EXPECT_EQ(dm->startupError(), QString());
    EXPECT_FALSE(
        columnsOf(dm->database(), QStringLiteral("YGSSONUC")).contains(QStringLiteral("DinN")));
    EXPECT_FALSE(
        columnsOf(dm->database(), QStringLiteral("YGSSNV")).contains(QStringLiteral("DinSS")));
    EXPECT_FALSE(dm->database()->inTransaction());
    EXPECT_TRUE(dm->TYGSSONUC()->isOpen());
    EXPECT_TRUE(dm->TYKSSONUC()->isOpen());
}

TEST_F(TdmTest, DroppedSmsTemplatesAreRecreatedWithExactlyTheirRows) {
    {
        auto dm = start();
        // An extra template row is added first, so the restart must give the four fixed rows and
        // not keep or copy the extra one.
        dm->Query1()->setText(
            QStringLiteral("insert into SMSSABLON(MESAJTIP,ADI,MESAJ) values('X','Y','Z')"));
        dm->Query1()->execute();
        // The table is closed before the drop that follows.
        dm->TSMSSABLON()->close();
        dm->Query1()->setText(QStringLiteral("Drop Table SMSSABLON"));
        dm->Query1()->execute();
    }
    auto dm = start();
    Table* sms = dm->TSMSSABLON();
    ASSERT_EQ(sms->recordCount(), 4);
    sms->first();
    EXPECT_EQ(sms->asString(QStringLiteral("MESAJTIP")), QStringLiteral("GENEL"));
    // ID 1 on the first row shows numbering started again in the recreated table.
    EXPECT_EQ(sms->asInteger(QStringLiteral("ID")), 1);
}

TEST_F(TdmTest, MissingTableOfAnExistingFolderStopsCreationWithTheEngineError) {
    {
        auto dm = start();
        dm->TBrans()->close();
        // Two statements in one text drop Brans and SMSSABLON together.
        dm->Query1()->setText(QStringLiteral("Drop Table Brans; Drop Table SMSSABLON"));
        dm->Query1()->execute();
    }
    auto dm = start();
    // The restart must report the engine's own message for the missing Brans table.
    EXPECT_TRUE(dm->startupError().contains(QStringLiteral("no such table: Brans")))
        << dm->startupError().toStdString();
    // Tables opened before the failure stay open; Brans, SnvSonuc and the recreation of SMSSABLON
    // are not reached.
    for (Table* t : {dm->TAyar(), dm->TDersler(), dm->TOgrenci(), dm->TRAPOR()})
        EXPECT_TRUE(t->isOpen()) << t->tableName().toStdString();
    EXPECT_FALSE(dm->TBrans()->isOpen());
    EXPECT_FALSE(dm->TSnvSonuc()->isOpen());
    EXPECT_FALSE(dm->database()->tableExists(QStringLiteral("SMSSABLON")));
    // Reading from a table that never opened throws DataError.
    EXPECT_THROW(dm->TSnvSonuc()->first(), DataError);
    // The settings record is still there for the reading thresholds.
    EXPECT_EQ(dm->TAyar()->asInteger(QStringLiteral("MinOkuma")), 10);
}

TEST_F(TdmTest, FilterSetByOneWindowIsSeenByTheNext) {
    auto dm = start();
    Table* s = dm->TSnvSonuc();
    // Odd i gets D1, so rows 1 and 3 match the filter set below.
    for (int i = 0; i < 4; ++i) {
        s->append();
        s->setValue(QStringLiteral("SinavKd"), i % 2 ? QStringLiteral("D1") : QStringLiteral("D2"));
        s->setValue(QStringLiteral("Ders"), QStringLiteral("Matematik"));
        s->setValue(QStringLiteral("OgrNo"), 100 + i);
        s->post();
    }
    s->setFilter(QStringLiteral("Ders = ") + TDM::quoted(QStringLiteral("Matematik")) +
                 QStringLiteral(" And SinavKd = ") + TDM::quoted(QStringLiteral("D1")));
    s->setFiltered(true);
    // The model built over the filtered table sees the filter without setting its own, giving 2
    // rows.
    TableModel reportGrid(s);
    EXPECT_EQ(reportGrid.rowCount(), 2);
    dm->qBasari()->open();
    // qBasari is opened after the filter and is expected to report 4 for basarisiz.
    EXPECT_EQ(dm->qBasari()->asInteger(QStringLiteral("basarisiz")), 4);
}

TEST_F(TdmTest, StudentFilterIgnoresCaseTheTurkishWay) {
    auto dm = start();
    Table* o = dm->TOgrenci();
    for (const char* ad : {"IŞIL", "işıl", "Işıl", "İsmail"}) {
        o->append();
        o->setValue(QStringLiteral("Ad"), QString::fromUtf8(ad));
        o->post();
    }
    o->setFilter(QString::fromUtf8("Ad = 'ışıl'"));
    o->setFiltered(true);
    EXPECT_EQ(o->recordCount(), 2);
    // The filter is changed while filtering is on, and the new one applies without calling
    // setFiltered again; "işıl" and "İsmail" both begin with i or İ, giving 2.
    o->setFilter(QString::fromUtf8("Ad like 'İ%'"));
    EXPECT_EQ(o->recordCount(), 2);
}

TEST(TdmQuotedTest, DoublesInnerQuotes) {
    // Inner single quotes are doubled and the whole value wrapped in single quotes; a null string
    // gives just the two quotes.
    EXPECT_EQ(TDM::quoted(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(TDM::quoted(QString()), QStringLiteral("''"));
}

} // namespace
