/*
 * Builds the student card template of an exam family as one Sorgu master-data band. Helpers fill
 * it at fixed coordinates: the head, the tests table, the scores box, the subjects table and the
 * answer strings, with a cut line near the band's bottom. The family decides which tests, subjects
 * and scores appear and gives their field prefixes. rotatedAnswerLabels switches to a wider tests
 * table, denser answer rows and subjects placed under the tests. addTests returns the table's
 * bottom, and that value positions the answer block and, in the rotated layout, the subjects.
 */
#include "ExamCardTemplate.h"

#include "ExamTemplateFamily.h"
#include "ExamTemplateKit.h"

using K = ExamTemplateKit;

namespace {

// Places the photo in the rightmost 170 units and three exam lines from x = 1170. vw puts each
// value's right edge at width - 190, 20 units left of the photo. For example, for width 1900, vw =
// 370, the values run from 1370 to 1710 and the photo starts at 1730.
void addHead(ReportBand& card, const ExamTemplateFamily& family, double width) {
    // The logo comes first: the handler positions the student table on it, before the
    // photo and the student's fields print.
    card.objects << K::logo(QRectF(0, 0, 180, 180));
    card.objects << K::text(QStringLiteral("Baslik"), QRectF(200, 0, 950, 75),
                            K::u("%1 ÖĞRENCİ KARNESİ").arg(family.key), 14, true);
    card.objects << K::photo(QStringLiteral("Picture2"), QRectF(width - 170, 0, 170, 205));
    card.objects << K::text(QStringLiteral("AdSoyad"), QRectF(200, 85, 950, 50),
                            K::u("Öğrencinin Adı ve Soyadı :[<Sorgu.\"Ad\">] [<Sorgu.\"Soyad\">]"),
                            9, true);
    card.objects << K::text(
        QStringLiteral("SinifSube"), QRectF(200, 135, 950, 50),
        K::u(
            "Sınıf: [ <Sorgu.\"Sinif\">]   Şubesi:[<Sorgu.\"Sube\">]   No: [<Sorgu.\"OgrNo\">]   "),
        9);
    const double cx = 1170;
    const double vw = width - 190 - cx - 170;
    const struct {
        const char* name;
        const char* caption;
        QString field;
        const char* format;
    } lines[] = {{"SinavAdi", "Sınav Adı  ", QStringLiteral("SinavAd"), ""},
                 {"SinavTarihi", "Sınav Tarihi ", QStringLiteral("SnvTar"), "dd.mm.yyyy"},
                 {"SinavKodu", "Sınav Kodu ", family.codeField, ""}};
    // The rows sit 50 apart from y = 30 (30, 80, 130). Each value shows the family's
    // definitionField of its query field. Only the date gets a display format; the others get an
    // empty one.
    for (int i = 0; i < 3; ++i) {
        const double y = 30 + i * 50;
        card.objects << K::text(QStringLiteral("Etiket") + QLatin1String(lines[i].name),
                                QRectF(cx, y, 200, 45), K::u(lines[i].caption), 8, true);
        ReportObject v =
            K::text(QLatin1String(lines[i].name), QRectF(cx + 200, y, vw - 30, 45),
                    QStringLiteral(": [%1] ").arg(family.definitionField(lines[i].field)), 8);
        v.displayFormat = QLatin1String(lines[i].format);
        card.objects << v;
    }
    // The rule sits at y = 222, below the 205-tall photo and above the tests table, which make
    // starts at 245.
    card.objects << K::rule(QStringLiteral("BaslikCizgi"), 0, 222, width, 4.0);
}

// Tests across, "Soru S." to "Yüzde:" down.
double addTests(ReportBand& card, const ExamTemplateFamily& family, double top, double width) {
    // The first 150 units hold the row labels, and the rest is split evenly over the tests. For
    // example, a 790-wide table with four tests gets 160-unit columns. The caption row is 58 tall
    // and each of the five data rows is 42.
    const double label = 150;
    const double column = (width - label) / family.cardTests.size();
    const double h = 42;
    const double hh = 58; // two lines for "Temel Matematik"
    const double captionPoints = family.cardTests.size() > 4 ? 6 : 6.5;
    card.objects << K::caption(QStringLiteral("TestBaslik"), QRectF(0, top, label, hh),
                               QStringLiteral("Testler"), 7);
    // After the 16-unit shift, row r sits at top + 42 x (r + 1), so the first data row starts at
    // the original top + 58. For a top of 245 the return value is 261 + 6 x 42 = 513, the bottom
    // of the percentage row.
    top += hh - h;
    const char* rows[] = {"Soru S.", "Doğru:", "Yanlış:", "Net:", "Yüzde:"};
    const char* suffixes[] = {"SS", "D", "Y", "N"};
    for (int r = 0; r < 5; ++r) {
        ReportObject c = K::caption(QStringLiteral("TestSatir%1").arg(r),
                                    QRectF(0, top + h * (r + 1), label, h), K::u(rows[r]), 7);
        c.alignment = K::Left;
        card.objects << c;
    }
    for (int i = 0; i < family.cardTests.size(); ++i) {
        const ExamTemplateFamily::Part& test = family.cardTests[i];
        const double x = label + i * column;
        card.objects << K::caption(QStringLiteral("Test_") + test.prefix, QRectF(x, top, column, h),
                                   test.caption, captionPoints);
        // The caption is reset to start at the original top and span the full 58 units, level with
        // "Testler".
        card.objects.last().rect = QRectF(x, top - (hh - h), column, hh);
        for (int r = 0; r < 4; ++r) {
            const QString name = test.prefix + QLatin1String(suffixes[r]);
            // Cells are named prefix + SS, D, Y or N and show that field. Only the net (r == 3)
            // gets two decimals.
            card.objects << K::cell(name, QRectF(x, top + h * (r + 1), column, h), K::field(name),
                                    8, K::Center, r == 3 ? QStringLiteral("%2.2f") : QString());
        }
        ReportObject percent = K::cell(QStringLiteral("Yuzde") + test.prefix,
                                       QRectF(x, top + h * 5, column, h), QString(), 8, K::Center);
        percent.font.setBold(true);
        card.objects << percent;
    }
    return top + h * 6;
}

// A 45-unit caption comes first, then one column per score: a 42-unit name row at +45 and a
// 50-unit value at +87. The layout ends at +137, and the box's own height is not read.
void addScores(ReportBand& card, const ExamTemplateFamily& family, const QRectF& box) {
    card.objects << K::caption(QStringLiteral("PuanBaslik"),
                               QRectF(box.x(), box.y(), box.width(), 45), family.scoresCaption, 8);
    const double column = box.width() / family.scores.size();
    for (int i = 0; i < family.scores.size(); ++i) {
        const ExamTemplateFamily::Score& s = family.scores[i];
        const double x = box.x() + i * column;
        card.objects << K::caption(QStringLiteral("PuanAdi_") + s.field,
                                   QRectF(x, box.y() + 45, column, 42), s.listCaption, 7);
        ReportObject v = K::cell(s.field, QRectF(x, box.y() + 87, column, 50), K::field(s.field), 9,
                                 K::Center, QStringLiteral("%2.2f"));
        v.font.setBold(true);
        card.objects << v;
    }
}

// The name column takes 34% of the box width, and the four count columns share the rest. Row 0
// holds the captions and subject r sits at box.y + rowHeight x (r + 1), so the table grows
// downward with the number of subjects.
void addSubjects(ReportBand& card, const ExamTemplateFamily& family, const QRectF& box,
                 double rowHeight) {
    const double nameWidth = box.width() * 0.34;
    const double column = (box.width() - nameWidth) / 4;
    const char* captions[] = {"Soru S.", "Doğru", "Yanlış", "Net"};
    const char* suffixes[] = {"SS", "D", "Y", "N"};
    card.objects << K::caption(QStringLiteral("DersAdiBaslik"),
                               QRectF(box.x(), box.y(), nameWidth, rowHeight), K::u("Ders Adı"), 7);
    for (int c = 0; c < 4; ++c)
        card.objects << K::caption(
            QStringLiteral("DersBaslik%1").arg(c),
            QRectF(box.x() + nameWidth + c * column, box.y(), column, rowHeight), K::u(captions[c]),
            7);
    for (int r = 0; r < family.cardSubjects.size(); ++r) {
        const ExamTemplateFamily::Part& subject = family.cardSubjects[r];
        const double y = box.y() + rowHeight * (r + 1);
        ReportObject name = K::cell(QStringLiteral("Ders_") + subject.prefix,
                                    QRectF(box.x(), y, nameWidth, rowHeight),
                                    QLatin1Char(' ') + subject.caption, 7, K::Left);
        name.font.setBold(true);
        card.objects << name;
        for (int c = 0; c < 4; ++c) {
            // Test totals appear in the test table already; a subject named after its
            // test gets cells of its own name all the same.
            const QString f = subject.prefix + QLatin1String(suffixes[c]);
            card.objects << K::cell(QStringLiteral("Ders_") + f,
                                    QRectF(box.x() + nameWidth + c * column, y, column, rowHeight),
                                    K::field(f), 7, K::Center,
                                    c == 3 ? QStringLiteral("%2.2f") : QString());
        }
    }
}

// The text object's font is replaced entirely, so bold is set again afterwards. The 10 passed to
// QFont is overridden by points, and the TypeWriter hint asks for a fixed-pitch match.
ReportObject fixed(const QString& name, const QRectF& rect, const QString& text, double points) {
    ReportObject o = K::text(name, rect, text, points, true, K::Left);
    o.font = QFont(K::fixedFontFamily(), 10);
    o.font.setPointSizeF(points);
    o.font.setBold(true);
    o.font.setStyleHint(QFont::TypeWriter);
    return o;
}

// The answer strings of every test under a 40-column ruler, in fixed-pitch type so that
// the key, the answers and the marks line up question by question.
void addAnswers(ReportBand& card, const ExamTemplateFamily& family, const QRectF& box) {
    // The strings start after the test-label and row-label columns. Without rotation that is 150 +
    // 230 = 380, leaving 665 of a 1045 box. With rotation it is 60 + 200 = 260, leaving 620 of
    // 880.
    const bool yks = family.rotatedAnswerLabels;
    const double line = yks ? 30 : 40;
    const double fixedPoints = yks ? 7 : 7.5;
    const double testLabel = yks ? 60 : 150;
    const double lineLabel = yks ? 200 : 230;
    const double stringX = box.x() + testLabel + lineLabel;
    const double stringW = box.right() - stringX;
    card.objects << K::text(QStringLiteral("SoruAnalizBaslik"), QRectF(box.x(), box.y(), 500, 42),
                            K::u("SORU ANALİZLERİ"), 9, true);
    card.objects << K::text(QStringLiteral("KitapcikTuru"),
                            QRectF(box.x() + 520, box.y(), box.width() - 520, 42),
                            K::u("Kitapçık Türü: [<Sorgu.\"KT\">]"), 8, true, K::Right);
    double y = box.y() + 44;
    // The two ruler lines number the 40 positions: first a tens digit over every tenth position,
    // then the units 1 to 0 four times.
    card.objects << fixed(QStringLiteral("Cetvel1"), QRectF(stringX, y, stringW, line),
                          QStringLiteral("         1         2         3         4"), fixedPoints);
    card.objects << fixed(QStringLiteral("Cetvel2"), QRectF(stringX, y + line, stringW, line),
                          QStringLiteral("1234567890123456789012345678901234567890"), fixedPoints);
    // With 40-unit lines the first test block starts 128 below the box top. Each block then takes
    // 3 x line + gap, which is 134, or 93 with rotation.
    y += 2 * line + 4;
    const double gap = yks ? 3 : 14;
    for (int i = 0; i < family.cardTests.size(); ++i) {
        const QString p = family.cardTests[i].prefix;
        // A test past the end of answerLabels falls back to its own caption.
        const QString labelText = i < family.answerLabels.size() ? family.answerLabels[i].caption
                                                                 : family.cardTests[i].caption;
        ReportObject testName =
            K::caption(QStringLiteral("CevapTest_") + p, QRectF(box.x(), y, testLabel, 3 * line),
                       labelText, yks ? 5.5 : 7);
        // Rotated labels stand in the 60-unit column, three rows tall, without wrapping; unrotated
        // labels wrap.
        testName.rotation = yks ? 90 : 0;
        testName.wordWrap = !yks;
        card.objects << testName;
        const struct {
            const char* suffix;
            QString caption;
        } rows[] = {{"DCevap", K::u("Cevap Anahtarı")},
                    {"Cevap", family.answerCaption},
                    {"Kontrol", K::u("Soru Analizi")}};
        // The three rows are the key, the answers and the analysis. Each row is a caption plus a
        // fixed-pitch string named after, and fed by, prefix + DCevap, Cevap or Kontrol, with a
        // light grey bottom line.
        for (int r = 0; r < 3; ++r) {
            const double ry = y + r * line;
            ReportObject label = K::text(QStringLiteral("CevapEtiket_%1%2").arg(p).arg(r),
                                         QRectF(box.x() + testLabel, ry, lineLabel, line),
                                         QLatin1Char(' ') + rows[r].caption, yks ? 6 : 6.5, false);
            label.frame.bottom = true;
            label.frame.color = QColor(0xb0, 0xb0, 0xb0);
            card.objects << label;
            ReportObject s =
                fixed(p + QLatin1String(rows[r].suffix), QRectF(stringX, ry, stringW, line),
                      K::field(p + QLatin1String(rows[r].suffix)), fixedPoints);
            s.frame.bottom = true;
            s.frame.color = QColor(0xb0, 0xb0, 0xb0);
            card.objects << s;
        }
        y += 3 * line + gap;
    }
}

} // namespace

