/*
 * Builds two demonstration report templates in code and fills the in-memory sources that feed
 * them. makeTemplate binds its bands to the data set "Sorgu" and to the one-record set "Öğrenci
 * Bilgileri", and fillData registers sets under exactly those names. makeListTemplate reads the
 * "Liste" fields C1..Cn, Grup and Sayi, which fillListData creates for the same column count. Each
 * template works only with its paired fill call, so a set or field renamed on one side must be
 * renamed on the other. Every object is laid out through the two helpers below.
 */
#include "SampleReport.h"

#include "MemoryReportSource.h"
#include "ReportDataRegistry.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <memory>

namespace {

// Decodes a UTF-8 literal so the Turkish letters in captions and set names survive; ASCII-only
// strings use QStringLiteral instead.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Builds a text object with the shared sample font. The family is set at size 10 and then replaced
// by `size` through setPointSizeF, so fractional sizes are kept. Alignment defaults to left and
// vertically centred.
ReportObject sampleText(const QString& name, double x, double y, double w, double h, const QString& t,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, double size = 9,
                  bool bold = false) {
    ReportObject o = ReportObject::makeText(name, QRectF(x, y, w, h), t);
    o.alignment = align;
    o.font = QFont(QStringLiteral("DejaVu Sans"), 10);
    o.font.setPointSizeF(size);
    o.font.setBold(bold);
    return o;
}

// A band with only kind, name and height set; every other field keeps ReportBand's defaults.
ReportBand sampleBand(ReportBandKind kind, const QString& name, double height) {
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    return b;
}

} // namespace

