/*
 * Defines the item-analysis report's built-in A4 template and fills the two in-memory data sets it
 * reads. The title band shows school, exam, scope and six summary figures. The page header repeats
 * the column captions, the master band prints one row per question from the items set, and the
 * summary band draws one bar per score bin. addData must produce exactly the field names the
 * template's expressions use: the item fields follow kColumns, and the summary set is one row
 * whose histogram fields are numbered from 1, like the template's bars.
 */
#include "ItemAnalysisReport.h"

#include "BuiltInTemplates.h"
#include "ItemAnalysis.h"
#include "MemoryReportSource.h"
#include "ReportDataRegistry.h"

#include <algorithm>
#include <memory>

namespace {

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCenter = Qt::AlignCenter;

// The font starts at size 10 and setPointSizeF then sets the real size. Positions are in the same
// units as kColumns, where 1900 spans 190 mm.
ReportObject text(const QString& name, double x, double y, double w, double h, const QString& t,
                  Qt::Alignment align = kLeft, double size = 8, bool bold = false) {
    ReportObject o = ReportObject::makeText(name, QRectF(x, y, w, h), t);
    o.alignment = align;
    o.font = QFont(QStringLiteral("DejaVu Sans"), 10);
    o.font.setPointSizeF(size);
    o.font.setBold(bold);
    return o;
}

// Cells sit at y 0 of their band with a grey frame on every side; header and data rows both use
// them, so their columns line up.
ReportObject cell(const QString& name, double x, double w, double h, const QString& t,
                  Qt::Alignment align = kCenter, bool bold = false) {
    ReportObject o = text(name, x, 0, w, h, t, align, 8, bold);
    o.frame.setAll(true);
    o.frame.color = QColor(0x90, 0x90, 0x90);
    return o;
}

ReportBand band(ReportBandKind kind, const QString& name, double height) {
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    return b;
}

// Example: "KR20" gives <Madde Analizi Özet."KR20">. Text objects wrap this in square brackets to
// print it, and the bars use it bare as their value.
QString summaryField(const QString& field) {
    return QStringLiteral("<%1.\"%2\">").arg(ItemAnalysisReport::summaryDataSet(), field);
}

QString itemField(const QString& field) {
    return QStringLiteral("[<%1.\"%2\">]").arg(ItemAnalysisReport::itemsDataSet(), field);
}

// Columns of the question table: caption, field, x, width (0.1 mm, 190 mm in all).
struct Column {
    const char* caption;
    const char* field;
    double x, w;
};
// Each x is the previous x plus its width: 0+110=110, 110+120=230, and so on up to 1470+430=1900,
// the full width.
const Column kColumns[] = {
    {"Soru", "Soru", 0, 110},
    {"Cevap", "Cevap", 110, 120},
    {"Güçlük\r(p)", "Gucluk", 230, 150},
    {"Ayırt Ed.\r(D)", "AyirtEdicilik", 380, 160},
    {"Nokta Çift\rSerili (r)", "NoktaCiftSerili", 540, 170},
    {"A", "A", 710, 130},
    {"B", "B", 840, 130},
    {"C", "C", 970, 130},
    {"D", "D", 1100, 130},
    {"E", "E", 1230, 130},
    {"Boş", "Bos", 1360, 110},
    {"Uyarı", "Uyari", 1470, 430},
};

// An empty optional becomes a null QVariant, so a missing discrimination, point-biserial or KR-20
// is stored as no value instead of a number.
QVariant optional(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant();
}

// A share as a percentage with one decimal, the key's marked.
QString share(double value, bool isKey) {
    // Example: 0.4567 gives "45,7" (the Turkish locale uses a comma), and "45,7 ✓" for the key's
    // option. These shares are text, so the template sets no display format on columns A..E.
    const QString percent = QLocale(QLocale::Turkish).toString(value * 100, 'f', 1);
    return isKey ? percent + QStringLiteral(" ✓") : percent;
}

} // namespace

