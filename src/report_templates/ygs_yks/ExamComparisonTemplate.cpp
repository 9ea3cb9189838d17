/*
 * Builds the comparison templates of an exam family, one per Kind. shapeOf picks the name suffix,
 * grouping field, titles, chart category and chart height. addLeadColumns adds the identifying
 * columns, ahead of one net column per netTests entry and one column per score. The group header
 * carries the logo, the titles, the student's photo and lines (for history only) and the captions
 * placed by ExamColumnTable::build. The detail band holds the cells, and the group footer charts
 * the score fields over the group's rows.
 */
#include "ExamComparisonTemplate.h"

#include "ExamColumnTable.h"
#include "ExamTemplateFamily.h"
#include "ExamTemplateKit.h"

using K = ExamTemplateKit;

namespace {

struct Shape {
    QString templateSuffix;
    QString groupField;
    QString title;
    QString subtitle;
    QString chartCategory;
    double chartHeight;
};

// A family counts as YKS only when its key is exactly "YKS". That changes the history titles and
// some wording.
Shape shapeOf(const ExamTemplateFamily& family, ExamComparisonTemplate::Kind kind) {
    const bool yks = family.key == QLatin1String("YKS");
    switch (kind) {
    case ExamComparisonTemplate::Kind::StudentHistory:
        return {QStringLiteral("OGRTS1"),
                QStringLiteral("OgrNo"),
                yks ? K::u("ÖĞRENCİ TÜM SINAV KARŞILAŞTIRMALARI")
                    : K::u("[<Sorgu.\"Sinif\">].SINIFLAR"),
                yks ? QString() : K::u("ÖĞRENCİ GİRMİŞ OLDUĞU TÜM SINAVLAR"),
                QStringLiteral("SinavKd"),
                510};
    case ExamComparisonTemplate::Kind::Branches:
        return {QStringLiteral("SNFTS1"),
                QStringLiteral("Sinavkd"),
                K::u("[<Sorgu.\"Sinif\">]. SINIFLAR [<Sorgu.\"Sinavkd\">]  NOLU SINAVIN "),
                yks ? K::u("ŞUBE KARŞILAŞTIRILMASI") : K::u("SINIFLARIN KARŞILAŞTIRILMASI"),
                QStringLiteral("Sube"),
                700};
    case ExamComparisonTemplate::Kind::BranchExams:
        // One bar group per exam: the rows of a branch differ only in the exam.
        return {QStringLiteral("SNFTS2"),
                QStringLiteral("Sube"),
                yks ? K::u("[<Sorgu.\"Sinif\">]  SINIFLAR [<Sorgu.\"Sube\">] ŞUBESİ")
                    : K::u("[<Sorgu.\"Sinif\">]. SINIFLAR [<Sorgu.\"Sube\">] ŞUBESİ"),
                K::u("SINAV KARŞILAŞTIRILMASI"),
                QStringLiteral("Sinavkd"),
                700};
    case ExamComparisonTemplate::Kind::ClassExams:
        return {QStringLiteral("GNLTS"),
                QStringLiteral("Sinif"),
                K::u("[<Sorgu.\"Sinif\">]. SINIFLAR "),
                K::u("SINAV KARŞILAŞTIRILMASI"),
                QStringLiteral("Sinavkd"),
                700};
    }
    // This is reached only for a value outside the four kinds, and it gives empty strings and a
    // zero chart height.
    return {};
}

// Each lead column has a single caption level, so ExamColumnTable stretches it down over both
// header levels. Branches shows the class and branch in one cell and has no exam name.
void addLeadColumns(ExamColumnTable& table, ExamComparisonTemplate::Kind kind) {
    using Kd = ExamComparisonTemplate::Kind;
    // The exam code column (its caption and query field differ between the kinds), the exam
    // name and the number of students.
    auto examCode = [&](const QString& caption, const QString& name, double width) {
        table.add({{caption}, name, K::field(name), width, {}, K::Center});
    };
    auto examName = [&](double width) {
        table.add({{K::u("Sınav Adı")},
                   QStringLiteral("Sinavad"),
                   QLatin1Char(' ') + K::field(QStringLiteral("Sinavad")),
                   width,
                   {},
                   K::Left});
    };
    auto studentCount = [&] {
        table.add({{K::u("Öğrenci Sayısı")},
                   QStringLiteral("OgrSay"),
                   K::field(QStringLiteral("OgrSay")),
                   115,
                   {},
                   K::Center});
    };
    switch (kind) {
    case Kd::StudentHistory:
        examCode(QStringLiteral("KOD"), QStringLiteral("SinavKd"), 110);
        examName(330);
        break;
    case Kd::Branches:
        table.add({{QStringLiteral("SINIF")},
                   QStringLiteral("SinifSube"),
                   QStringLiteral("[<Sorgu.\"Sinif\">]-[<Sorgu.\"Sube\">]"),
                   120,
                   {},
                   K::Center});
        studentCount();
        break;
    case Kd::BranchExams:
        examCode(K::u("Sınav Kodu"), QStringLiteral("SinavKd"), 120);
        examName(300);
        studentCount();
        break;
    case Kd::ClassExams:
        examCode(QStringLiteral("SINAV KOD"), QStringLiteral("Sinavkd"), 120);
        examName(300);
        studentCount();
        break;
    }
}

} // namespace

