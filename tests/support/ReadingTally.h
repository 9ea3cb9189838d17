#pragma once

#include "ReadingOutcome.h"

#include <QString>

// Counts of outcomes over a batch, printed as rates.
struct ReadingTally {
    int total = 0;
    int exact = 0;
    int doubleResolved = 0;
    int misread = 0;
    // Without the confidence gate's refusals.
    int ungatedExact = 0;
    int ungatedMisread = 0;

    void add(const ReadingOutcome& o);
    int recognised() const { return exact + doubleResolved + misread; }
    // "recognised 95.0 %, exact 90.0 %, double->letter 5.0 %, misread 0.0 % (n = 40)"
    QString rates() const;
    // "ungated: exact 97.0 %, misread 3.0 %"
    QString ungatedRates() const;
};
