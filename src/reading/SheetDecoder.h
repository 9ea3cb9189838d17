#pragma once

#include "DecodedSheet.h"
#include "NormalisedSheet.h"
#include "ReadSettings.h"
#include "SheetLayout.h"

#include <QHash>
#include <opencv2/core.hpp>

// Decodes every field of a normalised sheet with the two readers and applies the
// confidence gate. Paints the sampled squares on the sheet's view.
class SheetDecoder {
public:
    struct GateOptions {
        bool enabled = true;
        // A count in (clearEmpty, clearFilled) is ambiguous. Scaled to the 81-pixel square.
        int clearEmpty = 12;
        int clearFilled = 45;
        // Refuse when more than this share of all sampled squares is ambiguous.
        double maxAmbiguousShare = 0.06;
        // ... or when more than this share of the inked squares is ambiguous.
        double maxAmbiguousOfInked = 0.3;
        // Two clearly filled bubbles of one row or column whose counts differ by less than
        // this, read as one letter, refuse the read.
        int nearDoubleMargin = 25;
        // A filled square whose dark pixels are centred further than this share of the
        // bubble pitch from it is displaced; more than one in fifty (at least two) refuse
        // the read.
        double maxMarkOffset = 0.22;
        // ... but never less than this many pixels: at webcam resolution a pixel of rounding
        // in the frame and a pixel of pencil are normal.
        double minMarkOffsetPixels = 3.0;
    };

    // `sheet` must hold a kind; its view is painted.
    static DecodedSheet decode(NormalisedSheet& sheet, const ReadSettings& settings,
                               const GateOptions& gate);
    static DecodedSheet decode(NormalisedSheet& sheet, const ReadSettings& settings) {
        return decode(sheet, settings, GateOptions{});
    }

    // Decodes the layout of `kind` on any BGR work image of the cropped sheet.
    static DecodedSheet decode(SheetKind kind, const cv::Mat& work, cv::Mat* view,
                               const ReadSettings& settings, const GateOptions& gate);
};
