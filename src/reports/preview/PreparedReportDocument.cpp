/*
 * Wraps one prepared report, taken by value and moved in, as a preview document. Page count, size,
 * margins and painting come straight from the report's page list. Text search folds both the query
 * and each text with TurkishFold and matches only text primitives. Exporting and saving go to
 * ReportExporter, PreparedReportOfficeExport and PreparedReportFile. Every writing method turns a
 * boolean result plus an optional error text into the single error string the preview expects,
 * where empty means success.
 */
#include "PreparedReportDocument.h"

#include "PreparedReportFile.h"
#include "PreparedReportOfficeExport.h"
#include "ReportExporter.h"
#include "ReportPainter.h"
#include "TurkishFold.h"

namespace {
// Dots per inch passed to every picture export.
constexpr double kExportImageDpi = 150.0;
}

PreparedReportDocument::PreparedReportDocument(PreparedReport report)
    : m_report(std::move(report)) {}

int PreparedReportDocument::pageCount() const {
    return m_report.pageCount();
}

QSizeF PreparedReportDocument::pageSize(int page) const {
    // page indexes the page list directly, so it must lie in 0..pageCount()-1.
    return m_report.pages[size_t(page)].size;
}

QMarginsF PreparedReportDocument::pageMargins(int page) const {
    return m_report.pages[size_t(page)].margins;
}

void PreparedReportDocument::paintPage(QPainter& painter, int page, const QRectF& target) const {
    ReportPainter::paintPage(painter, m_report.pages[size_t(page)], target);
}

QList<QRectF> PreparedReportDocument::find(int page, const QString& text) const {
    QList<QRectF> boxes;
    const QString wanted = TurkishFold::fold(text);
    // An empty query, or one that folds to empty, returns no boxes; without this check,
    // contains("") would match every text primitive on the page.
    if (wanted.isEmpty())
        return boxes;
    // The page's primitives are searched in their stored order; each matching text adds its whole
    // rect once, so two hits in one text still give a single box.
    for (const ReportPrimitive& p : m_report.pages[size_t(page)].primitives)
        if (p.kind == ReportPrimitive::Kind::Text && TurkishFold::fold(p.text).contains(wanted))
            boxes.append(p.rect);
    return boxes;
}

QString PreparedReportDocument::exportTo(PreviewExportKind kind, const QString& fileName) const {
    QString error;
    bool ok = false;
    // Each kind goes to its writer; the picture kinds share exportImages with their format name
    // and kExportImageDpi, and ODS, ODT and text go to PreparedReportOfficeExport.
    switch (kind) {
    case PreviewExportKind::Pdf:
        ok = ReportExporter::exportPdf(m_report, fileName, &error);
        break;
    case PreviewExportKind::Png:
        ok = ReportExporter::exportImages(m_report, fileName, "png", kExportImageDpi, &error);
        break;
    case PreviewExportKind::Jpeg:
        ok = ReportExporter::exportImages(m_report, fileName, "jpg", kExportImageDpi, &error);
        break;
    case PreviewExportKind::Tiff:
        ok = ReportExporter::exportImages(m_report, fileName, "tiff", kExportImageDpi, &error);
        break;
    case PreviewExportKind::Bmp:
        ok = ReportExporter::exportImages(m_report, fileName, "bmp", kExportImageDpi, &error);
        break;
    case PreviewExportKind::Csv:
        ok = ReportExporter::exportCsv(m_report, fileName, &error);
        break;
    case PreviewExportKind::Excel:
        ok = ReportExporter::exportXlsx(m_report, fileName, &error);
        break;
    case PreviewExportKind::Html:
        ok = ReportExporter::exportHtml(m_report, fileName, &error);
        break;
    case PreviewExportKind::Ods:
        ok = PreparedReportOfficeExport::exportOds(m_report, fileName, &error);
        break;
    case PreviewExportKind::Odt:
        ok = PreparedReportOfficeExport::exportOdt(m_report, fileName, &error);
        break;
    case PreviewExportKind::Text:
        ok = PreparedReportOfficeExport::exportText(m_report, fileName, &error);
        break;
    }
    if (ok)
        return {};
    // A writer that fails without giving an error text still yields a message naming the file.
    return error.isEmpty() ? QStringLiteral("%1 dosyası yazılamadı.").arg(fileName) : error;
}

QString PreparedReportDocument::saveTo(const QString& fileName) const {
    QString error;
    if (PreparedReportFile::save(m_report, fileName, &error))
        return {};
    return error.isEmpty() ? QStringLiteral("%1 dosyası yazılamadı.").arg(fileName) : error;
}
