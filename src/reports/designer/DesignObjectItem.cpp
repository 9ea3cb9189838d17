/*
 * Draws one report object on the designer scene and lets the user drag and resize it. Its position
 * is the band body's corner plus the object's rectangle in scene coordinates, and rectInBand turns
 * it back into band coordinates. itemChange snaps moves to the grid and keeps them on the band.
 * Resizes go through the corner handle, and m_resizing keeps itemChange out of them. paintContents
 * draws a preview of each kind, and paint adds the selection frame and handle on top.
 */
#include "DesignObjectItem.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kHandle = 18.0;   // 1.8 mm
constexpr double kMinSize = 10.0;  // 1 mm
constexpr double kThinPick = 12.0; // lines get a box this thick to be picked

QColor kindColor(ReportObjectKind kind) {
    switch (kind) {
    case ReportObjectKind::Picture:
        return QColor(0x3d, 0x8b, 0x5a);
    case ReportObjectKind::Bar:
    case ReportObjectKind::Chart:
        return QColor(0x8a, 0x5c, 0xb8);
    default:
        return QColor(0x2f, 0x6f, 0xc1);
    }
}

} // namespace

DesignObjectItem::DesignObjectItem(const ReportObject& object, int band, int index,
                                   const QRectF& bandBody, double grid)
    : m_object(object), m_band(band), m_index(index), m_bandBody(bandBody), m_grid(grid),
      m_size(object.rect.size()) {
    // ItemSendsGeometryChanges is what makes itemChange receive the position changes it snaps and
    // clamps.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges | ItemIsFocusable);
    setAcceptHoverEvents(true);
    setPos(bandBody.topLeft() + object.rect.topLeft());
    setToolTip(QStringLiteral("%1 (%2)").arg(object.name, ReportObject::kindName(object.kind)));
    setZValue(10);
}

double DesignObjectItem::snap(double value, double grid) {
    if (grid <= 0)
        return value;
    // Rounds to the nearest multiple: on a grid of 10, 37 gives 40 and 34 gives 30; a grid of zero
    // or less turns snapping off.
    return std::round(value / grid) * grid;
}

QRectF DesignObjectItem::rectInBand() const {
    return QRectF(pos() - m_bandBody.topLeft(), m_size);
}

QRectF DesignObjectItem::boundingRect() const {
    QRectF r(QPointF(0, 0), m_size);
    if (r.height() < kThinPick)
        r.adjust(0, -kThinPick / 2, 0, kThinPick / 2);
    if (r.width() < kThinPick)
        r.adjust(-kThinPick / 2, 0, kThinPick / 2, 0);
    return r.adjusted(-2, -2, kHandle / 2 + 2, kHandle / 2 + 2);
}

QRectF DesignObjectItem::handleRect() const {
    // Centred on the bottom-right corner, so half of the handle lies outside the object.
    return QRectF(m_size.width() - kHandle / 2, m_size.height() - kHandle / 2, kHandle, kHandle);
}

QVariant DesignObjectItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemPositionChange && !m_resizing) {
        // Snapped relative to the band body rather than the scene, so positions match the dots the
        // band draws.
        QPointF p = value.toPointF() - m_bandBody.topLeft();
        p.setX(snap(p.x(), m_grid));
        p.setY(snap(p.y(), m_grid));
        // An object stays on its band: it may reach the band's edges but not leave it.
        const double maxY =
            std::max(0.0, m_bandBody.height() - std::min(m_size.height(), m_bandBody.height()));
        // Example: a band 100 high and an object 30 high give maxY 70; an object taller than the
        // band is held at 0.
        p.setY(std::clamp(p.y(), 0.0, maxY));
        // Horizontally, the object's left edge may go from scene x 0 up to the band's right edge.
        p.setX(std::clamp(p.x(), -m_bandBody.left(), m_bandBody.width()));
        return p + m_bandBody.topLeft();
    }
    return QGraphicsItem::itemChange(change, value);
}

void DesignObjectItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Only the handle of a selected item starts a resize; the event is accepted and the base class
    // never sees it, so no move starts.
    if (isSelected() && event->button() == Qt::LeftButton && handleRect().contains(event->pos())) {
        m_resizing = true;
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void DesignObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (m_resizing) {
        const bool line = m_object.kind == ReportObjectKind::Line;
        // event->pos() is in item coordinates, so the pointer's offset from the top-left corner is
        // the new size, snapped to the grid.
        QSizeF size(snap(event->pos().x(), m_grid), snap(event->pos().y(), m_grid));
        // Other objects keep at least 1 mm; a line may shrink to zero either way to become
        // horizontal or vertical.
        size.setWidth(std::max(line ? 0.0 : kMinSize, size.width()));
        size.setHeight(std::max(line ? 0.0 : kMinSize, size.height()));
        // Needed before m_size changes, because boundingRect follows it.
        prepareGeometryChange();
        m_size = size;
        update();
        return;
    }
    QGraphicsItem::mouseMoveEvent(event);
}

void DesignObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsItem::mouseReleaseEvent(event);
    m_resizing = false;
}

void DesignObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    setCursor(isSelected() && handleRect().contains(event->pos()) ? Qt::SizeFDiagCursor
                                                                  : Qt::SizeAllCursor);
    QGraphicsItem::hoverMoveEvent(event);
}

