/*
 * Lays the template out on a graphics scene. Bands are stacked down the page, each one preceded by
 * a title strip, and each band's objects are placed as items inside that band's body. rebuild()
 * drops every item and recreates them from the template, restores the selection by object and band
 * name, and records each object's band-relative geometry. mouseReleaseEvent() compares the items
 * against that record to report what the mouse moved or resized. The (band, index) references it
 * hands out only hold until the next rebuild().
 */
#include "ReportDesignScene.h"

#include "DesignBandItem.h"
#include "DesignObjectItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QSet>
#include <algorithm>

namespace {
constexpr double kDesk = 120.0; // room around the page, 0.1 mm
}

ReportDesignScene::ReportDesignScene(QObject* parent) : QGraphicsScene(parent) {}

void ReportDesignScene::rebuild(const ReportTemplate& report) {
    // Remember the selection by name: indexes shift when objects come and go.
    QSet<QString> selectedNames;
    QString selectedBandName;
    // Band items are matched to a name through the new template's band list, and an index beyond
    // that list is skipped.
    for (QGraphicsItem* item : selectedItems()) {
        if (auto* o = dynamic_cast<DesignObjectItem*>(item))
            selectedNames.insert(o->object().name);
        else if (auto* b = dynamic_cast<DesignBandItem*>(item);
                 b && b->index() < report.bands.size())
            selectedBandName = report.bands[b->index()].name;
    }
    // Blocks the scene's own signals while items are destroyed, recreated and reselected, so none
    // of this emits selectionChanged.
    const QSignalBlocker block(this);
    clear();
    m_bands.clear();
    m_objects.clear();

    const QSizeF paper = report.pageSize();
    const double left = report.marginLeft;
    const double width = paper.width() - report.marginLeft - report.marginRight;
    // y walks down from the top margin, adding a title strip and then the body for each band. With
    // a top margin of 100 and bands of 60 and 80, the first body starts at 100+T and the second at
    // 100+2T+60, where T is TitleHeight.
    double y = report.marginTop;
    for (int b = 0; b < report.bands.size(); ++b) {
        const ReportBand& band = report.bands[b];
        y += DesignBandItem::TitleHeight;
        const QRectF body(left, y, width, band.height);
        auto* bandItem = new DesignBandItem(band, b, body, m_grid);
        addItem(bandItem);
        m_bands.append(bandItem);
        for (int i = 0; i < band.objects.size(); ++i) {
            auto* item = new DesignObjectItem(band.objects[i], b, i, body, m_grid);
            addItem(item);
            m_objects.append(item);
            if (selectedNames.contains(band.objects[i].name))
                item->setSelected(true);
        }
        // The band is reselected only when no object names were remembered.
        if (band.name == selectedBandName && selectedNames.isEmpty())
            bandItem->setSelected(true);
        y += band.height;
    }
    // The page grows downward past the paper height when the bands, two more title strips and the
    // bottom margin need more room; it is never shorter than the paper.
    const double height =
        std::max(paper.height(), y + 2 * DesignBandItem::TitleHeight + report.marginBottom);
    m_page = QRectF(0, 0, paper.width(), height);
    m_printable =
        QRectF(left, report.marginTop, width, height - report.marginTop - report.marginBottom);
    // kDesk is added on all four sides so the view can scroll a little beyond the page edges.
    setSceneRect(m_page.adjusted(-kDesk, -kDesk, kDesk, kDesk));
    // Snapshots each object's starting rect in m_objects order; this is the only place the
    // snapshot is refreshed.
    m_geometryBefore.clear();
    for (DesignObjectItem* item : m_objects)
        m_geometryBefore.append(item->rectInBand());
    update();
}

QList<ReportDesignScene::ObjectRef> ReportDesignScene::selectedObjects() const {
    QList<ObjectRef> refs;
    for (DesignObjectItem* item : m_objects)
        if (item->isSelected())
            refs.append({item->band(), item->index()});
    return refs;
}

// A selected band takes precedence; otherwise the band of the first selected object in m_objects
// order is returned, even when objects from several bands are selected.
int ReportDesignScene::selectedBand() const {
    for (DesignBandItem* b : m_bands)
        if (b->isSelected())
            return b->index();
    for (DesignObjectItem* item : m_objects)
        if (item->isSelected())
            return item->band();
    return -1;
}

// Clears first, so the list replaces the selection instead of adding to it; references with no
// matching item are ignored.
void ReportDesignScene::selectObjects(const QList<ObjectRef>& objects) {
    clearSelection();
    for (DesignObjectItem* item : m_objects)
        if (objects.contains(ObjectRef{item->band(), item->index()}))
            item->setSelected(true);
}

void ReportDesignScene::selectBand(int band) {
    clearSelection();
    if (band >= 0 && band < m_bands.size())
        m_bands[band]->setSelected(true);
}

DesignObjectItem* ReportDesignScene::objectItem(int band, int index) const {
    for (DesignObjectItem* item : m_objects)
        if (item->band() == band && item->index() == index)
            return item;
    return nullptr;
}

DesignBandItem* ReportDesignScene::bandItem(int band) const {
    return band >= 0 && band < m_bands.size() ? m_bands[band] : nullptr;
}

// Lets the base class finish the drag first so the item geometry is final. Only objects whose rect
// differs from the rebuild snapshot are reported, so a click without movement emits nothing.
void ReportDesignScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsScene::mouseReleaseEvent(event);
    QList<QPair<ObjectRef, QRectF>> changed;
    for (int i = 0; i < m_objects.size(); ++i) {
        const QRectF now = m_objects[i]->rectInBand();
        if (i < m_geometryBefore.size() && now != m_geometryBefore[i])
            changed.append({{m_objects[i]->band(), m_objects[i]->index()}, now});
    }
    if (!changed.isEmpty())
        emit objectsDragged(changed);
}

void ReportDesignScene::drawBackground(QPainter* p, const QRectF& rect) {
    p->fillRect(rect, QColor(0x8a, 0x93, 0x9e));
    // A translucent copy of the page, offset 8 right and 10 down, drawn under the white page as
    // its shadow.
    p->fillRect(m_page.translated(8, 10), QColor(0, 0, 0, 60));
    p->fillRect(m_page, Qt::white);
    p->setPen(QPen(QColor(0xd0, 0xd6, 0xdd), 0, Qt::DashLine));
    p->setBrush(Qt::NoBrush);
    p->drawRect(m_printable);
}
