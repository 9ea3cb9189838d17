/*
 * Factory functions that give report objects the KTT style: Arial text, framed captions and cells,
 * rules, bars and the settings logo. text() is the base that caption() and cell() build on, and
 * addColumns() combines those two to lay a Column list out left to right across a header band and
 * a row band. Positions are in 0.1 mm.
 */
#include "KttTemplateKit.h"

ReportTemplate KttTemplateKit::page(const QString& name, QPageLayout::Orientation orientation) {
    ReportTemplate t;
    t.name = name;
    t.setA4(orientation);
    // 100 × 0.1 mm gives 10 mm on every side.
    t.marginLeft = t.marginTop = t.marginRight = t.marginBottom = 100;
    return t;
}

ReportBand KttTemplateKit::band(ReportBandKind kind, const QString& name, double height) {
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    return b;
}

ReportObject KttTemplateKit::text(const QString& name, double x, double y, double w, double h,
                                  const QString& text, double size, bool bold,
                                  Qt::Alignment align) {
    ReportObject o = ReportObject::makeText(name, QRectF(x, y, w, h), text);
    // Every text object is set to Arial at the requested point size and weight.
    o.font = QFont(QStringLiteral("Arial"));
    o.font.setPointSizeF(size);
    o.font.setBold(bold);
    o.alignment = align;
    return o;
}

ReportObject KttTemplateKit::caption(const QString& name, double x, double y, double w, double h,
                                     const QString& text, double size) {
    // Always bold and centred, and wrapped, with a 2-wide dark frame, so captions stand out
    // against cells.
    ReportObject o = KttTemplateKit::text(name, x, y, w, h, text, size, true, Qt::AlignCenter);
    o.wordWrap = true;
    o.fill = QColor(0xdd, 0xe4, 0xec);
    o.frame.setAll(true);
    o.frame.width = 2;
    o.frame.color = QColor(0x40, 0x40, 0x40);
    return o;
}

ReportObject KttTemplateKit::cell(const QString& name, double x, double y, double w, double h,
                                  const QString& text, const QString& format, Qt::Alignment align,
                                  double size, bool bold) {
    // Size, weight and alignment come from the caller; the frame is 1 wide and lighter than a
    // caption's.
    ReportObject o = KttTemplateKit::text(name, x, y, w, h, text, size, bold, align);
    o.displayFormat = format;
    o.frame.setAll(true);
    o.frame.width = 1;
    o.frame.color = QColor(0x90, 0x90, 0x90);
    return o;
}

ReportObject KttTemplateKit::rule(const QString& name, double x, double y, double w, double width) {
    // A zero-height rectangle: w is the rule's length and width its thickness.
    ReportObject o = ReportObject::makeLine(name, QRectF(x, y, w, 0));
    o.lineWidth = width;
    return o;
}

ReportObject KttTemplateKit::bar(const QString& name, double x, double y, double w, double h,
                                 const QString& value, double full, bool gradient) {
    ReportObject o = ReportObject::makeBar(name, QRectF(x, y, w, h), value, full);
    o.gradient = gradient;
    // Gradient bars run from dark to light blue; plain ones are grey.
    if (gradient) {
        o.barColor = QColor(0x2e, 0x6d, 0xb4);
        o.barColor2 = QColor(0xc8, 0xdc, 0xf0);
    } else {
        o.barColor = QColor(0xa0, 0xa0, 0xa0);
    }
    return o;
}

ReportObject KttTemplateKit::logo(double x, double y, double w, double h) {
    // Bound to the Logo field of the ayar record and placed at the top left of its box rather than
    // centred.
    ReportObject o = ReportObject::makePicture(QStringLiteral("Picture1"), QRectF(x, y, w, h),
                                               u("<ayar.\"Logo\">"));
    o.centerImage = false;
    return o;
}

void KttTemplateKit::addExamLines(ReportBand& band, double x, double y, double w,
                                  double lineHeight) {
    // The padding spaces line up the colons of the three labels; lines are stacked lineHeight
    // apart.
    band.objects << text(QStringLiteral("SinavAdi"), x, y, w, lineHeight,
                         u("Sınav Adı     : [Sınav Tanımları.\"SinavAdi\"] "), 8);
    band.objects << text(QStringLiteral("SinavTar"), x, y + lineHeight, w, lineHeight,
                         u("Sınav Tarihi : [Sınav Tanımları.\"SinavTar\"]"), 8);
    band.objects << text(QStringLiteral("SinavKd"), x, y + 2 * lineHeight, w, lineHeight,
                         u("Sınav Kodu  : [Sınav Tanımları.\"SinavKd\"] "), 8);
}

double KttTemplateKit::addColumns(ReportBand& header, double captionY, double captionHeight,
                                  ReportBand& rows, const QList<Column>& columns, double x,
                                  double rowHeight) {
    for (const Column& c : columns) {
        // An empty caption skips only the header cell; the row cell is still made and x still
        // advances, so the column keeps its width.
        if (!c.caption.isEmpty())
            header.objects << caption(QStringLiteral("Baslik") + c.name, x, captionY, c.width,
                                      captionHeight, c.caption);
        rows.objects << cell(c.name, x, 0, c.width, rowHeight, c.text, c.format, c.align);
        // With widths 70 and 180 starting from 0, cells sit at 0 and 70 and 250 is returned.
        x += c.width;
    }
    return x;
}
