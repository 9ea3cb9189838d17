#pragma once

#include "PreparedPage.h"
#include "ReportObject.h"

#include <QList>
#include <QString>
#include <QVector>

// One category of a bar chart with one value per series.
struct ReportChartRow {
    QString category;
    QVector<double> values;
};

// Draws a bar chart as plain primitives (bars, axes, labels, legend), so that every
// painter and every export shows it the same way.
class ReportChartRenderer {
public:
    // Primitives for `chart` placed at `box` (page units).
    static QList<ReportPrimitive> render(const ReportObject& chart, const QRectF& box,
                                         const QList<ReportChartRow>& rows, const QLocale& locale);
    // A round axis maximum above `value` and its step (1, 2 or 5 times a power of ten).
    static double niceStep(double maxValue, int steps);
};
