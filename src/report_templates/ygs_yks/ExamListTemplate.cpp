/*
 * Builds the two ranking-list templates of an exam family from an ExamColumnTable. general and
 * subjects fill the table left to right: first the four fixed student columns, then a
 * right/wrong/net triple per test or per subject, then the family's score columns. build then lays
 * the header captions and the MasterData cells out of that table on one page and adds the summary
 * and the footer. ListSizes carries the sizes every step reads, so one value set drives all
 * columns of a list.
 */
#include "ExamListTemplate.h"

#include "ExamColumnTable.h"
#include "ExamTemplateFamily.h"
#include "ExamTemplateKit.h"

using K = ExamTemplateKit;

namespace {

// Sizes for one list layout: the column sizes handed to ExamColumnTable::add, the point sizes of
// group captions, single-column captions and cells, and the data row height. general and subjects
// pick the set from the family's listLandscape flag.
struct ListSizes {
    double fixed[4]; // Sira, No, Ad Soyad, Sınıf
    double dy;       // right and wrong columns
    double net;
    double score;
    double captionPoints;
    double leafPoints; // captions of the single columns
    double cellPoints;
    double rowHeight;
};

// The columns every list starts with: the running row number from [Line#], the student number, the
// first and last name joined with a leading space, and the class as Sinif-Sube (Sinif 11 and Sube
// A print as 11-A).
void addFixedColumns(ExamColumnTable& table, const ListSizes& s) {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment center = Qt::AlignCenter;
    table.add({{QStringLiteral("Sira")},
               QStringLiteral("Sira"),
               QStringLiteral("[Line#]"),
               s.fixed[0],
               {},
               center});
    table.add({{QStringLiteral("No")},
               QStringLiteral("OgrNo"),
               QStringLiteral("[<Sorgu.\"OgrNo\">]"),
               s.fixed[1],
               {},
               center});
    table.add({{QStringLiteral("Ad Soyad")},
               QStringLiteral("AdSoyad"),
               QStringLiteral(" [<Sorgu.\"Ad\">] [<Sorgu.\"Soyad\">]"),
               s.fixed[2],
               {},
               left});
    table.add({{K::u("Sınıf")},
               QStringLiteral("SinifSube"),
               QStringLiteral("[<Sorgu.\"Sinif\">]-[<Sorgu.\"Sube\">]"),
               s.fixed[3],
               {},
               center});
}

// Right, wrong and net of one test or subject under `captions`.
void addCounts(ExamColumnTable& table, const QStringList& captions, const QString& prefix,
               const QString& dCaption, const QString& yCaption, const ListSizes& s) {
    // The three columns share one prefix: prefix "T" gives fields TD, TY and TN, and only the net
    // column gets the two-decimal format. In the general list the caption path is {"Türkçe",
    // "Doğru"}; in the subject list it is {section, subject, "D"}.
    const struct {
        QString caption, suffix;
        double weight;
        QString format;
    } cols[] = {{dCaption, QStringLiteral("D"), s.dy, {}},
                {yCaption, QStringLiteral("Y"), s.dy, {}},
                {QStringLiteral("Net"), QStringLiteral("N"), s.net, QStringLiteral("%2.2f")}};
    for (const auto& c : cols) {
        const QString field = prefix + c.suffix;
        table.add({captions + QStringList{c.caption}, field,
                   QStringLiteral("[%1]").arg(K::sorgu(field)), c.weight, c.format,
                   Qt::AlignRight | Qt::AlignVCenter});
    }
}

// One column per family score under the shared scoresCaption, e.g. "YGS PUANLARI" over "YGS -1-",
// reading field YGS1 and printed with two decimals.
void addScores(ExamColumnTable& table, const ExamTemplateFamily& family, const ListSizes& s) {
    for (const ExamTemplateFamily::Score& score : family.scores)
        table.add({{family.scoresCaption, score.listCaption},
                   score.field,
                   QStringLiteral("[%1]").arg(K::sorgu(score.field)),
                   s.score,
                   QStringLiteral("%2.2f"),
                   Qt::AlignRight | Qt::AlignVCenter});
}

ReportTemplate build(const ExamTemplateFamily& family, const QString& name, bool landscape,
                     double sideMargin, const QString& title, const ExamColumnTable& table,
                     const ListSizes& s) {
    ReportTemplate t = K::page(name, landscape, sideMargin);
    const double width = t.printableRect().width();
    // A caption tree of more than two levels gets slightly taller levels. The header grows by one
    // level height per caption level under the 230-high title block: two levels give 230 + 2 × 50
    // = 330, three give 230 + 3 × 52 = 386.
    const double levelHeight = table.levels() > 2 ? 52 : 50;
    const double top = 230;

    ReportBand header = K::band(ReportBandKind::PageHeader, QStringLiteral("PageHeader1"),
                                top + table.levels() * levelHeight);
    header.objects << K::logo(QRectF(0, 0, 220, 200));
    // right is the width kept for the exam block at the right edge; the titles fill the space
    // between it and the 220-wide logo plus a 20 gap.
    const double right = 760;
    header.objects << K::text(QStringLiteral("Baslik"), QRectF(240, 20, width - 240 - right, 75),
                              title, 14, true, Qt::AlignCenter);
    header.objects << K::text(QStringLiteral("Baslik2"), QRectF(240, 100, width - 240 - right, 65),
                              K::u("GENEL DERECE LİSTESİ"), 12, true, Qt::AlignCenter);
    const double rx = width - right + 20;
    header.objects << K::text(
        QStringLiteral("SinavAdi"), QRectF(rx, 25, right - 20, 50),
        K::u("Sınav Adı     : [%1]").arg(family.definitionField(QStringLiteral("SinavAd"))), 8);
    ReportObject date = K::text(
        QStringLiteral("SinavTarihi"), QRectF(rx, 80, right - 20, 50),
        K::u("Sınav Tarihi : [%1]").arg(family.definitionField(QStringLiteral("SnvTar"))), 8);
    // The date comes from the SnvTar field of the family's definition data set, shown as
    // day.month.year.
    date.displayFormat = QStringLiteral("dd.mm.yyyy");
    header.objects << date;
    // Unlike the name and the date, the code is read from the Sorgu row itself.
    header.objects << K::text(QStringLiteral("SinavKodu"), QRectF(rx, 135, right - 20, 50),
                              K::u("Sınav Kodu  : [<Sorgu.\"SinavKd\">]"), 8);

    ReportBand master =
        K::band(ReportBandKind::MasterData, QStringLiteral("MasterData1"), s.rowHeight);
    master.dataSet = QStringLiteral("Sorgu");
    // table.build puts the captions into the header from y = top downward and the value cells into
    // the MasterData band bound to Sorgu, so each Sorgu record prints one row.
    table.build(header, top, levelHeight, master, width, s.captionPoints, s.cellPoints);

    ReportBand summary =
        K::band(ReportBandKind::ReportSummary, QStringLiteral("ReportSummary1"), 150);
    summary.objects << K::rule(QStringLiteral("OzetCizgi"), 0, 10, width, 3.0);
    // COUNT over MasterData1 counts the printed rows as participants; MIN and MAX take the TopN
    // field over the same band.
    summary.objects << K::text(QStringLiteral("Katilim"), QRectF(0, 40, 600, 55),
                               K::u("Katılım [COUNT(MasterData1,2)] Öğrenci"), 9, true);
    ReportObject min = K::text(QStringLiteral("EnKucukNet"), QRectF(650, 40, 600, 55),
                               K::u("En Küçük Net : [MIN(<Sorgu.\"TopN\">,MasterData1)]"), 9, true);
    min.displayFormat = QStringLiteral("%2.2f");
    summary.objects << min;
    ReportObject max = K::text(QStringLiteral("EnBuyukNet"), QRectF(1300, 40, 600, 55),
                               K::u("En Büyük Net : [MAX(<Sorgu.\"TopN\">,MasterData1)]"), 9, true);
    max.displayFormat = QStringLiteral("%2.2f");
    summary.objects << max;

    // The bands are stored in print order: header, data rows, summary, footer.
    t.bands << header << master << summary << K::pageFooter(width);
    return t;
}

} // namespace

