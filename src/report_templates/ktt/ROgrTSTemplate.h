#pragma once

#include "ReportTemplate.h"

// All exams of each student, one student a page with photo, one block per lesson closed
// by the student's averages in that lesson.
class ROgrTSTemplate {
public:
    static ReportTemplate make();
};