ReportTemplate SampleReport::makeTemplate() {
    ReportTemplate t;
    t.name = u("Örnek Sınıf Listesi");
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment center = Qt::AlignCenter;

    // Bands are appended in this order: title, page header, group header, data, group footer,
    // summary, page footer.
    ReportBand title = sampleBand(ReportBandKind::ReportTitle, QStringLiteral("ReportTitle1"), 300);
    title.objects << sampleText(QStringLiteral("Baslik"), 0, 40, 1500, 80, u("SINIF SONUÇ LİSTESİ"),
                          Qt::AlignLeft | Qt::AlignVCenter, 16, true);
    title.objects << sampleText(
        QStringLiteral("AltBaslik"), 0, 130, 1500, 60,
        u("[Uppercase('Matematik')] DERSİ — [FormatDateTime('dd.mm.yyyy', Date)]"));
    // The picture reads the blob field RESIMJPG of the set whose name contains a space. fillData
    // gives that set a single row, so the same photo appears whatever the data rows hold.
    ReportObject photo =
        ReportObject::makePicture(QStringLiteral("Picture1"), QRectF(1650, 0, 240, 290),
                                  u("<Öğrenci Bilgileri.\"RESIMJPG\">"));
    title.objects << photo;
    t.bands << title;

    ReportBand header = sampleBand(ReportBandKind::PageHeader, QStringLiteral("PageHeader1"), 70);
    // Each entry holds a caption, a left edge and a width. The edges chain (0+100=100, 100+150=250
    // and so on up to 1120+200=1320), then a gap of 20 leads to Grafik at 1340. Its width of 550
    // matches the bar in the data band, so the bar sits under this caption. Moving a column means
    // moving its data cell as well.
    const struct {
        const char* caption;
        double x, w;
    } cols[] = {{"S.N.", 0, 100},     {"Öğr. No", 100, 150}, {"Ad Soyad", 250, 550},
                {"Şube", 800, 120},   {"Puan", 920, 200},    {"Yüzde", 1120, 200},
                {"Grafik", 1340, 550}};
    for (const auto& c : cols) {
        // The object name takes the raw caption, spaces and Turkish letters included, e.g.
        // "Baslik_Öğr. No".
        ReportObject o = sampleText(QStringLiteral("Baslik_") + u(c.caption), c.x, 5, c.w, 60,
                              u(c.caption), center, 9, true);
        o.fill = QColor(0xe8, 0xe8, 0xe8);
        o.frame.setAll(true);
        header.objects << o;
    }
    t.bands << header;

    ReportBand group = sampleBand(ReportBandKind::GroupHeader, QStringLiteral("GroupHeader1"), 70);
    // A new group starts when Sube changes. fillData hands out branches in non-decreasing order,
    // so each branch forms one contiguous group.
    group.condition = u("<Sorgu.\"Sube\">");
    group.reprintOnNewPage = true;
    group.objects << sampleText(QStringLiteral("SubeBaslik"), 0, 10, 1000, 55,
                          u("[Sorgu.\"Sinif\"] / [Sorgu.\"Sube\"] ŞUBESİ"),
                          Qt::AlignLeft | Qt::AlignVCenter, 10, true);
    t.bands << group;

    ReportBand master = sampleBand(ReportBandKind::MasterData, QStringLiteral("MasterData1"), 50);
    master.dataSet = QStringLiteral("Sorgu");
    master.objects << sampleText(QStringLiteral("SN"), 0, 0, 100, 50, QStringLiteral("[Line]"), right);
    master.objects << sampleText(QStringLiteral("OgrNo"), 100, 0, 150, 50, u("[<Sorgu.\"OgrNo\">]"),
                           right);
    master.objects << sampleText(QStringLiteral("AdSoyad"), 250, 0, 550, 50,
                           u("[<Sorgu.\"Ad\">] [<Sorgu.\"Soyad\">]"));
    master.objects << sampleText(QStringLiteral("Sube"), 800, 0, 120, 50, u("[<Sorgu.\"Sube\">]"),
                           center);
    ReportObject puan =
        sampleText(QStringLiteral("Puan"), 920, 0, 200, 50, u("[<Sorgu.\"Puan\">]"), right);
    // %2.2f prints two decimals, e.g. 37.25 shows as 37,25 under a Turkish locale.
    puan.displayFormat = QStringLiteral("%2.2f");
    master.objects << puan;
    ReportObject yuzde =
        sampleText(QStringLiteral("Yuzde"), 1120, 0, 200, 50, u("% [<Sorgu.\"Yuzde\">]"), right);
    yuzde.displayFormat = QStringLiteral("%2.2f");
    master.objects << yuzde;
    // The bar is driven by Yuzde, which fillData sets equal to Puan. Its values therefore lie
    // between 35 and 95.75, under the 100 passed here.
    ReportObject bar = ReportObject::makeBar(QStringLiteral("Bar1"), QRectF(1340, 10, 550, 30),
                                             u("<Sorgu.\"Yuzde\">"), 100);
    bar.gradient = true;
    bar.barColor = QColor(0x60, 0x60, 0x60);
    bar.barColor2 = QColor(0xd0, 0xd0, 0xd0);
    master.objects << bar;
    t.bands << master;

    ReportBand footer = sampleBand(ReportBandKind::GroupFooter, QStringLiteral("GroupFooter1"), 480);
    // Ties the footer to its group header by band name, so renaming GroupHeader1 means renaming it
    // here too.
    footer.group = QStringLiteral("GroupHeader1");
    ReportObject avg =
        sampleText(QStringLiteral("SubeOrtalama"), 250, 5, 670, 55, u("Ortalamalar :"), right, 9, true);
    footer.objects << avg;
    ReportObject avgPuan = sampleText(QStringLiteral("OrtPuan"), 920, 5, 200, 55,
                                u("[AVG(<Sorgu.\"Puan\">,MasterData1)]"), right, 9, true);
    avgPuan.displayFormat = QStringLiteral("%2.2f");
    footer.objects << avgPuan;
    ReportObject avgYuzde = sampleText(QStringLiteral("OrtYuzde"), 1120, 5, 200, 55,
                                 u("[AVG(<Sorgu.\"Yuzde\">)]"), right, 9, true);
    avgYuzde.displayFormat = QStringLiteral("%2.2f");
    footer.objects << avgYuzde;
    footer.objects << ReportObject::makeLine(QStringLiteral("Cizgi1"), QRectF(0, 2, 1900, 0));
    // Ad gives the categories and Puan the only series, so seriesTitles has exactly one entry to
    // match.
    ReportObject chart =
        ReportObject::makeChart(QStringLiteral("Chart1"), QRectF(100, 80, 1600, 380),
                                u("<Sorgu.\"Ad\">"), {u("<Sorgu.\"Puan\">")});
    chart.seriesTitles = {QStringLiteral("Puan")};
    chart.xAxisTitle = u("Öğrenci");
    chart.yAxisTitle = QStringLiteral("Puan");
    chart.showLegend = true;
    footer.objects << chart;
    t.bands << footer;

    ReportBand summary = sampleBand(ReportBandKind::ReportSummary, QStringLiteral("ReportSummary1"), 130);
    summary.objects << sampleText(QStringLiteral("Katilim"), 0, 10, 800, 55,
                            u("Katılım [COUNT(MasterData1,2)] Öğrenci"),
                            Qt::AlignLeft | Qt::AlignVCenter, 10, true);
    ReportObject total =
        sampleText(QStringLiteral("EnBuyuk"), 0, 65, 800, 55,
             u("En Büyük Puan [MAX(<Sorgu.\"Puan\">)]  En Küçük Puan [MIN(<Sorgu.\"Puan\">)]"));
    total.displayFormat = QStringLiteral("%2.2f");
    summary.objects << total;
    ReportObject sum = sampleText(QStringLiteral("ToplamPuan"), 920, 10, 200, 55,
                            u("[SUM(<Sorgu.\"Puan\">)]"), right, 9, true);
    // %2.2n adds thousands grouping, which the sum of many scores needs: a total of 1234.5 prints
    // as 1.234,50 under a Turkish locale.
    sum.displayFormat = QStringLiteral("%2.2n");
    summary.objects << sum;
    t.bands << summary;

    ReportBand pageFooter = sampleBand(ReportBandKind::PageFooter, QStringLiteral("PageFooter1"), 60);
    ReportObject pageTotal =
        sampleText(QStringLiteral("SayfaToplami"), 0, 5, 1100, 50,
             u("Sayfa toplamı: [SUM(<Sorgu.\"Puan\">)]"), Qt::AlignLeft | Qt::AlignVCenter, 8);
    pageTotal.displayFormat = QStringLiteral("%2.2f");
    pageFooter.objects << pageTotal;
    pageFooter.objects << sampleText(QStringLiteral("SayfaNo"), 1300, 5, 600, 50,
                               u("Sayfa [Page#] / [TotalPages#]"), right, 8);
    t.bands << pageFooter;
    return t;
}

