/*
 * Builds the landscape question-analysis template. The page header carries the logo, class title,
 * exam lines, and per question a numbered caption over an empty key cell. The data band gives each
 * Sorgu row a line number, name, one answer letter per question, D, Y, N, percentage and a bar.
 * The summary band shows per-question D, Y, B and percentage from the report variables D01, Y01,
 * B01 and so on, which make declares at 0 and names the template's beforePrint and page-start
 * handlers. The page footer carries page numbers.
 */
#include "RDetayTemplate.h"

#include "KttTemplateKit.h"

using K = KttTemplateKit;

namespace {

constexpr double NumberX = 0;
constexpr double NameX = 60;
constexpr double CellsX = 360;
constexpr double CellW = 40;
// The totals start right after the last question cell, CellsX + Columns × CellW; the noted 1960 is
// 40 columns of 40.
constexpr double DX = CellsX + RDetayTemplate::Columns * CellW; // 1960
constexpr double CountW = 115;                                  // D, Y
constexpr double ValueW = 131;                                  // N, %
constexpr double YX = DX + CountW;
constexpr double NX = YX + CountW;
constexpr double PX = NX + ValueW;
// 1960 + 115 + 115 + 131 + 131 = 2452.
constexpr double BarX = PX + ValueW; // 2452
constexpr double RowH = 36;

// Zero-padded to two digits, e.g. 7 gives "07", so names run D01, Soru07 and so on.
QString two(int k) {
    return QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
}

} // namespace

