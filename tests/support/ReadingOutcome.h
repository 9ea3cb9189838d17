#pragma once

#include "CaptureSimulator.h"
#include "DecodedSheet.h"
#include "ExamFamily.h"
#include "SheetRenderer.h"

#include <QString>
#include <opencv2/core.hpp>

// One picture through the reader's pipeline (normaliser, decoders, confidence gate), judged
// against what the sheet really says.
struct ReadingOutcome {
    // DoubleResolved: right except that some double marks were read as one of their own two
    // letters (the darker-wins rule); not counted as a misread, but reported.
    enum class Verdict { Exact, DoubleResolved, NotRecognised, Misread };

    Verdict verdict = Verdict::NotRecognised;
    // The same picture with the confidence gate's refusal ignored (NotRecognised only when no
    // frame of a known kind was found): what a reader without the gate would have stored.
    Verdict ungated = Verdict::NotRecognised;
    DecodedSheet decoded;
    QString reason; // why a picture was not recognised

    static ExamFamily familyOf(SheetRenderer::Sheet sheet);
    // plainCrop: crop the plain frame rectangle instead of the refined quadrilateral.
    static ReadingOutcome read(const cv::Mat& frame, SheetRenderer::Sheet sheet,
                               const SheetRenderer::Content& content, bool plainCrop = false);

    // The character read for one question (row or column) of a field, from a decoding of
    // that sheet; QChar() when the decoding has no such place.
    static QChar readAt(SheetRenderer::Sheet sheet, const DecodedSheet& decoded,
                        const QString& field, int item);
};
