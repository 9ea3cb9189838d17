// Not a test: fills a data folder with YGS results scored by the YGS scorer (as the reading
// window stores them) and YKS results written straight into their table, then either
// leaves it for print-report (--data-only) or grabs the two reports windows to PNG files.
//
//   exam_reports_sample DATA_DIR [SHOT_DIR]

#include "BuiltInTemplates.h"
#include "ExamReportTemplates.h"
#include "ExamReportTestData.h"
#include "ExamReportWindow.h"
#include "ReportDesignStore.h"
#include "TYGSRAP.h"
#include "TYKSRAP.h"
#include "Table.h"
#include "YgsExam.h"
#include "YgsFormulas.h"
#include "YgsSheetScorer.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextStream>
#include <QToolButton>

namespace {

// Draws a simple portrait and returns it as JPG bytes for a photo column: a 120×150 image filled
// with a pale colour of hue (seed × 47) mod 360, with a dark ellipse and a rounded block on it.
// For example, seed 3 gives hue 141 and seed 40 gives hue 80.
QByteArray photo(int seed) {
    QImage img(120, 150, QImage::Format_RGB32);
    img.fill(QColor::fromHsv((seed * 47) % 360, 60, 230));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(90, 70, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(35, 25, 50, 60));
    p.drawRoundedRect(QRect(15, 95, 90, 70), 30, 30);
    // Painting is ended before the image is encoded, so every shape is on it when save() reads it.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    // The buffer writes straight into bytes, so the encoded JPG is what the function returns.
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

// Writes the school, city and district into the first row of the table TAyar returns, in the
// table's usual order: go to the row, open it for edit, set the values, then post them.
void setSchool(TDM& dm) {
    Table& a = *dm.TAyar();
    a.first();
    a.edit();
    a.setValue(QStringLiteral("OKUL"), QStringLiteral("PELMORA ANADOLU LİSESİ"));
    a.setValue(QStringLiteral("Sehir"), QStringLiteral("ANKARA"));
    a.setValue(QStringLiteral("ilce"), QStringLiteral("ÇANKAYA"));
    a.post();
}

// Builds a 40-letter key from A–E, where letter i is (i×7 + seed×3 + i/3) mod 5; seed 1 starts D,
// A, C, A. The seed enters only as seed×3 mod 5, so keys repeat every five seeds. Seeds 11 apart
// give keys shifted three letters at every position.
QString key(int seed) {
    QString k;
    for (int i = 0; i < 40; ++i)
        k += QChar(QLatin1Char("ABCDE"[(i * 7 + seed * 3 + i / 3) % 5]));
    return k;
}

// Answers of a student of the given strength (0..100): right, wrong or blank.
QString answers(const QString& k, int strength, QRandomGenerator& rnd) {
    QString a;
    for (const QChar c : k) {
        // r is 0..99. Below strength the key letter is copied, the next half of what remains gives
        // a wrong letter, and the rest a blank; strength 60 gives right for 0–59, wrong for 60–79
        // and blank for 80–99. The wrong letter lies 1 to 4 places after the key letter, so it is
        // never the key letter itself: key C with r 65 gives (2+1+1) mod 5 = 4, E.
        const int r = int(rnd.bounded(100));
        if (r < strength)
            a += c;
        else if (r < strength + (100 - strength) / 2)
            a += QChar(QLatin1Char("ABCDE"[(QStringLiteral("ABCDE").indexOf(c) + 1 + r % 4) % 5]));
        else
            a += QLatin1Char(' ');
    }
    // The result has one character per key letter, so it lines up with the key it was made from.
    return a;
}

// Inserts one class-10 exam under code, then six formula rows for the same exam and class. The
// listed question counts pair into four sums of 40 (30+10, 15+12+8+5, 30+10, 14+13+13), the 40
// letters of each key.
void ygsExam(TDM& dm, const QString& code, const QString& name, int seed, QDate date) {
    QVariantMap v{{QStringLiteral("SinavKD"), code},    {QStringLiteral("SinavAd"), name},
                  {QStringLiteral("SnvTar"), date},     {QStringLiteral("Sinif"), 10},
                  {QStringLiteral("DilAnlatimSS"), 30}, {QStringLiteral("EdebiyatSS"), 10},
                  {QStringLiteral("TarihSS"), 15},      {QStringLiteral("CogSS"), 12},
                  {QStringLiteral("FelsefeSS"), 8},     {QStringLiteral("DinSS"), 5},
                  {QStringLiteral("MatSS"), 30},        {QStringLiteral("GeoSS"), 10},
                  {QStringLiteral("FizSS"), 14},        {QStringLiteral("KimSS"), 13},
                  {QStringLiteral("BioSS"), 13},        {QStringLiteral("DY"), 4}};
    // Each of the four test prefixes gets an A key from seed+t and a B key from seed+t+11, so the
    // two booklets of a test disagree on every question; for seed 1, test M uses seeds 3 and 14.
    const char* tests[] = {"T", "S", "M", "F"};
    for (int t = 0; t < 4; ++t) {
        v.insert(QLatin1String(tests[t]) + QStringLiteral("ACevap"), key(seed + t));
        v.insert(QLatin1String(tests[t]) + QStringLiteral("BCevap"), key(seed + t + 11));
    }
    // The exam row is in place before its formula rows and before YgsExam::find reads it back in
    // fillYgsScored.
    examtest::insert(dm, QStringLiteral("YGSSNV"), v);
    // Six formula rows, named YGS1 to YGS6 with sira 1 to 6, each holding a first value of 100 and
    // four weights. The first five weight sets each sum to 8.8 and the last to 9.2.
    const double rows[6][5] = {{100, 3.3, 3.4, 1.1, 1.0}, {100, 1.1, 1.0, 3.3, 3.4},
                               {100, 3.4, 3.3, 1.2, 0.9}, {100, 1.2, 0.9, 3.4, 3.3},
                               {100, 2.2, 2.2, 2.2, 2.2}, {100, 4.0, 4.0, 0.6, 0.6}};
    for (int n = 0; n < 6; ++n)
        examtest::insert(dm, QStringLiteral("YGSSNVFORMUL"),
                         {{QStringLiteral("Sinavkd"), code},
                          {QStringLiteral("Sinif"), 10},
                          {QStringLiteral("sira"), n + 1},
                          {QStringLiteral("Ad"), QStringLiteral("YGS%1").arg(n + 1)},
                          {QStringLiteral("Taban"), rows[n][0]},
                          {QStringLiteral("TK"), rows[n][1]},
                          {QStringLiteral("SK"), rows[n][2]},
                          {QStringLiteral("MK"), rows[n][3]},
                          {QStringLiteral("FK"), rows[n][4]}});
}

// Creates three class-10 exams with seeds 1, 5 and 9 and eighteen class-10 students. It then
// scores one answer sheet per student and exam through YgsSheetScorer, so the results are whatever
// the scorer stores for those sheets.
void fillYgsScored(TDM& dm) {
    ygsExam(dm, QStringLiteral("YGS-1"), QStringLiteral("1. YGS DENEME SINAVI"), 1,
            QDate(2026, 10, 17));
    ygsExam(dm, QStringLiteral("YGS-2"), QStringLiteral("2. YGS DENEME SINAVI"), 5,
            QDate(2026, 11, 21));
    ygsExam(dm, QStringLiteral("YGS-3"), QStringLiteral("3. YGS DENEME SINAVI"), 9,
            QDate(2026, 12, 12));
    // Refreshed after the inserts and before the exam and formula lookups further down.
    dm.TYGSSNV()->refresh();
    dm.TYGSSNVFORMUL()->refresh();
    static const char* const names[][2] = {
        {"Zeynep", "Acar"}, {"Ahmet", "Yılmaz"}, {"Mehmet", "Çelik"}, {"Ayşe", "Demir"},
        {"Can", "Şahin"},   {"Elif", "Kaya"},    {"Emre", "Doğan"},   {"Şule", "Aydın"},
        {"Oğuz", "Arslan"}, {"İrem", "Öztürk"},  {"Barış", "Koç"},    {"Gül", "Kurt"},
        {"Kerem", "Özkan"}, {"Derya", "Polat"},  {"Tolga", "Erdem"},  {"Merve", "Güneş"},
        {"Onur", "Aksoy"},  {"Ebru", "Yıldız"}};
    // A fixed seed gives every run the same answers, as long as the generator is called in the
    // same order.
    QRandomGenerator rnd(20261213);
    for (int i = 0; i < 18; ++i) {
        const int no = 101 + i;
        // Branches cycle A, B, C by i mod 3, so students 101, 104, … are in A and each branch
        // holds six of the eighteen.
        const QString sube = QString(QChar(u'A' + i % 3));
        examtest::insert(dm, QStringLiteral("Ogrenci"),
                         {{QStringLiteral("OgrNo"), no},
                          {QStringLiteral("Sinif"), QStringLiteral("10")},
                          {QStringLiteral("Sube"), sube},
                          {QStringLiteral("Ad"), QString::fromUtf8(names[i][0])},
                          {QStringLiteral("Soyad"), QString::fromUtf8(names[i][1])},
                          {QStringLiteral("RESIMJPG"), photo(i)}});
    }
    // The student table is narrowed to class 10 while the sheets are scored; the filter is lifted
    // again at the end.
    dm.TOgrenci()->refresh();
    dm.TOgrenci()->setFilter(QStringLiteral("Sinif = '10'"));
    dm.TOgrenci()->setFiltered(true);
    YgsSheetScorer scorer(dm);
    for (const QString code :
         {QStringLiteral("YGS-1"), QStringLiteral("YGS-2"), QStringLiteral("YGS-3")}) {
        // find is dereferenced at once; the three codes it is asked for were inserted above for
        // class 10.
        const YgsExam exam = *YgsExam::find(dm, 10, code);
        const YgsFormulas formulas = YgsFormulas::find(dm, 10, code);
        for (int i = 0; i < 18; ++i) {
            // Odd positions take booklet B and even ones A, so each exam gets nine sheets of each
            // booklet.
            const QString booklet = i % 2 ? QStringLiteral("B") : QStringLiteral("A");
            const auto keys = exam.keysFor(booklet);
            // Strength runs from 35 to 89: i 0 gives 35, i 1 gives 48, and i 5 gives 35 + 65 mod
            // 55 = 45.
            const int strength = 35 + (i * 13) % 55;
            QStringList a;
            // One answer string per key of the booklet, in the order keysFor returns them.
            for (const QString& k : keys)
                a << answers(k, strength, rnd);
            // The student number goes in as five digits padded with zeros, so 101 becomes 00101.
            scorer.store(QString::number(101 + i).rightJustified(5, QLatin1Char('0')), booklet, a,
                         exam, formulas);
        }
    }
    dm.TOgrenci()->setFiltered(false);
}

// YKS: three exams of class 12, twenty students in branches A and B, with sub-subjects.
void fillYksRows(TDM& dm) {
    const QStringList codes = {QStringLiteral("YKS-1"), QStringLiteral("YKS-2"),
                               QStringLiteral("YKS-3")};
    const QStringList names = {QStringLiteral("1. YKS DENEME SINAVI"),
                               QStringLiteral("2. YKS DENEME SINAVI"),
                               QStringLiteral("3. YKS DENEME SINAVI")};
    // The three class-12 exams are added before the key update below, which changes every row of
    // the table.
    for (int e = 0; e < 3; ++e)
        examtest::addExam(dm, QStringLiteral("YKSSNV"), 12, codes[e], names[e]);
    // The keys the result rows below were marked against ("ABCDE" repeated), for the item
    // statistics, which reads them from the exam.
    {
        // Eight repeats of ABCDE, 40 letters; the 20-question tests get its first half.
        QString k40;
        for (int i = 0; i < 40; ++i)
            k40 += QChar(QLatin1Char("ABCDE"[i % 5]));
        Query u(dm.database());
        // Each of the sixteen key columns (eight prefixes times booklets A and B) is set from a
        // parameter named after the prefix, so both booklets of a test share one key; for TS and B
        // the part reads TSBCevap = :TS. The statement has no Where, so all three exams receive
        // these keys.
        QStringList sets;
        for (const char* t : {"T", "TM", "TS", "TF", "E", "S", "M", "F"})
            for (const char* b : {"A", "B"})
                sets << QStringLiteral("%1%2Cevap = :%1").arg(QLatin1String(t), QLatin1String(b));
        u.add(QStringLiteral("Update YKSSNV Set ") + sets.join(QLatin1Char(',')));
        for (const char* t : {"T", "TM", "E", "S", "M", "F"})
            u.bindValue(QLatin1String(t), k40);
        // TS and TF get 20 letters, matching their parts below, which sum to 5+5+5+5 and 7+7+6.
        u.bindValue(QStringLiteral("TS"), k40.left(20));
        u.bindValue(QStringLiteral("TF"), k40.left(20));
        u.execute();
    }
    static const char* const people[][2] = {
        {"Deniz", "Arslan"}, {"Burak", "Öztürk"}, {"Selin", "Kara"},   {"Umut", "Bulut"},
        {"Ece", "Tekin"},    {"Kaan", "Uçar"},    {"Ceren", "Işık"},   {"Arda", "Çınar"},
        {"Nazlı", "Ekinci"}, {"Efe", "Güler"},    {"Melis", "Şimşek"}, {"Yiğit", "Ateş"},
        {"İpek", "Karaca"},  {"Mert", "Sezer"},   {"Dila", "Uysal"},   {"Ozan", "Bozkurt"},
        {"Buse", "Keskin"},  {"Alp", "Duman"},    {"Pelin", "Yavuz"},  {"Berk", "Tunç"}};
    QRandomGenerator rnd(12122026);
    for (int i = 0; i < 20; ++i) {
        const int no = 301 + i;
        // Odd positions go to B and even ones to A, ten students each.
        const QString sube = i % 2 ? QStringLiteral("B") : QStringLiteral("A");
        // Photo seeds start at 40, apart from the 0 to 17 used for the YGS students.
        examtest::insert(dm, QStringLiteral("Ogrenci"),
                         {{QStringLiteral("OgrNo"), no},
                          {QStringLiteral("Sinif"), QStringLiteral("12")},
                          {QStringLiteral("Sube"), sube},
                          {QStringLiteral("Ad"), QString::fromUtf8(people[i][0])},
                          {QStringLiteral("Soyad"), QString::fromUtf8(people[i][1])},
                          {QStringLiteral("RESIMJPG"), photo(i + 40)}});
        for (int e = 0; e < 3; ++e) {
            // Strength per student and exam runs from 30 to 89; i 1 with e 2 gives 30 + (11+14)
            // mod 60 = 55.
            const int s = 30 + (i * 11 + e * 7) % 60; // strength
            // For ss questions, d is ss × (strength + 0..14) / 110 in integers, and y is 0 to 59
            // percent of the rest. Since 89 + 14 < 110, d stays below ss and d + y never exceeds
            // it. Example: ss 40 at strength 30, with draws 10 and 50, gives d 14 and y 13.
            auto part = [&](int ss) {
                const int d = ss * (s + int(rnd.bounded(15))) / 110;
                const int y = (ss - d) * int(rnd.bounded(60)) / 100;
                return std::pair{d, y};
            };
            // The result's booklet is B for i 0, 3, 6, … and A for the others.
            examtest::Result r{codes[e],
                               no,
                               12,
                               sube,
                               QString::fromUtf8(people[i][0]),
                               QString::fromUtf8(people[i][1]),
                               i % 3 ? QStringLiteral("A") : QStringLiteral("B"),
                               {},
                               {}};
            // Tests with their sub-subjects: the test's counts are the sums of its parts.
            const QList<QPair<QString, QList<QPair<QString, int>>>> tests = {
                {"T", {{"", 40}}},
                {"TS", {{"TTar", 5}, {"TCog", 5}, {"TFel", 5}, {"TDin", 5}}},
                {"TM", {{"", 40}}},
                {"TF", {{"TFiz", 7}, {"TKim", 7}, {"TBio", 6}}},
                {"E", {{"Edeb", 24}, {"Tar", 10}, {"Cog", 6}}},
                {"S", {{"Tar2", 11}, {"Cog2", 11}, {"Fel", 12}, {"Din", 6}}},
                {"M", {{"MAT", 30}, {"GEO", 10}}},
                {"F", {{"Fiz", 14}, {"Kim", 13}, {"Bio", 13}}}};
            // Collects the sub-subject columns, keyed by column name, for the update made after
            // the row is added.
            QVariantMap extra;
            for (const auto& t : tests) {
                // A test's totals are sums over its parts. Each test totals 40 questions except TS
                // and TF, which total 20, the key lengths set above.
                examtest::TestCounts total{t.first, 0, 0, 0};
                for (const auto& sub : t.second) {
                    const auto [d, y] = part(sub.second);
                    total.ss += sub.second;
                    total.d += d;
                    total.y += y;
                    // A part with an empty name stands for the whole test and gets no columns of
                    // its own. Named parts get four columns, with N as d − y/4; d 14 and y 13 give
                    // 10.75.
                    if (!sub.first.isEmpty()) {
                        extra.insert(sub.first + QStringLiteral("SS"), sub.second);
                        extra.insert(sub.first + QStringLiteral("D"), d);
                        extra.insert(sub.first + QStringLiteral("Y"), y);
                        extra.insert(sub.first + QStringLiteral("N"), d - y / 4.0);
                    }
                }
                // Tests are appended in the listed order.
                r.tests << total;
            }
            // All four scores start at 100. Every test whose prefix begins with T adds 3.3 per net
            // to tyt, while M and F feed say, M and E feed ea, and E and S feed soz, each at 3.0
            // per net. For example, a T-prefixed net of 10 in all makes tyt 133.
            double tyt = 100, say = 100, ea = 100, soz = 100;
            for (const auto& t : r.tests) {
                const double n = examtest::net(t);
                if (t.prefix.startsWith(QLatin1Char('T')))
                    tyt += 3.3 * n;
                if (t.prefix == QLatin1String("M") || t.prefix == QLatin1String("F"))
                    say += 3.0 * n;
                if (t.prefix == QLatin1String("M") || t.prefix == QLatin1String("E"))
                    ea += 3.0 * n;
                if (t.prefix == QLatin1String("E") || t.prefix == QLatin1String("S"))
                    soz += 3.0 * n;
            }
            // The last three scores also carry 0.4 of tyt, so with tyt 133 and say 100, SAY comes
            // to 153.2.
            r.scores = {{QStringLiteral("TYT"), tyt},
                        {QStringLiteral("SAY"), say + 0.4 * tyt},
                        {QStringLiteral("EA"), ea + 0.4 * tyt},
                        {QStringLiteral("SOZ"), soz + 0.4 * tyt}};
            // The row is added first, because the update below finds it by student number and exam
            // code.
            examtest::addResult(dm, QStringLiteral("YKSSONUC"), r, names[e]);
            // Sub-subjects and the Din counts the result table keeps apart.
            Query u(dm.database());
            QStringList sets;
            // One "column = :column" part per entry of extra, each bound under its own name;
            // QVariantMap walks the entries in key order, which the statement does not depend on.
            for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
                sets << it.key() + QStringLiteral(" = :") + it.key();
                u.bindValue(it.key(), it.value());
            }
            u.add(QStringLiteral("Update YKSSONUC Set ") + sets.join(QLatin1Char(',')) +
                  QStringLiteral(" Where OgrNo = :no And SinavKd = :kd"));
            u.bindValue(QStringLiteral("no"), no);
            u.bindValue(QStringLiteral("kd"), codes[e]);
            u.execute();
        }
    }
    // Refreshed so the tables show the rows written by the direct statements above.
    dm.TYKSSNV()->refresh();
    dm.TYKSSONUC()->refresh();
    dm.TOgrenci()->refresh();
}

// Picks the class by item data and calls classChosen before the exam box is set, so the box holds
// that class's exams when findData looks up the code. A code missing from it gives index −1, which
// clears the selection.
void shoot(ExamReportWindow& w, int sinif, const QString& exam, const QString& path) {
    auto* s = w.findChild<QComboBox*>(QStringLiteral("SinifCombo"));
    s->setCurrentIndex(s->findData(sinif));
    w.classChosen();
    auto* e = w.findChild<QComboBox*>(QStringLiteral("Sinavkd"));
    e->setCurrentIndex(e->findData(exam));
    // Resized and shown, then events are processed so the window is laid out and painted before
    // grab() copies it.
    w.resize(1280, 760);
    w.show();
    QApplication::processEvents();
    w.grab().save(path);
}

// Presses a report button and grabs the preview it opens.
void shootPreview(ExamReportWindow& w, const char* button, const QString& path) {
    // The click opens the preview; the events processed next let it appear among the top-level
    // widgets.
    w.findChild<QToolButton*>(QLatin1String(button))->click();
    QApplication::processEvents();
    // Each visible top-level widget named ReportPreviewWindow is resized, given a chance to
    // repaint, grabbed to path and closed.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("ReportPreviewWindow") && top->isVisible()) {
            top->resize(1100, 900);
            QApplication::processEvents();
            top->grab().save(path);
            top->close();
        }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The report templates are registered in the program-wide set before any window is built.
    ExamReportTemplates::registerAll(BuiltInTemplates::instance());
    QTextStream err(stderr);
    // Without a data folder the usage line goes to stderr and the exit code is 2.
    if (argc < 2) {
        err << "usage: exam_reports_sample DATA_DIR [SHOT_DIR]\n";
        return 2;
    }
    const QString dataDir = QString::fromLocal8Bit(argv[1]);
    // Whether the folder exists is checked before TDM is built on it, so an existing folder is
    // used as it is and only a new one is filled.
    const bool fresh = !QDir(dataDir).exists();
    TDM dm(dataDir);
    if (fresh) {
        setSchool(dm);
        fillYgsScored(dm);
        fillYksRows(dm);
    }
    // Screenshots are taken only when a second argument names a folder, which is created along
    // with any missing parents.
    if (argc > 2) {
        const QString shots = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(shots);
        TYGSRAP ygs(dm);
        // The YGS window is shot on class 10 and exam YGS-2, then its first report button opens a
        // preview to grab. The YKS window is shot on class 12 and YKS-3, with no preview.
        shoot(ygs, 10, QStringLiteral("YGS-2"), shots + QStringLiteral("/ygsrap.png"));
        shootPreview(ygs, "RzToolButton1", shots + QStringLiteral("/ygsrap-preview.png"));
        TYKSRAP yks(dm);
        shoot(yks, 12, QStringLiteral("YKS-3"), shots + QStringLiteral("/yksrap.png"));
    }
    return 0;
}
