/*
 * Builds the portrait layout of the answer-choice frequency report and returns it as a
 * ReportTemplate. A page header holds the logo, the title, the exam lines and a rule. A group
 * header starts a block each time the booklet field KT changes and holds the two caption rows. The
 * data rows come from the Frekans data set. Each caption in the booklet band gets a matching cell
 * in the rows band at the same x and width, so every value prints under its caption. A gap band
 * closes each booklet and a page footer prints the page number.
 */
#include "RFrekansTemplate.h"

#include "KttTemplateKit.h"

using K = KttTemplateKit;

namespace {

// Builds the quoted reference to a Frekans column: for example, field("KT") gives <Frekans."KT">.
// It is used inside [ ] expressions and as the group condition.
QString field(const QString& name) {
    return K::u("<Frekans.\"") + name + QStringLiteral("\">");
}

// Share of the booklet's results, in percent.
QString share(const QString& count) {
    // IIF makes a booklet whose Toplam is 0 print 0 instead of dividing by zero. For example,
    // DogruToplam 30 of Toplam 40 gives 30 * 100 / 40 = 75, which %2.2f prints as 75.00.
    const QString total = field(QStringLiteral("Toplam"));
    return "[IIF(" + total + " > 0, " + field(count) + " * 100 / " + total + ", 0)]";
}

} // namespace

ReportTemplate RFrekansTemplate::make() {
    ReportTemplate t = K::page(QStringLiteral("RFrekans"), QPageLayout::Portrait);
    const Qt::Alignment center = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString pct = QStringLiteral("%2.2f");

    ReportBand header = K::band(ReportBandKind::PageHeader, QStringLiteral("PageHeader1"), 240);
    header.objects << K::logo(0, 0, 240, 200);
    header.objects << K::text(QStringLiteral("Baslik"), 260, 50, 940, 90,
                              K::u("SORU FREKANS ANALİZİ"), 16, true, center);
    K::addExamLines(header, 1220, 35, 680, 50);
    header.objects << K::rule(QStringLiteral("Cizgi1"), 0, 225, 1900, 4);

    ReportBand booklet = K::band(ReportBandKind::GroupHeader, QStringLiteral("GroupHeader1"), 210);
    // The booklet block breaks each time KT changes. reprintOnNewPage repeats the booklet title
    // and both caption rows when a booklet runs over a page, because the captions live in this
    // band and not in the page header.
    booklet.condition = field(QStringLiteral("KT"));
    booklet.reprintOnNewPage = true;
    booklet.objects << K::text(QStringLiteral("Kitapcik"), 0, 5, 900, 60,
                               K::u("[<Frekans.\"KT\">] KİTAPÇIĞI"), 11, true);

    ReportBand rows = K::band(ReportBandKind::MasterData, QStringLiteral("MasterData1"), 45);
    rows.dataSet = QStringLiteral("Frekans");
    const double top = 75;  // first caption row
    const double sub = 140; // second caption row
    const double capH = 65;
    booklet.objects << K::caption(QStringLiteral("BaslikSoru"), 0, top, 90, capH, K::u("Soru"));
    booklet.objects << K::caption(QStringLiteral("BaslikNo"), 0, sub, 90, capH, K::u("No"));
    rows.objects << K::cell(QStringLiteral("SoruNo"), 0, 0, 90, 45,
                            "[" + field(QStringLiteral("SoruNo")) + "]", {}, center, 8, true);
    // x is the running left edge of the next column group. The DOĞRU group spans 245 (key 60,
    // count 85, share 100), so x is 335 after it.
    double x = 90;
    // DOĞRU: the key letter, the count and the share.
    booklet.objects << K::caption(QStringLiteral("BaslikDogru"), x, top, 245, capH, K::u("DOĞRU"));
    booklet.objects << K::caption(QStringLiteral("BaslikDogruSik"), x, sub, 60, capH, K::u("Şık"));
    booklet.objects << K::caption(QStringLiteral("BaslikDogruSayi"), x + 60, sub, 85, capH,
                                  K::u("Sayı"));
    booklet.objects << K::caption(QStringLiteral("BaslikDogruYuzde"), x + 145, sub, 100, capH,
                                  K::u("%"));
    ReportObject keyCell =
        K::cell(QStringLiteral("DogruCevap"), x, 0, 60, 45,
                "[" + field(QStringLiteral("DogruCevap")) + "]", {}, center, 8, true);
    keyCell.fill = QColor(0xe3, 0xf2, 0xe3);
    rows.objects << keyCell;
    rows.objects << K::cell(QStringLiteral("DogruToplam"), x + 60, 0, 85, 45,
                            "[" + field(QStringLiteral("DogruToplam")) + "]", {}, center);
    rows.objects << K::cell(QStringLiteral("DogruYuzde"), x + 145, 0, 100, 45,
                            share(QStringLiteral("DogruToplam")), pct, right);
    x += 245;
    // Each group takes countW + shareW. YANLIŞ takes 185 and moves x from 335 to 520. The five
    // letters take 180 each, which leaves x at 1420. Object names are built from the field name,
    // so every caption and cell name differs.
    const struct {
        const char* caption;
        const char* field;
        double countW, shareW;
    } groups[] = {{"YANLIŞ", "YanlisToplam", 85, 100},
                  {"A", "AToplam", 85, 95},
                  {"B", "BToplam", 85, 95},
                  {"C", "Ctoplam", 85, 95},
                  {"D", "DToplam", 85, 95},
                  {"E", "EToplam", 85, 95}};
    for (const auto& g : groups) {
        const QString name = QString::fromUtf8(g.field);
        booklet.objects << K::caption(QStringLiteral("Baslik") + name, x, top, g.countW + g.shareW,
                                      capH, K::u(g.caption));
        booklet.objects << K::caption(QStringLiteral("Baslik") + name + QStringLiteral("Sayi"), x,
                                      sub, g.countW, capH, K::u("Sayı"));
        booklet.objects << K::caption(QStringLiteral("Baslik") + name + QStringLiteral("Yuzde"),
                                      x + g.countW, sub, g.shareW, capH, K::u("%"));
        rows.objects << K::cell(name, x, 0, g.countW, 45, "[" + field(name) + "]", {}, center);
        rows.objects << K::cell(name + QStringLiteral("Yuzde"), x + g.countW, 0, g.shareW, 45,
                                share(name), pct, right);
        x += g.countW + g.shareW;
    }
    // Share right as a bar (box 156 units).
    const QString total = field(QStringLiteral("Toplam"));
    // The bar starts 15 units right of the last column, at 1435. Unlike share(), its value is a
    // fraction, not a percent: for example, 30 / 40 = 0.75. It falls back to 0 when Toplam is 0.
    rows.objects << K::bar(QStringLiteral("Bar1"), x + 15, 8, K::units(156), 29,
                           "IIF(" + total + " > 0, " + field(QStringLiteral("DogruToplam")) +
                               " / " + total + ", 0)",
                           1, true);

    // Room between booklets.
    ReportBand gap = K::band(ReportBandKind::GroupFooter, QStringLiteral("GroupFooter1"), 80);
    // Binding the footer to the booklet group makes the 80-unit gap follow each booklet's last
    // row.
    gap.group = QStringLiteral("GroupHeader1");

    ReportBand footer = K::band(ReportBandKind::PageFooter, QStringLiteral("PageFooter1"), 50);
    footer.objects << K::text(QStringLiteral("SayfaNo"), 1300, 5, 600, 40,
                              K::u("Sayfa [Page#] / [TotalPages#]"), 8, false, right);

    t.bands << header << booklet << rows << gap << footer;
    return t;
}
