#include "PrintShopPlacement.h"

namespace {

// Position of the bubble's box corner, in units inside the frame.
QPointF ktt25Corner(const QString& field, int item, int choice) {
    static const double numberX[] = {11.2, 27.1, 43.4, 59.6};
    static const double answerX[] = {107.6, 123.5, 138.6, 154.9, 170.4};
    if (field == QLatin1String("number"))
        return {numberX[item], 7.9 + 16.08 * choice};
    if (field == QLatin1String("booklet"))
        return {numberX[choice], 393.9};
    return {answerX[choice], 7.9 + 16.08 * item};
}

QPointF ktt100Corner(const QString& field, int item, int choice) {
    if (field == QLatin1String("number"))
        return {13.4 + 12.095 * item, 15.4 + 12.1 * choice};
    if (field == QLatin1String("booklet"))
        return {13.4 + 12.1 * choice, 305.4};
    const int block = field.right(1).toInt() - 1; // "answers1" .. "answers4"
    return {85.8 + 72.56 * block + 12.09 * choice, 15.4 + 12.1 * item};
}

// The wide sheets (YKS, and the YGS sheet on the same grid): page-band coordinates of the
// upper sheet, whose frame lies at (114.55, 43.84).
QPointF wideCorner(const QString& field, int item, int choice) {
    constexpr double frameX = 114.55;
    constexpr double frameY = 43.84;
    auto column = [](int q) { return 127.0 + 12.09 * q; }; // q = 0 .. 39
    auto numberRow = [](int k) { return 345.0 + 12.1 * k; }; // k = 0 (top) .. 4
    auto strip = [](const QString& name) {
        // Strip tops from the top of the sheet down.
        if (name == QLatin1String("fen") || name == QLatin1String("block4"))
            return 54.0;
        if (name == QLatin1String("matematik") || name == QLatin1String("block3"))
            return 126.0;
        if (name == QLatin1String("sosyal") || name == QLatin1String("block2"))
            return 200.0;
        return 273.0; // "turkce", "block1"
    };
    QPointF p;
    if (field == QLatin1String("number")) // digit 1 on the lowest row
        p = {127.0 + 12.0 * choice, numberRow(4 - item)};
    else if (field == QLatin1String("mark"))
        p = {column(11), numberRow(choice)};
    else if (field == QLatin1String("booklet")) // "B  A" on rows 2 to 5
        p = {column(39), numberRow(choice + 1)};
    else
        p = {column(item), strip(field) + 12.1 * choice};
    return p - QPointF(frameX, frameY);
}

} // namespace

QPointF PrintShopPlacement::centre(SheetRenderer::Sheet sheet, Anchor anchor, const QString& field,
                                   int item, int choice) {
    const SheetRenderer renderer(sheet);
    QPointF p;
    switch (renderer.kind()) {
    case SheetKind::Ktt25:
        p = ktt25Corner(field, item, choice);
        break;
    case SheetKind::Ktt100:
        p = ktt100Corner(field, item, choice);
        break;
    case SheetKind::Ygs:
    case SheetKind::Yks:
        p = wideCorner(field, item, choice);
        break;
    }
    if (anchor == Anchor::BoxCorner) {
        const double r = renderer.bubbleDiameter() / 2;
        p += QPointF(r, r);
    }
    return p;
}

SheetRenderer::Placement PrintShopPlacement::placement(SheetRenderer::Sheet sheet, Anchor anchor) {
    return [sheet, anchor](const QString& field, int item, int choice) {
        return centre(sheet, anchor, field, item, choice);
    };
}
