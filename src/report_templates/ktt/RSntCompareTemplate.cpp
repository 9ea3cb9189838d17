/*
 * Builds the RSntCompare portrait template as bands in print order: a page header, a class group
 * header, a lesson group header, an exam group header that receives the column captions, the
 * detail rows of the Sorgu data set, a footer of averages for each exam, and the shared page
 * footer. The three group headers nest by their conditions on the Sorgu fields Sinif, Ders and
 * SinavKd. The averages footer borrows its height from RSnfCompareTemplate, so both templates size
 * it the same way.
 */
#include "RSntCompareTemplate.h"

#include "CompareTemplateParts.h"
#include "KttTemplateKit.h"
#include "RSnfCompareTemplate.h"

using K = KttTemplateKit;

ReportTemplate RSntCompareTemplate::make() {
    ReportTemplate t = K::page(QStringLiteral("RSntCompare"), QPageLayout::Portrait);
    ReportBand header =
        CompareTemplateParts::pageHeader(K::u("SINIFLARIN TÜM SINAV KARŞILAŞTIRMALARI"), false);

    // Each class on a page of its own; the class shows in the lesson line.
    ReportBand classBand = K::band(ReportBandKind::GroupHeader, QStringLiteral("GroupHeader1"), 0);
    // This band holds no objects. Its only work is the page break on each new Sinif value, because
    // the class name prints in the lesson band.
    classBand.condition = K::u("<Sorgu.\"Sinif\">");
    classBand.startNewPage = true;

    ReportBand lesson = K::band(ReportBandKind::GroupHeader, QStringLiteral("GroupHeader2"), 75);
    lesson.condition = K::u("<Sorgu.\"Ders\">");
    lesson.objects << K::text(QStringLiteral("DersBaslik"), 0, 10, 1200, 60,
                              K::u("Ders: [Sorgu.\"Ders\"]"), 11, true);
    lesson.objects << K::text(QStringLiteral("SinifBaslik"), 1300, 10, 600, 60,
                              K::u("Sınıf : [Sorgu.\"Sinif\"]"), 11, true,
                              Qt::AlignRight | Qt::AlignVCenter);

    ReportBand exam = K::band(ReportBandKind::GroupHeader, QStringLiteral("GroupHeader3"), 110);
    exam.condition = K::u("<Sorgu.\"SinavKd\">");
    ReportBand rows =
        K::band(ReportBandKind::MasterData, QStringLiteral("MasterData1"), K::RowHeight);
    rows.dataSet = QStringLiteral("Sorgu");
    // The column captions go into the exam header, 15 units down, and the cells go into the detail
    // band.
    CompareTemplateParts::addColumns(exam, 15, rows, true);

    ReportBand averages = K::band(ReportBandKind::GroupFooter, QStringLiteral("GroupFooter1"),
                                  RSnfCompareTemplate::FooterHeight);
    // Tying the footer to GroupHeader3 closes each exam with its averages, rather than each lesson
    // or class.
    averages.group = QStringLiteral("GroupHeader3");
    CompareTemplateParts::addAverages(averages, true, true);

    t.bands << header << classBand << lesson << exam << rows << averages
            << CompareTemplateParts::pageFooter();
    return t;
}
