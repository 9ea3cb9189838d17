/*
 * Lays out an ExamColumnTable. Column widths are shares of the given width by weight. On each
 * level, a run of neighbouring columns that agree on every caption down to that level shares one
 * caption cell, and that cell extends down through the levels where all its columns are blank. The
 * row cells use the same x edges, so captions and cells line up.
 */
#include "ExamColumnTable.h"

#include "ExamTemplateKit.h"

namespace {

QString captionAt(const ExamColumnTable::Column& c, int level) {
    return level < c.captions.size() ? c.captions[level] : QString();
}

// Whether columns a and b carry the same captions on levels 0..level.
bool sameUpTo(const ExamColumnTable::Column& a, const ExamColumnTable::Column& b, int level) {
    for (int k = 0; k <= level; ++k)
        if (captionAt(a, k) != captionAt(b, k))
            return false;
    return true;
}

} // namespace

int ExamColumnTable::levels() const {
    // Starts at 1, so a table whose columns have no captions still counts one level.
    int n = 1;
    for (const Column& c : m_columns)
        n = qMax(n, int(c.captions.size()));
    return n;
}

void ExamColumnTable::build(ReportBand& header, double top, double levelHeight, ReportBand& row,
                            double width, double captionPoints, double cellPoints) const {
    double total = 0;
    for (const Column& c : m_columns)
        total += c.weight;
    // These are the n + 1 column edges. The last edge is set to width itself rather than the
    // running sum, so the last column ends exactly there. For example, weights 1, 1, 2 over 400
    // give 0, 100, 200, 400.
    QList<double> xs;
    double x = 0;
    for (const Column& c : m_columns) {
        xs << x;
        x += width * c.weight / total;
    }
    xs << width;

    const int depth = levels();
    for (int level = 0; level < depth; ++level) {
        int i = 0;
        while (i < m_columns.size()) {
            int j = i + 1;
            // The run grows while the next column matches on every level up to this one. Runs with
            // an empty caption still advance i but print nothing.
            while (j < m_columns.size() && sameUpTo(m_columns[i], m_columns[j], level))
                ++j;
            const QString t = captionAt(m_columns[i], level);
            if (!t.isEmpty()) {
                // For example, with depth 2, a "Sınav Adı" column has nothing on level 1, so below
                // reaches 2 and its caption cell is two levels tall.
                int below = level + 1;
                while (below < depth) {
                    bool empty = true;
                    for (int k = i; k < j; ++k)
                        empty = empty && captionAt(m_columns[k], below).isEmpty();
                    if (!empty)
                        break;
                    ++below;
                }
                const QString name = QStringLiteral("Baslik_%1_%2").arg(level).arg(i);
                header.objects << ExamTemplateKit::caption(
                    name,
                    QRectF(xs[i], top + level * levelHeight, xs[j] - xs[i],
                           (below - level) * levelHeight),
                    t, level == depth - 1 && m_leafPoints > 0 ? m_leafPoints : captionPoints);
            }
            i = j;
        }
    }
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        row.objects << ExamTemplateKit::cell(c.name,
                                             QRectF(xs[i], 0, xs[i + 1] - xs[i], row.height),
                                             c.text, cellPoints, c.align, c.format);
    }
}
