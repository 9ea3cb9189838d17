#pragma once

#include "ReportTemplate.h"

// Every class compared over all exams: a page per class, a block per lesson, and per exam
// its branches with a chart of their scores.
class RSntCompareTemplate {
public:
    static ReportTemplate make();
};
