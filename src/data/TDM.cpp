#include "TDM.h"

#include "CutLessonRepair.h"
#include "DataError.h"
#include "Database.h"
#include "DatabaseLog.h"
#include "ImmediateWrite.h"
#include "Query.h"
#include "Schema.h"
#include "SheetPictureStore.h"
#include "Table.h"
#include "TextFieldWidening.h"
#include "TransactionGuard.h"

#include <QFile>
#include <QStringConverter>
#include <QTextStream>

static void initSeedResources() {
    Q_INIT_RESOURCE(seed);
}

TDM::TDM(const QString& dataDir, QObject* parent) : QObject(parent), m_db(new Database) {
    initSeedResources();
    m_TOgrenci = makeTable(QStringLiteral("Ogrenci"));
    m_TSnvTanim = makeTable(QStringLiteral("SnvTanim"));
    m_TDersler = makeTable(QStringLiteral("Dersler"));
    m_TSnvSonuc = makeTable(QStringLiteral("SnvSonuc"));
    m_TAyar = makeTable(QStringLiteral("Ayar"));
    m_Tilkod = makeTable(QStringLiteral("ilkod"));
    m_TFrekans = makeTable(QStringLiteral("Frekans"));
    m_TRAPOR = makeTable(QStringLiteral("RAPOR"));
    m_TYGSFORMUL = makeTable(QStringLiteral("YGSFORMUL"));
    m_TYGSSNV = makeTable(QStringLiteral("YGSSNV"));
    m_TYGSSNVFORMUL = makeTable(QStringLiteral("YGSSNVFORMUL"));
    m_TYGSSONUC = makeTable(QStringLiteral("YGSSONUC"));
    m_TBrans = makeTable(QStringLiteral("Brans"));
    m_TSMSUSER = makeTable(QStringLiteral("SMSUSER"));
    m_TSMSSABLON = makeTable(QStringLiteral("SMSSABLON"));
    m_TYKSSNV = makeTable(QStringLiteral("YKSSNV"));
    m_TYKSSNVFORMUL = makeTable(QStringLiteral("YKSSNVFORMUL"));
    m_TYKSSONUC = makeTable(QStringLiteral("YKSSONUC"));
    m_TYKSFORMUL = makeTable(QStringLiteral("YKSFORMUL"));
    m_TSMSGONDERIM = makeTable(QStringLiteral("SMSGONDERIM"));
    m_TSONUCFORM = makeTable(SheetPictureStore::tableName());
    m_pictures = std::make_unique<SheetPictureStore>(*m_db, m_TAyar);

    // Row orders the windows expect; the students' filter ignores case (Turkish rules).
    m_TOgrenci->setIndexName(QStringLiteral("IDXRef"));
    m_TOgrenci->setFilterCaseInsensitive(true);
    m_TSnvTanim->setIndexName(QStringLiteral("IDXSinavKD"));
    m_TSnvSonuc->setIndexName(QStringLiteral("IDXRef"));
    m_TFrekans->setIndexName(QStringLiteral("IDXFr"));

    m_QSube = makeQuery(QStringLiteral("Select distinct(Sinif),Sube  from Ogrenci Where Sube<>''"));
    m_Qilkod = makeQuery(QStringLiteral("Select distinct(ilkd),iladi  from ilkod "));
    m_QFrekans = makeQuery(QStringLiteral("select * from Frekans"));
    m_QOgrenci = makeQuery(QStringLiteral("Select * From Ogrenci Order By Sinif,Sube,OgrNo"));
    m_qBasari = makeQuery(QStringLiteral("Select count(*) basarisiz from SnvSonuc"));
    m_QOrtalama = makeQuery(
        QStringLiteral("Select avg(puan) puan,ogrno,ders from SnvSonuc group by ogrno,ders"));
    m_Query1 = makeQuery(QString());
    m_QCompare = makeQuery(QString());

    try {
        m_db->open(dataDir);
        createAndOpen(m_db->tableNames().isEmpty());
    } catch (const DataError& e) {
        // Shown by the application's general handler; the tables opened so far stay usable.
        m_startupError = e.message();
    }
    try {
        ensureSettings();
    } catch (const DataError& e) {
        if (m_startupError.isEmpty())
            m_startupError = e.message();
    }
}

TDM::~TDM() {
    m_queries.clear();
    m_tables.clear();
}

QString TDM::dataDir() const {
    return m_db->dataDir();
}

