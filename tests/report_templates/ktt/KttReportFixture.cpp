/*
 * Builds in-memory report data for the KTT templates and reads back what prepared reports print.
 * KttResult::row scores one answer string against its key into the 19 result columns. The
 * constructor registers the data module's adapters and handlers, then default rows for the logo,
 * exam definition, failed-count and result sets. setRows, setResults and setFailed later put new
 * rows under a set's name, and loadSample builds a full data set per report kind from seeded
 * random results. prepare runs the engine with a fixed clock, and texts and pageTexts collect the
 * printed text of one named object.
 */
#include "KttReportFixture.h"

#include "Query.h"
#include "ReportEngine.h"
#include "ReportModuleSetup.h"
#include "SampleReport.h"
#include "TDM.h"
#include "Table.h"
#include "Utf8Text.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <algorithm>
#include <iterator>
#include <tuple>

// Walks the key: an answer string shorter than the key reads as blank for the rest, and extra
// answer characters are ignored. The match is exact, so a lower-case letter never equals the key
// and counts as wrong.
QVariantList KttResult::row() const {
    int d = 0, y = 0;
    QString kontrol;
    for (int i = 0; i < dcevap.size(); ++i) {
        const QChar a = i < cevap.size() ? cevap.at(i) : QLatin1Char(' ');
        if (a == QLatin1Char(' ')) {
            kontrol += QLatin1Char('B');
        } else if (a == dcevap.at(i)) {
            kontrol += QLatin1Char('D');
            ++d;
        } else {
            kontrol += QLatin1Char('Y');
            ++y;
        }
    }
    // Example: 20 questions, 13 right, 7 blank and maxPuan 25 give N 13, Puan 13 * 25 / 20 = 16.25
    // and Yuzde 65. A negative net is floored at 0 for Puan and Yuzde but kept in N; an empty key
    // gives 0 instead of dividing by zero.
    const int ss = int(dcevap.size());
    const double n = d - y / 4.0;
    const double puan = ss > 0 ? qMax(0.0, n) * maxPuan / ss : 0;
    const double yuzde = ss > 0 ? qMax(0.0, n) * 100.0 / ss : 0;
    // The order must match resultFields, since columns are taken by position; index 17 is Puan,
    // which loadSample reads back.
    return {ogrNo, ad,     soyad,   sinif, sube, sinavKd, sinavAd, sinavTar, ders, kt,
            cevap, dcevap, kontrol, ss,    d,    y,       n,       puan,     yuzde};
}

KttReportFixture::KttReportFixture() {
    // Each fixture gets its own scratch data folder under its temporary directory.
    m_dm = std::make_unique<TDM>(m_dir.filePath(QStringLiteral("Data")));
    ReportModuleSetup::registerAdapters(*m_dm, m_data);
    ReportModuleSetup::registerHandlers(*m_dm, m_handlers);
    // Defaults: the logo, one exam definition matching KttResult's exam defaults, no failed
    // students, and a result set with all its columns but no rows, so a template can be prepared
    // before any results are loaded.
    setRows(QStringLiteral("ayar"), {QStringLiteral("Logo")}, {{logoBytes()}});
    setRows(u("Sınav Tanımları"),
            {QStringLiteral("SinavKd"), QStringLiteral("SinavAdi"), QStringLiteral("SinavTar"),
             QStringLiteral("Ders"), QStringLiteral("MaxPuan")},
            {{QStringLiteral("MAT-1"), u("1. Dönem 1. Yazılı Öncesi Tarama"), QDate(2026, 11, 20),
              QStringLiteral("Matematik"), 100.0}});
    setFailed(0);
    setResults({});
}

KttReportFixture::~KttReportFixture() = default;

QStringList KttReportFixture::resultFields() {
    return {QStringLiteral("OgrNo"),   QStringLiteral("Ad"),       QStringLiteral("Soyad"),
            QStringLiteral("Sinif"),   QStringLiteral("Sube"),     QStringLiteral("SinavKd"),
            QStringLiteral("SinavAd"), QStringLiteral("SinavTar"), QStringLiteral("Ders"),
            QStringLiteral("KT"),      QStringLiteral("Cevap"),    QStringLiteral("DCevap"),
            QStringLiteral("Kontrol"), QStringLiteral("SS"),       QStringLiteral("D"),
            QStringLiteral("Y"),       QStringLiteral("N"),        QStringLiteral("Puan"),
            QStringLiteral("Yuzde")};
}

