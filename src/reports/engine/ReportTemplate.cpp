/*
 * Derives page geometry, looks up bands and objects by name, and scans the design for handler
 * names and for any use of total pages.
 */
#include "ReportTemplate.h"

#include <QSet>

QSizeF ReportTemplate::pageSize() const {
    const double shortSide = qMin(pageWidth, pageHeight);
    const double longSide = qMax(pageWidth, pageHeight);
    // Width and height are re-sorted by orientation, so the stored values give the same paper in
    // either order; e.g. 2100 by 2970 in landscape gives 2970 wide and 2100 high.
    return orientation == QPageLayout::Landscape ? QSizeF(longSide, shortSide)
                                                 : QSizeF(shortSide, longSide);
}

QRectF ReportTemplate::printableRect() const {
    const QSizeF s = pageSize();
    // With those landscape A4 values and margins of 100, this gives x 100, y 100, 2770 wide and
    // 1900 high.
    return QRectF(marginLeft, marginTop, s.width() - marginLeft - marginRight,
                  s.height() - marginTop - marginBottom);
}

void ReportTemplate::setA4(QPageLayout::Orientation o) {
    pageWidth = 2100.0;
    pageHeight = 2970.0;
    orientation = o;
}

ReportBand* ReportTemplate::band(const QString& bandName) {
    // When names repeat, the first band with the name wins; nullptr is returned when no band has
    // it.
    for (ReportBand& b : bands)
        if (b.name == bandName)
            return &b;
    return nullptr;
}

const ReportBand* ReportTemplate::band(const QString& bandName) const {
    for (const ReportBand& b : bands)
        if (b.name == bandName)
            return &b;
    return nullptr;
}

QList<const ReportBand*> ReportTemplate::bandsOfKind(ReportBandKind kind) const {
    QList<const ReportBand*> out;
    for (const ReportBand& b : bands)
        if (b.kind == kind)
            out << &b;
    return out;
}

ReportObject* ReportTemplate::object(const QString& objectName) {
    // Bands are searched in order, so the first band that holds an object of that name decides.
    for (ReportBand& b : bands)
        if (ReportObject* o = b.object(objectName))
            return o;
    return nullptr;
}

const ReportObject* ReportTemplate::object(const QString& objectName) const {
    for (const ReportBand& b : bands)
        if (const ReportObject* o = b.object(objectName))
            return o;
    return nullptr;
}

bool ReportTemplate::usesTotalPages() const {
    for (const ReportBand& b : bands)
        for (const ReportObject& o : b.objects)
            if (o.kind == ReportObjectKind::Text &&
                o.text.contains(QLatin1String("TotalPages#"), Qt::CaseInsensitive))
                return true;
    return false;
}

QStringList ReportTemplate::referencedHandlers() const {
    QStringList out;
    // Empty names are skipped and each name is kept once, in order of first appearance: the
    // report's handlers first, then each band's handler before its objects' handlers.
    auto add = [&out](const QString& n) {
        if (!n.isEmpty() && !out.contains(n))
            out << n;
    };
    add(beforePrint);
    add(onStartPage);
    for (const ReportBand& b : bands) {
        add(b.beforePrint);
        for (const ReportObject& o : b.objects)
            add(o.beforePrint);
    }
    return out;
}

bool SetFrMemo(ReportTemplate& report, const QString& objectName, const QString& value) {
    ReportObject* o = report.object(objectName);
    if (!o || o->kind != ReportObjectKind::Text)
        return false;
    o->text = value;
    return true;
}
