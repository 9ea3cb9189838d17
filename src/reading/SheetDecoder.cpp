#include "SheetDecoder.h"

#include "MarkReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct Sample {
    int x;
    int y;
    int pitch; // distance to the neighbouring bubbles of its field
    int group; // the row or column (one character) the square belongs to
};

int smallestStep(const std::vector<int>& v) {
    int step = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        const int d = std::abs(v[i] - v[i - 1]);
        if (d > 0 && (step == 0 || d < step))
            step = d;
    }
    return step;
}

// How far the mark around (x, y) sits from it: the centroid of the pixels with red below 128
// within a third of a pitch, followed a few times (a mark half outside the first window pulls the
// window onto itself). -1 when there are too few dark pixels.
double markOffset(const cv::Mat& work, const Sample& s) {
    const int h = std::max(4, static_cast<int>(std::lround(0.35 * s.pitch)));
    const int channels = work.channels();
    const int red = channels >= 3 ? 2 : 0;
    double cx = s.x;
    double cy = s.y;
    for (int pass = 0; pass < 3; ++pass) {
        const int x0 = static_cast<int>(std::lround(cx));
        const int y0 = static_cast<int>(std::lround(cy));
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = std::max(0, y0 - h); y <= std::min(work.rows - 1, y0 + h); ++y) {
            const uchar* row = work.ptr<uchar>(y);
            for (int x = std::max(0, x0 - h); x <= std::min(work.cols - 1, x0 + h); ++x) {
                if (row[x * channels + red] < 128) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
        if (n < 9)
            return pass == 0 ? -1 : std::hypot(cx - s.x, cy - s.y);
        cx = sx / n;
        cy = sy / n;
    }
    return std::hypot(cx - s.x, cy - s.y);
}

// Pixels of the 9 x 9 sampling square that a filled bubble covers when it sits on the
// square's centre; the printed bubbles are about 0.84 of their pitch across.
int bubbleCount(int pitch) {
    const double r = 0.42 * pitch;
    int n = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            if (dx * dx + dy * dy <= r * r)
                ++n;
    return n;
}

int clearFilledAt(const SheetDecoder::GateOptions& gate, int pitch) {
    return std::max(gate.clearEmpty + 10,
                    std::min(gate.clearFilled, static_cast<int>(0.6 * bubbleCount(pitch))));
}

} // namespace

DecodedSheet SheetDecoder::decode(NormalisedSheet& sheet, const ReadSettings& settings,
                                  const GateOptions& gate) {
    return decode(sheet.kind.value_or(SheetKind::Ktt25), sheet.work, &sheet.view, settings, gate);
}

