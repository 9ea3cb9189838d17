/*
 * Builds the portrait comparison of all exams of one class. The page header, column layout,
 * averages and page footer all come from CompareTemplateParts. A group header breaks on each
 * SinavKd, with the Sorgu rows below it. A group footer of averages, bound to that group, closes
 * each exam.
 */
#include "RSnfCompareTemplate.h"

#include "CompareTemplateParts.h"
#include "KttTemplateKit.h"

using K = KttTemplateKit;

ReportTemplate RSnfCompareTemplate::make() {
    ReportTemplate t = K::page(QStringLiteral("RSnfCompare"), QPageLayout::Portrait);
    ReportBand header =
        CompareTemplateParts::pageHeader(K::u("SINIFIN TÜM SINAV KARŞILAŞTIRMALARI"), true);

    ReportBand exam = K::band(ReportBandKind::GroupHeader, QStringLiteral("GroupHeader1"), 120);
    exam.condition = K::u("<Sorgu.\"SinavKd\">");
    ReportBand rows =
        K::band(ReportBandKind::MasterData, QStringLiteral("MasterData1"), K::RowHeight);
    rows.dataSet = QStringLiteral("Sorgu");
    CompareTemplateParts::addColumns(exam, 25, rows, true);

    ReportBand averages =
        K::band(ReportBandKind::GroupFooter, QStringLiteral("GroupFooter1"), FooterHeight);
    averages.group = QStringLiteral("GroupHeader1");
    CompareTemplateParts::addAverages(averages, true, true);

    t.bands << header << exam << rows << averages << CompareTemplateParts::pageFooter();
    return t;
}
