#pragma once

#include "DecodedSheet.h"
#include "ReadSettings.h"

#include <QByteArray>
#include <opencv2/core.hpp>

// The picture kept with a stored result: the straightened sheet in grey, as the camera saw
// it, with what was read painted around the bubbles in the colours of the reading window's
// sheet view (red for a read mark, yellow for a question read as blank) and blue for the
// marks of a double-marked question. Frames are drawn around the bubbles, never over them, so
// the pencil inside stays visible for whoever checks a disputed answer.
//
// The picture is scaled so that neighbouring bubbles lie about Options::pitch pixels apart: a
// high-resolution scan is made smaller, a webcam sheet is enlarged up to that size, so every
// bubble can be judged at 100 % zoom and a 100-question sheet stays small.
class SheetPicturePainter {
public:
    // How big and how finely the picture is kept: the distance between bubble centres in
    // pixels, the JPEG quality and whether the encoder spends a second pass on smaller codes
    // (2 % smaller for twice the time of the scan tick's share: not worth it).
    struct Options {
        double pitch = 15.0;
        int quality = 80;
        bool optimize = false;
    };

    // BGR colours of the frames.
    static cv::Scalar readMarkColour() { return {0, 0, 255}; }
    static cv::Scalar doubleMarkColour() { return {255, 0, 0}; }
    static cv::Scalar blankColour() { return {0, 220, 255}; }

    // `gray`: the sheet in its natural tones (8-bit, one channel, or BGR which is made grey);
    // `decoded` what was read on it with `settings` (the operator's shifts place the bubbles).
    // Returns the painted 8-bit BGR picture; empty for an empty sheet.
    static cv::Mat paint(const cv::Mat& gray, const DecodedSheet& decoded,
                         const ReadSettings& settings, const Options& options);
    static cv::Mat paint(const cv::Mat& gray, const DecodedSheet& decoded,
                         const ReadSettings& settings) {
        return paint(gray, decoded, settings, Options());
    }
    // paint() as a JPEG file image; empty when there is no sheet or encoding fails.
    static QByteArray jpeg(const cv::Mat& gray, const DecodedSheet& decoded,
                           const ReadSettings& settings, const Options& options);
};
