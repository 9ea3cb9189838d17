#pragma once

#include "DecodedSheet.h"
#include "NormalisedSheet.h"

#include <optional>

// One frame read end to end: the pipeline's outcome and, for a sheet that passed every gate,
// what it says.
struct SheetReadResult {
    NormalisedSheet sheet;
    // Set whenever the bubbles were sampled, also for a read the confidence gate refused.
    std::optional<DecodedSheet> decoded;
    double ms = 0; // pipeline and decoding

    bool recognised() const {
        return sheet.status == NormalisedSheet::Status::Sheet && sheet.kind && decoded &&
               decoded->confident;
    }
};
