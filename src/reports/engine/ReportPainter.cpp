/*
 * Draws prepared page primitives onto a QPainter that is scaled from page units into a target
 * rectangle, and renders a page into a white QImage. paintPage sets one transform for the whole
 * page, then paints the primitives in list order, so later ones cover earlier ones. Text
 * primitives carry lines already broken at preparation and are only positioned here. renderPage
 * sizes an image from the page size and a resolution, then hands it to paintPage.
 */
#include "ReportPainter.h"

#include "ReportTextLayout.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>

QFont ReportPainter::deviceFont(const QFont& font, double deviceDpi, double unitsToDevice) {
    Q_UNUSED(unitsToDevice);
    // The painter is scaled so that one unit is 0.1 mm; a font of p points must then be
    // p * 254/72 units high, whatever the device's own resolution.
    QFont f = ReportTextLayout::reportFont(font);
    // A point size is rescaled by ReferenceDpi / deviceDpi, so the same point size comes out the
    // same on paper on every device; a pixel-sized font is first turned into points at the
    // device's resolution.
    if (font.pointSizeF() > 0)
        f.setPointSizeF(font.pointSizeF() * ReportTextLayout::ReferenceDpi / deviceDpi);
    else if (font.pixelSize() > 0)
        f.setPointSizeF(font.pixelSize() * 72.0 / deviceDpi);
    return f;
}

namespace {

QPen pen(const QColor& color, double width, Qt::PenStyle style) {
    // Flat caps end lines exactly at their given points, so frame sides do not run past the box
    // corners; a width of 0 or less still draws one unit wide.
    QPen p(color, qMax(width, 0.0), style);
    p.setCapStyle(Qt::FlatCap);
    if (width <= 0)
        p.setWidthF(1.0);
    return p;
}

void paintFrame(QPainter& painter, const ReportPrimitive& p) {
    if (!(p.frameLeft || p.frameTop || p.frameRight || p.frameBottom))
        return;
    painter.setPen(pen(p.lineColor, p.lineWidth, p.lineStyle));
    const QRectF& r = p.rect;
    if (p.frameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (p.frameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (p.frameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (p.frameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void fillBox(QPainter& painter, const ReportPrimitive& p) {
    if (!p.fill.isValid())
        return;
    if (p.fill2.isValid()) {
        // The gradient runs left to right across the box, from fill to fill2.
        QLinearGradient g(p.rect.topLeft(), p.rect.topRight());
        g.setColorAt(0, p.fill);
        g.setColorAt(1, p.fill2);
        painter.fillRect(p.rect, g);
    } else {
        painter.fillRect(p.rect, p.fill);
    }
}

} // namespace

void ReportPainter::paintPage(QPainter& painter, const PreparedPage& page, const QRectF& target) {
    if (page.size.isEmpty())
        return;
    painter.save();
    // The two axes are scaled separately, so a target with another aspect ratio stretches the
    // page.
    const double sx = target.width() / page.size.width();
    const double sy = target.height() / page.size.height();
    painter.translate(target.topLeft());
    painter.scale(sx, sy);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPaintDevice* device = painter.device();
    const double dpi = device ? device->logicalDpiY() : 96.0;

    QFont lastFont;
    bool haveFont = false;
    for (const ReportPrimitive& p : page.primitives) {
        switch (p.kind) {
        case ReportPrimitive::Kind::Text: {
            fillBox(painter, p);
            if (!p.lines.isEmpty()) {
                // The font is set again only when it differs from the last one set, so a run of
                // primitives with the same font sets it once.
                if (!haveFont || !(p.font == lastFont)) {
                    painter.setFont(deviceFont(p.font, dpi, sx));
                    lastFont = p.font;
                    haveFont = true;
                }
                painter.setPen(p.textColor);
                // Only the horizontal alignment is taken from the primitive; each line is centred
                // vertically in its own rect and drawn as a single line, because line breaking was
                // already done.
                const int flags = (p.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter |
                                  Qt::TextDontClip | Qt::TextSingleLine;
                if (p.rotation == 90) {
                    painter.save();
                    // Moving to the box's bottom-left corner and rotating by -90 degrees makes x
                    // run upward, so the line rects, which are given in that rotated frame, read
                    // from bottom to top.
                    painter.translate(p.rect.left(), p.rect.bottom());
                    painter.rotate(-90);
                    for (const ReportTextLine& l : p.lines)
                        painter.drawText(l.rect, flags, l.text);
                    painter.restore();
                } else {
                    // Moved by hand rather than by a saved and restored painter: on a PDF each
                    // save and restore writes the whole painter state again, for every cell.
                    const QPointF at = p.rect.topLeft();
                    for (const ReportTextLine& l : p.lines)
                        painter.drawText(l.rect.translated(at), flags, l.text);
                }
            }
            paintFrame(painter, p);
            break;
        }
        case ReportPrimitive::Kind::Line:
            painter.setPen(pen(p.lineColor, p.lineWidth, p.lineStyle));
            painter.drawLine(p.rect.topLeft(), p.rect.bottomRight());
            break;
        case ReportPrimitive::Kind::Rect:
        case ReportPrimitive::Kind::Bar:
            fillBox(painter, p);
            // With a line width of 0 the box gets no outline and is only filled.
            if (p.lineWidth > 0) {
                painter.setPen(pen(p.lineColor, p.lineWidth, p.lineStyle));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(p.rect);
            }
            break;
        case ReportPrimitive::Kind::Image:
            painter.drawImage(p.rect, p.image);
            break;
        }
    }
    painter.restore();
}

QImage ReportPainter::renderPage(const PreparedPage& page, double dpi) {
    // The page size is in 0.1 mm, so dividing by 254 gives inches; e.g. an A4 width of 2100 at 96
    // dpi gives 2100 / 254 * 96 ≈ 793.7, rounded to 794 pixels, and never less than 1.
    const QSize size(qMax(1, qRound(page.size.width() / 254.0 * dpi)),
                     qMax(1, qRound(page.size.height() / 254.0 * dpi)));
    QImage image(size, QImage::Format_RGB32);
    // Dots per metre are dpi / 0.0254; e.g. 96 dpi gives 3780, so the image records the resolution
    // it was drawn at.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}