ReportTemplate ExamListTemplate::general(const ExamTemplateFamily& family) {
    const bool yks = family.listLandscape;
    // Landscape (YKS) and portrait (YGS) size sets differ in every column, e.g. a name column of
    // 330 against 230.
    const ListSizes s = yks ? ListSizes{{70, 110, 330, 100}, 68, 92, 100, 7, 6, 7, 42}
                            : ListSizes{{65, 85, 230, 75}, 72, 79, 92, 7, 5, 6.5, 42};
    ExamColumnTable table;
    table.setLeafCaptionPoints(s.leafPoints);
    addFixedColumns(table, s);
    // One right/wrong/net group per list test, captioned with the family's long or short
    // Doğru/Yanlış words.
    for (const ExamTemplateFamily::Part& test : family.listTests)
        addCounts(table, {test.caption}, test.prefix, family.listDY[0], family.listDY[1], s);
    addScores(table, family, s);
    return build(family, QStringLiteral("R%1L1").arg(family.key), family.listLandscape,
                 family.listSideMargin, K::u("[<Sorgu.\"Sinif\">]  SINIFLAR"), table, s);
}

ReportTemplate ExamListTemplate::subjects(const ExamTemplateFamily& family) {
    const bool yks = family.listLandscape;
    // The subject list has far more columns, so the landscape set shrinks the right/wrong columns
    // to 29 and the cell text to 4.5 points.
    const ListSizes s = yks ? ListSizes{{60, 80, 200, 70}, 29, 52, 60, 5, 4.5, 4.5, 36}
                            : ListSizes{{70, 95, 280, 85}, 40, 78, 85, 6, 6, 6, 38};
    ExamColumnTable table;
    table.setLeafCaptionPoints(s.leafPoints);
    addFixedColumns(table, s);
    for (const ExamTemplateFamily::Section& section : family.sections)
        for (const ExamTemplateFamily::Part& part : section.parts)
            addCounts(table, {section.caption, part.caption}, part.prefix, QStringLiteral("D"),
                      QStringLiteral("Y"), s);
    addScores(table, family, s);
    // The subject list is always landscape: true is passed whatever the family's listLandscape
    // says.
    ReportTemplate t =
        build(family, QStringLiteral("R%1L2").arg(family.key), true, family.listSideMargin,
              K::u("[<Sorgu.\"Sinif\">]  SINIFLAR DERS"), table, s);
    // With the YKS sizes the caption (5), leaf (4.5) and cell (4.5) texts all fall under 6 points
    // and are condensed. The YGS sizes are all 6, so no YGS text changes.
    if (yks) {
        // Sixty-odd columns on one landscape page: the narrow face of the report font.
        for (ReportBand& band : t.bands)
            if (band.kind == ReportBandKind::MasterData || band.kind == ReportBandKind::PageHeader)
                for (ReportObject& o : band.objects)
                    if (o.kind == ReportObjectKind::Text && o.font.pointSizeF() < 6)
                        o.font.setStretch(QFont::Condensed);
    }
    return t;
}
