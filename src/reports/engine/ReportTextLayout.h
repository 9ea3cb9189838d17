#pragma once

#include "PreparedPage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QList>
#include <memory>

// Breaks texts into lines in report units (0.1 mm), measured on a reference device of
// 254 dpi where one pixel is one unit. Fonts are used without hinting so that the widths
// measured here hold on screen, printer and PDF alike. Keeps metrics per font.
class ReportTextLayout {
public:
    // Room left between a text and its box (0.1 mm).
    static constexpr double PaddingX = 5.0;
    static constexpr double PaddingY = 2.0;
    static constexpr double ReferenceDpi = 254.0;

    ReportTextLayout();

    // The font as laid out and painted: no hinting, so widths do not depend on the device.
    static QFont reportFont(const QFont& font);

    // Lines of `text` in a box of `boxSize` (the box as the text reads it: width and height
    // swapped for 90° rotation). Line rects are relative to the box's top-left corner and
    // placed by the vertical alignment. Lines that do not fit across are cut (no wrap) or
    // broken at word boundaries (wrap).
    QList<ReportTextLine> layout(const QString& text, const QFont& font, const QSizeF& boxSize,
                                 Qt::Alignment alignment, bool wordWrap);
    // As layout(), but a text never loses characters: a line too long for a box without word
    // wrap is printed in a smaller font, down to MinShrink of the font's size (and never
    // below MinPointSize); what still does not fit is broken into lines in the largest size
    // whose lines fit the box's height, else in the smallest. `font` becomes the font used.
    QList<ReportTextLine> layoutWhole(const QString& text, QFont* font, const QSizeF& boxSize,
                                      Qt::Alignment alignment, bool wordWrap);
    static constexpr double MinShrink = 0.55;
    static constexpr double MinPointSize = 4.5;

    // Height needed by `text` wrapped in `width` (padding included).
    double neededHeight(const QString& text, const QFont& font, double width, bool wordWrap);

    const QFontMetricsF& metrics(const QFont& font);
    // Width of a one-line text; sums cached glyph advances first and shapes the text only
    // when that sum comes close to `limit` (most cells fit with room to spare).
    double width(const QString& text, const QFont& font, double limit);
    QPaintDevice* device() { return &m_device; }

private:
    QStringList wrapLines(const QString& text, const QFont& font, double width, bool wordWrap);

    QImage m_device;
    struct FontMetrics {
        explicit FontMetrics(const QFont& font, QPaintDevice* device) : fm(font, device) {}
        QFontMetricsF fm;
        QHash<char16_t, double> advances;
    };
    FontMetrics& fontMetrics(const QFont& font);
    static double advance(FontMetrics& f, QChar c);
    // Characters of `text` that fit in `limit` (by glyph advances).
    int fittingLength(const QString& text, const QFont& font, double limit);

    QHash<QString, std::shared_ptr<FontMetrics>> m_metrics;
    // Neighbouring cells mostly share a font: skip building the font's key for them.
    QFont m_lastFont;
    FontMetrics* m_lastMetrics = nullptr;
};
