#pragma once

#include "ReportBand.h"

#include <QGraphicsItem>

// A band on the designer's canvas: a title strip naming it and its printable strip with
// the grid. Clicking it selects the band for the property editor.
class DesignBandItem : public QGraphicsItem {
public:
    enum { Type = UserType + 2 };
    static constexpr double TitleHeight = 48.0; // 4.8 mm

    DesignBandItem(const ReportBand& band, int index, const QRectF& body, double grid);

    int type() const override { return Type; }
    int index() const { return m_index; }
    QRectF body() const { return m_body; }
    static QString title(const ReportBand& band);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString m_title;
    int m_index;
    QRectF m_body; // scene coordinates
    double m_grid;
    ReportBandKind m_kind;
};
