#pragma once

#include "ReportTemplate.h"

#include <QList>
#include <QString>

// Building blocks shared by the KTT templates: page set-up, captions, framed cells, the
// school logo, the exam lines and column tables. Geometry in 0.1 mm unless a function
// says "units" (1/96 inch, the unit the bar boxes are measured in).
class KttTemplateKit {
public:
    // One column of a table: caption over the column, the row's text under it.
    struct Column {
        QString name;       // object name of the row cell
        QString caption;    // "" = no caption cell
        double width = 100; // 0.1 mm
        QString text;       // row text with [expressions]
        QString format;     // display format of the row cell
        Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
    };

    static constexpr double RowHeight = 48;
    static constexpr double CaptionHeight = 70;

    static QString u(const char* utf8) { return QString::fromUtf8(utf8); }
    // A field of the report's query as an expression: [<Sorgu."field">].
    static QString queryField(const char* field) {
        return u("[<Sorgu.\"") + u(field) + QStringLiteral("\">]");
    }
    // The same field as a bare data reference, for objects bound to a data field.
    static QString queryFieldRef(const char* field) {
        return u("<Sorgu.\"") + u(field) + QStringLiteral("\">");
    }
    // 1/96 inch in 0.1 mm.
    static double units(double u96) { return u96 * 254.0 / 96.0; }

    // A4 page, 10 mm margins, in the given orientation.
    static ReportTemplate page(const QString& name, QPageLayout::Orientation orientation);
    static ReportBand band(ReportBandKind kind, const QString& name, double height);

    static ReportObject text(const QString& name, double x, double y, double w, double h,
                             const QString& text, double size = 9, bool bold = false,
                             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    // Column caption: bold, centred, wrapped, grey, framed.
    static ReportObject caption(const QString& name, double x, double y, double w, double h,
                                const QString& text, double size = 7);
    // Framed table cell.
    static ReportObject cell(const QString& name, double x, double y, double w, double h,
                             const QString& text, const QString& format = {},
                             Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter,
                             double size = 8, bool bold = false);
    static ReportObject rule(const QString& name, double x, double y, double w, double width = 4);
    // Grey (or gradient) bar; `full` is the value that fills the whole box.
    static ReportObject bar(const QString& name, double x, double y, double w, double h,
                            const QString& value, double full, bool gradient = false);
    // The school logo of the settings record, always named "Picture1".
    static ReportObject logo(double x, double y, double w, double h);
    // Three lines "Sınav Adı / Sınav Tarihi / Sınav Kodu" of the exam chosen in the window.
    static void addExamLines(ReportBand& band, double x, double y, double w, double lineHeight);

    // Captions into `header` at `captionY` and row cells into `rows` (y 0), side by side
    // from `x`. Returns the x after the last column.
    static double addColumns(ReportBand& header, double captionY, double captionHeight,
                             ReportBand& rows, const QList<Column>& columns, double x = 0,
                             double rowHeight = RowHeight);
};
