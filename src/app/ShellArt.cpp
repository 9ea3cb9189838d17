/*
 * Paints every picture of the main window with QPainter from proportions of the requested size, so
 * no image files are read. Each icon is a rounded tile filled with a vertical gradient of its own
 * colour, over which drawGlyph draws a white figure scaled to the pixmap. The logo draws its
 * figure without a tile. drawSheet, a bubble sheet with an optional green tick, is shared by the
 * answer-forms icon, the logo and the side picture. background() and sidePicture() build larger
 * pixmaps of any size from gradients, bubbles and fixed texts.
 */
#include "ShellArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// One colour per icon, used both for the tile gradient and for the cut-outs drawn inside the white
// figure; the dark grey after the switch is reached only by a value outside the enumeration.
QColor tileColour(ShellArt::Icon which) {
    using I = ShellArt::Icon;
    switch (which) {
    case I::Definitions:
        return QColor(0x2e, 0x7d, 0x32);
    case I::Reading:
        return QColor(0xc6, 0x28, 0x28);
    case I::Students:
        return QColor(0x15, 0x65, 0xc0);
    case I::Reports:
        return QColor(0x6a, 0x1b, 0x9a);
    case I::Settings:
        return QColor(0x45, 0x5a, 0x64);
    case I::AnswerForms:
        return QColor(0xef, 0x6c, 0x00);
    case I::Sms:
        return QColor(0x00, 0x83, 0x8f);
    case I::Backup:
        return QColor(0x5d, 0x40, 0x37);
    case I::Help:
        return QColor(0xf9, 0xa8, 0x25);
    case I::Logo:
        return QColor(0x0d, 0x47, 0xa1);
    }
    return Qt::darkGray;
}

