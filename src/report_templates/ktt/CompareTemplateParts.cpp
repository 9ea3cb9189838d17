/*
 * Builds bands shared by the comparison templates. columns() is the one description of the table:
 * addColumns lays it out as captions and row cells and puts a score bar after it, and addAverages
 * walks the same list to place average cells under Dogru to Puan. Both agree only when called with
 * the same branches flag. pageHeader and pageFooter give fixed page bands.
 */
#include "CompareTemplateParts.h"

#include "KttTemplateKit.h"

using K = KttTemplateKit;

namespace {

// Identifying columns first, then five measures. Without branches SinavAd is 545 wide; with
// branches it is 300 and Sinif, Sube and OgrSay (75 + 85 + 85 = 245) fill the difference, so the
// table is 1445 wide either way.
QList<K::Column> columns(bool branches) {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment center = Qt::AlignCenter;
    // Used only by the five measure columns, which also take Column's default right alignment.
    const QString pct = QStringLiteral("%2.2f");
    QList<K::Column> c = {
        {QStringLiteral("SN"), K::u("S.N."), 70, QStringLiteral("[Line]"), {}, center},
        {QStringLiteral("SinavTar"), K::u("Sınav Tarihi"), 180, K::queryField("SinavTar"), {}, center},
        {QStringLiteral("SinavKd"), K::u("Sınav Kodu"), 150, K::queryField("SinavKd"), {}, left},
        {QStringLiteral("SinavAd"),
         K::u("Sınav Adı"),
         branches ? 300.0 : 545.0,
         K::queryField("SinavAd"),
         {},
         left},
    };
    if (branches) {
        c << K::Column{QStringLiteral("Sinif"), K::u("Sınıf"), 75, K::queryField("Sinif"), {}, center};
        c << K::Column{QStringLiteral("Sube"), K::u("Şube"), 85, K::queryField("Sube"), {}, center};
        c << K::Column{QStringLiteral("OgrSay"), K::u("Öğr.\nSay"), 85, K::queryField("OgrSay"), {}, center};
    }
    c << K::Column{QStringLiteral("SoruSay"), K::u("Soru Say."), 100, K::queryField("SoruSay"), pct};
    c << K::Column{QStringLiteral("Dogru"), K::u("Doğru"), 100, K::queryField("Dogru"), pct};
    c << K::Column{QStringLiteral("Yanlis"), K::u("Yanlış"), 100, K::queryField("Yanlis"), pct};
    c << K::Column{QStringLiteral("Net"), K::u("Net"), 100, K::queryField("Net"), pct};
    c << K::Column{QStringLiteral("Puan"), K::u("Puan"), 100, K::queryField("Puan"), pct};
    return c;
}

} // namespace

ReportBand CompareTemplateParts::pageHeader(const QString& title, bool lessonLine) {
    ReportBand header = K::band(ReportBandKind::PageHeader, QStringLiteral("PageHeader1"), 230);
    header.objects << K::logo(0, 0, 240, 200);
    // With the lesson line the title moves up from 60 to 30 so it ends at 110, above the lesson
    // line at 115.
    header.objects << K::text(QStringLiteral("Baslik"), 260, lessonLine ? 30 : 60, 1380, 80, title,
                              15, true, Qt::AlignCenter);
    if (lessonLine)
        header.objects << K::text(QStringLiteral("DersBaslik"), 260, 115, 1380, 60,
                                  K::u("DERS: [Uppercase(<Sınav Tanımları.\"Ders\">)]"), 11, true,
                                  Qt::AlignCenter);
    header.objects << K::rule(QStringLiteral("Cizgi1"), 0, 215, 1900, 4);
    return header;
}

void CompareTemplateParts::addColumns(ReportBand& header, double captionY, ReportBand& rows,
                                      bool branches) {
    // Captions are 85 high; x is the table's right edge (1445), and the bar starts 15 past it, 139
    // units being 139 × 254 / 96 ≈ 367.8 in 0.1 mm.
    const double x = K::addColumns(header, captionY, 85, rows, columns(branches));
    // Score as a bar (box 139 units, full at 100).
    rows.objects << K::bar(QStringLiteral("Bar1"), x + 15, 9, K::units(139), 30,
                           K::u("<Sorgu.\"Puan\">"), 100);
}

void CompareTemplateParts::addAverages(ReportBand& footer, bool branches, bool chart) {
    // Columns Dogru .. Puan start after the identifying ones.
    double x = 0;
    const QList<K::Column> cols = columns(branches);
    int i = 0;
    // Sums the widths before Dogru, so the label spans them: without branches 70 + 180 + 150 + 545
    // + 100 = 1045. i is left on Dogru.
    while (cols[i].name != QStringLiteral("Dogru"))
        x += cols[i++].width;
    footer.objects << K::text(QStringLiteral("Ortalamalar"), 0, 5, x, 55, K::u("Ortalamalar :   "),
                              9, true, Qt::AlignRight | Qt::AlignVCenter);
    // i advances one column per field, so Dogru, Yanlis, Net and Puan must follow each other in
    // that order in columns().
    for (const char* field : {"Dogru", "Yanlis", "Net", "Puan"}) {
        const K::Column& c = cols[i++];
        // The expression averages the field over the data band named MasterData1.
        ReportObject o = K::cell(
            QStringLiteral("Ort") + QString::fromUtf8(field), x, 5, c.width, 55,
            K::u("[AVG(<Sorgu.\"") + QString::fromUtf8(field) + QStringLiteral("\">,MasterData1)]"),
            QStringLiteral("%2.2f"), Qt::AlignRight | Qt::AlignVCenter, 8, true);
        o.fill = QColor(0xf0, 0xf0, 0xf0);
        footer.objects << o;
        x += c.width;
    }
    if (chart) {
        // Placed 90 below the averages and 130 shorter than the footer, so the footer must be
        // taller than 130 for the chart to have any height.
        ReportObject o = ReportObject::makeChart(
            QStringLiteral("Chart1"), QRectF(100, 90, 1700, footer.height - 130),
            K::u("<Sorgu.\"Sube\">"), {K::u("<Sorgu.\"Puan\">")});
        o.seriesTitles = {QStringLiteral("Puan")};
        o.showLegend = false;
        o.xAxisTitle = K::u("Şube");
        o.yAxisTitle = QStringLiteral("Puan");
        o.barColor = QColor(0x2e, 0x6d, 0xb4);
        footer.objects << o;
    }
}

ReportBand CompareTemplateParts::pageFooter() {
    ReportBand footer = K::band(ReportBandKind::PageFooter, QStringLiteral("PageFooter1"), 50);
    footer.objects << K::rule(QStringLiteral("Cizgi2"), 0, 5, 1900, 2);
    footer.objects << K::text(QStringLiteral("SayfaNo"), 1300, 10, 600, 40,
                              K::u("Sayfa [Page#] / [TotalPages#]"), 8, false,
                              Qt::AlignRight | Qt::AlignVCenter);
    return footer;
}
