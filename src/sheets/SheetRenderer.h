#pragma once

#include "SheetKind.h"
#include "SheetLayout.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

// Draws the answer sheets the reader decodes, on any QPainter (a raster image at any
// resolution, a PDF page, a printer). Lengths are report units of 1/96 inch.
//
// The geometry is shared with the reader: every bubble is centred on its SheetLayout position,
// taken as a percentage of the rectangle along the inner edge of the thick outer frame line.
// The reader finds the middle of that line as a density peak and steps 2 px inward, which at
// webcam scale (one to one and a half pixels per unit) is the inner edge. Frame sizes, line
// widths and bubble diameters are those of the printed forms (the line is centred on the
// frame rectangle); captions and labels stay clear of the bubbles.
class SheetRenderer {
public:
    enum class Sheet { Ktt25, Ktt100, YksPart1, YksPart2, Ygs };

    // A filled bubble. Tests use grey, offset and size to imitate pencil marks.
    struct Mark {
        QString field;  // layout field name ("number", "answers1", "block3" ...)
        int item = 0;   // row (row reader) or column (column reader) of the field
        int choice = 0; // index into the field's alphabet
        int grey = 0;   // 0 black ... 255 white
        double dx = 0;  // offset of the mark's centre, in bubble diameters
        double dy = 0;
        double size = 1.0;    // mark diameter / bubble diameter
        unsigned texture = 0; // 0: solid; otherwise the seed of pencil strokes over the fill
    };

    // The student printed on a pre-coded sheet.
    struct Student {
        int number = 0; // OgrNo; its digits are filled in the number grid
        QString name;   // "Ad Soyad"
        QString sinif;
        QString sube;
    };

    struct Content {
        std::optional<Student> student; // pre-coded when set (KTT sheets only)
        QList<Mark> marks;
    };

    // Where a bubble is printed, relative to the frame rectangle's top-left corner.
    using Placement = std::function<QPointF(const QString& field, int item, int choice)>;

    explicit SheetRenderer(Sheet sheet);

    // Prints the bubbles (and the labels beside them) somewhere else than the layout places
    // them: how sheets of other printers and print shops look to the reader. Unset: the
    // layout's positions.
    void setPlacement(Placement placement) { m_placement = std::move(placement); }
    // The layout's centre of a bubble, whatever the placement.
    QPointF layoutCentre(const QString& field, int item, int choice) const;

    Sheet sheet() const { return m_sheet; }
    SheetKind kind() const { return kindOf(m_sheet); }
    const SheetLayout& layout() const { return SheetLayout::forKind(kind()); }
    static SheetKind kindOf(Sheet sheet);
    static QString sheetName(Sheet sheet);

    QSizeF frameSize() const;
    double frameLineWidth() const;
    double bubbleDiameter() const;
    // Diameter of the black circles that pre-code the student number.
    double precodeDiameter() const;

    // The rectangle that layout percentages refer to, relative to the frame's top-left corner:
    // the frame rectangle shrunk by half a line width on every side.
    QRectF readingRect() const;
    // Centre of a bubble relative to the frame rectangle's top-left corner.
    QPointF bubbleCentre(const QString& field, int item, int choice) const;
    // Whether the number grid can show `number` (KTT sheets: 4 or 5 digits).
    bool canPrecode(int number) const;
    // The filled circles that pre-code `number` (hidden leading columns left out), as marks;
    // none for a number the grid cannot show.
    QList<Mark> precodeMarks(int number) const;
    // The digits a pre-coded number shows above its columns ("" for a hidden column; all ""
    // for a number the grid cannot show).
    QStringList precodeLabels(int number) const;

    // Paper around one cut-out sheet, so that the captions outside the frame fit.
    QMarginsF paperMargins() const;
    QSizeF paperSize() const;

    // Draws one sheet with its frame rectangle's top-left at `frameTopLeft`; the painter's
    // coordinates must be report units.
    void paint(QPainter& painter, const QPointF& frameTopLeft, const Content& content) const;

    // One cut-out sheet on white paper at `pixelsPerUnit` (1.5625 = 150 dpi).
    QImage render(double pixelsPerUnit, const Content& content = {}) const;
    // The frame rectangle (through the middle of the frame line) in that image, in pixels.
    QRectF frameRectInImage(double pixelsPerUnit) const;
    // readingRect() in that image, in pixels.
    QRectF readingRectInImage(double pixelsPerUnit) const;

    // Printed pages on A4 portrait as the print templates lay them out: blank sheets fill the
    // fixed slots of a page (six, or two), pre-coded sheets (contents with a student) go one
    // per band. Returns false when the file cannot be written.
    static bool writePdf(const QString& fileName, Sheet sheet, const QList<Content>& contents);
    // The same with this renderer's placement.
    bool writePdf(const QString& fileName, const QList<Content>& contents) const;
    // Sheets on one page of that kind (blank or pre-coded layout).
    static int sheetsPerPage(Sheet sheet, bool precoded);
    // Frame top-left corners of the sheets of one page, in units from the paper's corner.
    static QList<QPointF> pageSlots(Sheet sheet, bool precoded);

private:
    void paintKtt25(QPainter& painter, const Content& content) const;
    void paintKtt100(QPainter& painter, const Content& content) const;
    void paintWide(QPainter& painter, const Content& content) const;
    void paintBubbles(QPainter& painter) const;
    void paintMark(QPainter& painter, const Mark& mark) const;

    Sheet m_sheet;
    Placement m_placement;
};
