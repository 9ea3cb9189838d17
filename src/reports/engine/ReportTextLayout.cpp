/*
 * Measures report text and breaks it into lines on a 1×1 image set to the reference resolution, so
 * one device pixel is one report unit. fontMetrics keeps one QFontMetricsF and a per-character
 * advance cache for each font key, and it remembers the last font used. width and fittingLength
 * add up those cached advances and shape the text only when the total is close to the limit.
 * wrapLines splits the text into paragraphs and then either cuts or wraps each one. layout places
 * the resulting lines vertically in the padded box, layoutWhole searches for a font size at which
 * nothing is lost, and neededHeight turns a line count into a box height.
 */
#include "ReportTextLayout.h"

#include <QRegularExpression>
#include <QTextLayout>

ReportTextLayout::ReportTextLayout() : m_device(1, 1, QImage::Format_RGB32) {
    // 254 dots per inch divided by 0.0254 metres per inch gives 10000 dots per metre, so one pixel
    // is 0.1 mm.
    const int dotsPerMeter = qRound(ReferenceDpi / 0.0254);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

QFont ReportTextLayout::reportFont(const QFont& font) {
    QFont f = font;
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

ReportTextLayout::FontMetrics& ReportTextLayout::fontMetrics(const QFont& font) {
    // Comparing the whole QFont with the last one avoids building font.key() for the common run of
    // cells that share a font.
    if (m_lastMetrics && font == m_lastFont)
        return *m_lastMetrics;
    const QString key = font.key();
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.insert(key, std::make_shared<FontMetrics>(reportFont(font), &m_device));
    m_lastFont = font;
    m_lastMetrics = it->get();
    return **it;
}

const QFontMetricsF& ReportTextLayout::metrics(const QFont& font) {
    return fontMetrics(font).fm;
}

double ReportTextLayout::advance(FontMetrics& f, QChar c) {
    auto it = f.advances.constFind(c.unicode());
    if (it == f.advances.cend())
        it = f.advances.insert(c.unicode(), f.fm.horizontalAdvance(c));
    return *it;
}

double ReportTextLayout::width(const QString& text, const QFont& font, double limit) {
    FontMetrics& f = fontMetrics(font);
    double sum = 0;
    for (const QChar c : text)
        sum += advance(f, c);
    // Shaping only narrows a text (ligatures), and only a little: a sum well inside the
    // limit fits and a sum far beyond it does not, without shaping the text.
    if (sum < limit * 0.97 || sum > limit * 1.1)
        return sum;
    // With limit 1000, a sum below 970 or above 1100 is returned as it is. A sum of 1050 is
    // replaced by the shaped width of the whole text.
    return f.fm.horizontalAdvance(text);
}

int ReportTextLayout::fittingLength(const QString& text, const QFont& font, double limit) {
    FontMetrics& f = fontMetrics(font);
    double sum = 0;
    for (int i = 0; i < text.size(); ++i) {
        sum += advance(f, text[i]);
        // The half-unit slack matches the cut test in wrapLines. With limit 100 and advances 40,
        // 40, 21, the sum reaches 101, so the result is 2.
        if (sum > limit + 0.5)
            return i;
    }
    return int(text.size());
}

QStringList ReportTextLayout::wrapLines(const QString& text, const QFont& font, double width,
                                        bool wordWrap) {
    QStringList paragraphs;
    // The text is only copied when it holds a break. "\r\n" is replaced first so that it counts as
    // one break rather than two.
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
        QString normalised = text;
        normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        paragraphs = normalised.split(QLatin1Char('\n'));
    } else {
        paragraphs << text;
    }
    QStringList out;
    for (const QString& para : paragraphs) {
        // An empty paragraph is not measured and stays as an empty line, so blank lines still take
        // height.
        const double textWidth = para.isEmpty() ? 0.0 : this->width(para, font, width);
        if (!wordWrap || textWidth <= width) {
            // Without wrapping, a paragraph no more than half a unit too wide is kept whole.
            // Anything wider is cut at the last character that fits.
            if (!wordWrap && textWidth > width + 0.5) {
                // Cut what does not fit, as a box without word wrap shows it.
                const int lo = fittingLength(para, font, width);
                out << para.left(lo);
            } else {
                out << para;
            }
            continue;
        }
        // A word is split mid-word only when it alone is wider than the line; each line's slice is
        // trimmed so the spaces at the break do not count as text.
        QTextLayout layout(para, reportFont(font), &m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            out << para.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return out;
}

QList<ReportTextLine> ReportTextLayout::layout(const QString& text, const QFont& font,
                                               const QSizeF& boxSize, Qt::Alignment alignment,
                                               bool wordWrap) {
    QList<ReportTextLine> out;
    if (text.isEmpty())
        return out;
    // The width is floored at 1 so that a box narrower than its padding still gets a positive
    // width.
    const double innerWidth = qMax(1.0, boxSize.width() - 2 * PaddingX);
    const QStringList lines = wrapLines(text, font, innerWidth, wordWrap);
    const double lineHeight = metrics(font).height();
    const double total = lineHeight * lines.size();
    double y = PaddingY;
    // Top alignment is the default. In a box 100 high holding two lines of 40, bottom alignment
    // gives y = 100 − 2 − 80 = 18. Vertical centring ignores the padding and gives y = 10. When
    // the text is taller than the box, y can go negative.
    if (alignment & Qt::AlignBottom)
        y = boxSize.height() - PaddingY - total;
    else if (alignment & Qt::AlignVCenter)
        y = (boxSize.height() - total) / 2.0;
    for (const QString& l : lines) {
        out << ReportTextLine{l, QRectF(PaddingX, y, innerWidth, lineHeight)};
        y += lineHeight;
    }
    return out;
}

namespace {

// A font set in pixels reports a point size of −1, so its pixel size is used instead; resized
// keeps whichever unit the font uses.
double fontSize(const QFont& font) {
    return font.pointSizeF() > 0 ? font.pointSizeF() : double(font.pixelSize());
}

QFont resized(const QFont& font, double size) {
    QFont f = font;
    if (font.pointSizeF() > 0)
        f.setPointSizeF(size);
    else
        f.setPixelSize(qMax(1, qRound(size)));
    return f;
}

} // namespace

QList<ReportTextLine> ReportTextLayout::layoutWhole(const QString& text, QFont* font,
                                                    const QSizeF& boxSize, Qt::Alignment alignment,
                                                    bool wordWrap) {
    if (text.isEmpty())
        return {};
    const double innerWidth = qMax(1.0, boxSize.width() - 2 * PaddingX);
    const double innerHeight = boxSize.height() - 2 * PaddingY;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto widest = [&](const QFont& f) {
        double w = 0;
        for (const QString& para : normalised.split(QLatin1Char('\n')))
            w = qMax(w, para.isEmpty() ? 0.0 : width(para, f, innerWidth));
        return w;
    };
    const double size = fontSize(*font);
    // For size 10 the floor is max(4.5, 5.5) = 5.5. For size 6 it is 4.5. For size 4 it is min(4,
    // 4.5) = 4, so the floor never rises above the original size.
    const double floor = qMin(size, qMax(MinPointSize, size * MinShrink));
    double widthNow = widest(*font);
    // Strictly inside: a line within the half-unit slack of a wrapping box would still break.
    if (widthNow <= innerWidth || size <= 0)
        return layout(text, *font, boxSize, alignment, wordWrap);
    if (!wordWrap) {
        // One size step at a time: the first size at which the longest line fits.
        double s = size * innerWidth / widthNow;
        for (int tries = 0; tries < 8 && s >= floor; ++tries) {
            const QFont f = resized(*font, s);
            if (widest(f) <= innerWidth + 0.5) {
                *font = f;
                return layout(text, f, boxSize, alignment, false);
            }
            s -= size * 0.02;
        }
    }
    // Broken into lines: the largest size whose lines fit the box's height.
    QList<double> sizes;
    // With size 10 and floor 5.5, the list is 10, 9.5, … 6, and then the floor. The epsilon keeps
    // a step that lands on the floor from being listed twice.
    for (double s = size; s > floor + 1e-9; s -= size * 0.05)
        sizes << s;
    sizes << floor;
    // Lines broken between words first (a word cut in two reads badly: "Matemati k"), then
    // anywhere.
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = normalised.split(spaces, Qt::SkipEmptyParts);
    // The first pass accepts only sizes at which every single word fits across the box. The second
    // pass accepts any size whose lines fit in height.
    for (bool wholeWords : {true, false})
        for (double s : std::as_const(sizes)) {
            const QFont f = resized(*font, s);
            if (wholeWords) {
                bool fits = true;
                for (const QString& w : words)
                    fits = fits && width(w, f, innerWidth) <= innerWidth;
                if (!fits)
                    continue;
            }
            const QStringList lines = wrapLines(text, f, innerWidth, true);
            if (lines.size() * metrics(f).height() <= innerHeight + 0.5) {
                *font = f;
                return layout(text, f, boxSize, alignment, true);
            }
        }
    *font = resized(*font, floor);
    return layout(text, *font, boxSize, alignment, true);
}

double ReportTextLayout::neededHeight(const QString& text, const QFont& font, double width,
                                      bool wordWrap) {
    if (text.isEmpty())
        return 0;
    // The same inner width that layout uses is applied here, so the height matches the lines
    // layout would produce.
    const QStringList lines = wrapLines(text, font, qMax(1.0, width - 2 * PaddingX), wordWrap);
    return lines.size() * metrics(font).height() + 2 * PaddingY;
}
