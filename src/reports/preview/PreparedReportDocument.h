#pragma once

#include "PreparedReport.h"
#include "PreviewDocument.h"

// A prepared report as the preview shows it: pages painted by the report painter, found
// texts boxed where they print, exports written by the report exporter.
class PreparedReportDocument : public PreviewDocument {
public:
    explicit PreparedReportDocument(PreparedReport report);

    const PreparedReport& report() const { return m_report; }

    int pageCount() const override;
    QSizeF pageSize(int page) const override;
    QMarginsF pageMargins(int page) const override;
    void paintPage(QPainter& painter, int page, const QRectF& target) const override;
    QList<QRectF> find(int page, const QString& text) const override;
    QString exportTo(PreviewExportKind kind, const QString& fileName) const override;
    bool canSave() const override { return true; }
    QString saveTo(const QString& fileName) const override;

private:
    PreparedReport m_report;
};
