/*
 * Implements the ExamTemplateKit factories. Each returns a fresh ReportBand, ReportObject or
 * ReportTemplate set up with the shared font, frames and colours, and the templates copy these
 * into their bands. text is the base that caption and cell start from, and the scissors picture is
 * painted once and reused by every cut line.
 */
#include "ExamTemplateKit.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A small pair of scissors, drawn once: the cut line of the report cards.
QImage scissors() {
    // The lambda runs on the first call only; later calls return copies of the same 64×40 image.
    // It draws handle rings centred at x 11, blades crossing to x 62 and a filled pivot dot at
    // 38,20.
    static const QImage image = [] {
        QImage img(64, 40, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0x30, 0x30, 0x30), 3.0);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(11, 10), 8, 7);
        p.drawEllipse(QPointF(11, 30), 8, 7);
        p.drawLine(QPointF(18, 13), QPointF(62, 27));
        p.drawLine(QPointF(18, 27), QPointF(62, 13));
        p.setBrush(QColor(0x30, 0x30, 0x30));
        p.drawEllipse(QPointF(38, 20), 2, 2);
        return img;
    }();
    return image;
}

} // namespace

// "TopN" gives <Sorgu."TopN">.
QString ExamTemplateKit::sorgu(const QString& field) {
    return QStringLiteral("<Sorgu.\"%1\">").arg(field);
}

ReportBand ExamTemplateKit::band(ReportBandKind kind, const QString& name, double height) {
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    return b;
}

ReportObject ExamTemplateKit::text(const QString& name, const QRectF& rect, const QString& t,
                                   double pointSize, bool bold, Qt::Alignment align) {
    ReportObject o = ReportObject::makeText(name, rect, t);
    // QFont's constructor takes a whole-number size, so the size is set again with setPointSizeF
    // to keep fractions such as 4.5.
    o.font = QFont(fontFamily(), 10);
    o.font.setPointSizeF(pointSize);
    o.font.setBold(bold);
    o.alignment = align;
    return o;
}

ReportObject ExamTemplateKit::caption(const QString& name, const QRectF& rect, const QString& t,
                                      double pointSize) {
    // Built on text so it shares the font; the 2.0 frame on all sides and the caption fill set it
    // apart from a cell's grey 1.0 frame.
    ReportObject o = text(name, rect, t, pointSize, true, Qt::AlignCenter);
    o.wordWrap = true;
    o.frame.setAll(true);
    o.frame.width = 2.0;
    o.fill = captionFill();
    return o;
}

ReportObject ExamTemplateKit::cell(const QString& name, const QRectF& rect, const QString& t,
                                   double pointSize, Qt::Alignment align, const QString& format) {
    ReportObject o = text(name, rect, t, pointSize, false, align);
    o.frame.setAll(true);
    o.frame.width = 1.0;
    o.frame.color = QColor(0x80, 0x80, 0x80);
    o.displayFormat = format;
    return o;
}

ReportObject ExamTemplateKit::logo(const QRectF& rect) {
    // Always named Picture1 and bound to the Logo field of the ayar data set.
    return ReportObject::makePicture(QStringLiteral("Picture1"), rect,
                                     QStringLiteral("<ayar.\"Logo\">"));
}

ReportObject ExamTemplateKit::photo(const QString& name, const QRectF& rect) {
    ReportObject o = ReportObject::makePicture(name, rect, u("<Ogrenci Bilgileri.\"RESIMJPG\">"));
    o.frame.setAll(true);
    o.frame.color = QColor(0x90, 0x90, 0x90);
    return o;
}

ReportObject ExamTemplateKit::rule(const QString& name, double x, double y, double width,
                                   double lineWidth) {
    // A zero-height rectangle gives a horizontal line from x to x + width.
    ReportObject o = ReportObject::makeLine(name, QRectF(x, y, width, 0));
    o.lineWidth = lineWidth;
    return o;
}

QList<ReportObject> ExamTemplateKit::cutLine(double y, double width) {
    QList<ReportObject> out;
    ReportObject line =
        ReportObject::makeLine(QStringLiteral("KesimCizgisi"), QRectF(70, y + 20, width - 140, 0));
    line.lineStyle = Qt::DotLine;
    line.lineWidth = 3.0;
    out << line;
    for (int i = 0; i < 2; ++i) {
        ReportObject pic =
            ReportObject::makePicture(i == 0 ? QStringLiteral("Makas1") : QStringLiteral("Makas2"),
                                      QRectF(i == 0 ? 0 : width - 64, y, 64, 40), QString());
        // The pictures carry no field expression; the image is set on them directly.
        pic.image = scissors();
        out << pic;
    }
    return out;
}

ReportBand ExamTemplateKit::pageFooter(double width) {
    ReportBand footer = band(ReportBandKind::PageFooter, QStringLiteral("PageFooter1"), 60);
    footer.objects << rule(QStringLiteral("SayfaCizgi"), 0, 5, width, 1.0);
    // The page number sits right-aligned in the last 500 units of the width, just under the thin
    // rule at y 5.
    footer.objects << text(QStringLiteral("SayfaNo"), QRectF(width - 500, 10, 500, 45),
                           QStringLiteral("Sayfa [Page#]"), 8, false,
                           Qt::AlignRight | Qt::AlignVCenter);
    return footer;
}

ReportTemplate ExamTemplateKit::page(const QString& name, bool landscape, double sideMargin,
                                     double topBottomMargin) {
    ReportTemplate t;
    t.name = name;
    t.setA4(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Left and right share sideMargin; top and bottom share topBottomMargin, which defaults to
    // 100.
    t.marginLeft = t.marginRight = sideMargin;
    t.marginTop = t.marginBottom = topBottomMargin;
    return t;
}
