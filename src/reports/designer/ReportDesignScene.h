#pragma once

#include "ReportTemplate.h"

#include <QGraphicsScene>
#include <QList>
#include <QPair>

class DesignBandItem;
class DesignObjectItem;

// The designer's canvas: the page with its bands stacked as they appear in the template and
// their objects, in scene units of 0.1 mm. It is rebuilt from the template after every edit;
// when the user lets go of moved or resized objects it reports their new geometry.
class ReportDesignScene : public QGraphicsScene {
    Q_OBJECT
public:
    // (band index, object index)
    using ObjectRef = QPair<int, int>;

    explicit ReportDesignScene(QObject* parent = nullptr);

    void setGrid(double grid) { m_grid = grid; }
    double grid() const { return m_grid; }

    // Rebuilds the canvas; selection is kept by band and object names.
    void rebuild(const ReportTemplate& report);

    QList<ObjectRef> selectedObjects() const;
    // The selected band, or the band of the selected objects; -1 when none.
    int selectedBand() const;
    void selectObjects(const QList<ObjectRef>& objects);
    void selectBand(int band);

    DesignObjectItem* objectItem(int band, int index) const;
    DesignBandItem* bandItem(int band) const;
    QRectF pageRect() const { return m_page; }

signals:
    // Objects were moved or resized with the mouse: their geometry relative to the band.
    void objectsDragged(const QList<QPair<ObjectRef, QRectF>>& geometry);

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    double m_grid = 25.0;
    QRectF m_page;
    QRectF m_printable;
    QList<DesignBandItem*> m_bands;
    QList<DesignObjectItem*> m_objects;
    QList<QRectF> m_geometryBefore;
};