ReportTemplate ItemAnalysisReport::makeTemplate() {
    ReportTemplate t;
    t.name = templateName();
    t.setA4(QPageLayout::Portrait);

    // The title band is 520 tall; its lowest object, the note at y 460 with height 50, ends at
    // 510.
    ReportBand title = band(ReportBandKind::ReportTitle, QStringLiteral("ReportTitle1"), 520);
    ReportObject logo = ReportObject::makePicture(QStringLiteral("Logo"), QRectF(0, 0, 250, 250),
                                                  QStringLiteral("<ayar.\"logo\">"));
    title.objects << logo;
    title.objects << text(QStringLiteral("Okul"), 280, 0, 1620, 70,
                          QStringLiteral("[<ayar.\"OKUL\">]"), kCenter, 11, true);
    title.objects << text(QStringLiteral("Baslik"), 280, 80, 1620, 90,
                          QStringLiteral("MADDE ANALİZİ"), kCenter, 15, true);
    title.objects << text(QStringLiteral("Sinav"), 280, 175, 1620, 60,
                          QStringLiteral("[%1]").arg(summaryField(QStringLiteral("Sinav"))),
                          kCenter, 10, true);
    title.objects << text(QStringLiteral("Kapsam"), 280, 235, 1620, 55,
                          QStringLiteral("[%1]").arg(summaryField(QStringLiteral("Kapsam"))),
                          kCenter, 9);
    // The test's figures in one framed strip.
    const struct {
        const char* caption;
        const char* field;
        const char* format;
    } figures[] = {{"Öğrenci", "Ogrenci", "%d"},
                   {"Soru", "SoruSayisi", "%d"},
                   {"Ortalama Doğru", "Ortalama", "%2.2f"},
                   {"Std. Sapma", "StandartSapma", "%2.2f"},
                   {"Medyan", "Medyan", "%2.2f"},
                   {"KR-20", "KR20", "%2.2f"}};
    // Each of the six strips is 1900/6 ≈ 316.7 wide and starts at i*fw, so together they cover the
    // full width.
    const double fw = 1900.0 / 6;
    for (int i = 0; i < 6; ++i) {
        ReportObject caption = text(QStringLiteral("OzetBaslik%1").arg(i + 1), i * fw, 320, fw, 60,
                                    QString::fromUtf8(figures[i].caption), kCenter, 8, true);
        caption.fill = QColor(0xe8, 0xe8, 0xe8);
        caption.frame.setAll(true);
        title.objects << caption;
        ReportObject value =
            text(QStringLiteral("Ozet%1").arg(i + 1), i * fw, 380, fw, 70,
                 QStringLiteral("[%1]").arg(summaryField(QString::fromLatin1(figures[i].field))),
                 kCenter, 10, true);
        // "%d" prints counts as integers; "%2.2f" prints the averages and KR-20 with two decimals.
        value.displayFormat = QString::fromLatin1(figures[i].format);
        value.frame.setAll(true);
        title.objects << value;
    }
    title.objects << text(QStringLiteral("Aciklama"), 0, 460, 1900, 50,
                          QStringLiteral("Seçenek sütunları öğrencilerin yüzdesidir; ✓ doğru "
                                         "cevabı gösterir. Ayırt edicilik: üst %27 ile alt %27 "
                                         "grubun doğru oranı farkı."),
                          kLeft, 7);
    t.bands << title;

    // The page header band holds the column captions on a shaded fill, with word wrap for the
    // longer ones.
    ReportBand header = band(ReportBandKind::PageHeader, QStringLiteral("PageHeader1"), 90);
    for (const Column& c : kColumns) {
        ReportObject o = cell(QStringLiteral("Baslik") + QString::fromLatin1(c.field), c.x, c.w, 90,
                              QString::fromUtf8(c.caption), kCenter, true);
        o.wordWrap = true;
        o.fill = QColor(0xd8, 0xe0, 0xea);
        header.objects << o;
    }
    t.bands << header;

    // The master band prints once per row of the items set. The three statistic columns get two
    // decimals, and the warning column is left-aligned in dark red.
    ReportBand master = band(ReportBandKind::MasterData, QStringLiteral("MasterData1"), 50);
    master.dataSet = itemsDataSet();
    for (const Column& c : kColumns) {
        const QString field = QString::fromLatin1(c.field);
        ReportObject o = cell(field, c.x, c.w, 50, itemField(field),
                              field == QLatin1String("Uyari") ? kLeft : kCenter);
        if (field == QLatin1String("Gucluk") || field == QLatin1String("AyirtEdicilik") ||
            field == QLatin1String("NoktaCiftSerili"))
            o.displayFormat = QStringLiteral("%2.2f");
        if (field == QLatin1String("Uyari"))
            o.textColor = QColor(0xa0, 0x10, 0x10);
        master.objects << o;
    }
    t.bands << master;

    // The score distribution: one bar a tenth of the questions right.
    ReportBand summary = band(ReportBandKind::ReportSummary, QStringLiteral("ReportSummary1"),
                              120 + ItemAnalysis::kHistogramBins * 55);
    // The band height 120 + 55n leaves room for the last row, which starts at 110 + 55(n−1) and
    // ends at 105 + 55n.
    summary.objects << text(QStringLiteral("DagilimBaslik"), 0, 40, 1900, 60,
                            QStringLiteral("PUAN DAĞILIMI (doğru cevap yüzdesine göre öğrenci "
                                           "sayısı)"),
                            kLeft, 10, true);
    // For bin b, the label is right-aligned in 0..250, the bar spans 280..1680, and the count sits
    // at 1700. The bar's maximum of 100 matches the Oran values built in addData.
    for (int b = 0; b < ItemAnalysis::kHistogramBins; ++b) {
        const double y = 110 + b * 55;
        const QString n = QString::number(b + 1);
        summary.objects << text(
            QStringLiteral("Aralik") + n, 0, y, 250, 50,
            QStringLiteral("[%1]").arg(summaryField(QStringLiteral("Aralik") + n)), kRight, 8);
        ReportObject bar =
            ReportObject::makeBar(QStringLiteral("Cubuk") + n, QRectF(280, y + 8, 1400, 34),
                                  summaryField(QStringLiteral("Oran") + n), 100);
        bar.barColor = QColor(0x4a, 0x6f, 0xa5);
        summary.objects << bar;
        summary.objects << text(
            QStringLiteral("Sayi") + n, 1700, y, 200, 50,
            QStringLiteral("[%1]").arg(summaryField(QStringLiteral("Sayi") + n)), kLeft, 8, true);
    }
    t.bands << summary;

    ReportBand footer = band(ReportBandKind::PageFooter, QStringLiteral("PageFooter1"), 60);
    // Date, page number and total pages are engine expressions evaluated at print time.
    footer.objects << text(QStringLiteral("Tarih"), 0, 5, 900, 50,
                           QStringLiteral("[FormatDateTime('dd.mm.yyyy', Date)]"), kLeft, 7);
    footer.objects << text(QStringLiteral("SayfaNo"), 1000, 5, 900, 50,
                           QStringLiteral("Sayfa [Page#] / [TotalPages#]"), kRight, 7);
    t.bands << footer;
    return t;
}

