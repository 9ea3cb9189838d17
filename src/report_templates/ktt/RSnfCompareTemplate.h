#pragma once

#include "ReportTemplate.h"

// The branches of a lesson compared exam by exam, each exam closed by a chart of its
// branches' scores.
class RSnfCompareTemplate {
public:
    static constexpr double FooterHeight = 1030; // 103 mm: averages and chart
    static ReportTemplate make();
};