ReportTemplate RDetayTemplate::make(const QString& name, int firstQuestion) {
    ReportTemplate t = K::page(name, QPageLayout::Landscape);
    // The handler name follows the template name, e.g. a template named X calls XBeforePrint,
    // while every analysis template shares RDetayStartPage.
    t.beforePrint = name + QStringLiteral("BeforePrint");
    t.onStartPage = QStringLiteral("RDetayStartPage");
    // These names must match the [D01], [Y01], [B01] and D01 references the summary cells use.
    for (int k = 1; k <= Columns; ++k) {
        t.variables.insert(QStringLiteral("D") + two(k), 0);
        t.variables.insert(QStringLiteral("Y") + two(k), 0);
        t.variables.insert(QStringLiteral("B") + two(k), 0);
    }
    t.variables.insert(QStringLiteral("OCevap"), QString());
    const Qt::Alignment center = Qt::AlignCenter;
    // 120 units is 120 × 254 / 96 = 317.5 in 0.1 mm.
    const double barW = K::units(120);

    ReportBand header = K::band(ReportBandKind::PageHeader, QStringLiteral("PageHeader1"), 312);
    header.objects << K::logo(0, 0, 200, 165);
    header.objects << K::text(QStringLiteral("Baslik"), 220, 5, 1740, 70,
                              K::u("[<Sorgu.\"Sinif\">] / [Sorgu.\"Sube\"] SINIFI "), 14, true,
                              center);
    header.objects << K::text(QStringLiteral("Baslik2"), 220, 75, 1740, 70, K::u("SORU ANALİZİ"),
                              14, true, center);
    header.objects << K::text(QStringLiteral("Ders"), 220, 145, 1740, 35, QString(), 9, true,
                              center);
    K::addExamLines(header, 1980, 15, 790, 48);
    // Question numbers over the key letters.
    const double row1 = 180;
    const double row1H = 66; // tall enough for three digits turned upright
    // Key row from 246 to 298, just above the rule at 306.
    const double row2 = row1 + row1H;
    const double rowH = 52;
    for (int k = 1; k <= Columns; ++k) {
        const double x = CellsX + (k - 1) * CellW;
        // The shown question number, e.g. column 1 with firstQuestion 41 shows 41.
        const int q = firstQuestion + k - 1;
        ReportObject number = K::caption(QStringLiteral("Soru") + two(k), x, row1, CellW, row1H,
                                         QString::number(q), 6);
        number.wordWrap = false;
        if (q >= 100) // three digits stand upright in the narrow column
            number.rotation = 90;
        header.objects << number;
        ReportObject key =
            K::caption(QStringLiteral("C%1").arg(k), x, row2, CellW, rowH, QString(), 8);
        key.fill = QColor(0xfa, 0xf0, 0xc8);
        key.textColor = QColor(0x90, 0x10, 0x10);
        header.objects << key;
    }
    // TOPLAM spans D, Y and N (PX − DX = 361); BAŞARI spans % and the bar (2452 + 317.5 − 2321 =
    // 448.5).
    header.objects << K::caption(QStringLiteral("Toplam"), DX, row1, PX - DX, row1H,
                                 K::u("TOPLAM"));
    header.objects << K::caption(QStringLiteral("Basari"), PX, row1, BarX + barW - PX, row1H,
                                 K::u("BAŞARI"));
    // Covers number and name columns only in the second row, over the full CellsX width of 360.
    header.objects << K::caption(QStringLiteral("AdiSoyadi"), NumberX, row2, CellsX, rowH,
                                 K::u("ADI SOYADI"));
    const struct {
        const char* name;
        const char* text;
        double x, w;
    } totals[] = {{"BaslikD", "D", DX, CountW},
                  {"BaslikY", "Y", YX, CountW},
                  {"BaslikN", "N", NX, ValueW},
                  {"BaslikYuzde", "%", PX, ValueW},
                  {"BaslikGrafik", "GRAFİK", BarX, barW}};
    for (const auto& c : totals)
        header.objects << K::caption(QString::fromUtf8(c.name), c.x, row2, c.w, rowH, K::u(c.text));
    // Runs the full table width, BarX + barW = 2769.5.
    header.objects << K::rule(QStringLiteral("Cizgi1"), 0, 306, BarX + barW, 5);

    ReportBand rows = K::band(ReportBandKind::MasterData, QStringLiteral("MasterData1"), RowH);
    // One band per Sorgu record; the summary's SUM and AVG name this band as MasterData1.
    rows.dataSet = QStringLiteral("Sorgu");
    rows.objects << K::cell(QStringLiteral("SN"), NumberX, 0, NameX - NumberX, RowH,
                            QStringLiteral("[Line]"), {}, center, 7);
    rows.objects << K::cell(QStringLiteral("AdSoyad"), NameX, 0, CellsX - NameX, RowH,
                            K::u("[<Sorgu.\"Ad\">] [<Sorgu.\"Soyad\">]"), {},
                            Qt::AlignLeft | Qt::AlignVCenter, 7.5);
    for (int k = 1; k <= Columns; ++k) {
        // One character of the Cevap text, at the position of question q, fills each question
        // cell.
        const QString text =
            QStringLiteral("[Copy(<Sorgu.\"Cevap\">, %1, 1)]").arg(firstQuestion + k - 1);
        rows.objects << K::cell(QStringLiteral("Cevap") + two(k), CellsX + (k - 1) * CellW, 0,
                                CellW, RowH, text, {}, center, 8);
    }
    rows.objects << K::cell(QStringLiteral("D"), DX, 0, CountW, RowH, K::u("[<Sorgu.\"D\">]"), {},
                            center, 8);
    rows.objects << K::cell(QStringLiteral("Y"), YX, 0, CountW, RowH, K::u("[<Sorgu.\"Y\">]"), {},
                            center, 8);
    rows.objects << K::cell(QStringLiteral("N"), NX, 0, ValueW, RowH, K::u("[<Sorgu.\"N\">]"),
                            QStringLiteral("%2.2n"), Qt::AlignRight | Qt::AlignVCenter, 8);
    rows.objects << K::cell(QStringLiteral("Yuzde"), PX, 0, ValueW, RowH,
                            K::u("[<Sorgu.\"Yuzde\">]"), QStringLiteral("%2.2f"),
                            Qt::AlignRight | Qt::AlignVCenter, 8);
    // Inset 5 on each side and 6 from the top, so the 24-high bar leaves 6 above and below in the
    // 36-high row; a Yuzde of 50 fills half the box.
    rows.objects << K::bar(QStringLiteral("Bar1"), BarX + 5, 6, barW - 10, 24,
                           K::u("<Sorgu.\"Yuzde\">"), 100);

    // Totals: right, wrong and blank per question, the share right turned upright.
    ReportBand summary =
        K::band(ReportBandKind::ReportSummary, QStringLiteral("ReportSummary1"), 10 + 3 * 42 + 140);
    // 300 wide, leaving 60 at 300..360 for the line heads.
    summary.objects << K::caption(QStringLiteral("ToplamBaslik"), NumberX, 10, CellsX - 60,
                                  3 * 42 + 140, K::u("TOPLAM:"), 10);
    const struct {
        const char* label;
        double y, h;
    } lines[] = {{"D", 10, 42}, {"Y", 52, 42}, {"B", 94, 42}, {"%", 136, 140}};
    for (const auto& l : lines) {
        const QString label = K::u(l.label);
        ReportObject head =
            K::caption(QStringLiteral("Satir") +
                           (label == QStringLiteral("%") ? QStringLiteral("Yuzde") : label),
                       CellsX - 60, l.y, 60, l.h, label, 9);
        summary.objects << head;
        for (int k = 1; k <= Columns; ++k) {
            const QString name =
                (label == QStringLiteral("%") ? QStringLiteral("P") : label) + two(k);
            QString text;
            if (label == QStringLiteral("%"))
                text = QStringLiteral("[IIF(<Line#> > 0, D%1 * 100 / <Line#>, 0)]").arg(two(k));
            else
                text = QStringLiteral("[%1%2]").arg(label, two(k));
            ReportObject o =
                K::cell(QStringLiteral("Toplam") + name, CellsX + (k - 1) * CellW, l.y, CellW, l.h,
                        text, label == QStringLiteral("%") ? QStringLiteral("%2.2f") : QString(),
                        center, label == QStringLiteral("%") ? 7 : 6);
            // Questions whose totals stay 0 print blank.
            o.hideZeros = true;
            if (label == QStringLiteral("%"))
                o.rotation = 90;
            summary.objects << o;
        }
    }
    // Overall totals sit only on the D line (y 10, 42 high); D, Y and N are summed over the data
    // band while the percentage is averaged.
    summary.objects << K::cell(QStringLiteral("ToplamD"), DX, 10, CountW, 42,
                               K::u("[SUM(<Sorgu.\"D\">,MasterData1)]"), QStringLiteral("%2.2n"),
                               center, 6.5);
    summary.objects << K::cell(QStringLiteral("ToplamY"), YX, 10, CountW, 42,
                               K::u("[SUM(<Sorgu.\"Y\">,MasterData1)]"), QStringLiteral("%2.2n"),
                               center, 6.5);
    summary.objects << K::cell(QStringLiteral("ToplamN"), NX, 10, ValueW, 42,
                               K::u("[SUM(<Sorgu.\"N\">,MasterData1)]"), QStringLiteral("%2.2n"),
                               Qt::AlignRight | Qt::AlignVCenter, 6.5);
    summary.objects << K::cell(QStringLiteral("OrtYuzde"), PX, 10, ValueW, 42,
                               K::u("[AVG(<Sorgu.\"Yuzde\">,MasterData1)]"),
                               QStringLiteral("%2.2f"), Qt::AlignRight | Qt::AlignVCenter, 6.5);

    ReportBand footer = K::band(ReportBandKind::PageFooter, QStringLiteral("PageFooter1"), 50);
    // Ends at 2770, level with the bar column's right edge.
    footer.objects << K::text(QStringLiteral("SayfaNo"), 2170, 5, 600, 40,
                              K::u("Sayfa [Page#] / [TotalPages#]"), 8, false,
                              Qt::AlignRight | Qt::AlignVCenter);

    // Bands in print order: header, data, summary, footer.
    t.bands << header << rows << summary << footer;
    return t;
}