void DesignObjectItem::paintContents(QPainter* p) const {
    const QRectF box(QPointF(0, 0), m_size);
    const ReportObject& o = m_object;
    switch (o.kind) {
    case ReportObjectKind::Text: {
        if (o.fill.isValid())
            p->fillRect(box, o.fill);
        QFont f = o.font;
        // Fonts are in points; the scene is in tenths of a millimetre. A point size is
        // turned into pixels at the device's resolution before the view's scale applies,
        // so it is given here as the size whose pixels are the right number of units.
        const double points = o.font.pointSizeF() > 0 ? o.font.pointSizeF() : 10.0;
        const double dpi = p->device() ? p->device()->logicalDpiY() : 96.0;
        // Example: 10 pt at 96 dpi is set as about 26.5 pt, which the device draws as about 35
        // pixels, the 35 tenths of a millimetre that 10 pt measures.
        f.setPointSizeF(std::max(0.5, points * 254.0 / dpi));
        p->setFont(f);
        p->setPen(o.textColor.isValid() ? o.textColor : QColor(Qt::black));
        QString text = o.text;
        // Carriage returns become line feeds, so each one breaks a line.
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        p->save();
        p->setClipRect(box);
        // Turned a quarter anticlockwise about the bottom-left corner: the text runs upwards, and
        // its rectangle swaps width and height.
        if (o.rotation == 90) {
            p->translate(box.bottomLeft());
            p->rotate(-90);
            p->drawText(QRectF(0, 0, box.height(), box.width()),
                        int(o.alignment) | (o.wordWrap ? Qt::TextWordWrap : 0), text);
        } else {
            p->drawText(box.adjusted(5, 0, -5, 0),
                        int(o.alignment) | (o.wordWrap ? Qt::TextWordWrap : 0), text);
        }
        p->restore();
        if (o.frame.any()) {
            p->setPen(QPen(o.frame.color, std::max(1.0, o.frame.width), o.frame.style));
            if (o.frame.left)
                p->drawLine(box.topLeft(), box.bottomLeft());
            if (o.frame.top)
                p->drawLine(box.topLeft(), box.topRight());
            if (o.frame.right)
                p->drawLine(box.topRight(), box.bottomRight());
            if (o.frame.bottom)
                p->drawLine(box.bottomLeft(), box.bottomRight());
        }
        break;
    }
    case ReportObjectKind::Line:
        p->setPen(QPen(o.lineColor, std::max(1.0, o.lineWidth), o.lineStyle));
        // A line is the box's diagonal, so a zero-height box gives a horizontal line.
        p->drawLine(box.topLeft(), box.bottomRight());
        break;
    case ReportObjectKind::Rectangle:
        p->setPen(QPen(o.lineColor, std::max(1.0, o.lineWidth), o.lineStyle));
        p->setBrush(o.fill.isValid() ? QBrush(o.fill) : Qt::NoBrush);
        p->drawRect(box);
        break;
    case ReportObjectKind::Picture:
        if (!o.image.isNull()) {
            QSizeF s = o.image.size();
            s.scale(box.size(), o.keepAspect ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
            // Centred in the box: a 200 by 100 image kept to aspect in a 100 by 100 box becomes
            // 100 by 50, placed 25 down.
            const QRectF target(box.center() - QPointF(s.width() / 2, s.height() / 2), s);
            p->drawImage(target, o.image);
        } else {
            p->fillRect(box, QColor(0xee, 0xf5, 0xef));
            p->setPen(QPen(kindColor(o.kind), 2, Qt::DashLine));
            p->drawLine(box.topLeft(), box.bottomRight());
            p->drawLine(box.bottomLeft(), box.topRight());
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(28);
            p->setFont(f);
            p->setPen(kindColor(o.kind));
            // Without an image the placeholder shows the blob expression, or "Resim" when there is
            // none.
            p->drawText(box, Qt::AlignCenter | Qt::TextWordWrap,
                        o.blobExpression.isEmpty() ? QStringLiteral("Resim") : o.blobExpression);
        }
        break;
    case ReportObjectKind::Bar: {
        // A fixed 60 percent fill previews the bar, inside a dotted box that marks its full size.
        const QRectF bar(box.left(), box.top(), box.width() * 0.6, box.height());
        if (o.gradient) {
            QLinearGradient g(bar.topLeft(), bar.topRight());
            g.setColorAt(0, o.barColor);
            g.setColorAt(1, o.barColor2);
            p->fillRect(bar, g);
        } else {
            p->fillRect(bar, o.barColor);
        }
        p->setPen(QPen(kindColor(o.kind), 1, Qt::DotLine));
        p->drawRect(box);
        break;
    }
    case ReportObjectKind::Chart: {
        p->fillRect(box, QColor(0xfa, 0xf7, 0xfd));
        p->setPen(QPen(kindColor(o.kind), 2));
        p->drawRect(box);
        // Four sample bars stand on odd ninths of the width, 20 units above the bottom, scaled to
        // the height less 40; they show the kind, not data.
        const double w = box.width() / 9;
        const double heights[] = {0.45, 0.7, 0.35, 0.85};
        for (int i = 0; i < 4; ++i) {
            const double h = (box.height() - 40) * heights[i];
            p->fillRect(QRectF(box.left() + w * (1 + 2 * i), box.bottom() - 20 - h, w, h),
                        QColor(0x8a, 0x5c, 0xb8, 160));
        }
        break;
    }
    }
}

void DesignObjectItem::paint(QPainter* p, const QStyleOptionGraphicsItem* option, QWidget*) {
    paintContents(p);
    const QRectF box(QPointF(0, 0), m_size);
    const double px = 1.0 / std::max(1e-6, option->levelOfDetailFromTransform(p->worldTransform()));
    if (option->state & QStyle::State_Selected) {
        p->setPen(QPen(QColor(0xe6, 0x7e, 0x22), 2 * px, Qt::DashLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(box);
        p->setPen(QPen(Qt::white, px));
        p->setBrush(QColor(0xe6, 0x7e, 0x22));
        p->drawRect(handleRect());
    } else if (m_object.kind == ReportObjectKind::Text && !m_object.frame.any()) {
        // Unframed texts get a faint outline so that they can be found on the canvas.
        p->setPen(QPen(QColor(0xb0, 0xc4, 0xde), px, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(box);
    }
}
