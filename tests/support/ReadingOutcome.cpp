#include "ReadingOutcome.h"

#include "ReadSettings.h"
#include "SheetDecoder.h"
#include "SheetNormaliser.h"

ExamFamily ReadingOutcome::familyOf(SheetRenderer::Sheet sheet) {
    switch (sheet) {
    case SheetRenderer::Sheet::Ktt25:
    case SheetRenderer::Sheet::Ktt100:
        return ExamFamily::Ktt;
    case SheetRenderer::Sheet::Ygs:
        return ExamFamily::Ygs;
    case SheetRenderer::Sheet::YksPart1:
    case SheetRenderer::Sheet::YksPart2:
        return ExamFamily::Yks;
    }
    return ExamFamily::Ktt;
}

ReadingOutcome ReadingOutcome::read(const cv::Mat& frame, SheetRenderer::Sheet sheet,
                                    const SheetRenderer::Content& content, bool plainCrop) {
    ReadingOutcome out;
    NormaliserOptions options;
    options.family = familyOf(sheet);
    options.plainCrop = plainCrop;
    NormalisedSheet normalised = SheetNormaliser(options).normalise(frame);
    if (normalised.status != NormalisedSheet::Status::Sheet || !normalised.kind) {
        out.reason = normalised.reason.isEmpty() ? QStringLiteral("no sheet") : normalised.reason;
        return out;
    }
    out.decoded = SheetDecoder::decode(normalised, ReadSettings{});
    if (!out.decoded.confident) {
        out.reason = QStringLiteral("refused by the confidence gate (ambiguous %1)")
                         .arg(out.decoded.ambiguousShare, 0, 'f', 3);
        return out;
    }
    switch (CaptureSimulator::compare(sheet, content, out.decoded)) {
    case CaptureSimulator::Match::Same:
        out.verdict = Verdict::Exact;
        break;
    case CaptureSimulator::Match::DoubleResolved:
        out.verdict = Verdict::DoubleResolved;
        break;
    case CaptureSimulator::Match::Different:
        out.verdict = Verdict::Misread;
        break;
    }
    return out;
}