void ItemAnalysisReport::registerTemplate(BuiltInTemplates& templates) {
    // The factory lambda builds a fresh template on each call.
    templates.add({kind(), templateName(), seedName(), [] { return makeTemplate(); }});
}

void ItemAnalysisReport::addData(ReportDataRegistry& data, const ItemAnalysis& analysis,
                                 const Heading& heading) {
    // The item field names come from kColumns, so they match the master band's cell expressions.
    QStringList itemFields;
    for (const Column& c : kColumns)
        itemFields << QString::fromLatin1(c.field);
    auto items = std::make_shared<MemoryReportSource>(itemFields);
    for (const ItemAnalysis::Item& item : analysis.items()) {
        // Row order must follow kColumns: question, key letter, difficulty, discrimination,
        // point-biserial, then one share per option from A onward, then blank share and warning.
        QVariantList row{item.question, QString(item.key), item.difficulty,
                         optional(item.discrimination), optional(item.pointBiserial)};
        for (int o = 0; o < ItemAnalysis::kOptions; ++o)
            row << share(item.optionShare[o], item.key == QChar(u'A' + o));
        row << share(item.blankShare, false) << item.warning;
        items->addRow(row);
    }
    data.add(itemsDataSet(), items);

    QStringList summaryFields{QStringLiteral("Sinav"),    QStringLiteral("Kapsam"),
                              QStringLiteral("Ogrenci"),  QStringLiteral("SoruSayisi"),
                              QStringLiteral("Ortalama"), QStringLiteral("StandartSapma"),
                              QStringLiteral("Medyan"),   QStringLiteral("KR20")};
    // These values sit in the same positions as summaryFields; the histogram loop appends to both
    // lists in step.
    QVariantList values{heading.exam,        heading.scope,
                        analysis.students(), int(analysis.items().size()),
                        analysis.mean(),     analysis.standardDeviation(),
                        analysis.median(),   optional(analysis.kr20())};
    // The largest bin sets the scale. Example: counts 3, 12 and 6 give Oran 25, 100 and 50. An
    // all-zero histogram gives 0 for each bin, with no division.
    int largest = 0;
    for (const ItemAnalysis::Bin& bin : analysis.histogram())
        largest = std::max(largest, bin.count);
    for (int b = 0; b < analysis.histogram().size(); ++b) {
        const ItemAnalysis::Bin& bin = analysis.histogram().at(b);
        const QString n = QString::number(b + 1);
        summaryFields << QStringLiteral("Aralik") + n << QStringLiteral("Sayi") + n
                      << QStringLiteral("Oran") + n;
        values << bin.label << bin.count << (largest ? bin.count * 100.0 / largest : 0.0);
    }
    auto summary = std::make_shared<MemoryReportSource>(summaryFields);
    summary->addRow(values);
    data.add(summaryDataSet(), summary);
}
