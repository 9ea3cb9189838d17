/*
 * Runs one picture through the normaliser, the decoders and the confidence gate, then judges the
 * decoding against the content drawn on the sheet. Two verdicts result. ungated comes from the
 * comparison whether or not the gate accepted; verdict takes that value only when the gate is
 * confident, and otherwise stays NotRecognised with a reason listing the frame's figures. readAt
 * fetches the character decoded for one question of a field.
 */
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
    // Reached only for a value outside the enumeration.
    return ExamFamily::Ktt;
}

ReadingOutcome ReadingOutcome::read(const cv::Mat& frame, SheetRenderer::Sheet sheet,
                                    const SheetRenderer::Content& content, bool plainCrop) {
    ReadingOutcome out;
    NormaliserOptions options;
    options.family = familyOf(sheet);
    options.plainCrop = plainCrop;
    NormalisedSheet normalised = SheetNormaliser(options).normalise(frame);
    // A normaliser result with no sheet kind counts as not recognised even when its status is
    // Sheet.
    if (normalised.status != NormalisedSheet::Status::Sheet || !normalised.kind) {
        out.reason = normalised.reason.isEmpty() ? QStringLiteral("no sheet") : normalised.reason;
        // The aspect ratio is reported as 0 for a zero-height frame instead of dividing by zero.
        out.reason +=
            QStringLiteral(" (frame %1 x %2, ratio %3, refined %4, strength %5, skew %6)")
                .arg(normalised.width())
                .arg(normalised.height())
                .arg(normalised.height() != 0 ? double(normalised.width()) / normalised.height()
                                              : 0.0,
                     0, 'f', 3)
                .arg(normalised.refined)
                .arg(normalised.frameStrength, 0, 'f', 2)
                .arg(normalised.skew, 0, 'f', 1);
        // Both verdicts stay NotRecognised here.
        return out;
    }
    SheetDecoder::GateOptions gate;
    // The grid is fitted only when the refined quadrilateral was cropped.
    gate.fitGrid = !plainCrop;
    out.decoded = SheetDecoder::decode(normalised, ReadSettings{}, gate);
    // The comparison runs before the gate check, so refused pictures are still judged for ungated.
    switch (CaptureSimulator::compare(sheet, content, out.decoded)) {
    case CaptureSimulator::Match::Same:
        out.ungated = Verdict::Exact;
        break;
    case CaptureSimulator::Match::DoubleResolved:
        out.ungated = Verdict::DoubleResolved;
        break;
    case CaptureSimulator::Match::Different:
        out.ungated = Verdict::Misread;
        break;
    }
    // A refused picture keeps verdict NotRecognised, while ungated keeps the comparison's result.
    if (!out.decoded.confident) {
        const DecodedSheet& d = out.decoded;
        // The rule that refused it first, then the figures.
        const QString rule = d.refusal;
        out.reason = QStringLiteral("refused by the confidence gate: %1 (uncertain %2, two marks "
                                    "%3, displaced %4, partly covered %5)")
                         .arg(rule)
                         .arg(d.uncertainQuestions)
                         .arg(d.nearDoubles)
                         .arg(d.displacedMarks)
                         .arg(d.ambiguousShare, 0, 'f', 3) +
                     QStringLiteral(" (frame %1 x %2, refined %3, strength %4, skew %5)")
                         .arg(normalised.width())
                         .arg(normalised.height())
                         .arg(normalised.refined)
                         .arg(normalised.frameStrength, 0, 'f', 2)
                         .arg(normalised.skew, 0, 'f', 1);
        return out;
    }
    out.verdict = out.ungated;
    return out;
}

QChar ReadingOutcome::readAt(SheetRenderer::Sheet sheet, const DecodedSheet& decoded,
                             const QString& field, int item) {
    const SheetRenderer renderer(sheet);
    const SheetLayout& layout = renderer.layout();
    if (field == QLatin1String("number"))
        return item < decoded.numberDigits.size() ? decoded.numberDigits.at(item) : QChar();
    if (field == QLatin1String("booklet"))
        return decoded.booklet.isEmpty() ? QLatin1Char(' ') : decoded.booklet.at(0);
    const QStringList names = layout.answerFieldNames();
    const int index = static_cast<int>(names.indexOf(field));
    if (index < 0)
        return QChar();
    // Ktt sheets hold all answer fields in one string of 25 per field: the second field's item 3
    // is at 25 × 1 + 3 = 28.
    if (layout.family() == ExamFamily::Ktt) {
        const QString all = decoded.answers.value(0);
        const int at = 25 * index + item;
        return at < all.size() ? all.at(at) : QChar();
    }
    // Other families keep one string per answer field, in the order of answerFieldNames().
    const QString text = decoded.answers.value(index);
    return item < text.size() ? text.at(item) : QChar();
}
