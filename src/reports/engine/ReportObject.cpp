/*
 * Factory functions set the name and rectangle, plus the fields that one object kind uses; every
 * other field keeps ReportObject's defaults. The file also converts between ReportObjectKind and
 * its stored name.
 */
#include "ReportObject.h"

namespace {
// Indexed by int(ReportObjectKind), so the order must match the enum: kindName reads by that
// index, and kindFromName turns the index it finds back into a kind.
const char* const kObjectKindNames[] = {"text", "picture", "line", "rectangle", "bar", "chart"};
}

ReportObject ReportObject::makeText(const QString& name, const QRectF& rect, const QString& text) {
    ReportObject o;
    o.kind = ReportObjectKind::Text;
    o.name = name;
    o.rect = rect;
    o.text = text;
    return o;
}

ReportObject ReportObject::makeLine(const QString& name, const QRectF& rect) {
    ReportObject o;
    o.kind = ReportObjectKind::Line;
    o.name = name;
    o.rect = rect;
    return o;
}

ReportObject ReportObject::makeRect(const QString& name, const QRectF& rect) {
    ReportObject o;
    o.kind = ReportObjectKind::Rectangle;
    o.name = name;
    o.rect = rect;
    return o;
}

ReportObject ReportObject::makePicture(const QString& name, const QRectF& rect,
                                       const QString& blobExpression) {
    ReportObject o;
    o.kind = ReportObjectKind::Picture;
    o.name = name;
    o.rect = rect;
    o.blobExpression = blobExpression;
    return o;
}

ReportObject ReportObject::makeBar(const QString& name, const QRectF& rect,
                                   const QString& valueExpression, double fullValue) {
    ReportObject o;
    o.kind = ReportObjectKind::Bar;
    o.name = name;
    o.rect = rect;
    o.valueExpression = valueExpression;
    o.barFullValue = fullValue;
    return o;
}

ReportObject ReportObject::makeChart(const QString& name, const QRectF& rect,
                                     const QString& categoryExpression,
                                     const QStringList& seriesExpressions) {
    ReportObject o;
    o.kind = ReportObjectKind::Chart;
    o.name = name;
    o.rect = rect;
    o.categoryExpression = categoryExpression;
    o.seriesExpressions = seriesExpressions;
    // Charts get their own bar colour here; other kinds keep the default bar colour of
    // ReportObject.
    o.barColor = QColor(0x4f, 0x81, 0xbd);
    return o;
}

QString ReportObject::kindName(ReportObjectKind kind) {
    return QString::fromLatin1(kObjectKindNames[int(kind)]);
}

bool ReportObject::kindFromName(const QString& name, ReportObjectKind* kind) {
    // Matching is exact and case-sensitive; when nothing matches, *kind is left untouched and
    // false is returned.
    for (int i = 0; i < int(std::size(kObjectKindNames)); ++i) {
        if (name == QLatin1String(kObjectKindNames[i])) {
            *kind = ReportObjectKind(i);
            return true;
        }
    }
    return false;
}
