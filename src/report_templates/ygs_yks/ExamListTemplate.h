#pragma once

#include "ReportTemplate.h"

struct ExamTemplateFamily;

// The ranking lists of one exam: by tests (general list) or by subjects (subject list),
// one row per student with right, wrong and net counts and the scores, closed by the
// number of students and the smallest and largest total net.
class ExamListTemplate {
public:
    static ReportTemplate general(const ExamTemplateFamily& family);
    static ReportTemplate subjects(const ExamTemplateFamily& family);
};
