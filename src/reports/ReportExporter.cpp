/*
 * Each export call returns false without writing anything or filling the error string, and
 * tableRows returns an empty list, so callers take the failure path for every format.
 */
#include "ReportExporter.h"

bool ReportExporter::exportPdf(const PreparedReport&, const QString&, QString*, int, int) { return false; }
bool ReportExporter::exportImages(const PreparedReport&, const QString&, const QByteArray&, double,
                                  QString*, QStringList*) {
    return false;
}
bool ReportExporter::exportCsv(const PreparedReport&, const QString&, QString*, QChar) { return false; }
bool ReportExporter::exportXlsx(const PreparedReport&, const QString&, QString*) { return false; }
bool ReportExporter::exportHtml(const PreparedReport&, const QString&, QString*) { return false; }
QList<QVariantList> ReportExporter::tableRows(const PreparedReport&) { return {}; }
