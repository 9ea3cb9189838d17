/*
 * Builds the RSnvCompare portrait template: a page header, one group header per Ders value that
 * also receives the column captions, the Sorgu detail rows, a 90-unit footer of averages closing
 * each lesson, and the shared page footer.
 */
#include "RSnvCompareTemplate.h"

#include "CompareTemplateParts.h"
#include "KttTemplateKit.h"

using K = KttTemplateKit;

ReportTemplate RSnvCompareTemplate::make() {
    ReportTemplate t = K::page(QStringLiteral("RSnvCompare"), QPageLayout::Portrait);
    ReportBand header =
        CompareTemplateParts::pageHeader(K::u("SINIFIN TÜM SINAV KARŞILAŞTIRMALARI"), true);

    ReportBand lesson = K::band(ReportBandKind::GroupHeader, QStringLiteral("GroupHeader1"), 120);
    lesson.condition = K::u("<Sorgu.\"Ders\">");
    ReportBand rows =
        K::band(ReportBandKind::MasterData, QStringLiteral("MasterData1"), K::RowHeight);
    rows.dataSet = QStringLiteral("Sorgu");
    CompareTemplateParts::addColumns(lesson, 25, rows, false);

    ReportBand averages = K::band(ReportBandKind::GroupFooter, QStringLiteral("GroupFooter1"), 90);
    // Bound to the lesson header, so the averages close each Ders group.
    averages.group = QStringLiteral("GroupHeader1");
    CompareTemplateParts::addAverages(averages, false, false);

    t.bands << header << lesson << rows << averages << CompareTemplateParts::pageFooter();
    return t;
}