QStringList KttReportFixture::compareFields() {
    return {QStringLiteral("Sinavkd"), QStringLiteral("OgrSay"),   QStringLiteral("Sinif"),
            QStringLiteral("Sube"),    QStringLiteral("SinavTar"), QStringLiteral("SinavAd"),
            QStringLiteral("Ders"),    QStringLiteral("SoruSay"),  QStringLiteral("Dogru"),
            QStringLiteral("Yanlis"),  QStringLiteral("Net"),      QStringLiteral("Puan")};
}

QStringList KttReportFixture::frequencyFields() {
    return {
        QStringLiteral("Ref"),        QStringLiteral("KT"),          QStringLiteral("SoruNo"),
        QStringLiteral("DogruCevap"), QStringLiteral("DogruToplam"), QStringLiteral("YanlisToplam"),
        QStringLiteral("AToplam"),    QStringLiteral("BToplam"),     QStringLiteral("Ctoplam"),
        QStringLiteral("DToplam"),    QStringLiteral("EToplam"),     QStringLiteral("Toplam"),
        QStringLiteral("BosToplam")};
}

// Draws a 240 by 240 emblem on a transparent image and returns it encoded as PNG in memory; the
// painter is ended before saving so all drawing is in the image.
QByteArray KttReportFixture::logoBytes() {
    QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A shield with a book: a school emblem.
    QPainterPath shield;
    shield.moveTo(20, 20);
    shield.lineTo(220, 20);
    shield.lineTo(220, 120);
    shield.cubicTo(220, 180, 160, 215, 120, 232);
    shield.cubicTo(80, 215, 20, 180, 20, 120);
    shield.closeSubpath();
    p.setPen(QPen(QColor(0x8a, 0x6d, 0x1e), 8));
    p.setBrush(QColor(0x1d, 0x3f, 0x7a));
    p.drawPath(shield);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xf1, 0xe6));
    p.drawRect(QRectF(55, 80, 62, 80));
    p.drawRect(QRectF(123, 80, 62, 80));
    p.setBrush(QColor(0xd9, 0x2d, 0x2d));
    p.drawEllipse(QPointF(120, 55), 18, 18);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Letters are 'A' plus 0 to 4, so only A to E appear; the generator depends on `seed` alone, so
// equal arguments give equal keys, and a shorter key is a prefix of a longer one with the same
// seed.
QString KttReportFixture::key(int questions, int seed) {
    QRandomGenerator random{quint32(seed)};
    QString k;
    for (int i = 0; i < questions; ++i)
        k += QChar(QLatin1Char('A').unicode() + random.bounded(5));
    return k;
}

