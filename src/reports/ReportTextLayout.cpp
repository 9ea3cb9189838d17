/*
 * Measures and breaks report text against a small off-screen image of fixed resolution, so breaks
 * and heights stay the same on screen and printer. Metrics are cached per font key. wrapLines
 * turns text into lines, layout places them as padded, vertically aligned rectangles in a box, and
 * neededHeight reports the box height those lines need.
 */
#include "ReportTextLayout.h"

#include <QTextLayout>

ReportTextLayout::ReportTextLayout() : m_device(1, 1, QImage::Format_RGB32) {
    const int dotsPerMeter = qRound(ReferenceDpi / 0.0254);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

// Hinting and kerning are switched off so every measurement uses the same plain glyph advances.
QFont ReportTextLayout::reportFont(const QFont& font) {
    QFont f = font;
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

// The shared pointer keeps a returned reference on the same object when later inserts grow the
// cache.
const QFontMetricsF& ReportTextLayout::metrics(const QFont& font) {
    const QString key = font.key();
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.insert(key, std::make_shared<QFontMetricsF>(reportFont(font), &m_device));
    return **it;
}

QStringList ReportTextLayout::wrapLines(const QString& text, const QFont& font, double width,
                                        bool wordWrap) {
    QString normalised = text;
    if (normalised.contains(QLatin1Char('\r'))) {
        normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    const QStringList paragraphs = normalised.split(QLatin1Char('\n'));
    const QFontMetricsF& fm = metrics(font);
    QStringList out;
    for (const QString& para : paragraphs) {
        // Empty paragraphs stay as empty lines; without word wrap a paragraph is always one line,
        // clipped when too wide.
        if (!wordWrap || para.isEmpty() || fm.horizontalAdvance(para) <= width) {
            if (!wordWrap && !para.isEmpty() && fm.horizontalAdvance(para) > width + 0.5) {
                // Cut what does not fit, as a box without word wrap shows it.
                int lo = 0, hi = int(para.size());
                // Finds the longest prefix within width plus half a unit; mid rounds up so lo
                // always moves, e.g. lo 0, hi 5 tries 3 first.
                while (lo < hi) {
                    const int mid = (lo + hi + 1) / 2;
                    if (fm.horizontalAdvance(para.left(mid)) <= width + 0.5)
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                out << para.left(lo);
            } else {
                out << para;
            }
            continue;
        }
        QTextLayout layout(para, reportFont(font), &m_device);
        QTextOption option;
        // Breaks inside a word only when the word alone exceeds the line; each line is trimmed of
        // the spaces left at its break.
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
    const double innerWidth = qMax(1.0, boxSize.width() - 2 * PaddingX);
    const QStringList lines = wrapLines(text, font, innerWidth, wordWrap);
    const double lineHeight = metrics(font).height();
    const double total = lineHeight * lines.size();
    double y = PaddingY;
    // Only the vertical flags are read; centring ignores padding, e.g. height 100 with three
    // 12-unit lines gives y = 32.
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

double ReportTextLayout::neededHeight(const QString& text, const QFont& font, double width,
                                      bool wordWrap) {
    if (text.isEmpty())
        return 0;
    const QStringList lines = wrapLines(text, font, qMax(1.0, width - 2 * PaddingX), wordWrap);
    // Uses the same inner width as layout, so the height matches its lines; empty text needs no
    // height, not even padding.
    return lines.size() * metrics(font).height() + 2 * PaddingY;
}
