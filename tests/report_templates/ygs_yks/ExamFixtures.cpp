/*
 * Builds in-memory sources shaped like exam result queries. `results` gives one row per student
 * per exam, with every answer, net and score field a template family names. `averages` gives one
 * row per branch and exam, holding nets and scores. `addSurroundings` registers the settings row
 * with a drawn logo, the exam definition and a one-student photo table. Each function first
 * assembles its field list and then fills every row in that same order from a name-to-value hash.
 * A fixed random seed keeps the generated answers the same on every run.
 */
#include "ExamFixtures.h"

#include "SampleReport.h"
#include "Utf8Text.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// Names are picked by student index modulo the array sizes (10 and 7), so first and last names
// pair differently from row to row; they include Turkish letters such as dotted and dotless I.
const char* const kNames[] = {"Ayşe", "Çağrı", "Gülşen", "İlker",  "Işıl",
                              "Ömer", "Şükrü", "Ümit",   "Zeynep", "Barış"};
const char* const kSurnames[] = {"Yılmaz", "Öztürk", "Çelik", "Şahin", "Doğan", "Kılıç", "Güneş"};

// One test on the answer card: the prefix its fields are named with and its question count.
struct TestShape {
    QString prefix;
    int questions;
};

// TS and TF tests get 20 questions, every other card test 40.
QList<TestShape> answerTests(const ExamTemplateFamily& f) {
    QList<TestShape> out;
    for (const ExamTemplateFamily::Part& p : f.cardTests)
        out << TestShape{p.prefix,
                         (p.prefix == QLatin1String("TS") || p.prefix == QLatin1String("TF")) ? 20
                                                                                              : 40};
    return out;
}

// Section parts come first, then card subjects, in first-seen order with duplicates dropped, so
// each prefix adds its count fields only once.
QStringList subjectPrefixes(const ExamTemplateFamily& f) {
    QStringList out;
    for (const ExamTemplateFamily::Section& s : f.sections)
        for (const ExamTemplateFamily::Part& p : s.parts)
            if (!out.contains(p.prefix))
                out << p.prefix;
    for (const ExamTemplateFamily::Part& p : f.cardSubjects)
        if (!out.contains(p.prefix))
            out << p.prefix;
    return out;
}

} // namespace

