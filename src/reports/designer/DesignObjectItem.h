#pragma once

#include "ReportObject.h"

#include <QGraphicsItem>

// An object of the template on the designer's canvas (scene units are 0.1 mm). It moves
// with the mouse in steps of the grid and stays inside its band; the corner handle of a
// selected object resizes it. The scene reads the new geometry when the mouse is let go.
class DesignObjectItem : public QGraphicsItem {
public:
    enum { Type = UserType + 1 };

    DesignObjectItem(const ReportObject& object, int band, int index, const QRectF& bandBody,
                     double grid);

    int type() const override { return Type; }
    int band() const { return m_band; }
    int index() const { return m_index; }
    const ReportObject& object() const { return m_object; }
    // The geometry as the user left it, relative to the band (0.1 mm).
    QRectF rectInBand() const;
    bool isResizing() const { return m_resizing; }

    static double snap(double value, double grid);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    QRectF handleRect() const;
    void paintContents(QPainter* painter) const;

    ReportObject m_object;
    int m_band;
    int m_index;
    QRectF m_bandBody; // scene rect of the band's printable strip
    double m_grid;
    QSizeF m_size;
    bool m_resizing = false;
};
