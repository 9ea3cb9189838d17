/*
 * Turns a bar chart object and its rows into drawing primitives inside a box. The plot area is the
 * box less room for value labels, axis titles and legend. The value axis gets a round step from
 * niceStep and always contains zero. Each category gets a group of bars, one per series, rising
 * from or hanging below the zero line. Grid, ticks, labels, bars, titles and legend are appended
 * to one list in that order, so later primitives paint over earlier ones.
 */
#include "ReportChartRenderer.h"

#include "ReportTextLayout.h"

#include <QLocale>
#include <cmath>

namespace {

// Series colours, taken by series index and wrapped with a modulo when there are more series than
// entries; the same index colours a bar and its legend swatch.
const QColor kPalette[] = {QColor(0x4f, 0x81, 0xbd), QColor(0xc0, 0x50, 0x4d),
                           QColor(0x9b, 0xbb, 0x59), QColor(0x80, 0x64, 0xa2),
                           QColor(0x4b, 0xac, 0xc6), QColor(0xf7, 0x96, 0x46)};

ReportPrimitive text(const QRectF& r, const QString& s, int align, int rotation = 0) {
    ReportPrimitive p;
    p.kind = ReportPrimitive::Kind::Text;
    p.rect = r;
    p.text = s;
    p.font = QFont(QStringLiteral("Arial"), 7);
    p.alignment = align;
    p.rotation = rotation;
    // Chart labels are kept out of the table exports, which read only exportable text.
    p.exportable = false;
    // For a label turned by 90 the line box swaps width and height, since the text runs along the
    // rectangle's long side.
    const QSizeF box = rotation == 90 ? QSizeF(r.height(), r.width()) : r.size();
    // Chart labels are short; one line centred in their box, no padding.
    p.lines << ReportTextLine{s, QRectF(0, 0, box.width(), box.height())};
    return p;
}

ReportPrimitive line(const QPointF& a, const QPointF& b, const QColor& c = Qt::black) {
    ReportPrimitive p;
    p.kind = ReportPrimitive::Kind::Line;
    p.rect = QRectF(a, b);
    p.lineColor = c;
    p.lineWidth = 2.0;
    return p;
}

} // namespace

// Divides the range into about `steps` parts and rounds one part up to 1, 2, 5 or 10 times its
// power of ten: 730 in 5 steps gives raw 146, magnitude 100, and 200 as the first candidate not
// below 146.
double ReportChartRenderer::niceStep(double maxValue, int steps) {
    if (maxValue <= 0)
        return 1;
    const double raw = maxValue / steps;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * mag >= raw)
            return m * mag;
    return 10 * mag;
}