std::shared_ptr<MemoryReportSource> ExamFixtures::results(const ExamTemplateFamily& family, int students,
                                                          const QStringList& examList) {
    // With no exams given, a single exam code is built from the family key plus "-03", which
    // matches the code addSurroundings puts in the definition.
    const QStringList exams =
        examList.isEmpty() ? QStringList{family.key + QStringLiteral("-03")} : examList;
    const QList<TestShape> tests = answerTests(family);
    const QStringList subjects = subjectPrefixes(family);
    QStringList fields{QStringLiteral("SinavKd"), QStringLiteral("Sinavad"),
                       QStringLiteral("OgrNo"),   QStringLiteral("AD"),
                       QStringLiteral("Soyad"),   QStringLiteral("Sinif"),
                       QStringLiteral("Sube"),    QStringLiteral("KT")};
    // Answer tests get all seven fields; subjects then add only SS, D, Y and N, and a subject
    // whose SS field an answer test already added is skipped.
    for (const TestShape& t : tests)
        for (const char* s : {"SS", "D", "Y", "N", "Cevap", "DCevap", "Kontrol"})
            fields << t.prefix + QLatin1String(s);
    for (const QString& p : subjects)
        if (!fields.contains(p + QStringLiteral("SS")))
            for (const char* s : {"SS", "D", "Y", "N"})
                fields << p + QLatin1String(s);
    for (const ExamTemplateFamily::Score& s : family.scores)
        fields << s.field;
    fields << QStringLiteral("TopN");

    auto source = std::make_shared<MemoryReportSource>(fields);
    // A fixed seed means the same arguments always yield the same rows.
    QRandomGenerator random(20241213);
    const QString letters = QStringLiteral("ABCDE");
    // Rows come student by student: all exams of student 0, then all of student 1, and so on.
    for (int st = 0; st < students; ++st) {
        for (int e = 0; e < exams.size(); ++e) {
            QHash<QString, QVariant> v;
            v[QStringLiteral("SinavKd")] = exams[e];
            v[QStringLiteral("Sinavad")] = u("%1 Deneme Sınavı %2").arg(family.key).arg(e + 1);
            v[QStringLiteral("OgrNo")] = 1201 + st;
            v[QStringLiteral("AD")] = u(kNames[st % 10]);
            v[QStringLiteral("Soyad")] = u(kSurnames[st % 7]);
            v[QStringLiteral("Sinif")] = 11;
            // Branch cycles A, B, C with the student index, and KT is A for even indexes and B for
            // odd ones.
            v[QStringLiteral("Sube")] = QString(QChar(u'A' + st % 3));
            v[QStringLiteral("KT")] = st % 2 ? QStringLiteral("B") : QStringLiteral("A");
            // Skill runs from 0.45 to 0.90 in steps of 0.05; student 1 in exam 0 gives (7 + 0) %
            // 10 = 7, so skill is 0.80.
            const double skill = 0.45 + 0.05 * ((st * 7 + e * 3) % 10);
            double total = 0;
            for (const TestShape& t : tests) {
                QString key, answers, marks;
                int d = 0, y = 0;
                for (int q = 0; q < t.questions; ++q) {
                    const QChar k = letters[int(random.bounded(5))];
                    key += k;
                    const double r = random.generateDouble();
                    // A question is right with chance skill, wrong with chance (1 - skill) * 0.6,
                    // blank otherwise; skill 0.80 gives 0.80, 0.12 and 0.08.
                    if (r < skill) {
                        answers += k;
                        marks += QLatin1Char('D');
                        ++d;
                    } else if (r < skill + (1 - skill) * 0.6) {
                        // A wrong answer is forced to differ from the key (A becomes B, anything
                        // else becomes A) and is stored in lowercase, so wrong marks stand apart
                        // from right ones in the answer string.
                        QChar w = letters[int(random.bounded(5))];
                        if (w == k)
                            w = k == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
                        answers += w.toLower();
                        marks += QLatin1Char('Y');
                        ++y;
                    } else {
                        answers += QLatin1Char(' ');
                        marks += QLatin1Char('B');
                    }
                }
                v[t.prefix + QStringLiteral("SS")] = t.questions;
                v[t.prefix + QStringLiteral("D")] = d;
                v[t.prefix + QStringLiteral("Y")] = y;
                // Net is right minus a quarter of wrong: 30 right and 8 wrong give 28.
                v[t.prefix + QStringLiteral("N")] = d - y / 4.0;
                v[t.prefix + QStringLiteral("Cevap")] = answers;
                v[t.prefix + QStringLiteral("DCevap")] = key;
                v[t.prefix + QStringLiteral("Kontrol")] = marks;
                // Only the answer tests add to the total; subject nets generated below are not
                // counted in it.
                total += d - y / 4.0;
            }
            for (const QString& p : subjects) {
                if (v.contains(p + QStringLiteral("SS")))
                    continue;
                // Size is drawn from 5 to 15, and right is size times skill with up to 20% jitter
                // either way, capped at size. Wrong is drawn from what remains, so D + Y never
                // exceeds SS. For example, size 10, skill 0.8 and factor 1.2 give 9 right and at
                // most 1 wrong.
                const int ss = 5 + int(random.bounded(11));
                const int d = int(ss * skill * (0.8 + 0.4 * random.generateDouble()));
                const int dd = qMin(d, ss);
                const int y = int(random.bounded(ss - dd + 1));
                v[p + QStringLiteral("SS")] = ss;
                v[p + QStringLiteral("D")] = dd;
                v[p + QStringLiteral("Y")] = y;
                v[p + QStringLiteral("N")] = dd - y / 4.0;
            }
            for (int i = 0; i < family.scores.size(); ++i)
                v[family.scores[i].field] = 180.0 + total * (1.6 + 0.1 * i) + 0.357 * i;
            v[QStringLiteral("TopN")] = total;
            QVariantList row;
            for (const QString& f : fields)
                row << v.value(f);
            source->addRow(row);
        }
    }
    return source;
}