QString TDM::quoted(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

Table* TDM::table(const QString& name) const {
    for (const auto& t : m_tables)
        if (t->tableName().compare(name, Qt::CaseInsensitive) == 0)
            return t.get();
    return nullptr;
}

Table* TDM::makeTable(const QString& name) {
    m_tables.push_back(std::make_unique<Table>(m_db.get(), Schema::table(name)));
    m_tables.back()->setObjectName(QStringLiteral("T") + name);
    return m_tables.back().get();
}

Query* TDM::makeQuery(const QString& text) {
    m_queries.push_back(std::make_unique<Query>(m_db.get()));
    if (!text.isEmpty())
        m_queries.back()->setText(text);
    return m_queries.back().get();
}

void TDM::createAndOpen(bool fresh) {
    upgrade();
    openExpected(fresh);

    if (!m_TSMSSABLON->exists())
        createSmsTemplates();
    m_TSMSSABLON->ensureSupport();
    m_TSMSSABLON->open();

    if (!m_TSMSUSER->exists())
        m_TSMSUSER->create();
    m_TSMSUSER->ensureSupport();
    m_TSMSUSER->open();

    if (!m_TYKSFORMUL->exists())
        createYksFormulas();
    m_TYKSFORMUL->ensureSupport();
    m_TYKSFORMUL->open();

    for (Table* t : {m_TYKSSNV, m_TYKSSNVFORMUL, m_TYKSSONUC}) {
        if (!t->exists())
            t->create();
        t->ensureSupport();
        t->open();
    }
    // The SMS sending record, added later: older data folders get it at their next start.
    if (!m_TSMSGONDERIM->exists())
        m_TSMSGONDERIM->create();
    m_TSMSGONDERIM->ensureSupport();
    m_TSMSGONDERIM->open();
    openPictures();
}

void TDM::openPictures() {
    // The sheet pictures, added later: older data folders get the table at their next start
    // and keep working without pictures for the results read before.
    if (!m_TSONUCFORM->exists())
        m_TSONUCFORM->create();
    m_TSONUCFORM->ensureSupport();
    m_TSONUCFORM->open();
    try {
        m_pictures->ensureCascades();
    } catch (const DataError& e) {
        // A folder another station holds now (or with a result table kept as a view): the
        // next start tries again; until then a deleted result may leave its picture behind.
        DatabaseLog::write(m_db->dataDir(), QStringLiteral("Form resimlerinin silme kuralları "
                                                           "kurulamadı: %1")
                                                .arg(e.message()));
    }
}

void TDM::upgrade() {
    // Older data folders lack these columns (or still carry VeliAdi). The first failure
    // ends the block without a word: start-up goes on with whatever was done.
    const QList<QStringList> statements = {
        {QStringLiteral("Alter Table SnvSonuc"), QStringLiteral("Drop Column IF EXISTS VeliAdi")},
        {QStringLiteral("Alter Table YGSSONUC"),
         QStringLiteral("Add Column IF NOT EXISTS DinN Float,"),
         QStringLiteral("Add Column IF NOT EXISTS DinSS Integer,"),
         QStringLiteral("Add Column IF NOT EXISTS DinD Integer,"),
         QStringLiteral("Add Column IF NOT EXISTS DinY Integer")},
        {QStringLiteral("Alter Table YGSSNVFORMUL"),
         QStringLiteral("Add Column IF NOT EXISTS DinSS Integer")},
        {QStringLiteral("Alter Table YGSSNV"),
         QStringLiteral("Add Column IF NOT EXISTS DinSS Integer")},
        {QStringLiteral("Alter Table YGSFORMUL"),
         QStringLiteral("Add Column IF NOT EXISTS DinSS Integer")},
    };
    try {
        for (const QStringList& lines : statements) {
            m_Query1->clear();
            for (const QString& line : lines)
                m_Query1->add(line);
            m_Query1->execute();
        }
    } catch (const DataError&) {
    }
    m_Query1->clear();
    addDesignChoice();
    addPictureChoice();
    widenLessonFields();
    enforceResultIdentities();
}

void TDM::addDesignChoice() {
    // The design a school picked for a report kind is kept with the designs ("True" on one
    // row of the kind), so that it is still the one printed after a restart and by
    // print-report. A folder that cannot be changed now prints its first design, as before.
    try {
        m_Query1->clear();
        m_Query1->add(QStringLiteral("Alter Table RAPOR"));
        m_Query1->add(QStringLiteral("Add Column IF NOT EXISTS SECILI Varchar(5)"));
        m_Query1->execute();
    } catch (const DataError&) {
    }
    m_Query1->clear();
}

void TDM::addPictureChoice() {
    // The switch for keeping the sheet pictures, on in an older record as in a new one, so the
    // settings window shows what the readers do.
    try {
        m_Query1->clear();
        m_Query1->add(QStringLiteral("Alter Table Ayar"));
        m_Query1->add(QStringLiteral("Add Column IF NOT EXISTS FormSakla Varchar(10)"));
        m_Query1->execute();
        m_Query1->clear();
        m_Query1->add(QStringLiteral("Update Ayar Set FormSakla = 'True' Where FormSakla Is Null"));
        m_Query1->execute();
    } catch (const DataError&) {
    }
    m_Query1->clear();
}

void TDM::widenLessonFields() {
    // Exams and results once kept the lesson at 20 characters, the lesson list at 30: an exam
    // of "Türk Dili ve Edebiyatı" could be stored but never found again under its lesson.
    for (const QString& name : {QStringLiteral("SnvTanim"), QStringLiteral("SnvSonuc")}) {
        try {
            if (TextFieldWidening::widen(*m_db, Schema::table(name)))
                DatabaseLog::write(m_db->dataDir(),
                                   QStringLiteral("%1: metin alanları yeni genişliklerine "
                                                  "getirildi.")
                                       .arg(name));
            CutLessonRepair::repair(*m_db, name);
        } catch (const DataError& e) {
            // Another station holding the folder: the next start tries again.
            DatabaseLog::write(
                m_db->dataDir(),
                QStringLiteral("%1: ders alanı genişletilemedi: %2").arg(name, e.message()));
        }
    }
}

void TDM::enforceResultIdentities() {
    // Older folders (and two stations racing before the rule existed) may hold a result twice.
    // A folder where this cannot be done now (read-only, locked) still opens: the storing code
    // keeps one row per student under its write lock, and the next start tries again.
    for (const TableDef& def : Schema::tables()) {
        if (def.identity.isEmpty())
            continue;
        try {
            mergeDuplicates(def.name);
        } catch (const DataError& e) {
            DatabaseLog::write(m_db->dataDir(),
                               QStringLiteral("%1: benzersiz sonuç dizini kurulamadı: %2")
                                   .arg(def.name, e.message()));
        }
    }
}

int TDM::mergeDuplicates(const QString& tableName) {
    const TableDef& def = Schema::table(tableName);
    if (def.identity.isEmpty() || !m_db->tableExists(def.name))
        return 0;
    const bool indexed =
        m_db->isServer()
            ? m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = "
                                          "current_schema() AND indexname = lower(?)"),
                           {def.identityIndexName()})
                      .toInt() > 0
            : m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                          "'index' AND name = ? COLLATE NOCASE"),
                           {def.identityIndexName()})
                      .toInt() > 0;
    if (indexed)
        return 0;
    const QString table = m_db->quote(def.name);
    QStringList cols, present;
    for (const QString& f : def.identity) {
        cols << m_db->quote(f);
        present << m_db->quote(f) + QStringLiteral(" IS NOT NULL");
    }
    // Rows with an empty part of the identity are not the same result (the unique index
    // does not treat them as equal either) and stay.
    const QString removeOlder =
        QStringLiteral("DELETE FROM %1 WHERE %2 AND rowid NOT IN (SELECT MAX(rowid) FROM %1 "
                       "WHERE %2 GROUP BY %3)")
            .arg(table, present.join(QStringLiteral(" AND ")), cols.join(QStringLiteral(", ")));
    int removed = 0;
    ImmediateWrite write(*m_db, 5000);
    write.run([&] {
        removed = m_db->exec(removeOlder).numRowsAffected();
        m_db->exec(def.identityIndexSql(m_db->engine()));
    });
    DatabaseLog::write(m_db->dataDir(),
                       QStringLiteral("%1: tek sonuç kuralı kuruldu; %2 yinelenen kayıt "
                                      "birleştirildi (en yenisi kaldı).")
                           .arg(def.name)
                           .arg(removed));
    m_db->notifyChanged();
    return removed;
}

