#pragma once

#include "ReportTemplate.h"

// The student report card: one 66 mm card per result, four to a page, each closed by a
// dotted cut line with scissors.
class RKarneTemplate {
public:
    static constexpr double CardHeight = 660; // 0.1 mm
    static ReportTemplate make();
};
