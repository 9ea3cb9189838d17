#pragma once

#include "ReportBand.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

// One line of a laid-out text, positioned inside the text's box (0.1 mm, unrotated box).
struct ReportTextLine {
    QString text;
    QRectF rect;
};
Q_DECLARE_TYPEINFO(ReportTextLine, Q_RELOCATABLE_TYPE);

// A positioned drawing instruction of a prepared page; all geometry in 0.1 mm on the page.
struct ReportPrimitive {
    enum class Kind { Text, Line, Rect, Image, Bar };
    Kind kind = Kind::Text;
    QRectF rect;
    // Index into PreparedPage::bands of the band instance that printed it (-1: none).
    int band = -1;
    QString objectName;

    // Text: laid out once at preparation; painting draws these lines as they are.
    QString text;
    QList<ReportTextLine> lines;
    QFont font;
    QColor textColor = Qt::black;
    int alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int rotation = 0;
    bool error = false;     // printed an error marker
    QVariant value;         // value when the text is one expression alone (exports), rounded
                            // as shown when its format shows a number
    int decimals = -1;      // places the text shows of `value`; -1: not a formatted number
    bool grouping = false;  // the text groups thousands
    bool exportable = true; // false for chart labels: not part of the printed rows

    // Line: from rect.topLeft() to rect.bottomRight(). Rect/Bar/Text: frame and fill.
    QColor lineColor = Qt::black;
    double lineWidth = 0.0; // 0.1 mm; 0 draws no outline for rects and bars
    Qt::PenStyle lineStyle = Qt::SolidLine;
    bool frameLeft = false, frameTop = false, frameRight = false, frameBottom = false;
    QColor fill;  // invalid: none
    QColor fill2; // valid: horizontal gradient from fill to fill2

    QImage image;
};
// Every member moves by its bytes, so the page's list grows by moving memory rather than by
// copying each primitive (a card page holds a few hundred).
Q_DECLARE_TYPEINFO(ReportPrimitive, Q_RELOCATABLE_TYPE);

// One band as it landed on the page; exports use it to rebuild the printed rows.
struct PreparedBand {
    ReportBandKind kind = ReportBandKind::MasterData;
    QString name;
    QRectF rect;
    int row = -1; // row of the master data set for data bands, -1 otherwise
};
Q_DECLARE_TYPEINFO(PreparedBand, Q_RELOCATABLE_TYPE);

struct PreparedPage {
    QSizeF size;       // 0.1 mm
    QMarginsF margins; // 0.1 mm, as the template lays the page out
    QList<PreparedBand> bands;
    QList<ReportPrimitive> primitives;

    // Texts of the page in print order, for find.
    QStringList texts() const;
};