// Fills Sorgu with `rows` students and the photo set with one record. The branch is 'A' plus
// i*3/rows in integer division, which stays below 3 because i < rows, so only A, B and C appear.
// With rows = 10, rows 0-3 get A, 4-6 get B and 7-9 get C. The score is 35 + (i*37) % 61 + 0.25 *
// (i % 4), ranging from 35 to 95.75. For i = 5 it is 35 + 2 + 0.25 = 37.25.
void SampleReport::fillData(ReportDataRegistry& data, int rows) {
    // Ten names and seven surnames, indexed by i % 10 and i % 7, so a given name-surname pair
    // repeats only every 70 rows.
    static const char* const names[] = {"Ayşe", "Çağrı", "Gülşen", "İlker",  "Işıl",
                                        "Ömer", "Şükrü", "Ümit",   "Zeynep", "Barış"};
    static const char* const surnames[] = {"Yılmaz", "Öztürk", "Çelik", "Şahin",
                                           "Doğan",  "Kılıç",  "Güneş"};
    auto results = std::make_shared<MemoryReportSource>(
        QStringList{QStringLiteral("OgrNo"), QStringLiteral("Ad"), QStringLiteral("Soyad"),
                    QStringLiteral("Sinif"), QStringLiteral("Sube"), QStringLiteral("Puan"),
                    QStringLiteral("Yuzde")});
    for (int i = 0; i < rows; ++i) {
        const QString sube = QString(QChar(u'A' + (i * 3) / qMax(1, rows)));
        const double puan = 35 + (i * 37) % 61 + 0.25 * (i % 4);
        // Values follow the column order declared above. OgrNo counts from 100, Sinif is 10 on
        // every row, and Puan and Yuzde get the same number.
        results->addRow({100 + i, u(names[i % 10]), u(surnames[i % 7]), 10, sube, puan, puan});
    }
    data.add(QStringLiteral("Sorgu"), results);
    auto photo = std::make_shared<MemoryReportSource>(
        QStringList{QStringLiteral("OgrNo"), QStringLiteral("RESIMJPG")});
    // 100 is the OgrNo of the first student made by the loop above.
    photo->addRow({100, samplePhotoJpeg()});
    data.add(u("Öğrenci Bilgileri"), photo);
}

