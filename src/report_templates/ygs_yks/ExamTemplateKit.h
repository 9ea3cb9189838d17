#pragma once

#include "ReportBand.h"
#include "ReportTemplate.h"

#include <QColor>
#include <QString>

// Building blocks shared by the YGS and YKS templates: texts in the program's report font,
// caption cells, the school logo, the student photo, page footers. All sizes in 0.1 mm.
class ExamTemplateKit {
public:
    static QString u(const char* text) { return QString::fromUtf8(text); }
    // `<Sorgu."field">`
    static QString sorgu(const QString& field);
    // `[<Sorgu."field">]`: the field's value as a text expression.
    static QString field(const QString& name) { return QStringLiteral("[%1]").arg(sorgu(name)); }

    static constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
    static constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
    static constexpr Qt::Alignment Center = Qt::AlignCenter;

    static ReportBand band(ReportBandKind kind, const QString& name, double height);
    static ReportObject text(const QString& name, const QRectF& rect, const QString& text,
                             double pointSize = 9, bool bold = false,
                             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    // A framed, shaded caption cell (centred, bold, wrapped).
    static ReportObject caption(const QString& name, const QRectF& rect, const QString& text,
                                double pointSize = 7);
    // A framed value cell.
    static ReportObject cell(const QString& name, const QRectF& rect, const QString& text,
                             double pointSize = 7,
                             Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter,
                             const QString& format = {});
    // The school logo "Picture1": the first picture of a band, so the card handlers
    // position the student table on it before the photo prints.
    static ReportObject logo(const QRectF& rect);
    // The student's photo from the student table.
    static ReportObject photo(const QString& name, const QRectF& rect);
    static ReportObject rule(const QString& name, double x, double y, double width,
                             double lineWidth = 3.0);
    // A dotted cut line across `width` with a pair of scissors at both ends.
    static QList<ReportObject> cutLine(double y, double width);
    // "Sayfa [Page#]" at the right of a page footer band of `width`.
    static ReportBand pageFooter(double width);
    // A portrait or landscape A4 template with the given side margins.
    static ReportTemplate page(const QString& name, bool landscape, double sideMargin,
                               double topBottomMargin = 100.0);

    static QColor captionFill() { return QColor(0xe4, 0xe9, 0xf0); }
    static QString fontFamily() { return QStringLiteral("Arial"); }
    static QString fixedFontFamily() { return QStringLiteral("Courier New"); }
};
