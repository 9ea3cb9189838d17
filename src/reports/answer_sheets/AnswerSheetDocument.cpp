#include "AnswerSheetDocument.h"

#include "TurkishFold.h"

namespace {

// Report units (1/96 inch) to the preview's tenths of a millimetre.
constexpr double kTenthMmPerUnit = 254.0 / 96.0;

} // namespace

AnswerSheetDocument::AnswerSheetDocument(AnswerSheetPages pages) : m_pages(std::move(pages)) {}

int AnswerSheetDocument::pageCount() const {
    return m_pages.pageCount();
}

QSizeF AnswerSheetDocument::pageSize(int) const {
    return AnswerSheetPages::paperSize() * kTenthMmPerUnit;
}

QMarginsF AnswerSheetDocument::pageMargins(int) const {
    // 10 mm at the sides; the 25-question sheets start 15 mm from the top.
    const bool small =
        m_pages.kind() == AnswerSheetKind::Kodsuz25 || m_pages.kind() == AnswerSheetKind::Kodlu25;
    return QMarginsF(100, small ? 150 : 100, 100, 100);
}

void AnswerSheetDocument::paintPage(QPainter& painter, int page, const QRectF& target) const {
    m_pages.paintPage(painter, page, target);
}

QList<QRectF> AnswerSheetDocument::find(int page, const QString& text) const {
    QList<QRectF> boxes;
    const QString wanted = TurkishFold::fold(text);
    if (wanted.isEmpty())
        return boxes;
    for (const AnswerSheetPages::PageText& t : m_pages.texts(page)) {
        if (TurkishFold::fold(t.text).contains(wanted)) {
            const QRectF& b = t.box;
            boxes << QRectF(b.topLeft() * kTenthMmPerUnit, b.size() * kTenthMmPerUnit);
        }
    }
    return boxes;
}

QString AnswerSheetDocument::exportTo(PreviewExportKind kind, const QString& fileName) const {
    // The form's own writer keeps the sheets on an A4 page at full resolution.
    if (kind == PreviewExportKind::Pdf)
        return m_pages.writePdf(fileName);
    return PreviewDocument::exportTo(kind, fileName);
}