// A small answer sheet: the program's emblem.
void drawSheet(QPainter& p, const QRectF& r, const QColor& ink, bool withTick) {
    // Every length is a share of the sheet's width, so the same drawing serves a 16-pixel icon and
    // a large side picture.
    p.setPen(QPen(ink.darker(130), r.width() * 0.03));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, r.width() * 0.06, r.width() * 0.06);
    const int rows = 5, cols = 4;
    // A 4 x 5 grid of bubbles: each cell is 16% of the width, starting 20% in from the left and
    // 18% down from the top; rows are spaced 5% further apart than columns.
    const double cell = r.width() * 0.16;
    const double x0 = r.left() + r.width() * 0.2, y0 = r.top() + r.height() * 0.18;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            // A fixed pattern of filled bubbles, the same on every draw. Row 0, column 0 gives 0
            // and is filled; row 1, column 3 gives 16 and is filled; row 2, column 1 gives 17,
            // remainder 1, and is filled only by the extra condition.
            const bool filled = (row * 7 + col * 3) % 4 == 0 || (row == 2 && col == 1);
            p.setPen(QPen(ink, r.width() * 0.018));
            p.setBrush(filled ? ink : QColor(Qt::transparent));
            p.drawEllipse(QPointF(x0 + col * cell, y0 + row * cell * 1.05), cell * 0.32,
                          cell * 0.32);
        }
    }
    if (withTick) {
        QPainterPath tick;
        tick.moveTo(r.left() + r.width() * 0.45, r.bottom() - r.height() * 0.18);
        tick.lineTo(r.left() + r.width() * 0.62, r.bottom() - r.height() * 0.04);
        // The tick's last point lies 8% of the width beyond the sheet's right edge, so the tick
        // reaches out of the sheet; callers leave room for that.
        tick.lineTo(r.right() + r.width() * 0.08, r.bottom() - r.height() * 0.42);
        p.setPen(QPen(QColor(0x43, 0xa0, 0x47), r.width() * 0.11, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

// Draws in pixmap coordinates from (0, 0) to (s, s): white for the figure, the tile colour for
// holes and details laid over it, so each figure reads against its own tile.
void drawGlyph(QPainter& p, ShellArt::Icon which, double s) {
    using I = ShellArt::Icon;
    const QColor white(Qt::white);
    const QColor tile = tileColour(which);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    switch (which) {
    case I::Definitions: {
        p.drawRoundedRect(QRectF(s * 0.24, s * 0.18, s * 0.52, s * 0.66), s * 0.05, s * 0.05);
        // The clipboard clamp is a darker tile colour, drawn over the top of the white board.
        p.setBrush(tile.darker(120));
        p.drawRoundedRect(QRectF(s * 0.38, s * 0.13, s * 0.24, s * 0.1), s * 0.03, s * 0.03);
        p.setPen(QPen(tile, s * 0.05, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i) {
            const double y = s * (0.36 + i * 0.12);
            p.drawPoint(QPointF(s * 0.34, y));
            p.drawLine(QPointF(s * 0.44, y), QPointF(s * 0.66, y));
        }
        break;
    }
    case I::Reading: {
        p.drawRoundedRect(QRectF(s * 0.16, s * 0.32, s * 0.68, s * 0.44), s * 0.07, s * 0.07);
        p.drawRoundedRect(QRectF(s * 0.36, s * 0.24, s * 0.26, s * 0.12), s * 0.03, s * 0.03);
        // The lens is a tile-coloured disc with a smaller white disc inside it, giving a ring; the
        // small tile-coloured dot at the upper right is the flash.
        p.setBrush(tile);
        p.drawEllipse(QPointF(s * 0.5, s * 0.54), s * 0.15, s * 0.15);
        p.setBrush(white);
        p.drawEllipse(QPointF(s * 0.5, s * 0.54), s * 0.08, s * 0.08);
        p.setBrush(tile);
        p.drawEllipse(QPointF(s * 0.74, s * 0.41), s * 0.03, s * 0.03);
        break;
    }
    case I::Students: {
        // The back figure is drawn first in translucent white (alpha 170), so the front figure
        // painted after it in full white overlaps it.
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(QPointF(s * 0.66, s * 0.34), s * 0.1, s * 0.1);
        // Qt counts chord angles in sixteenths of a degree, anticlockwise from three o'clock: 0 to
        // 180 * 16 is the upper half, the shoulders.
        p.drawChord(QRectF(s * 0.48, s * 0.48, s * 0.36, s * 0.4), 0, 180 * 16);
        p.setBrush(white);
        p.drawEllipse(QPointF(s * 0.42, s * 0.37), s * 0.13, s * 0.13);
        p.drawChord(QRectF(s * 0.18, s * 0.54, s * 0.48, s * 0.48), 0, 180 * 16);
        break;
    }
    case I::Reports: {
        // Four bars standing on a shared base line at 78% of the height; bar i starts at 0.2 +
        // 0.16 i, so the last one spans 0.68 to 0.79 of the width and, 0.52 high, tops out at
        // 0.26.
        const double base = s * 0.78;
        const double heights[] = {0.22, 0.42, 0.32, 0.52};
        for (int i = 0; i < 4; ++i)
            p.drawRect(
                QRectF(s * (0.2 + i * 0.16), base - s * heights[i], s * 0.11, s * heights[i]));
        p.setPen(QPen(white, s * 0.035));
        p.drawLine(QPointF(s * 0.15, base + s * 0.02), QPointF(s * 0.86, base + s * 0.02));
        break;
    }
    case I::Settings: {
        QPainterPath gear;
        const QPointF c(s * 0.5, s * 0.5);
        const int teeth = 8;
        // Sixteen arcs of pi/8 each around the centre, alternating between radius 0.33 (even i, a
        // tooth) and 0.25 (odd i, a gap). Segment 0 runs from -pi/16 to pi/16; the lineTo to the
        // next p0 draws the radial flank between the two radii.
        for (int i = 0; i < teeth * 2; ++i) {
            const double a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
            const double rr = (i % 2 == 0) ? s * 0.33 : s * 0.25;
            const QPointF p0 = c + QPointF(std::cos(a0) * rr, std::sin(a0) * rr);
            const QPointF p1 = c + QPointF(std::cos(a1) * rr, std::sin(a1) * rr);
            if (i == 0)
                gear.moveTo(p0);
            else
                gear.lineTo(p0);
            gear.lineTo(p1);
        }
        gear.closeSubpath();
        // With the odd-even fill rule, the inner circle added to the same path is left unpainted,
        // the hole of the gear.
        gear.addEllipse(c, s * 0.11, s * 0.11);
        gear.setFillRule(Qt::OddEvenFill);
        p.drawPath(gear);
        break;
    }
    case I::AnswerForms:
        drawSheet(p, QRectF(s * 0.24, s * 0.14, s * 0.52, s * 0.72), tile, false);
        break;
    case I::Sms: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(s * 0.14, s * 0.2, s * 0.72, s * 0.46), s * 0.12, s * 0.12);
        QPolygonF tail;
        tail << QPointF(s * 0.3, s * 0.6) << QPointF(s * 0.26, s * 0.82)
             << QPointF(s * 0.48, s * 0.62);
        // The tail overlaps the rounded body; with the winding rule and simplified() both become
        // one outline before the three tile-coloured dots are drawn on it.
        bubble.addPolygon(tail);
        bubble.setFillRule(Qt::WindingFill);
        p.drawPath(bubble.simplified());
        p.setBrush(tile);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(s * (0.34 + i * 0.16), s * 0.43), s * 0.05, s * 0.05);
        break;
    }
    case I::Backup: {
        // A tray near the bottom with a tile-coloured slot; the downward arrow's tip at 52% of the
        // height stops just above the tray's top at 56%.
        p.drawRoundedRect(QRectF(s * 0.16, s * 0.56, s * 0.68, s * 0.26), s * 0.05, s * 0.05);
        p.setBrush(tile);
        p.drawRect(QRectF(s * 0.4, s * 0.64, s * 0.2, s * 0.05));
        p.setBrush(white);
        QPolygonF arrow;
        arrow << QPointF(s * 0.43, s * 0.14) << QPointF(s * 0.57, s * 0.14)
              << QPointF(s * 0.57, s * 0.34) << QPointF(s * 0.7, s * 0.34)
              << QPointF(s * 0.5, s * 0.52) << QPointF(s * 0.3, s * 0.34)
              << QPointF(s * 0.43, s * 0.34);
        p.drawPolygon(arrow);
        break;
    }
    case I::Help: {
        // A bold question mark 62% of the icon high, for example 19 pixels on a 32-pixel icon; the
        // text box is 2% shorter than the icon, which lifts the centred mark slightly.
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(int(s * 0.62));
        p.setFont(f);
        p.setPen(white);
        p.drawText(QRectF(0, 0, s, s * 0.98), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case I::Logo:
        // The logo sheet is narrower and set slightly left of the answer-forms sheet, leaving room
        // for the tick that reaches past its right edge.
        drawSheet(p, QRectF(s * 0.22, s * 0.14, s * 0.5, s * 0.7), tile, true);
        break;
    }
}

} // namespace

// Starts transparent so the rounded corners and the logo's surroundings stay see-through. The tile
// is inset by 4% on each side with corner radius 20%, and its gradient runs from 25% lighter at
// the top to 15% darker at the bottom.
QPixmap ShellArt::iconPixmap(Icon which, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = tileColour(which);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, base.lighter(125));
    g.setColorAt(1, base.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    if (which != Icon::Logo)
        p.drawRoundedRect(QRectF(size * 0.04, size * 0.04, size * 0.92, size * 0.92), size * 0.2,
                          size * 0.2);
    drawGlyph(p, which, size);
    return pm;
}

// The same icon rendered at five sizes; Qt picks the closest one for each place it is shown, so
// small icons are drawn for their size rather than shrunk.
QIcon ShellArt::icon(Icon which) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(iconPixmap(which, size));
    return icon;
}

// A zero or negative size is raised to 1 x 1, so a pixmap can always be painted. No transparent
// fill is needed because the gradient covers every pixel.
QPixmap ShellArt::background(const QSize& size) {
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = pm.width(), h = pm.height();
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(0x0b, 0x2a, 0x55));
    g.setColorAt(0.55, QColor(0x16, 0x4f, 0x8a));
    g.setColorAt(1, QColor(0x1f, 0x7a, 0x9c));
    p.fillRect(pm.rect(), g);

    // A faint white glow centred right of the middle and above it, reaching 60% of the longer side
    // before it fades out completely.
    QRadialGradient glow(QPointF(w * 0.72, h * 0.38), std::max(w, h) * 0.6);
    glow.setColorAt(0, QColor(255, 255, 255, 40));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(pm.rect(), glow);

    // A faint field of answer bubbles, the program's subject.
    const double cell = std::max(22.0, h / 26.0);
    for (double y = cell; y < h; y += cell) {
        // Bubbles start at 42% of the width, leaving the left side, where the titles stand, plain;
        // columns are 1.3 cells apart.
        for (double x = w * 0.42; x < w; x += cell * 1.3) {
            // The fill pattern comes from the grid position alone, so the same size always gives
            // the same picture; for example x/cell 12 and y/cell 1 give 389, remainder 4, an empty
            // bubble.
            const int key = int(x / cell) * 31 + int(y / cell) * 17;
            const bool filled = key % 5 == 0;
            p.setPen(QPen(QColor(255, 255, 255, 26), 1.4));
            p.setBrush(filled ? QColor(255, 255, 255, 30) : QColor(Qt::transparent));
            p.drawEllipse(QPointF(x, y), cell * 0.3, cell * 0.3);
        }
    }

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setBold(true);
    // The title grows with the height but stays at least 28 pixels: 900 pixels high gives 76.
    title.setPixelSize(int(std::max(28.0, h * 0.085)));
    p.setFont(title);
    p.setPen(QColor(255, 255, 255, 210));
    const QRectF textBox(w * 0.06, h * 0.62, w * 0.9, h * 0.14);
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Pelmora LİSE"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(int(std::max(14.0, h * 0.03)));
    p.setFont(sub);
    p.setPen(QColor(255, 255, 255, 170));
    p.drawText(QRectF(w * 0.06, h * 0.77, w * 0.9, h * 0.06), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Optik Form Okuma ve Sınav Değerlendirme Sistemi"));
    p.setPen(QPen(QColor(255, 255, 255, 120), 2));
    // The rule between title and subtitle is as long as half the height, so it keeps its
    // proportion when the window only gets wider.
    p.drawLine(QPointF(w * 0.06, h * 0.765), QPointF(w * 0.06 + h * 0.5, h * 0.765));
    return pm;
}

// The card is inset by one pixel so its one-pixel border lies inside the pixmap; the area outside
// the rounded corners stays transparent.
QPixmap ShellArt::sidePicture(const QSize& size) {
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = pm.width(), h = pm.height();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0xff, 0xff, 0xff));
    g.setColorAt(1, QColor(0xe3, 0xea, 0xf4));
    p.setPen(QPen(QColor(0xb0, 0xbe, 0xd4), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 8, 8);
    // The sheet's height is 62% of the shorter side and its width 72% of that. It is centred and
    // then moved left by 5% of that size to offset the tick reaching past its right edge.
    const double side = std::min(w * 0.62, h * 0.62);
    drawSheet(p, QRectF((w - side * 0.72) / 2 - side * 0.05, h * 0.08, side * 0.72, side),
              QColor(0x0d, 0x47, 0xa1), true);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The caption is 12% of the height but at least 11 pixels, centred in the band from 72% to 92%
    // of the height, below the sheet.
    f.setPixelSize(int(std::max(11.0, h * 0.12)));
    p.setFont(f);
    p.setPen(QColor(0x0d, 0x47, 0xa1));
    p.drawText(QRectF(0, h * 0.72, w, h * 0.2), Qt::AlignCenter, QStringLiteral("Pelmora"));
    return pm;
}
