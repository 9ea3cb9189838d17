#pragma once

#include "DecodedSheet.h"
#include "ReadSettings.h"
#include "SheetEvidence.h"

#include <QString>
#include <QStringList>
#include <opencv2/core.hpp>

// One frame read as a YKS sheet.
struct YksSheetRead {
    enum class Status {
        Sheet,     // a YKS sheet of either session, decoded with confidence
        NoSheet,   // no frame of the wide shape in the picture
        WrongForm, // a wide sheet without a readable sheet-type mark (a YGS sheet, say)
        Uncertain, // a frame was found but its marks could not be read with confidence
        NoPicture, // the source delivered no picture
    };
    Status status = Status::NoSheet;
    DecodedSheet decoded;
    QString mark; // "1" first session, "2" second session
    cv::Mat view; // the cropped sheet with the sampled squares painted (empty without a sheet)
    QString reason;
    bool zeroHeight = false; // NoSheet: the frame's picture had no height
    SheetEvidence evidence;  // for the picture kept with the result (Sheet only)

    bool tyt() const { return mark == QLatin1String("1"); }
    // Blocks 1 to 4 as read (40 characters each).
    QStringList blocks() const { return decoded.answers; }
};

// The scan tick's reading part for YKS: frame -> normalised sheet -> the sheet-type mark ->
// decoded number, booklet and the four answer blocks. Shared by the reading window and the
// batch reader.
class YksSheetReader {
public:
    // The status line of a sheet without a readable sheet-type mark.
    static QString wrongFormText() { return QStringLiteral("Yanlış Form"); }

    static YksSheetRead read(const cv::Mat& frame, const ReadSettings& settings, int contrast = 20);
};
