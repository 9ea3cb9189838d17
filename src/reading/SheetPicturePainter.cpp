/*
 * Paints what was read onto a grey, rescaled copy of the straightened sheet, and can encode the
 * result as a JPEG. paint() sizes the picture from the layout's bubble pitch and places each
 * field's bubble centres the way the decoder did: the fitted grid where one exists, else the
 * layout table, plus the operator's shift. It then frames each bubble in a colour chosen by the
 * character read for its question. jpeg() wraps paint() and cv::imencode, and returns empty on
 * either failure.
 */
#include "SheetPicturePainter.h"

#include "SheetLayout.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace {

// Pixel positions of one axis of a field on the sheet, placed as the decoder placed them:
// the fitted grid where the field has one, else the table, plus the operator's shift.
std::vector<double> placedAxis(int extent, const std::vector<double>& percents,
                               const GridFitter::Axis* axis, int shift) {
    std::vector<double> out;
    out.reserve(percents.size());
    for (double p : percents) {
        // A fitted axis maps the table's pixel position and is rounded to a whole pixel. Without
        // one, SheetLayout::toPixel gives the position. The shift is added after either path.
        const double v = axis ? std::nearbyint(axis->map(static_cast<double>(extent) * p / 100.0))
                              : static_cast<double>(SheetLayout::toPixel(extent, p, 0));
        out.push_back(v + shift);
    }
    return out;
}

// Smallest neighbour distance above half a pixel, so repeated or near-equal positions are ignored.
// Example: {10, 10.3, 25, 31} gives the gaps 0.3 (skipped), 14.7 and 6, so the result is 6. A
// result of 0 means fewer than two distinct positions.
double smallestGap(const std::vector<double>& v) {
    double best = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        const double d = std::abs(v[i] - v[i - 1]);
        if (d > 0.5 && (best == 0 || d < best))
            best = d;
    }
    return best;
}

// What was read for each question of each field: one character per row or column.
QHash<QString, QString> readTexts(const SheetLayout& layout, const DecodedSheet& decoded) {
    QHash<QString, QString> texts;
    texts.insert(QStringLiteral("number"), decoded.numberDigits);
    texts.insert(QStringLiteral("booklet"),
                 decoded.booklet.isEmpty() ? QStringLiteral(" ") : decoded.booklet);
    texts.insert(QStringLiteral("mark"),
                 decoded.mark.isEmpty() ? QStringLiteral(" ") : decoded.mark);
    // KTT reports its answer fields as one string, the other families one string a field.
    const QString all = decoded.answers.join(QString());
    // The offset walks through the joined answer string in layout order. Fields missing from the
    // layout consume no characters. A string that runs short yields a shorter slice, and its
    // missing questions are painted as blank.
    int offset = 0;
    for (const QString& name : layout.answerFieldNames()) {
        if (!layout.hasField(name))
            continue;
        const int count = layout.field(name).count;
        texts.insert(name, all.mid(offset, count));
        offset += count;
    }
    return texts;
}

} // namespace

