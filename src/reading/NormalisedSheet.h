#pragma once

#include "SheetKind.h"

#include <QString>
#include <opencv2/core.hpp>
#include <optional>

// The outcome of one scan tick's image pipeline.
struct NormalisedSheet {
    enum class Status {
        Sheet,     // a frame of a known kind was found; work and view hold the cropped sheet
        NoSheet,   // no frame, a ratio outside every window, or a refused read
        NoPicture, // the frame was empty: the camera delivers no picture
    };

    Status status = Status::NoSheet;
    std::optional<SheetKind> kind;
    // x1, y1, x2, y2 in the coordinates of the auto-cropped, rotated image; width and height
    // are x2 - x1 and y2 - y1 and may be zero or negative when no sheet is found.
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    double skew = 0; // degrees, positive = the picture was turned counter-clockwise to level it
    // Natural-toned, straightened, cropped sheet (8-bit BGR, (x2-x1) x (y2-y1)). Counts are
    // taken from it; it is never painted.
    cv::Mat work;
    // A copy of work that the readers paint their sampled squares on.
    cv::Mat view;
    // The red channel of work before its solid marks were grown (empty when none were): the
    // bubbles' darkness is measured on the marks as the camera saw them.
    cv::Mat natural;
    double ms = 0;            // elapsed time of the pipeline
    bool refined = false;     // the quadrilateral of the four fitted frame lines was used
    double frameStrength = 0; // weakest frame line: share of its length that is dark, 0..1
    QString reason;           // why a frame was refused (empty when a sheet was found)
    // The frame height was exactly 0: the tick ends without touching the lamp or caption.
    bool zeroHeight = false;

    cv::Rect frame() const { return cv::Rect(x1, y1, x2 - x1, y2 - y1); }
    int width() const { return x2 - x1; }
    int height() const { return y2 - y1; }
};
