#pragma once

#include "SheetRenderer.h"

// Bubbles where a print shop puts them when it draws our sheets from the printed dimensions
// (units inside the frame, pitches such as 12.1 units) instead of from the layout's
// percentages: rows of the 100-question sheet then lie 12.1 units apart where the layout has
// 12.34, and a row may sit up to a third of a pitch off the layout. The dimensions can be
// read two ways, and shops do both: as the top-left corner of each bubble's box, or as its
// centre.
class PrintShopPlacement {
public:
    enum class Anchor { BoxCorner, Centre };

    static SheetRenderer::Placement placement(SheetRenderer::Sheet sheet, Anchor anchor);
    // Centre of a bubble relative to the frame rectangle's top-left corner, in units.
    static QPointF centre(SheetRenderer::Sheet sheet, Anchor anchor, const QString& field,
                          int item, int choice);
};
