#pragma once

#include "DecodedSheet.h"
#include "NormalisedSheet.h"
#include "ReadSettings.h"
#include "SheetEvidence.h"

#include <QString>
#include <opencv2/core.hpp>

class TDM;

// One frame read as a KTT sheet.
struct KttSheetRead {
    enum class Status {
        Sheet,     // a KTT sheet was found and decoded with confidence
        NoSheet,   // no KTT frame in the picture (or a sheet of another family)
        Uncertain, // a frame was found but its marks could not be read with confidence
        NoPicture, // the source delivered no picture
    };
    Status status = Status::NoSheet;
    DecodedSheet decoded;
    cv::Mat view; // the cropped sheet with the sampled squares painted (empty without a sheet)
    // NoSheet because the frame's height came out as zero: the lamp keeps its state.
    bool zeroHeight = false;
    double ms = 0;
    QString reason; // why nothing was decoded
    SheetEvidence evidence; // for the picture kept with the result (Sheet only)

    QString answers() const { return decoded.answers.join(QString()); }
};

// The scan tick's reading part for KTT: frame -> normalised sheet -> decoded number, booklet
// and answers. Shared by the reading window and the batch reader.
class KttSheetReader {
public:
    // The thresholds of the settings record (read on every call, so a change made in the
    // reading window's settings panel counts from the next tick) plus the operator's shifts.
    static ReadSettings settingsFrom(TDM& dm, int dx = 0, int dy = 0);

    static KttSheetRead read(const cv::Mat& frame, const ReadSettings& settings, int contrast = 20);
};