// The page name embeds the family key, for example "RYKSK01" for key "YKS". The before-print
// handler name is the same for every family.
ReportTemplate ExamCardTemplate::make(const ExamTemplateFamily& family) {
    ReportTemplate t = K::page(QStringLiteral("R%1K01").arg(family.key), false, family.cardMargin,
                               family.cardMargin);
    t.beforePrint = QStringLiteral("RYGSK01BeforePrint");
    const double width = t.printableRect().width();
    ReportBand card =
        K::band(ReportBandKind::MasterData, QStringLiteral("MasterData1"), family.cardHeight);
    card.dataSet = QStringLiteral("Sorgu");
    addHead(card, family, width);
    const bool yks = family.rotatedAnswerLabels;
    // The scores box sits right of the tests table after a 40-unit gap and is 137 tall, matching
    // the rows addScores lays out.
    const double testsWidth = yks ? 1290 : 790;
    const double testsBottom = addTests(card, family, 245, testsWidth);
    addScores(card, family, QRectF(testsWidth + 40, 245, width - testsWidth - 40, 137));
    // Wide enough for 40 fixed-pitch characters and the box's padding: 40 x 0.6 em at
    // 7.5 pt is 63.5 mm, so the YGS strings need 64.5 mm beside their labels.
    const double answersWidth = yks ? 880 : 1045;
    const double subjectsX = answersWidth + (yks ? 120 : 35);
    // With rotation, the subjects start level with the answers, under the tests. Otherwise they
    // start at 410, below the scores box that ends at 245 + 137 = 382, and at x = 1080, right of
    // the 1045-wide answers.
    const double subjectsTop = yks ? testsBottom + 25 : 410;
    addSubjects(card, family, QRectF(subjectsX, subjectsTop, width - subjectsX, 0), yks ? 36 : 38);
    addAnswers(card, family, QRectF(0, testsBottom + 25, answersWidth, 0));
    // The cut line is placed 45 units above the bottom of the card band.
    card.objects << K::cutLine(family.cardHeight - 45, width);
    t.bands << card;
    return t;
}
