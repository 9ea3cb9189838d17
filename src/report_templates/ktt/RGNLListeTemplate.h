#pragma once

#include "ReportTemplate.h"

// The general ranking list of one exam: one row per result with the distance to the
// 71 percent target, averages, lowest and highest score, failed and passed counts.
class RGNLListeTemplate {
public:
    static ReportTemplate make();
};
