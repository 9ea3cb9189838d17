#pragma once

#include "ReadSettings.h"
#include "SheetDecoder.h"
#include "SheetNormaliser.h"
#include "SheetReadResult.h"

#include <opencv2/core.hpp>

// The scan tick's reading from frame to decoded sheet: normalise, decode, apply both
// confidence gates. A refused read reports no sheet (status NoSheet, no kind).
class SheetReader {
public:
    struct Options {
        NormaliserOptions normaliser;
        ReadSettings settings;
        SheetDecoder::GateOptions gate;
    };

    explicit SheetReader(Options options = {});

    const Options& options() const { return m_options; }
    void setOptions(const Options& options) { m_options = options; }

    SheetReadResult read(const cv::Mat& frame) const;

private:
    Options m_options;
};
