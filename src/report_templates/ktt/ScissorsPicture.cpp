/*
 * Draws open scissors into a new 120 x 80 image on a transparent background with antialiasing. The
 * image holds two filled triangular blades pointing right, two stroked finger rings on the left
 * and a white pivot dot, all in one dark grey.
 */
#include "ScissorsPicture.h"

#include <QPainter>
#include <QPainterPath>

QImage ScissorsPicture::make() {
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x30, 0x30);

    // Blades: two long, pointed shapes crossing at the pivot.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    QPainterPath upper;
    upper.moveTo(34, 30);
    upper.lineTo(116, 58);
    upper.lineTo(40, 40);
    upper.closeSubpath();
    QPainterPath lower;
    lower.moveTo(34, 50);
    lower.lineTo(116, 22);
    lower.lineTo(40, 40);
    lower.closeSubpath();
    p.drawPath(upper);
    p.drawPath(lower);

    // Finger rings.
    p.setBrush(Qt::NoBrush);
    // The rings are only stroked, 6 units wide, so their insides stay transparent.
    p.setPen(QPen(ink, 6));
    p.drawEllipse(QPointF(20, 20), 14, 13);
    p.drawEllipse(QPointF(20, 60), 14, 13);

    // Pivot.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(52, 40), 3.5, 3.5);
    return image;
}