DecodedSheet SheetDecoder::decode(SheetKind kind, const cv::Mat& work, cv::Mat* view,
                                  const ReadSettings& settings, const GateOptions& gate) {
    DecodedSheet out;
    out.kind = kind;
    const SheetLayout& layout = SheetLayout::forKind(kind);
    MarkReader reader(work, view);
    if (gate.enabled)
        reader.watchNearDoubles(gate.clearFilled, gate.nearDoubleMargin);
    QHash<QString, QString> text;
    std::vector<Sample> samples; // in the readers' sampling order
    int group = 0;
    for (const LayoutField& f : layout.fields()) {
        const std::vector<int> xs = SheetLayout::toPixels(work.cols, f.xs, settings.dx);
        const std::vector<int> ys = SheetLayout::toPixels(work.rows, f.ys, settings.dy);
        int pitch = smallestStep(xs);
        const int stepY = smallestStep(ys);
        if (pitch == 0 || (stepY > 0 && stepY < pitch))
            pitch = stepY;
        if (pitch == 0)
            pitch = 12;
        const int len = static_cast<int>(f.alphabet.size());
        auto at = [](const std::vector<int>& v, int i) {
            return i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : -1000;
        };
        for (int item = 0; item < f.count; ++item, ++group)
            for (int k = 0; k < len; ++k)
                samples.push_back(f.direction == ReadDirection::Rows
                                      ? Sample{at(xs, k), at(ys, item), pitch, group}
                                      : Sample{at(xs, item), at(ys, k), pitch, group});
        text.insert(f.name, f.direction == ReadDirection::Rows
                                ? reader.readRows(xs, ys, f.alphabet, settings.minimum,
                                                  settings.difference, f.count)
                                : reader.readColumns(xs, ys, f.alphabet, settings.minimum,
                                                     settings.difference, f.count));
    }
    out.numberDigits = text.value(QStringLiteral("number"));
    out.number = QString::number(MarkReader::studentNumber(out.numberDigits));
    out.booklet = text.value(QStringLiteral("booklet")).trimmed();
    out.mark = text.value(QStringLiteral("mark")).trimmed();
    const QStringList answerFields = layout.answerFieldNames();
    if (layout.family() == ExamFamily::Ktt) {
        QString all;
        for (const QString& name : answerFields)
            all += text.value(name);
        out.answers = QStringList{all};
    } else {
        for (const QString& name : answerFields)
            out.answers.append(text.value(name));
    }

    // A grid that sits where the bubbles are gives counts near 0 or near 81; a grid that is
    // off by part of a bubble gives many counts in between.
    // On a small picture a bubble is narrower than the sampling square, so even a fully
    // filled one leaves the square's corners light: a count is clearly filled there from a
    // share of what the bubble can cover, not from the fixed mark.
    const std::vector<int>& counts = reader.counts();
    int ambiguous = 0;
    int inked = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const int c = counts[i];
        const int clearFilled =
            i < samples.size() ? clearFilledAt(gate, samples[i].pitch) : gate.clearFilled;
        if (c > gate.clearEmpty)
            ++inked;
        if (c > gate.clearEmpty && c < clearFilled)
            ++ambiguous;
    }
    // A character chosen on a count in the lower half of the ambiguous band is a guess: that
    // is what a neighbour's mark or the frame line reaching into a blank bubble's square
    // gives, while a light pencil mark still covers most of what its bubble can.
    int weakChoices = 0;
    if (gate.enabled) {
        std::vector<int> best(static_cast<std::size_t>(group), 0);
        std::vector<int> bestLimit(static_cast<std::size_t>(group), gate.clearFilled);
        for (std::size_t i = 0; i < counts.size() && i < samples.size(); ++i) {
            const auto g = static_cast<std::size_t>(samples[i].group);
            if (counts[i] > best[g]) {
                best[g] = counts[i];
                bestLimit[g] = clearFilledAt(gate, samples[i].pitch);
            }
        }
        for (std::size_t g = 0; g < best.size(); ++g)
            if (best[g] > settings.minimum && 2 * best[g] < gate.clearEmpty + bestLimit[g])
                ++weakChoices;
    }
    out.ambiguousShare =
        counts.empty() ? 0.0 : static_cast<double>(ambiguous) / static_cast<double>(counts.size());
    const double ofInked = inked > 0 ? static_cast<double>(ambiguous) / inked : 0.0;
    out.nearDoubles = reader.nearDoubles();

    // A grid that has drifted off the bubbles (a bent sheet, a wrong frame edge) still gives
    // full counts where it overlaps big marks; the marks' own centres give it away.
    // Rows with two or more filled squares are left out: touching double marks pull each
    // other's centres together.
    int filled = 0;
    if (gate.enabled) {
        std::vector<int> filledInGroup(static_cast<std::size_t>(group), 0);
        for (std::size_t i = 0; i < counts.size() && i < samples.size(); ++i)
            if (counts[i] > settings.minimum)
                ++filledInGroup[static_cast<std::size_t>(samples[i].group)];
        for (std::size_t i = 0; i < counts.size() && i < samples.size(); ++i) {
            if (counts[i] <= settings.minimum ||
                filledInGroup[static_cast<std::size_t>(samples[i].group)] > 1)
                continue;
            ++filled;
            const double offset = markOffset(work, samples[i]);
            if (offset > std::max(gate.maxMarkOffset * samples[i].pitch, gate.minMarkOffsetPixels))
                ++out.displacedMarks;
        }
    }
    out.confident = !gate.enabled || (out.ambiguousShare <= gate.maxAmbiguousShare &&
                                      !(ambiguous >= 4 && ofInked > gate.maxAmbiguousOfInked) &&
                                      out.nearDoubles == 0 && weakChoices == 0 &&
                                      out.displacedMarks <= std::max(1, filled / 50));
    return out;
}
