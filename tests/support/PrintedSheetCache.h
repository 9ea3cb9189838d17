#pragma once

#include "SheetRenderer.h"

#include <QString>
#include <opencv2/core.hpp>

// Blank sheets as the printer gets them: the PDF page through poppler's pdftoppm, cut to one
// sheet's paper. A second drawing path beside the renderer's raster, so that the reader is
// not tuned to one drawing. Rasterising a page takes a second, so each sheet kind is drawn
// once and kept in a folder of the system's temporary directory (and in memory).
class PrintedSheetCache {
public:
    // Pixels per report unit of the rasters (300 dpi).
    static constexpr double kPixelsPerUnit = 300.0 / 96.0;

    // The blank sheet's paper at kPixelsPerUnit, 8-bit BGR; the frame's top-left corner lies
    // at paperMargins() (scaled) as in SheetRenderer::render(). Empty when pdftoppm is
    // missing or fails.
    static cv::Mat paper(SheetRenderer::Sheet sheet);
    // The same for a renderer that places its bubbles elsewhere; `variant` names that
    // placement in the cache ("" for the layout's own).
    static cv::Mat paper(const SheetRenderer& renderer, const QString& variant);
    static bool available();
};