void TDM::openExpected(bool fresh) {
    const QList<Table*> expected = {
        m_TAyar,  m_TDersler,  m_TOgrenci,  m_TRAPOR,  m_TBrans,        m_TYGSFORMUL, m_TFrekans,
        m_Tilkod, m_TSnvTanim, m_TSnvSonuc, m_TYGSSNV, m_TYGSSNVFORMUL, m_TYGSSONUC};
    if (fresh) {
        // A new data folder gets all of them at once, with the delivered reference data,
        // so that a folder never holds only part of the set.
        TransactionGuard guard(*m_db);
        for (Table* t : expected) {
            if (t->exists())
                continue;
            t->create();
            if (t == m_TDersler)
                loadSeed(t, QStringLiteral(":/seed/Dersler.tsv"));
            else if (t == m_TBrans)
                loadSeed(t, QStringLiteral(":/seed/Brans.tsv"));
            else if (t == m_Tilkod)
                loadSeed(t, QStringLiteral(":/seed/ilkod.tsv"));
            else if (t == m_TYGSFORMUL)
                loadSeed(t, QStringLiteral(":/seed/YGSFORMUL.tsv"));
        }
        guard.commit();
    }
    for (Table* t : expected) {
        t->ensureSupport();
        t->open();
    }
}

void TDM::createSmsTemplates() {
    const QString text = QStringLiteral(
        "Sayın Veli, Öğrencimiz {adsoyad} {sinav} sınavından {puanlar} puan almıştır");
    const QList<QStringList> rows = {
        {QStringLiteral("GENEL"), QStringLiteral("TOPLU SMS"), QString()},
        {QStringLiteral("YGS"), QStringLiteral("YGS"), text},
        {QStringLiteral("KTT"), QStringLiteral("KTT"), text},
        {QStringLiteral("YKS"), QStringLiteral("YKS"), text}};
    TransactionGuard guard(*m_db);
    m_TSMSSABLON->create();
    m_Query1->clear();
    for (const QStringList& r : rows)
        m_Query1->add(QStringLiteral("insert into SMSSABLON(MESAJTIP,ADI,MESAJ) values(") +
                      quoted(r[0]) + QLatin1Char(',') + quoted(r[1]) + QLatin1Char(',') +
                      quoted(r[2]) + QStringLiteral(");"));
    m_Query1->execute();
    m_Query1->clear();
    guard.commit();
}