QList<KttResult> KttReportFixture::sampleResults(int count, int questions, int seed) {
    static const char* first[] = {"Ayşe",  "Mehmet", "Zeynep", "Mustafa", "Elif",  "Ahmet",
                                  "Büşra", "Emre",   "Şeyma",  "Çağrı",   "İrem",  "Oğuzhan",
                                  "Gökçe", "Uğur",   "Ebru",   "Yiğit",   "Özge",  "Barış",
                                  "Merve", "Tuğba",  "Hakan",  "Sıla",    "Kerem", "Dilara"};
    static const char* last[] = {"Yılmaz", "Kaya",   "Demir",  "Şahin",   "Çelik",  "Yıldız",
                                 "Aydın",  "Öztürk", "Arslan", "Doğan",   "Kılıç",  "Aslan",
                                 "Çetin",  "Koç",    "Kurt",   "Özdemir", "Şimşek", "Güneş"};
    // The key always uses key's default seed, so every `seed` shares one key per question count;
    // `seed` drives only numbers, names and answers.
    const QString k = key(questions);
    QRandomGenerator random{quint32(seed)};
    QList<KttResult> out;
    for (int i = 0; i < count; ++i) {
        KttResult r;
        // Numbers rise strictly without repeats: result i draws from 101 + 3i to 103 + 3i, e.g.
        // 104 to 106 for the second. Names can repeat; every third result is in branch B.
        r.ogrNo = 101 + i * 3 + random.bounded(3);
        r.ad = u(first[random.bounded(int(std::size(first)))]);
        r.soyad = u(last[random.bounded(int(std::size(last)))]);
        r.sube = i % 3 == 2 ? QStringLiteral("B") : QStringLiteral("A");
        r.dcevap = k;
        const int skill = 35 + random.bounded(60); // percent chance of a right answer
        for (int q = 0; q < questions; ++q) {
            // Below skill (35 to 94) the answer is right; the next quarter of what remains is
            // blank; the rest is wrong. Example: skill 60 gives right for 0..59, blank for 60..69
            // and wrong for 70..99.
            const int roll = random.bounded(100);
            if (roll < skill) {
                r.cevap += k.at(q);
            } else if (roll < skill + (100 - skill) / 4) {
                r.cevap += QLatin1Char(' ');
            } else {
                // A wrong answer is a lower-case a to e, redrawn until it differs from the key
                // letter once upper-cased.
                QChar wrong;
                do
                    wrong = QChar(QLatin1Char('a').unicode() + random.bounded(5));
                while (wrong.toUpper() == k.at(q));
                r.cevap += wrong;
            }
        }
        out << r;
    }
    return out;
}

// Values are taken by position in `fields` order, and the source is registered under dataSet.
void KttReportFixture::setRows(const QString& dataSet, const QStringList& fields,
                               const QList<QVariantList>& rows) {
    auto source = std::make_shared<MemoryReportSource>(fields);
    for (const QVariantList& r : rows)
        source->addRow(r);
    m_data.add(dataSet, source);
}

void KttReportFixture::setResults(const QList<KttResult>& results) {
    QList<QVariantList> rows;
    for (const KttResult& r : results)
        rows << r.row();
    setRows(QStringLiteral("Sorgu"), resultFields(), rows);
}

// One row with one column, the failed count; callers keep it in step with the results, as
// loadSample does.
void KttReportFixture::setFailed(int count) {
    setRows(QStringLiteral("basarisizlar"), {QStringLiteral("basarisiz")}, {{count}});
}

// Appends and posts one record per result, copying only number and names, with the same sample
// photo for each.
void KttReportFixture::addStudents(const QList<KttResult>& results) {
    Table* students = m_dm->TOgrenci();
    for (const KttResult& r : results) {
        students->append();
        students->setValue(QStringLiteral("OgrNo"), r.ogrNo);
        students->setValue(QStringLiteral("Ad"), r.ad);
        students->setValue(QStringLiteral("Soyad"), r.soyad);
        students->setAsBlob(QStringLiteral("RESIMJPG"), SampleReport::samplePhotoJpeg());
        students->post();
    }
}

// The fixed clock makes any printed current date or time the same on every run.
PreparedReport KttReportFixture::prepare(const ReportTemplate& report) const {
    ReportPrepareOptions options;
    options.handlers = &m_handlers;
    options.now = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
    return ReportEngine::prepare(report, m_data, options);
}

// Pages are walked in order, so an object repeated on several pages yields one entry per page.
QStringList KttReportFixture::texts(const PreparedReport& report, const QString& objectName) {
    QStringList out;
    for (int p = 0; p < report.pageCount(); ++p)
        out << pageTexts(report, p, objectName);
    return out;
}

// Only text primitives with exactly this name count; `page` is not checked and must be below
// pageCount.
QStringList KttReportFixture::pageTexts(const PreparedReport& report, int page,
                                        const QString& objectName) {
    QStringList out;
    for (const ReportPrimitive& prim : report.pages[size_t(page)].primitives)
        if (prim.objectName == objectName && prim.kind == ReportPrimitive::Kind::Text)
            out << prim.text;
    return out;
}

