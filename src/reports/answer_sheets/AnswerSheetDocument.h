#pragma once

#include "AnswerSheetPages.h"
#include "PreviewDocument.h"

// Answer forms as the report preview shows them: the sheets drawn as lines and circles on
// every device, so printing and PDF keep the exact geometry the reader relies on.
class AnswerSheetDocument : public PreviewDocument {
public:
    explicit AnswerSheetDocument(AnswerSheetPages pages);

    const AnswerSheetPages& pages() const { return m_pages; }

    int pageCount() const override;
    QSizeF pageSize(int page) const override;
    QMarginsF pageMargins(int page) const override;
    void paintPage(QPainter& painter, int page, const QRectF& target) const override;
    QList<QRectF> find(int page, const QString& text) const override;
    QString exportTo(PreviewExportKind kind, const QString& fileName) const override;

private:
    AnswerSheetPages m_pages;
};
