#pragma once

#include "AnswerSheetKind.h"
#include "SheetRenderer.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class DataSet;
class QPainter;

// The printed pages of one answer form: where every sheet stands on the A4 paper and what
// it carries. Blank forms fill the fixed places of one page; pre-coded forms print one
// sheet per student, page after page, the student's number marked in the number grid and
// written with the name, class and branch. Positions are report units (1/96 inch) from
// the paper's top-left corner.
class AnswerSheetPages {
public:
    struct PlacedSheet {
        QPointF frameTopLeft;
        SheetRenderer::Content content;
    };
    struct Page {
        QList<PlacedSheet> sheets;
    };
    // A text printed on a page and the sheet frame it belongs to (units).
    struct PageText {
        QString text;
        QRectF box;
    };

    // `students` are used by the pre-coded kinds only; the blank kinds give one page.
    static AnswerSheetPages build(AnswerSheetKind kind,
                                  const QList<SheetRenderer::Student>& students = {});
    // Every listed row of the data set (its OgrNo, Ad, Soyad, Sinif and Sube), in order.
    // The current row is left where it is.
    static QList<SheetRenderer::Student> studentsFrom(const DataSet& rows);

    AnswerSheetKind kind() const { return m_kind; }
    SheetRenderer::Sheet sheet() const { return AnswerSheetKinds::sheet(m_kind); }
    int pageCount() const { return int(m_pages.size()); }
    const QList<Page>& pages() const { return m_pages; }
    // Students whose number has more digits than the number grid has columns: their sheet is
    // printed with the grid left blank (a wrong number would credit another student) and
    // the texts filled.
    const QList<SheetRenderer::Student>& uncoded() const { return m_uncoded; }

    // A4 portrait in report units.
    static QSizeF paperSize();
    // Paints page `page` scaled into `target` (device coordinates of the painter).
    void paintPage(QPainter& painter, int page, const QRectF& target) const;
    // The student texts of a page in print order, for search.
    QList<PageText> texts(int page) const;
    // All pages into one PDF file; an error text, empty on success.
    QString writePdf(const QString& fileName) const;

private:
    AnswerSheetKind m_kind = AnswerSheetKind::Kodsuz25;
    QList<Page> m_pages;
    QList<SheetRenderer::Student> m_uncoded;
};