void TDM::createYksFormulas() {
    const QString head = QStringLiteral(
        "insert into YKSFORMUL(REF,sira,Sinif,Ad,Taban,TK,TMK,EK,SK,MK,FK,TSS,TSSS,TMSS,TFSS,ESS,"
        "SSS,MSS,FSS,TTarSS,TCogSS,TFelSS,TDinSS,TFizSS,TKimSS,TBioSS,EdSS,TarihSS,CogSS,Tarih2SS,"
        "Cog2SS,FelSS,DinSS,MatSS,GeoSS,FizSS,KimSS,BioSS) values(");
    const QString counts =
        QStringLiteral(",40,20,40,20,40,40,40,40,5,5,5,5,7,7,6,24,10,6,11,11,12,6,40,0,14,13,13);");
    const QList<QPair<QString, QString>> kinds = {
        {QStringLiteral("TYT"), QStringLiteral(",100,5,5,0,0,0,0")},
        {QStringLiteral("EA"), QStringLiteral(",100,2,2,3,0,3,0")},
        {QStringLiteral("SAY"), QStringLiteral(",100,2,2,0,0,3,3")},
        {QStringLiteral("SÖZ"), QStringLiteral(",100,2,2,3,3,0,0")}};
    TransactionGuard guard(*m_db);
    m_TYKSFORMUL->create();
    m_Query1->clear();
    for (int sinif = 9; sinif <= 12; ++sinif) {
        for (int sira = 1; sira <= 4; ++sira) {
            const auto& k = kinds[sira - 1];
            m_Query1->add(head + QStringLiteral("%1,%1,%2,").arg(sira).arg(sinif) +
                          quoted(k.first) + k.second + counts);
        }
    }
    m_Query1->execute();
    m_Query1->clear();
    guard.commit();
}