cv::Mat SheetPicturePainter::paint(const cv::Mat& sheet, const DecodedSheet& decoded,
                                   const ReadSettings& settings, const Options& options) {
    if (sheet.empty())
        return {};
    const SheetLayout& layout = SheetLayout::forKind(decoded.kind);
    // The floor of 4 px keeps the divisor sane. Example: a share of 0.02 on a 1500-px-wide sheet
    // gives a pitch of 30, so the default 15 gives a scale of 0.5.
    const double pitch = std::max(4.0, layout.pitchShareOfWidth() * sheet.cols);
    const double scale = std::clamp(options.pitch / pitch, 0.2, 2.0);

    cv::Mat gray;
    if (sheet.channels() == 1)
        gray = sheet;
    else
        cv::extractChannel(sheet, gray, 2); // the red channel, which the reader counts on
    cv::Mat scaled;
    // Scales within 2 % of 1 skip resampling. INTER_AREA avoids aliasing when shrinking.
    if (std::abs(scale - 1.0) < 0.02)
        scaled = gray;
    else
        cv::resize(gray, scaled, cv::Size(), scale, scale,
                   scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    cv::Mat out;
    cv::cvtColor(scaled, out, cv::COLOR_GRAY2BGR);

    // Each question's bubbles and the state of each, in the decoder's order.
    std::vector<const DecodedSheet::Bubble*> byPlace;
    // Index of each field's first bubble. The double-mark lookup counts from it as item × alphabet
    // size + k, so it expects a field's bubbles to be stored together in that order.
    QHash<QString, int> firstOf;
    for (std::size_t i = 0; i < decoded.bubbles.size(); ++i)
        if (!firstOf.contains(decoded.bubbles[i].field))
            firstOf.insert(decoded.bubbles[i].field, static_cast<int>(i));

    const QHash<QString, QString> texts = readTexts(layout, decoded);
    // The line is thickened only when the picture is enlarged well past the original.
    const int thickness = scale >= 1.4 ? 2 : 1;
    for (const LayoutField& f : layout.fields()) {
        const auto fitted = decoded.grid.fields.find(f.name);
        const bool placed = fitted != decoded.grid.fields.end();
        const std::vector<double> xs =
            placedAxis(sheet.cols, f.xs, placed ? &fitted->second.x : nullptr, settings.dx);
        const std::vector<double> ys =
            placedAxis(sheet.rows, f.ys, placed ? &fitted->second.y : nullptr, settings.dy);
        double step = smallestGap(xs);
        const double stepY = smallestGap(ys);
        // The smaller non-zero spacing of the two axes wins, and the layout pitch is the last
        // resort. Example: a step of 30 at scale 0.5 gives a half-size of 6, so the frame is 12 px
        // square.
        if (step == 0 || (stepY > 0 && stepY < step))
            step = stepY;
        if (step == 0)
            step = pitch;
        const int half = std::max(3, static_cast<int>(std::lround(0.4 * step * scale)));
        const QString text = texts.value(f.name);
        const int len = static_cast<int>(f.alphabet.size());
        const int first = firstOf.value(f.name, -1);
        for (int item = 0; item < f.count; ++item) {
            // '*' marks a double-marked question and ' ' a blank one. Any other character is the
            // letter read.
            const QChar c = item < text.size() ? text.at(item) : QLatin1Char(' ');
            for (int k = 0; k < len; ++k) {
                // A space in the alphabet is a slot without a bubble. It still takes up its index
                // k.
                if (f.alphabet.at(k) == QLatin1Char(' '))
                    continue;
                cv::Scalar colour;
                if (c == QLatin1Char('*')) {
                    // The marks of a double-marked question: the bubbles counted as filled.
                    const int at = first + item * len + k;
                    if (first < 0 || at >= static_cast<int>(decoded.bubbles.size()) ||
                        decoded.bubbles[static_cast<std::size_t>(at)].calibrated <=
                            settings.minimum)
                        continue;
                    colour = doubleMarkColour();
                } else if (c == QLatin1Char(' ')) {
                    colour = blankColour();
                } else if (f.alphabet.at(k) == c) {
                    colour = readMarkColour();
                } else {
                    continue;
                }
                // For row-read fields, k selects the column and the question selects the row.
                // Column-read fields swap the two.
                const std::size_t xi =
                    static_cast<std::size_t>(f.direction == ReadDirection::Rows ? k : item);
                const std::size_t yi =
                    static_cast<std::size_t>(f.direction == ReadDirection::Rows ? item : k);
                if (xi >= xs.size() || yi >= ys.size())
                    continue;
                // Positions are in sheet pixels and are scaled into the output picture.
                const cv::Point centre(static_cast<int>(std::lround(xs[xi] * scale)),
                                       static_cast<int>(std::lround(ys[yi] * scale)));
                cv::rectangle(out, centre - cv::Point(half, half), centre + cv::Point(half, half),
                              colour, thickness, cv::LINE_8);
            }
        }
    }
    return out;
}

QByteArray SheetPicturePainter::jpeg(const cv::Mat& sheet, const DecodedSheet& decoded,
                                     const ReadSettings& settings, const Options& options) {
    const cv::Mat painted = paint(sheet, decoded, settings, options);
    if (painted.empty())
        return {};
    std::vector<uchar> bytes;
    // The options map directly onto OpenCV's JPEG quality and optimisation flags.
    const std::vector<int> params = {cv::IMWRITE_JPEG_QUALITY, options.quality,
                                     cv::IMWRITE_JPEG_OPTIMIZE, options.optimize ? 1 : 0};
    if (!cv::imencode(".jpg", painted, bytes, params))
        return {};
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}
