/*
 * Turns prepared pages into images; paintPage draws nothing and deviceFont returns the font as
 * given.
 */
#include "ReportPainter.h"

#include <QPainter>

void ReportPainter::paintPage(QPainter&, const PreparedPage&, const QRectF&) {}

// Sizes are in 0.1 mm, 254 to the inch: a 2100-wide page at 96 dpi gives round(793.7) = 794 pixels
// of plain white.
QImage ReportPainter::renderPage(const PreparedPage& page, double dpi) {
    const QSize size(qRound(page.size.width() / 254.0 * dpi), qRound(page.size.height() / 254.0 * dpi));
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

QFont ReportPainter::deviceFont(const QFont& font, double, double) { return font; }