ReportTemplate ExamComparisonTemplate::make(const ExamTemplateFamily& family, Kind kind) {
    const Shape shape = shapeOf(family, kind);
    ReportTemplate t =
        K::page(QStringLiteral("R%1%2").arg(family.key, shape.templateSuffix), false, 100.0);
    const double width = t.printableRect().width();
    const bool history = kind == Kind::StudentHistory;
    if (history)
        t.beforePrint = QStringLiteral("RYGSOGRTS1BeforePrint");

    ExamColumnTable table;
    table.setLeafCaptionPoints(6);
    addLeadColumns(table, kind);
    // More than four tests narrows the net columns from 120 to 95 and widens the scores from 110
    // to 115. Weights are shares of the total, so only their ratios matter.
    const bool many = family.netTests.size() > 4;
    for (const ExamTemplateFamily::Part& test : family.netTests) {
        const QString f = test.prefix + QStringLiteral("N");
        // Neighbouring net columns share "NETLER" on level 0, so it prints once across all of
        // them.
        table.add({{QStringLiteral("NETLER"), test.caption},
                   f,
                   K::field(f),
                   many ? 95 : 120,
                   QStringLiteral("%2.2f"),
                   K::Right});
    }
    for (const ExamTemplateFamily::Score& s : family.scores)
        table.add({{family.scoresCaption, s.shortCaption},
                   s.field,
                   K::field(s.field),
                   many ? 115 : 110,
                   QStringLiteral("%2.2f"),
                   K::Right});

    // The group header carries the page's head: each group starts a page of its own.
    const double top = history ? 330 : 230;
    ReportBand head =
        K::band(ReportBandKind::GroupHeader, QStringLiteral("GroupHeader1"), top + 110);
    // The header repeats on each page a group spills onto, as well as starting it.
    head.condition = K::sorgu(shape.groupField);
    head.startNewPage = true;
    head.reprintOnNewPage = true;
    head.objects << K::logo(QRectF(0, 0, 200, 200));
    const double titleWidth = history ? width - 220 - 220 : width - 440;
    head.objects << K::text(QStringLiteral("Baslik"), QRectF(220, 15, titleWidth, 75), shape.title,
                            shape.subtitle.isEmpty() ? 14 : 14, true, K::Center);
    if (!shape.subtitle.isEmpty())
        head.objects << K::text(QStringLiteral("Baslik2"), QRectF(220, 95, titleWidth, 65),
                                shape.subtitle, 12, true, K::Center);
    if (history) {
        head.objects << K::photo(QStringLiteral("Picture2"), QRectF(width - 170, 0, 170, 205));
        const double y = 215;
        head.objects << K::text(QStringLiteral("OgrenciNo"), QRectF(0, y, 420, 50),
                                K::u("Öğrenci No : [<Sorgu.\"OgrNo\">]"), 9, true);
        head.objects << K::text(QStringLiteral("SinifSube"), QRectF(430, y, 520, 50),
                                K::u("Sınıf: [<Sorgu.\"Sinif\">]   Şubesi: [<Sorgu.\"Sube\">]"), 9,
                                true);
        head.objects << K::text(QStringLiteral("AdSoyad"), QRectF(960, y, width - 960 - 180, 50),
                                K::u("Adı Soyadı : [<Sorgu.\"Ad\">] [<Sorgu.\"Soyad\">]"), 9, true);
        head.objects << K::rule(QStringLiteral("BaslikCizgi"), 0, 280, width, 3.0);
    } else {
        head.objects << K::rule(QStringLiteral("BaslikCizgi"), 0, 205, width, 3.0);
    }

    // build reads row.height for the cell height, so the band must be given its height before that
    // call.
    ReportBand row = K::band(ReportBandKind::MasterData, QStringLiteral("MasterData1"), 48);
    row.dataSet = QStringLiteral("Sorgu");
    table.build(head, top, 55, row, width, 7, 7.5);

    ReportBand foot = K::band(ReportBandKind::GroupFooter, QStringLiteral("GroupFooter1"),
                              shape.chartHeight + 60);
    // Binding the footer to the head closes each group with a chart of that group's rows.
    foot.group = head.name;
    QStringList series, titles;
    // There is one series per score, titled with its short caption.
    for (const ExamTemplateFamily::Score& s : family.scores) {
        series << K::sorgu(s.field);
        titles << s.shortCaption;
    }
    ReportObject chart =
        ReportObject::makeChart(QStringLiteral("Chart1"), QRectF(0, 40, width, shape.chartHeight),
                                K::sorgu(shape.chartCategory), series);
    chart.seriesTitles = titles;
    chart.showLegend = true;
    // The chart takes its values from the rows of the detail band.
    chart.chartDataBand = row.name;
    foot.objects << chart;

    t.bands << head << row << foot << K::pageFooter(width);
    return t;
}
