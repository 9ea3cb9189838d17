#pragma once

#include "DecodedSheet.h"
#include "ReadSettings.h"
#include "SheetEvidence.h"

#include <QString>
#include <QStringList>
#include <opencv2/core.hpp>

class TDM;

// One frame read as a YGS sheet.
struct YgsSheetRead {
    enum class Status {
        Sheet,     // a YGS sheet was found and decoded with confidence
        NoSheet,   // no frame of the YGS shape in the picture
        YksSheet,  // the frame is there, but the sheet carries the YKS sheet-type mark
        Uncertain, // a frame was found but its marks could not be read with confidence
        NoPicture, // the source delivered no picture
    };
    Status status = Status::NoSheet;
    DecodedSheet decoded;
    cv::Mat view; // the cropped sheet with the sampled squares painted (empty without a sheet)
    // NoSheet because the frame's height came out as zero: the lamp keeps its state.
    bool zeroHeight = false;
    QString reason;
    SheetEvidence evidence; // for the picture kept with the result (Sheet only)

    // Türkçe, Sosyal, Matematik, Fen as read (40 characters each).
    QStringList answers() const { return decoded.answers; }
};

// The scan tick's reading part for YGS: frame -> normalised sheet -> the YKS check ->
// decoded number, booklet and the four answer bands. Shared by the reading window and the
// batch reader.
class YgsSheetReader {
public:
    static QString yksSheetText() { return QStringLiteral("YKS formu, YGS ekranında okunamaz"); }

    // The thresholds of the settings record plus the operator's shifts.
    static ReadSettings settingsFrom(TDM& dm, int dx = 0, int dy = 0);

    static YgsSheetRead read(const cv::Mat& frame, const ReadSettings& settings, int contrast = 20);
};
