#pragma once

#include "ReportTemplate.h"

struct ExamTemplateFamily;

// The student report card of one exam, two to a page: the student with photo, the exam,
// the tests' counts and percentages, the scores, the subjects and the answer strings of
// every test over the answer key, cut apart along a dotted line.
//
// The percentage cells ("Yuzde" + test prefix) are empty in the design: the card's
// before-print handler fills them from the row (net x 100 / questions), or leaves them
// empty for a test without questions.
class ExamCardTemplate {
public:
    static ReportTemplate make(const ExamTemplateFamily& family);
};
