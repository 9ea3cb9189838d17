#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

// One printable object of a band. Geometry is in 0.1 mm, relative to the band's top-left
// corner. One value type for every kind keeps templates copyable (undo, stored designs)
// and lets the designer edit any object with one property editor; fields that do not
// apply to a kind are ignored by it.
enum class ReportObjectKind { Text, Picture, Line, Rectangle, Bar, Chart };

// Which sides of an object's box get a frame line.
struct ReportFrame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 1.0; // 0.1 mm
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;

    bool any() const { return left || top || right || bottom; }
    void setAll(bool on) { left = top = right = bottom = on; }
    bool operator==(const ReportFrame&) const = default;
};

struct ReportObject {
    ReportObjectKind kind = ReportObjectKind::Text;
    QString name;
    QRectF rect; // 0.1 mm, relative to the band
    // Name of a before-print handler (ReportHandlerRegistry) called for this object only.
    QString beforePrint;

    // Text: literal text with expressions in [...], e.g. "Katılım [COUNT(MasterData1,2)] Öğrenci".
    QString text;
    // Applied to the value of every [...] part: "%2.2f", "%2.2n", "%d", "0.00", "dd.mm.yyyy".
    QString displayFormat;
    QFont font = QFont(QStringLiteral("Arial"), 10);
    QColor textColor = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    int rotation = 0; // 0 or 90 (reads bottom to top)
    // Grows the object (and its band) when the wrapped text needs more height.
    bool stretch = false;
    // A value that is numerically zero prints nothing.
    bool hideZeros = false;
    ReportFrame frame;
    QColor fill; // invalid: no fill

    // Picture: a fixed image, or an expression giving image bytes (a JPEG blob field).
    QImage image;
    QString blobExpression;
    bool keepAspect = true;
    bool centerImage = true;

    // Line (from rect's top-left to bottom-right; one side 0 gives a straight rule) and
    // the pen of rectangles and bars.
    QColor lineColor = Qt::black;
    double lineWidth = 1.0; // 0.1 mm
    Qt::PenStyle lineStyle = Qt::SolidLine;

    // Bar: length = value / barFullValue of the box width (clamped to 0..1); no bar when
    // the value is not above 0.
    QString valueExpression;
    double barFullValue = 100.0;
    bool gradient = false;
    QColor barColor = QColor(0xa0, 0xa0, 0xa0);
    QColor barColor2 = Qt::white; // gradient end

    // Bar chart over the rows of the enclosing group (or the whole report in the summary):
    // one category per row, one series per value expression.
    QString categoryExpression;
    QStringList seriesExpressions;
    QStringList seriesTitles;
    bool showLegend = false;
    QString xAxisTitle;
    QString yAxisTitle;
    // Name of the master data band whose rows feed the chart; empty: the template's one.
    QString chartDataBand;

    static ReportObject makeText(const QString& name, const QRectF& rect, const QString& text);
    static ReportObject makeLine(const QString& name, const QRectF& rect);
    static ReportObject makeRect(const QString& name, const QRectF& rect);
    static ReportObject makePicture(const QString& name, const QRectF& rect,
                                    const QString& blobExpression);
    static ReportObject makeBar(const QString& name, const QRectF& rect,
                                const QString& valueExpression, double fullValue);
    static ReportObject makeChart(const QString& name, const QRectF& rect,
                                  const QString& categoryExpression,
                                  const QStringList& seriesExpressions);

    static QString kindName(ReportObjectKind kind);
    static bool kindFromName(const QString& name, ReportObjectKind* kind);
};
