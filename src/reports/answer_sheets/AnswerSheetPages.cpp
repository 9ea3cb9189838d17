/*
 * Lays answer forms out on A4 pages in 1/96-inch units, then draws, searches and writes them.
 * build fills the slots from SheetRenderer::pageSlots. A kind that is not precoded gets one page
 * of blank sheets, and a precoded one gets a sheet per student, opening a new page when the slots
 * run out. paintPage scales a page into a target rectangle, and writePdf paints every page into an
 * A4 PDF.
 */
#include "AnswerSheetPages.h"

#include "DataSet.h"
#include "OutputFile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// 96/25.4 is about 3.78 units per millimetre, so A4 is about 793.7 × 1122.5 units.
constexpr double kUnitsPerMm = 96.0 / 25.4;

// A missing column gives a null value, which reads as 0 or as empty text.
QVariant field(const DataSet& rows, int row, const QString& name) {
    const int column = rows.fieldIndex(name);
    return column < 0 ? QVariant() : rows.valueAt(row, column);
}

} // namespace

AnswerSheetPages AnswerSheetPages::build(AnswerSheetKind kind,
                                         const QList<SheetRenderer::Student>& students) {
    AnswerSheetPages result;
    result.m_kind = kind;
    const SheetRenderer::Sheet sheet = AnswerSheetKinds::sheet(kind);
    const bool precoded = AnswerSheetKinds::precoded(kind);
    const QList<QPointF> places = SheetRenderer::pageSlots(sheet, precoded);
    // The student list is not used here; every slot gets an empty sheet.
    if (!precoded) {
        Page page;
        for (const QPointF& place : places)
            page.sheets << PlacedSheet{place, {}};
        result.m_pages << page;
        return result;
    }
    const SheetRenderer renderer(sheet);
    for (int i = 0; i < students.size(); ++i) {
        // With 4 slots, 9 students fill pages of 4, 4 and 1 sheets.
        if (i % places.size() == 0)
            result.m_pages << Page{};
        SheetRenderer::Content content;
        content.student = students.at(i);
        result.m_pages.last().sheets << PlacedSheet{places.at(i % places.size()), content};
        // A student whose number cannot be precoded still gets a sheet and is also listed in
        // m_uncoded.
        if (!renderer.canPrecode(students.at(i).number))
            result.m_uncoded << students.at(i);
    }
    return result;
}

QList<SheetRenderer::Student> AnswerSheetPages::studentsFrom(const DataSet& rows) {
    QList<SheetRenderer::Student> students;
    if (!rows.isOpen())
        return students;
    for (int row = 0; row < rows.recordCount(); ++row) {
        SheetRenderer::Student s;
        s.number = field(rows, row, QStringLiteral("OgrNo")).toInt();
        // Joining and then trimming leaves no stray space when either part is empty.
        s.name = (field(rows, row, QStringLiteral("Ad")).toString() + QLatin1Char(' ') +
                  field(rows, row, QStringLiteral("Soyad")).toString())
                     .trimmed();
        s.sinif = field(rows, row, QStringLiteral("Sinif")).toString();
        s.sube = field(rows, row, QStringLiteral("Sube")).toString();
        students << s;
    }
    return students;
}

QSizeF AnswerSheetPages::paperSize() {
    return {210 * kUnitsPerMm, 297 * kUnitsPerMm};
}

void AnswerSheetPages::paintPage(QPainter& painter, int page, const QRectF& target) const {
    if (page < 0 || page >= pageCount())
        return;
    const QSizeF paper = paperSize();
    painter.save();
    painter.translate(target.topLeft());
    // Each axis is scaled on its own, so a target with another aspect ratio stretches the page.
    painter.scale(target.width() / paper.width(), target.height() / paper.height());
    const SheetRenderer renderer(sheet());
    for (const PlacedSheet& placed : m_pages.at(page).sheets)
        renderer.paint(painter, placed.frameTopLeft, placed.content);
    painter.restore();
}

QList<AnswerSheetPages::PageText> AnswerSheetPages::texts(int page) const {
    QList<PageText> found;
    if (page < 0 || page >= pageCount())
        return found;
    const SheetRenderer renderer(sheet());
    for (const PlacedSheet& placed : m_pages.at(page).sheets) {
        if (!placed.content.student)
            continue;
        const SheetRenderer::Student& s = *placed.content.student;
        const QRectF box(placed.frameTopLeft, renderer.frameSize());
        // Each student gives two entries, the name and "sinif / sube / number", both boxed by the
        // whole sheet frame.
        found << PageText{s.name, box}
              << PageText{QStringLiteral("%1 / %2 / %3").arg(s.sinif, s.sube).arg(s.number), box};
    }
    return found;
}

QString AnswerSheetPages::writePdf(const QString& fileName) const {
    // Returns an empty string on success and the message text otherwise; with no pages, no file is
    // begun.
    if (m_pages.isEmpty())
        return QStringLiteral("Yazdırılacak form yok.");
    OutputFile file(fileName);
    QString error;
    if (!file.begin(&error))
        return error;
    QPdfWriter writer(&file);
    writer.setCreator(QStringLiteral("Pelmora LİSE"));
    writer.setTitle(AnswerSheetKinds::caption(m_kind));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // With zero margins the painter's area is the whole sheet, and writer.width() and height()
    // give that page in 1200-dpi device pixels.
    writer.setResolution(1200);
    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("%1 dosyası yazılamadı.").arg(fileName);
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0 && !writer.newPage()) {
            painter.end();
            return QStringLiteral("%1 dosyası yazılamadı.").arg(fileName);
        }
        paintPage(painter, i, QRectF(0, 0, writer.width(), writer.height()));
    }
    if (!painter.end())
        return QStringLiteral("%1 dosyası yazılamadı.").arg(fileName);
    // The file is finished only after the painter has ended.
    return file.finish(&error) ? QString() : error;
}
