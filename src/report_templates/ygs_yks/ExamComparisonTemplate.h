#pragma once

#include "ReportTemplate.h"

struct ExamTemplateFamily;

// The reports that put several exams or branches side by side, one group a page, each
// group closed by a bar chart of its scores: a student's exams (history), the branches of
// one exam, one branch's exams, and a class level's exams.
class ExamComparisonTemplate {
public:
    enum class Kind {
        StudentHistory, // group per student: every exam he took
        Branches,       // group per exam: its branches
        BranchExams,    // group per branch: its exams
        ClassExams      // group per class level: its exams
    };
    static ReportTemplate make(const ExamTemplateFamily& family, Kind kind);
};