// Paints an ellipse and a rounded rectangle on a light 120×150 background, then encodes the image
// as JPEG at quality 90 into a byte array.
QByteArray SampleReport::samplePhotoJpeg() {
    QImage image(120, 150, QImage::Format_RGB32);
    image.fill(QColor(0xdd, 0xe6, 0xf0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x33, 0x55, 0x88));
    p.drawEllipse(QPointF(60, 55), 28, 32);
    p.drawRoundedRect(QRectF(20, 95, 80, 60), 30, 30);
    // The painter must be ended before the image is saved, so that all drawing is finished in it.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The `columns` columns share 1900 units equally: with 4 columns each is 475 wide and column c
// starts at c*475. Every column adds a fully framed caption to the page header and a cell with
// only a bottom frame to the data band, both at the same x and width.
ReportTemplate SampleReport::makeListTemplate(int columns) {
    ReportTemplate t;
    t.name = QStringLiteral("Liste");
    const double width = 1900.0 / columns;
    ReportBand header = sampleBand(ReportBandKind::PageHeader, QStringLiteral("PageHeader1"), 60);
    ReportBand group = sampleBand(ReportBandKind::GroupHeader, QStringLiteral("GroupHeader1"), 55);
    group.condition = u("<Liste.\"Grup\">");
    group.objects << sampleText(QStringLiteral("GrupAdi"), 0, 0, 1000, 55, u("Grup: [<Liste.\"Grup\">]"),
                          Qt::AlignLeft | Qt::AlignVCenter, 9, true);
    ReportBand master = sampleBand(ReportBandKind::MasterData, QStringLiteral("MasterData1"), 45);
    master.dataSet = QStringLiteral("Liste");
    for (int c = 0; c < columns; ++c) {
        // C1, C2 ... must match the field names fillListData creates.
        const QString field = QStringLiteral("C%1").arg(c + 1);
        ReportObject caption = sampleText(QStringLiteral("Baslik%1").arg(c + 1), c * width, 0, width, 60,
                                    u("Sütun %1").arg(c + 1), Qt::AlignCenter, 8, true);
        caption.frame.setAll(true);
        header.objects << caption;
        ReportObject cell = sampleText(field, c * width, 0, width, 45, u("[<Liste.\"%1\">]").arg(field),
                                 Qt::AlignLeft | Qt::AlignVCenter, 8);
        cell.frame.bottom = true;
        master.objects << cell;
    }
    ReportBand footer = sampleBand(ReportBandKind::GroupFooter, QStringLiteral("GroupFooter1"), 55);
    // Sayi is summed here but shown in no column; %2.2n groups the thousands of the numbers.
    ReportObject count = sampleText(QStringLiteral("Sayi"), 0, 0, 900, 55,
                              u("Kayıt: [COUNT(MasterData1)]  Toplam: [SUM(<Liste.\"Sayi\">)]"),
                              Qt::AlignLeft | Qt::AlignVCenter, 9, true);
    count.displayFormat = QStringLiteral("%2.2n");
    footer.objects << count;
    ReportBand pageFooter = sampleBand(ReportBandKind::PageFooter, QStringLiteral("PageFooter1"), 50);
    pageFooter.objects << sampleText(QStringLiteral("SayfaNo"), 1300, 0, 600, 50, u("Sayfa [Page#]"),
                               Qt::AlignRight | Qt::AlignVCenter, 8);
    // The list template has no title or summary band.
    t.bands << header << group << master << footer << pageFooter;
    return t;
}

// The fields are Grup, Sayi, then C1..Cn, and each row lists its values in that same order. The
// group number is r / groupSize + 1: with groupSize 50, rows 0-49 form Grup 1 and row 50 starts
// Grup 2. qMax turns a groupSize of 0 or less into 1. Sayi is r % 97 + 0.5, e.g. 3.5 for row 100.
void SampleReport::fillListData(ReportDataRegistry& data, int rows, int columns, int groupSize) {
    QStringList fields{QStringLiteral("Grup"), QStringLiteral("Sayi")};
    for (int c = 0; c < columns; ++c)
        fields << QStringLiteral("C%1").arg(c + 1);
    auto source = std::make_shared<MemoryReportSource>(fields);
    for (int r = 0; r < rows; ++r) {
        QVariantList row{u("Grup %1").arg(r / qMax(1, groupSize) + 1), double(r % 97) + 0.5};
        for (int c = 0; c < columns; ++c)
            row << u("Değer %1-%2").arg(r + 1).arg(c + 1);
        source->addRow(row);
    }
    data.add(QStringLiteral("Liste"), source);
}
