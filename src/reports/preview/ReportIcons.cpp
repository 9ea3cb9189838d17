/*
 * Draws the tool bar icons in code, each on a 40 by 40 transparent pixmap, so nothing is read from
 * files. `icon` picks the drawing for each kind. Two helpers draw shapes used by several kinds:
 * `magnifier` draws a lens and `page` draws a sheet with a folded corner. All coordinates are
 * pixels of that pixmap. The tool bar draws the icons smaller, so thin lines are widened here to
 * stay visible once scaled down.
 */
#include "ReportIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Dark outline colour used by every drawing; `kAccent` marks the active part: the lens bar, the
// arrow and the margin frame.
const QColor kInk(0x34, 0x49, 0x5e);
const QColor kAccent(0x2f, 0x80, 0xc8);

// Lens of radius 10 centred at (16,16) with its handle going down to the right, and a horizontal
// bar inside. `plus` adds the vertical bar that makes it a plus sign.
void magnifier(QPainter& p, bool plus) {
    p.setPen(QPen(kInk, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(0xe8, 0xf1, 0xfa));
    p.drawEllipse(QPointF(16, 16), 10, 10);
    p.setPen(QPen(kInk, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 24), QPointF(33, 33));
    p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 16), QPointF(21, 16));
    if (plus)
        p.drawLine(QPointF(16, 11), QPointF(16, 21));
}

// Outlines `r` with its top right corner cut 7 pixels each way, then draws ruled lines every 5
// pixels. Lines start 10 pixels below the top and stop 4 pixels above the bottom, so the text
// lines never touch the fold or the edge.
void page(QPainter& p, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 7, r.top());
    path.lineTo(r.right(), r.top() + 7);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setPen(QPen(QColor(0x9d, 0xaa, 0xb7), 1.6));
    // For a height of 33 from y=3, this gives lines at 13, 18, 23, 28 and 33.
    for (double y = r.top() + 10; y < r.bottom() - 4; y += 5)
        p.drawLine(QPointF(r.left() + 5, y), QPointF(r.right() - 5, y));
}

} // namespace

QIcon ReportIcons::icon(Kind kind) {
    // Each call paints a new pixmap; nothing is cached between calls.
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case Kind::Print:
        p.setPen(QPen(kInk, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(11, 4, 18, 12));
        p.setBrush(QColor(0x5d, 0x6d, 0x7e));
        p.drawRoundedRect(QRectF(4, 14, 32, 15), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 24, 20, 12));
        p.setPen(QPen(QColor(0x9d, 0xaa, 0xb7), 1.6));
        p.drawLine(QPointF(13, 29), QPointF(27, 29));
        p.drawLine(QPointF(13, 33), QPointF(24, 33));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x7c, 0xd9, 0x6a));
        p.drawEllipse(QPointF(31, 19), 2, 2);
        break;
    case Kind::PageSetup:
        // The dashed inner frame stands for the printable area within the margins.
        page(p, QRectF(7, 3, 24, 33));
        p.setPen(QPen(kAccent, 2.4, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(11, 8, 16, 23));
        break;
    case Kind::Export: {
        page(p, QRectF(5, 3, 22, 31));
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        // The arrow's point at x=38 reaches past the page's right edge at 27, so it reads as
        // leaving the page.
        QPainterPath arrow;
        arrow.moveTo(18, 21);
        arrow.lineTo(28, 21);
        arrow.lineTo(28, 15);
        arrow.lineTo(38, 25);
        arrow.lineTo(28, 35);
        arrow.lineTo(28, 29);
        arrow.lineTo(18, 29);
        arrow.closeSubpath();
        p.drawPath(arrow);
        break;
    }
    case Kind::ZoomIn:
        magnifier(p, true);
        break;
    case Kind::ZoomOut:
        magnifier(p, false);
        break;
    case Kind::Find:
        page(p, QRectF(4, 3, 22, 30));
        // The lens is shrunk to 80 percent and shifted onto the page; the shift is applied before
        // the scale, so it is 8 pixels in full icon pixels.
        p.translate(8, 8);
        p.scale(0.8, 0.8);
        magnifier(p, false);
        break;
    case Kind::Pages:
        page(p, QRectF(12, 3, 22, 26));
        // The second page is painted later and its white fill covers the first, so it sits in
        // front.
        page(p, QRectF(5, 10, 22, 27));
        break;
    }
    // Painting is finished before the pixmap is wrapped, so the icon holds the complete drawing.
    p.end();
    return QIcon(pixmap);
}