void TDM::loadSeed(Table* table, const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("Başlangıç verisi okunamadı: %1").arg(resource));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QStringList header;
    QList<FieldDef> defs;
    QString sql;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (header.isEmpty()) {
            header = cells;
            QStringList cols, marks;
            const TableDef& def = table->definition();
            for (const QString& h : header) {
                FieldDef found;
                bool ok = false;
                for (const FieldDef& f : def.fields)
                    if (f.name.compare(h, Qt::CaseInsensitive) == 0) {
                        found = f;
                        ok = true;
                    }
                if (!ok)
                    throw DataError(
                        QStringLiteral("Başlangıç verisinde bilinmeyen alan: %1").arg(h));
                defs << found;
                cols << m_db->quote(found.name);
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(m_db->quote(table->tableName()), cols.join(QLatin1Char(',')),
                           marks.join(QLatin1Char(',')));
            continue;
        }
        QVariantList values;
        for (int i = 0; i < defs.size(); ++i) {
            const QString cell = cells.value(i).trimmed();
            const FieldDef& f = defs[i];
            if (cell.isEmpty())
                values << QVariant();
            else if (f.isText())
                values << (f.size > 0 ? cell.left(f.size) : cell);
            else if (f.type == FieldType::Float)
                values << cell.toDouble();
            else if (f.isIntegral())
                values << cell.toLongLong();
            else
                values << cell;
        }
        m_db->exec(sql, values);
    }
}

void TDM::seedBandPicturesLogged() {
    try {
        seedBandPictures();
    } catch (const DataError& e) {
        // A folder that cannot be written now (another station, read-only) opens all the
        // same; the next start tries again.
        if (m_TAyar->state() != Table::State::Browse)
            m_TAyar->cancel();
        DatabaseLog::write(m_db->dataDir(),
                           QStringLiteral("Sonuç resimleri eklenemedi: %1").arg(e.message()));
    }
}

void TDM::seedBandPictures() {
    // Once per data folder (its schema version says whether it was done): a new folder, or
    // one from before the pictures were delivered, gets the four result-band pictures when it
    // has none. A picture cleared in the settings window later stays cleared.
    constexpr int kBandPicturesVersion = 1;
    if (m_db->storedVersion() >= kBandPicturesVersion)
        return;
    const QStringList fields = {QStringLiteral("kotu"), QStringLiteral("orta"),
                                QStringLiteral("iyi"), QStringLiteral("pekiyi")};
    m_TAyar->first();
    bool none = true;
    for (const QString& f : fields)
        none = none && m_TAyar->isNull(f);
    TransactionGuard guard(*m_db);
    if (none) {
        m_TAyar->edit();
        for (const QString& f : fields) {
            QFile picture(QStringLiteral(":/seed/bantlar/%1.jpg").arg(f));
            if (!picture.open(QIODevice::ReadOnly))
                throw DataError(
                    QStringLiteral("Başlangıç verisi okunamadı: %1").arg(picture.fileName()));
            m_TAyar->setValue(f, picture.readAll());
        }
        m_TAyar->post();
    }
    m_db->setStoredVersion(kBandPicturesVersion);
    guard.commit();
}

void TDM::ensureSettings() {
    if (!m_TAyar->isOpen())
        return;
    const qint64 count =
        m_db->scalar(
                QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_db->quote(QStringLiteral("Ayar"))))
            .toLongLong();
    if (count == 0) {
        m_TAyar->append();
        m_TAyar->setValue(QStringLiteral("MinOkuma"), 10);
        m_TAyar->setValue(QStringLiteral("Ciftark"), 3);
        m_TAyar->setValue(QStringLiteral("Sesuyari"), QStringLiteral("False"));
        m_TAyar->setValue(QStringLiteral("OgrKayit"), QStringLiteral("False"));
        if (m_TAyar->fieldIndex(SheetPictureStore::settingField()) >= 0)
            m_TAyar->setValue(SheetPictureStore::settingField(), QStringLiteral("True"));
        m_TAyar->post();
        m_TAyar->first();
        seedBandPicturesLogged();
        return;
    }
    m_TAyar->first();
    const bool noMin = m_TAyar->isNull(QStringLiteral("MinOkuma"));
    const bool noDouble = m_TAyar->isNull(QStringLiteral("Ciftark"));
    if (noMin || noDouble) {
        // A record delivered without thresholds would make every reading fail.
        m_TAyar->edit();
        if (noMin)
            m_TAyar->setValue(QStringLiteral("MinOkuma"), 10);
        if (noDouble)
            m_TAyar->setValue(QStringLiteral("Ciftark"), 3);
        m_TAyar->post();
    }
    seedBandPicturesLogged();
}
