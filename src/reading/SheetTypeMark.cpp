/*
 * Reads the YKS layout's "mark" field from a cropped wide image, applying the reading settings'
 * offsets and thresholds as for every other field; an empty image returns an empty string.
 */
#include "SheetTypeMark.h"

#include "MarkReader.h"
#include "SheetLayout.h"

QString SheetTypeMark::read(const cv::Mat& work, const ReadSettings& settings) {
    if (work.empty())
        return {};
    const LayoutField& f = SheetLayout::forKind(SheetKind::Yks).field(QStringLiteral("mark"));
    MarkReader reader(work, nullptr);
    const std::vector<int> xs = SheetLayout::toPixels(work.cols, f.xs, settings.dx);
    const std::vector<int> ys = SheetLayout::toPixels(work.rows, f.ys, settings.dy);
    return reader.readColumns(xs, ys, f.alphabet, settings.minimum, settings.difference, f.count)
        .trimmed();
}
