#pragma once

#include "PreparedPage.h"

#include <QImage>
#include <QRectF>

class QPainter;

// Paints prepared pages onto any painter: the preview, QPrinter, QPdfWriter, QImage.
// The page is scaled into `target` (device coordinates of the painter) as a whole, so
// texts keep the line breaks made at preparation on every device.
class ReportPainter {
public:
    static void paintPage(QPainter& painter, const PreparedPage& page, const QRectF& target);
    // The page at `dpi` on a white background.
    static QImage renderPage(const PreparedPage& page, double dpi);
    // The point size giving `pointSize` on paper when a painter on `device` is scaled from
    // 0.1 mm; used by layout and painting alike.
    static QFont deviceFont(const QFont& font, double deviceDpi, double unitsToDevice);
};
