#pragma once

#include "ReadSettings.h"

#include <QString>
#include <opencv2/core.hpp>

// The YGS and YKS sheets share one frame and one grid, so the frame's ratio cannot tell them
// apart. The YKS sheet carries a printed sheet-type mark in column 12 of the number band
// (top row: second session, bottom row: first session), where the YGS sheet has nothing.
class SheetTypeMark {
public:
    // The mark as read on a cropped wide sheet with the reading rule of every other field:
    // "1", "2", "*" (both) or "" (no mark).
    static QString read(const cv::Mat& work, const ReadSettings& settings);
    // A YKS sheet: the mark is there.
    static bool present(const cv::Mat& work, const ReadSettings& settings) {
        return !read(work, settings).isEmpty();
    }
};
