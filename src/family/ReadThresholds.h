#pragma once

#include "ReadSettings.h"

class TDM;

// The reading thresholds of the settings record ("MinOkuma", "Ciftark") with the operator's
// shifts, as every reading window and batch reader uses them.
class ReadThresholds {
public:
    static ReadSettings from(TDM& dm, int dx = 0, int dy = 0);
};