// Booklets are collected once each and sorted; Ref runs on across booklets, e.g. 25-question
// booklets A and B get Ref 1..25 and 26..50.
QList<QVariantList> KttReportFixture::frequencies(const QList<KttResult>& results) {
    QList<QVariantList> rows;
    QStringList booklets;
    for (const KttResult& r : results)
        if (!booklets.contains(r.kt))
            booklets << r.kt;
    booklets.sort();
    int ref = 1;
    for (const QString& kt : booklets) {
        QList<KttResult> of;
        for (const KttResult& r : results)
            if (r.kt == kt)
                of << r;
        // The first result's key stands for the whole booklet; `of` always holds at least one
        // result.
        const QString k = of.first().dcevap;
        for (int q = 0; q < k.size(); ++q) {
            int right = 0, wrong = 0, letters[5] = {0, 0, 0, 0, 0};
            for (const KttResult& r : of) {
                // Answers are upper-cased, so unlike row() a lower-case letter equal to the key
                // counts as right, and a wrong one counts under its letter. A blank or missing
                // answer counts as wrong and under no letter, since ' ' minus 'A' is negative.
                const QChar a = q < r.cevap.size() ? r.cevap.at(q).toUpper() : QLatin1Char(' ');
                if (a == k.at(q).toUpper())
                    ++right;
                else
                    ++wrong;
                const int letter = a.unicode() - 'A';
                if (letter >= 0 && letter < 5)
                    ++letters[letter];
            }
            // Toplam is the booklet's result count; BosToplam is left null.
            rows << QVariantList{ref++,      kt,         q + 1,      QString(k.at(q)),
                                 right,      wrong,      letters[0], letters[1],
                                 letters[2], letters[3], letters[4], int(of.size()),
                                 QVariant()};
        }
    }
    return rows;
}

