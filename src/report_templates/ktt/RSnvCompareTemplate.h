#pragma once

#include "ReportTemplate.h"

// All exams of a lesson compared: one row of averages per exam.
class RSnvCompareTemplate {
public:
    static ReportTemplate make();
};
