#pragma once

#include "ReportBand.h"

#include <QList>
#include <QString>
#include <QStringList>

// A table of columns under captions of several levels ("Türkçe" over "Doğru", "Yanlış",
// "Net"), laid out over a given width: the captions go into a header band, the cells into
// the row band. Neighbouring columns with the same captions down to a level share one
// caption cell there; a caption cell grows downwards over levels left empty.
class ExamColumnTable {
public:
    struct Column {
        QStringList captions; // top level first; shorter lists are padded with ""
        QString name;         // object name of the cell
        QString text;         // cell text with [expressions]
        double weight = 1.0;  // share of the width
        QString format;       // display format of the cell
        Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
    };

    void add(const Column& column) { m_columns << column; }
    // Type size of the captions on the lowest level (narrow "Doğru" cells); by default
    // that of the other captions.
    void setLeafCaptionPoints(double points) { m_leafPoints = points; }
    const QList<Column>& columns() const { return m_columns; }

    // Caption cells into `header` from `top`, `levelHeight` per level, and the row cells
    // into `row` (full height), across `width` from x = 0.
    void build(ReportBand& header, double top, double levelHeight, ReportBand& row, double width,
               double captionPoints, double cellPoints) const;
    int levels() const;

private:
    QList<Column> m_columns;
    double m_leafPoints = 0;
};