QList<ReportPrimitive> ReportChartRenderer::render(const ReportObject& chart, const QRectF& box,
                                                   const QList<ReportChartRow>& rows,
                                                   const QLocale& locale) {
    QList<ReportPrimitive> out;
    // At least one series, so a chart without series expressions still draws one bar per category
    // and one legend entry.
    const int series = qMax(1, int(chart.seriesExpressions.size()));
    const bool legend = chart.showLegend;
    const double legendWidth = legend ? qMin(300.0, box.width() * 0.3) : 0;
    // 80 units are kept for value labels, 50 more when the turned y-axis title needs its 45-unit
    // strip.
    const double left = box.left() + (chart.yAxisTitle.isEmpty() ? 80 : 130);
    const double right = box.right() - 20 - legendWidth;
    const double top = box.top() + 30;
    // Room for the category labels (45 tall, 5 below the axis) and, with an x-axis title, its
    // strip from bottom + 55.
    const double bottom = box.bottom() - (chart.xAxisTitle.isEmpty() ? 60 : 110);
    // A box too small for a 50-unit plot area gives no primitives at all.
    if (right - left < 50 || bottom - top < 50)
        return out;

    // The value axis always holds zero; values below it get their part of the axis, so a
    // chart of negative nets draws its bars downward from the zero line.
    double maxValue = 0, minValue = 0;
    for (const ReportChartRow& r : rows)
        for (double v : r.values) {
            // NaN and infinite values neither stretch the axis nor draw a bar.
            if (!std::isfinite(v))
                continue;
            maxValue = qMax(maxValue, v);
            minValue = qMin(minValue, v);
        }
    const int steps = 5;
    const double span = maxValue - minValue;
    // Nothing but zeros: an axis from 0 to 1, not one of a billionth.
    const double step = span > 0 ? niceStep(span, steps) : 0.2;
    // The 1e-9 stops a limit that is already a multiple of the step from moving one step further
    // through floating error. With values 730 and -120: span 850, step 200, axisMax ceil(3.65)·200
    // = 800, axisMin floor(-0.6)·200 = -200.
    double axisMax = std::ceil(maxValue / step - 1e-9) * step;
    const double axisMin = std::floor(minValue / step + 1e-9) * step;
    // Happens only for all-zero data: both limits are 0, so the axis becomes 0 to 1 in steps of
    // 0.2.
    if (axisMax - axisMin < step / 2)
        axisMax = axisMin + (span > 0 ? step : 1.0);
    const double scale = (bottom - top) / (axisMax - axisMin);
    // In the example the axis spans 1000 with -200 at the bottom, so zero lies a fifth of the way
    // up.
    const double zeroY = bottom + axisMin * scale;
    // As many places as the step has, in the report's (Turkish) number format.
    const int places = qMax(0, int(-std::floor(std::log10(step) + 1e-9)));

    // Value axis with grid labels.
    const int ticks = int(std::lround((axisMax - axisMin) / step));
    // ticks + 1 marks from axisMin to axisMax: -200 to 800 by 200 gives six.
    for (int i = 0; i <= ticks; ++i) {
        double value = axisMin + i * step;
        if (std::fabs(value) < step / 1000)
            value = 0; // never "-0"
        const double y = zeroY - value * scale;
        out << line(QPointF(left - 10, y), QPointF(left, y));
        // No grey grid line at zero, where the black zero line goes after the loop.
        if (value != 0)
            out << line(QPointF(left, y), QPointF(right, y), QColor(0xd8, 0xd8, 0xd8));
        // Labels are right-aligned in the left margin, ending 15 units before the axis.
        out << text(QRectF(box.left(), y - 20, left - box.left() - 15, 40),
                    locale.toString(value, 'f', places), Qt::AlignRight | Qt::AlignVCenter);
    }
    out << line(QPointF(left, top), QPointF(left, bottom));
    out << line(QPointF(left, zeroY), QPointF(right, zeroY));

    const int n = int(rows.size());
    if (n > 0) {
        const double slot = (right - left) / n;
        // Narrow slots: label every k-th category so that the labels do not run together.
        const int labelEvery = qMax(1, int(std::ceil(90.0 / slot)));
        const double groupWidth = slot * 0.7;
        const double barWidth = groupWidth / series;
        for (int i = 0; i < n; ++i) {
            // A bar group fills 70% of its slot, centred; series share it equally side by side.
            const double x0 = left + i * slot + (slot - groupWidth) / 2;
            // A row with fewer values than series draws fewer bars; surplus values are ignored.
            for (int s = 0; s < series && s < rows[i].values.size(); ++s) {
                const double v = rows[i].values[s];
                if (v == 0 || !std::isfinite(v))
                    continue;
                ReportPrimitive bar;
                bar.kind = ReportPrimitive::Kind::Bar;
                // Rectangles keep a positive height: positive values rise from zeroY, negative
                // ones hang below it.
                bar.rect = v > 0 ? QRectF(x0 + s * barWidth, zeroY - v * scale, barWidth, v * scale)
                                 : QRectF(x0 + s * barWidth, zeroY, barWidth, -v * scale);
                // A set bar colour applies only to a single-series chart.
                bar.fill = series == 1 && chart.barColor.isValid()
                               ? chart.barColor
                               : kPalette[s % int(std::size(kPalette))];
                bar.lineColor = bar.fill.darker(130);
                bar.lineWidth = 1.0;
                out << bar;
            }
            if (i % labelEvery == 0)
                out << text(QRectF(left + i * slot - slot * (labelEvery - 1) / 2.0, bottom + 5,
                                   slot * labelEvery, 45),
                            rows[i].category, Qt::AlignHCenter | Qt::AlignTop);
        }
    }
    if (!chart.xAxisTitle.isEmpty())
        out << text(QRectF(left, bottom + 55, right - left, 45), chart.xAxisTitle, Qt::AlignCenter);
    if (!chart.yAxisTitle.isEmpty())
        out << text(QRectF(box.left(), top, 45, bottom - top), chart.yAxisTitle, Qt::AlignCenter,
                    90);
    // Entries stack 45 units apart from the plot top, in the strip right of the plot.
    if (legend) {
        double y = top;
        for (int s = 0; s < series; ++s) {
            ReportPrimitive sw;
            sw.kind = ReportPrimitive::Kind::Rect;
            sw.rect = QRectF(right + 30, y + 5, 30, 30);
            sw.fill = series == 1 && chart.barColor.isValid()
                          ? chart.barColor
                          : kPalette[s % int(std::size(kPalette))];
            out << sw;
            // The series title, else its expression, else an empty string.
            const QString title = chart.seriesTitles.value(s, chart.seriesExpressions.value(s));
            out << text(QRectF(right + 70, y, legendWidth - 70, 40), title,
                        Qt::AlignLeft | Qt::AlignVCenter);
            y += 45;
        }
    }
    return out;
}
