/*
 * Runs one frame through normalisation and, only when a sheet of known kind was found, through
 * decoding, timing both together. A decode the confidence gate refuses is rewritten as a NoSheet
 * result, with the decoder's refusal as its reason, so callers handle refused reads like frames
 * with no sheet at all.
 */
#include "SheetReader.h"

#include <QElapsedTimer>

SheetReader::SheetReader(Options options) : m_options(options) {}

SheetReadResult SheetReader::read(const cv::Mat& frame) const {
    QElapsedTimer timer;
    timer.start();
    SheetReadResult result;
    SheetNormaliser normaliser(m_options.normaliser);
    result.sheet = normaliser.normalise(frame);
    if (result.sheet.status == NormalisedSheet::Status::Sheet && result.sheet.kind) {
        SheetDecoder::GateOptions gate = m_options.gate;
        // The decoder's gate only runs when the normaliser options also switch the confidence gate
        // on; turning off either one disables it.
        gate.enabled = gate.enabled && m_options.normaliser.confidenceGate;
        // The plain crop reads the table's positions as they are, for comparison.
        gate.fitGrid = gate.fitGrid && !m_options.normaliser.plainCrop;
        result.decoded = SheetDecoder::decode(result.sheet, m_options.settings, gate);
        if (!result.decoded->confident) {
            // Clearing the kind as well keeps recognised() false and makes the JSON report write
            // null for the sheet.
            result.sheet.status = NormalisedSheet::Status::NoSheet;
            result.sheet.reason = result.decoded->refusal;
            result.sheet.kind.reset();
        }
    }
    // Nanoseconds to milliseconds, e.g. 12 345 678 ns gives 12.345678 ms.
    result.ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return result;
}