void KttReportFixture::loadSample(const QString& kind) {
    // DETAY1 and DETAY2 need 100 questions; Karne gets 6 results, the other kinds 32.
    const bool wide = kind == QLatin1String("DETAY1") || kind == QLatin1String("DETAY2");
    QList<KttResult> results =
        sampleResults(kind == QLatin1String("Karne") ? 6 : 32, wide ? 100 : 25);
    // Booklet B is 14 results with their own seed, re-keyed to keyB: upper-case (right) answers
    // take keyB's letter to stay right, and the others stay as drawn. Frekans gets 18 booklet A
    // results plus these 14, and Sorgu stays empty.
    if (kind == QLatin1String("SoruAnaliz")) {
        QList<KttResult> b = sampleResults(14, 25, 23);
        const QString keyB = key(25, 9);
        for (KttResult& r : b) {
            r.kt = QStringLiteral("B");
            for (int q = 0; q < 25; ++q)
                if (r.cevap.at(q).isUpper())
                    r.cevap[q] = keyB.at(q);
            r.dcevap = keyB;
        }
        setRows(QStringLiteral("Frekans"), frequencyFields(), frequencies(results.mid(0, 18) + b));
        return;
    }
    // Three students, each with five exams; seeds 40 to 54 give every row its own answers, while
    // number and names come from the student.
    if (kind == QLatin1String("OGRTS")) {
        QList<KttResult> all;
        const QList<KttResult> students = sampleResults(3, 25, 5);
        addStudents(students);
        const struct {
            const char* ders;
            const char* kd;
            const char* ad;
            int month, day;
        } exams[] = {{"Fizik", "FIZ-1", "Kuvvet ve Hareket Tarama", 10, 14},
                     {"Fizik", "FIZ-2", "Enerji Tarama", 11, 18},
                     {"Matematik", "MAT-1", "Fonksiyonlar Tarama", 10, 7},
                     {"Matematik", "MAT-2", "Polinomlar Tarama", 11, 4},
                     {"Matematik", "MAT-3", "İkinci Dereceden Denklemler", 12, 2}};
        int seed = 40;
        for (const KttResult& s : students) {
            for (const auto& e : exams) {
                KttResult r = sampleResults(1, 25, seed++).first();
                r.ogrNo = s.ogrNo;
                r.ad = s.ad;
                r.soyad = s.soyad;
                r.ders = u(e.ders);
                r.sinavKd = u(e.kd);
                r.sinavAd = u(e.ad);
                r.sinavTar = QDate(2026, e.month, e.day);
                all << r;
            }
        }
        // Stable sort by student, lesson and exam code, so Fizik comes before Matematik for each
        // student.
        std::stable_sort(all.begin(), all.end(), [](const KttResult& a, const KttResult& b) {
            return std::tie(a.ogrNo, a.ders, a.sinavKd) < std::tie(b.ogrNo, b.ders, b.sinavKd);
        });
        // SnvSonuc gets each row's Puan, so averages read from it match the printed rows.
        Query insert(m_dm->database());
        insert.add(QStringLiteral("insert into SnvSonuc (OgrNo, Ders, SinavKd, Puan) values "
                                  "(:no, :ders, :kd, :puan)"));
        for (const KttResult& r : all) {
            const QVariantList row = r.row();
            insert.bindValue(QStringLiteral("no"), r.ogrNo);
            insert.bindValue(QStringLiteral("ders"), r.ders);
            insert.bindValue(QStringLiteral("kd"), r.sinavKd);
            insert.bindValue(QStringLiteral("puan"), row[17]);
            insert.execute();
        }
        setResults(all);
        return;
    }
    // SnvCompare has class 10, one empty branch and four exams; SnfCompare has class 10, branches
    // A to D and two exams; SntCompare adds class 9. That gives 4, 8 and 16 rows, ordered by
    // class, exam, then branch.
    if (kind.endsWith(QLatin1String("Compare"))) {
        const bool branches = kind != QLatin1String("SnvCompare");
        const QStringList classes = kind == QLatin1String("SntCompare")
                                        ? QStringList{QStringLiteral("9"), QStringLiteral("10")}
                                        : QStringList{QStringLiteral("10")};
        const QStringList subeler = branches ? QStringList{QStringLiteral("A"), QStringLiteral("B"),
                                                           QStringLiteral("C"), QStringLiteral("D")}
                                             : QStringList{QString()};
        const struct {
            const char* kd;
            const char* ad;
            int month, day;
        } exams[] = {{"MAT-1", "Fonksiyonlar Tarama", 10, 7},
                     {"MAT-2", "Polinomlar Tarama", 11, 4},
                     {"MAT-3", "İkinci Dereceden Denklemler", 12, 2},
                     {"MAT-4", "Parabol Tarama", 12, 9}};
        QRandomGenerator random(3);
        QList<QVariantList> rows;
        const int examCount = kind == QLatin1String("SnvCompare") ? 4 : 2;
        for (const QString& sinif : classes)
            for (int e = 0; e < examCount; ++e)
                for (const QString& sube : subeler) {
                    // The generator has fixed seed 3. Dogru is 8 to under 22 and Yanlis 0 to under
                    // 25 - Dogru, so both stay within 25 questions; Puan is Net * 4. Example:
                    // Dogru 20, Yanlis 4 gives Net 19 and Puan 76.
                    const double d = 8 + random.bounded(14.0);
                    const double y = random.bounded(25.0 - d);
                    const double n = d - y / 4;
                    rows << QVariantList{u(exams[e].kd),
                                         20 + random.bounded(12),
                                         sinif,
                                         sube,
                                         QDate(2026, exams[e].month, exams[e].day),
                                         u(exams[e].ad),
                                         QStringLiteral("Matematik"),
                                         25.0,
                                         d,
                                         y,
                                         n,
                                         n * 4};
                }
        setRows(QStringLiteral("Sorgu"), compareFields(), rows);
        return;
    }
    // Remaining kinds: Karne also gets student records for its photos, and results are sorted by
    // Puan descending, with ties in drawn order.
    if (kind == QLatin1String("Karne"))
        addStudents(results);
    std::stable_sort(results.begin(), results.end(), [](const KttResult& a, const KttResult& b) {
        return a.row()[17].toDouble() > b.row()[17].toDouble();
    });
    // Failed means Puan below half the maximum; exactly 50 of 100 passes.
    int failed = 0;
    for (const KttResult& r : results)
        if (r.row()[17].toDouble() < r.maxPuan / 2)
            ++failed;
    setFailed(failed);
    setResults(results);
}
