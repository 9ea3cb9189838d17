#pragma once

#include "PreviewExportKind.h"

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// What the preview shows: a number of pages that can be painted one at a time, searched
// for text and written to files. Page geometry is in tenths of a millimetre, the unit of
// report templates.
class PreviewDocument {
public:
    virtual ~PreviewDocument();

    virtual int pageCount() const = 0;
    virtual QSizeF pageSize(int page) const = 0;
    // The margins the page was laid out with (left, top, right, bottom), shown by the page
    // setup; the page is printed whole, margins included.
    virtual QMarginsF pageMargins(int page) const;
    // Paints the whole page scaled into `target` (device units of the painter).
    virtual void paintPage(QPainter& painter, int page, const QRectF& target) const = 0;
    // Boxes (page units) of the texts of the page that contain `text`, in reading order;
    // case-insensitive with the Turkish letters folded as Turkish.
    virtual QList<QRectF> find(int page, const QString& text) const = 0;
    // Writes the report into the file; an error text, empty on success. This one writes
    // PDF and the picture kinds (one file per page, numbered after the name given) from
    // the painted pages and refuses the others.
    virtual QString exportTo(PreviewExportKind kind, const QString& fileName) const;
    // Whether the document can be kept in a file and opened again later; saveTo writes it
    // (an error text, empty on success). This one keeps nothing.
    virtual bool canSave() const { return false; }
    virtual QString saveTo(const QString& fileName) const;

    // File names of the picture export: "rapor.png" gives "rapor-1.png", "rapor-2.png"...;
    // a single page keeps the name as given.
    static QString pageFileName(const QString& fileName, int page, int pageCount);
};