std::shared_ptr<MemoryReportSource> ExamFixtures::averages(const ExamTemplateFamily& family,
                                                           const QStringList& branches,
                                                           const QStringList& exams) {
    QStringList fields{QStringLiteral("Sinif"), QStringLiteral("Sube"), QStringLiteral("Sinavkd"),
                       QStringLiteral("Sinavad"), QStringLiteral("OgrSay")};
    for (const ExamTemplateFamily::Part& p : family.netTests)
        fields << p.prefix + QStringLiteral("N");
    for (const ExamTemplateFamily::Score& s : family.scores)
        fields << s.field;
    auto source = std::make_shared<MemoryReportSource>(fields);
    int n = 0;
    for (const QString& branch : branches) {
        // n counts rows across all branches, so each branch and exam pair gets its own numbers.
        for (int e = 0; e < exams.size(); ++e, ++n) {
            QVariantList row{11, branch, exams[e],
                             u("%1 Deneme Sınavı %2").arg(family.key).arg(e + 1), 24 + n % 7};
            for (int i = 0; i < family.netTests.size(); ++i)
                row << 8.0 + (n * 13 + i * 7) % 23 + 0.25 * (n % 4);
            for (int i = 0; i < family.scores.size(); ++i)
                row << 210.0 + (n * 17 + i * 11) % 90 + 0.5 * (i % 3);
            source->addRow(row);
        }
    }
    return source;
}

QByteArray ExamFixtures::logoPng() {
    // A 200 by 200 transparent image gets a filled ring and centred initials, returned as PNG
    // bytes.
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1d, 0x3f, 0x73), 8));
    p.setBrush(QColor(0xe9, 0xef, 0xf8));
    p.drawEllipse(QRectF(8, 8, 184, 184));
    p.setPen(QColor(0x1d, 0x3f, 0x73));
    QFont f(QStringLiteral("DejaVu Serif"), 40, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 200, 200), Qt::AlignCenter, u("AL"));
    // The painter is ended before saving, so all drawing has reached the image.
    p.end();
    QByteArray bytes;
    // The QBuffer writes the encoded PNG straight into the returned byte array.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void ExamFixtures::addSurroundings(const ExamTemplateFamily& family, ReportDataRegistry& data) {
    auto ayar = std::make_shared<MemoryReportSource>(
        QStringList{QStringLiteral("OKUL"), QStringLiteral("Logo")});
    ayar->addRow({u("Atatürk Anadolu Lisesi"), logoPng()});
    // Each single-row source is moved to its first row before it is registered.
    ayar->moveTo(0);
    data.add(QStringLiteral("ayar"), ayar);
    auto def = std::make_shared<MemoryReportSource>(
        QStringList{QStringLiteral("SinavKD"), QStringLiteral("SinavAd"), QStringLiteral("SnvTar"),
                    QStringLiteral("Sinif")});
    def->addRow({family.key + QStringLiteral("-03"), u("%1 Deneme Sınavı 1").arg(family.key),
                 QDate(2026, 11, 21), 11});
    def->moveTo(0);
    data.add(family.definitions, def);
    auto students = std::make_shared<MemoryReportSource>(
        QStringList{QStringLiteral("OgrNo"), QStringLiteral("RESIMJPG")});
    // Student number 1201 is the first number `results` hands out, so the first result row finds
    // this photo.
    students->addRow({1201, SampleReport::samplePhotoJpeg()});
    students->moveTo(0);
    data.add(u("Ogrenci Bilgileri"), students);
}
