/*
 * Draws one report band on the designer scene as a tinted title strip above its printable body.
 * The body rectangle comes in scene coordinates; the strip sits TitleHeight above it, and
 * boundingRect covers both, so a click on either selects the band. Pen widths and the dot spacing
 * test are scaled by the view's zoom, so lines stay about one device pixel wide.
 */
#include "DesignBandItem.h"

#include "DesignBandPlacement.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

namespace {

// Strip tint per kind; every kind not listed shares the last colour.
QColor kindColor(ReportBandKind kind) {
    switch (kind) {
    case ReportBandKind::MasterData:
        return QColor(0xd6, 0xe6, 0xf7);
    case ReportBandKind::GroupHeader:
    case ReportBandKind::GroupFooter:
        return QColor(0xdf, 0xef, 0xd8);
    case ReportBandKind::PageHeader:
    case ReportBandKind::PageFooter:
        return QColor(0xf4, 0xe8, 0xc8);
    default:
        return QColor(0xe6, 0xe0, 0xf0);
    }
}

} // namespace

DesignBandItem::DesignBandItem(const ReportBand& band, int index, const QRectF& body, double grid)
    : m_title(title(band)), m_index(index), m_body(body), m_grid(grid), m_kind(band.kind) {
    setFlags(ItemIsSelectable);
    // Below the object items, which use Z 10, so objects stay clickable on top of their band.
    setZValue(1);
}

QString DesignBandItem::title(const ReportBand& band) {
    // For example, a data band "B1" on data set "Ogr" is titled "Veri: B1  (Ogr)".
    QString t = DesignBandPlacement::kindTitle(band.kind) + QStringLiteral(": ") + band.name;
    if (band.kind == ReportBandKind::MasterData && !band.dataSet.isEmpty())
        t += QStringLiteral("  (") + band.dataSet + QLatin1Char(')');
    if (band.kind == ReportBandKind::GroupHeader && !band.condition.isEmpty())
        t += QStringLiteral("  ") + band.condition;
    return t;
}

QRectF DesignBandItem::boundingRect() const {
    return QRectF(m_body.left(), m_body.top() - TitleHeight, m_body.width(),
                  m_body.height() + TitleHeight);
}

void DesignBandItem::paint(QPainter* p, const QStyleOptionGraphicsItem* option, QWidget*) {
    // px is the scene length of one device pixel: at a zoom of 0.5 it is 2 units.
    const double px = 1.0 / std::max(1e-6, option->levelOfDetailFromTransform(p->worldTransform()));
    const QRectF strip(m_body.left(), m_body.top() - TitleHeight, m_body.width(), TitleHeight);
    const bool selected = option->state & QStyle::State_Selected;
    p->fillRect(strip, selected ? kindColor(m_kind).darker(115) : kindColor(m_kind));
    p->setPen(QPen(QColor(0x7a, 0x86, 0x94), px));
    p->drawLine(strip.topLeft(), strip.topRight());
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(TitleHeight * 0.58));
    f.setBold(selected);
    p->setFont(f);
    p->setPen(QColor(0x33, 0x3d, 0x4a));
    p->drawText(strip.adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, m_title);

    // Grid dots where the lens is close enough to tell them apart.
    if (m_grid > 0 && m_grid / px >= 6) {
        p->setPen(QPen(QColor(0xc8, 0xcf, 0xd8), 1.5 * px));
        const QRectF exposed = option->exposedRect.intersected(m_body);
        // Starts at the first grid line at or after the exposed edge, counted from the body's
        // corner: body left 100, grid 20 and exposed left 133 give 140.
        const double x0 =
            m_body.left() + std::ceil((exposed.left() - m_body.left()) / m_grid) * m_grid;
        const double y0 =
            m_body.top() + std::ceil((exposed.top() - m_body.top()) / m_grid) * m_grid;
        for (double y = y0; y <= exposed.bottom(); y += m_grid)
            for (double x = x0; x <= exposed.right(); x += m_grid)
                p->drawPoint(QPointF(x, y));
    }
    p->setPen(QPen(QColor(0x9a, 0xa5, 0xb1), px, Qt::DashLine));
    p->drawLine(m_body.bottomLeft(), m_body.bottomRight());
    if (selected) {
        p->setPen(QPen(QColor(0xe6, 0x7e, 0x22), 2 * px));
        p->setBrush(Qt::NoBrush);
        // The selection frame surrounds the title strip and the body together.
        p->drawRect(boundingRect());
    }
}
