/*
 * Builds the student report card template: one MasterData band per Sorgu row, with a before-print
 * handler named RKarneBeforePrint. Each card stacks the logo and the title, the student and exam
 * details, and a rule. Below these sit the results block and a fixed-pitch answer block. A dotted
 * cut line with a scissors picture at each end closes the card. The answer block uses the mono
 * helper so the key, the student's answers and the analysis strings line up character by character
 * under a 40-column ruler. Each string is split into three 40-character lines.
 */
#include "RKarneTemplate.h"

#include "KttTemplateKit.h"
#include "ScissorsPicture.h"

using K = KttTemplateKit;

namespace {

// Makes bold 8-point Courier New text with fixed pitch set. Every character then takes the same
// width, which the ruler alignment in the answer block depends on.
ReportObject mono(const QString& name, double x, double y, double w, double h,
                  const QString& text) {
    ReportObject o = K::text(name, x, y, w, h, text, 8, true);
    o.font.setFamily(QStringLiteral("Courier New"));
    o.font.setFixedPitch(true);
    return o;
}

} // namespace

ReportTemplate RKarneTemplate::make() {
    ReportTemplate t = K::page(QStringLiteral("RKarne"), QPageLayout::Portrait);
    t.beforePrint = QStringLiteral("RKarneBeforePrint");
    const Qt::Alignment center = Qt::AlignCenter;

    // Every object below lies within the card height of 660. The cut line at y 642 is the lowest
    // line drawn.
    ReportBand card =
        K::band(ReportBandKind::MasterData, QStringLiteral("MasterData1"), CardHeight);
    card.dataSet = QStringLiteral("Sorgu");
    // The logo first: the card handler positions the student table on it.
    card.objects << K::logo(0, 15, 190, 180);
    card.objects << K::text(QStringLiteral("Baslik"), 210, 10, 1690, 75,
                            K::u(" [Uppercase(<Sorgu.\"Ders\">)] DERSİ  ÖĞRENCİ KARNESİ"), 14,
                            true);
    card.objects << K::text(QStringLiteral("AdSoyad"), 210, 95, 950, 50,
                            K::u("Öğrencinin Adı ve Soyadı :[<Sorgu.\"Ad\">] [<Sorgu.\"Soyad\">]"),
                            10, true);
    card.objects << K::text(QStringLiteral("SinifSube"), 210, 150, 950, 50,
                            K::u("Sınıf: [ <Sorgu.\"Sinif\">]   Şubesi:[<Sorgu.\"Sube\">]   "
                                 "No: [<Sorgu.\"OgrNo\">]   "),
                            10, true);
    const struct {
        const char* name;
        const char* caption;
        const char* value;
    } exam[] = {
        {"SinavAdi", "Sınav Adı  ", ": [Sınav Tanımları.\"SinavAdi\"] "},
        {"SinavTar", "Sınav Tarihi ", ": [Sınav Tanımları.\"SinavTar\"]"},
        {"SinavKd", "Sınav Kodu ", ": [Sınav Tanımları.\"SinavKd\"] "},
    };
    // Three rows 40 apart starting at y 88 (88, 128, 168). Each row has its caption at x 1170 and
    // its value at x 1380. The caption names are the value names prefixed with Baslik.
    for (int i = 0; i < 3; ++i) {
        const double y = 88 + i * 40;
        card.objects << K::text(QStringLiteral("Baslik") + QString::fromUtf8(exam[i].name), 1170, y,
                                210, 40, K::u(exam[i].caption), 8, true);
        card.objects << K::text(QString::fromUtf8(exam[i].name), 1380, y, 520, 40,
                                K::u(exam[i].value), 8);
    }
    card.objects << K::rule(QStringLiteral("Cizgi1"), 0, 215, 1900, 4);

    // Results block.
    card.objects << K::caption(QStringLiteral("SoruSayisi"), 0, 245, 700, 55,
                               K::u("Soru Sayısı: [Sorgu.\"SS\"]"), 9);
    const struct {
        const char* label;
        const char* field;
        const char* format;
    } results[] = {{"Doğru:", "D", ""},
                   {"Yanlış:", "Y", ""},
                   {"Net:", "N", "%2.2f"},
                   {"Puan:", "Puan", "%2.2f"},
                   {"Yüzde:", "Yuzde", "%2.2f"}};
    // Five label and value pairs, each 140 wide, run from x 0 to 700. This matches the 700-wide
    // Soru Sayısı caption above them. Labels sit at y 300 and values at y 350. Each value cell is
    // named after its Sorgu field.
    for (int i = 0; i < 5; ++i) {
        const double x = i * 140;
        const QString field = QString::fromUtf8(results[i].field);
        ReportObject label = K::cell(QStringLiteral("Etiket") + field, x, 300, 140, 50,
                                     K::u(results[i].label), {}, center, 8, true);
        label.fill = QColor(0xf0, 0xf0, 0xf0);
        card.objects << label;
        card.objects << K::cell(field, x, 350, 140, 75,
                                K::u("[<Sorgu.\"") + field + QStringLiteral("\">]"),
                                QString::fromUtf8(results[i].format), center, 11, true);
    }

    // Answer block: fixed pitch, 40 questions a line under a 40-column ruler.
    const double labelX = 750;
    const double stringX = 1060;
    const double stringW = 720;
    const double lh = 32;
    card.objects << mono(QStringLiteral("KitapcikBaslik"), labelX, 236, 300, lh, K::u("Kitapçık"));
    card.objects << mono(QStringLiteral("KT"), stringX, 236, stringW, lh, K::u("[<Sorgu.\"KT\">]"));
    // With fixed pitch, the first ruler puts a tens digit over every tenth column and the second
    // numbers the columns 1 to 0. A question's number can thus be read straight above its letter.
    card.objects << mono(QStringLiteral("Cetvel1"), stringX, 268, stringW, lh,
                         QStringLiteral("         1         2         3         4"));
    card.objects << mono(QStringLiteral("Cetvel2"), stringX, 300, stringW, lh,
                         QStringLiteral("1234567890123456789012345678901234567890"));
    const struct {
        const char* name;
        const char* label;
        const char* field;
    } strings[] = {{"DCevap", "Cevap Anahtarı", "DCevap"},
                   {"Cevap", "Öğrenci Cevapları", "Cevap"},
                   {"Kontrol", "Soru Analizi", "Kontrol"}};
    // y advances by three 32-high lines plus a 6 gap: 338, 440, 542. The last Kontrol line spans
    // 606 to 638, just above the cut line at 642.
    double y = 338;
    for (const auto& s : strings) {
        const QString name = QString::fromUtf8(s.name);
        card.objects << mono(name + QStringLiteral("Baslik"), labelX, y, 300, lh, K::u(s.label));
        for (int part = 0; part < 3; ++part) {
            // Copy takes 40 characters starting at 1, 41 and 81, so the three lines together show
            // questions 1 to 120. Each line's name gets the part number 1 to 3.
            const QString text = QStringLiteral("[Copy(<Sorgu.\"%1\">, %2, 40)]")
                                     .arg(QString::fromUtf8(s.field))
                                     .arg(part * 40 + 1);
            card.objects << mono(name + QString::number(part + 1), stringX, y + part * lh, stringW,
                                 lh, text);
        }
        y += 3 * lh + 6;
    }

    // Cut line with a pair of scissors at each end.
    ReportObject cut =
        ReportObject::makeLine(QStringLiteral("KesmeCizgisi"), QRectF(0, 642, 1900, 0));
    cut.lineStyle = Qt::DotLine;
    cut.lineWidth = 3;
    card.objects << cut;
    // The image is made once before the loop and assigned to both pictures. At x 30 and 1790 with
    // width 66 they sit near the left and right edges. Placed at y 620 with height 44, they are
    // centred on the cut line at 642.
    const QImage scissors = ScissorsPicture::make();
    for (int i = 0; i < 2; ++i) {
        ReportObject pic = ReportObject::makePicture(QStringLiteral("Makas%1").arg(i + 1),
                                                     QRectF(i == 0 ? 30 : 1790, 620, 66, 44), {});
        pic.image = scissors;
        card.objects << pic;
    }

    t.bands << card;
    return t;
}
