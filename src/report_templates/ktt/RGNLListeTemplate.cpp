/*
 * Builds the portrait general ranking list of one exam. The page header carries the class, branch
 * and lesson title, the exam lines and the column captions. Each Sorgu row prints one student's
 * result. A report summary then prints participation, the averages, the lowest and highest Puan,
 * and the failed and passed counts with their shares. The summary reuses one row-count expression
 * and the failed count from the basarisizlar data set, so all of its figures count the same rows.
 * A page footer prints a rule and the page number.
 */
#include "RGNLListeTemplate.h"

#include "KttTemplateKit.h"

using K = KttTemplateKit;

ReportTemplate RGNLListeTemplate::make() {
    ReportTemplate t = K::page(QStringLiteral("RGNLListe"), QPageLayout::Portrait);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment center = Qt::AlignCenter;
    const QString pct = QStringLiteral("%2.2f");

    ReportBand header = K::band(ReportBandKind::PageHeader, QStringLiteral("PageHeader1"), 330);
    header.objects << K::logo(0, 0, 260, 210);
    // Class, branch and lesson come from the Sorgu data set. The lesson name goes through the
    // report's Uppercase function.
    header.objects << K::text(
        QStringLiteral("Baslik"), 280, 10, 930, 70,
        K::u("[<Sorgu.\"Sinif\">] / [Sorgu.\"Sube\"] SINIFI [Uppercase(<Sorgu.\"Ders\">)] DERSİ "),
        12, true, center);
    header.objects << K::text(QStringLiteral("Baslik2"), 280, 80, 930, 70,
                              K::u("GENEL DERECE LİSTESİ"), 14, true, center);
    K::addExamLines(header, 1220, 25, 680, 50);

    ReportBand rows =
        K::band(ReportBandKind::MasterData, QStringLiteral("MasterData1"), K::RowHeight);
    rows.dataSet = QStringLiteral("Sorgu");
    // The column widths add up to 1900, the width of the rules below. SN prints [Line], the
    // running row number. Hedef prints the distance to 71 percent: Yuzde 80 gives 9.00 and Yuzde
    // 60 gives -11.00.
    const QList<K::Column> columns = {
        {QStringLiteral("SN"), K::u("S.N."), 80, QStringLiteral("[Line]"), {}, center},
        {QStringLiteral("OgrNo"), K::u("Öğr. No"), 130, "[" + K::queryFieldRef("OgrNo") + "]", {}, center},
        {QStringLiteral("AdSoyad"),
         K::u("Ad Soyad"),
         470,
         "[" + K::queryFieldRef("Ad") + "] [" + K::queryFieldRef("Soyad") + "]",
         {},
         left},
        {QStringLiteral("SinifSube"),
         K::u("Sınıf / Şube"),
         170,
         "[" + K::queryFieldRef("Sinif") + "] / [" + K::queryFieldRef("Sube") + "]",
         {},
         center},
        {QStringLiteral("SS"), K::u("Soru Say."), 120, "[" + K::queryFieldRef("SS") + "]", {}, center},
        {QStringLiteral("D"), K::u("Doğru"), 120, "[" + K::queryFieldRef("D") + "]", {}, center},
        {QStringLiteral("Y"), K::u("Yanlış"), 120, "[" + K::queryFieldRef("Y") + "]", {}, center},
        {QStringLiteral("N"), K::u("Net"), 140, "[" + K::queryFieldRef("N") + "]", pct},
        {QStringLiteral("Puan"), K::u("Puan"), 150, "[" + K::queryFieldRef("Puan") + "]", pct},
        {QStringLiteral("Yuzde"), K::u("Yüzde"), 190, "% [" + K::queryFieldRef("Yuzde") + "]", pct},
        {QStringLiteral("Hedef"), K::u("Hedef %71"), 210, "% [" + K::queryFieldRef("Yuzde") + " - 71]", pct},
    };
    K::addColumns(header, 240, 90, rows, columns);

    // Summary: participation, averages, extremes, failed and passed.
    ReportBand summary =
        K::band(ReportBandKind::ReportSummary, QStringLiteral("ReportSummary1"), 300);
    // n is an expression string, not a number. It is pasted into every summary expression that
    // needs the row count, so participation, passed and both shares all use the same count.
    const QString n = QStringLiteral("COUNT(MasterData1,2)");
    const QString failed = K::u("<basarisizlar.\"basarisiz\">");
    // The parentheses around count are needed for the passed share. There the count is n - failed,
    // and without them * 100 / n would apply only to failed. For example, with n 25 and failed 5,
    // (25 - 5) * 100 / 25 gives 80. IIF gives 0 when no rows were printed.
    auto share = [&](const QString& count) {
        return "[IIF(" + n + " > 0, (" + count + ") * 100 / " + n + ", 0)]";
    };
    // Takes the object by value and returns the changed copy, so it can wrap a K::cell call
    // directly. The bold font and light grey fill mark the average cells.
    auto bold = [](ReportObject o) {
        o.font.setBold(true);
        o.fill = QColor(0xf0, 0xf0, 0xf0);
        return o;
    };
    summary.objects << K::rule(QStringLiteral("Cizgi1"), 0, 8, 1900, 5);
    summary.objects << K::text(QStringLiteral("Katilim"), 0, 20, 680, 55,
                               K::u("Katılım [") + n + K::u("] Öğrenci"), 9, true);
    summary.objects << K::text(QStringLiteral("Ortalamalar"), 680, 20, 290, 55,
                               K::u("Ortalamalar :"), 9, true, Qt::AlignRight | Qt::AlignVCenter);
    // Each x is the sum of the widths of the columns before it in the list, and each w is that
    // column's width. For example, D starts at 80 + 130 + 470 + 170 + 120 = 970 and is 120 wide.
    // This keeps every average in line with its column.
    const struct {
        const char* name;
        double x, w;
        const char* text;
    } averages[] = {
        {"OrtD", 970, 120, "[AVG(<Sorgu.\"D\">,MasterData1)]"},
        {"OrtY", 1090, 120, "[AVG(<Sorgu.\"Y\">,MasterData1)]"},
        {"OrtN", 1210, 140, "[AVG(<Sorgu.\"N\">,MasterData1)]"},
        {"OrtPuan", 1350, 150, "[AVG(<Sorgu.\"Puan\">,MasterData1)]"},
        {"OrtYuzde", 1500, 190, "% [AVG(<Sorgu.\"Yuzde\">,MasterData1)]"},
    };
    for (const auto& a : averages)
        summary.objects << bold(
            K::cell(QString::fromUtf8(a.name), a.x, 20, a.w, 55, K::u(a.text), pct));
    // The lowest and highest Puan are taken over the MasterData1 rows, the same rows the averages
    // use.
    summary.objects << K::text(QStringLiteral("EnKucukBaslik"), 0, 95, 300, 50,
                               K::u("En Küçük Puan"), 9, true);
    summary.objects << K::cell(QStringLiteral("EnKucuk"), 300, 95, 180, 50,
                               K::u("[MIN(<Sorgu.\"Puan\">,MasterData1)]"), pct);
    summary.objects << K::text(QStringLiteral("EnBuyukBaslik"), 0, 150, 300, 50,
                               K::u("En Büyük Puan"), 9, true);
    summary.objects << K::cell(QStringLiteral("EnBuyuk"), 300, 150, 180, 50,
                               K::u("[MAX(<Sorgu.\"Puan\">,MasterData1)]"), pct);

    summary.objects << K::text(QStringLiteral("BasarisizBaslik"), 680, 95, 290, 50,
                               K::u("Başarısız:"), 9, true, Qt::AlignRight | Qt::AlignVCenter);
    summary.objects << K::cell(QStringLiteral("Basarisiz"), 970, 95, 120, 50, "[" + failed + "]",
                               {}, Qt::AlignCenter);
    summary.objects << K::cell(QStringLiteral("BasarisizYuzde"), 1090, 95, 260, 50,
                               "% " + share(failed), pct);
    summary.objects << K::text(QStringLiteral("BasariliBaslik"), 680, 150, 290, 50,
                               K::u("Başarılı:"), 9, true, Qt::AlignRight | Qt::AlignVCenter);
    // The passed count is not read from data: it is derived as the row count minus the failed
    // count.
    summary.objects << K::cell(QStringLiteral("Basarili"), 970, 150, 120, 50,
                               "[" + n + " - " + failed + "]", {}, Qt::AlignCenter);
    summary.objects << K::cell(QStringLiteral("BasariliYuzde"), 1090, 150, 260, 50,
                               "% " + share(n + " - " + failed), pct);

    ReportBand footer = K::band(ReportBandKind::PageFooter, QStringLiteral("PageFooter1"), 60);
    footer.objects << K::rule(QStringLiteral("Cizgi2"), 0, 5, 1900, 2);
    footer.objects << K::text(QStringLiteral("SayfaNo"), 1300, 10, 600, 45,
                              K::u("Sayfa [Page#] / [TotalPages#]"), 8, false,
                              Qt::AlignRight | Qt::AlignVCenter);

    t.bands << header << rows << summary << footer;
    return t;
}
