#pragma once

#include "ExamReportFamily.h"
#include "ReportJobs.h"

// The report buttons of the YGS and YKS reports windows without their windows: the
// requirement checks, the query into the shared "Sorgu" (Query1) with bound values, the
// exam definition the templates show, and the headings of the detail analysis.
class ExamReportJobs {
public:
    static void registerFamily(ReportJobs& jobs, const ExamReportFamily& family);
    static ReportJobResult run(TDM& dm, const ExamReportFamily& family, const ExamReportKind& kind,
                               const ReportRequest& request);
    // The selection the family's reports window starts with: booklet "A", the first sort
    // order, no test.
    static ReportRequest initialRequest(const ExamReportFamily& family);
};

class YgsReportJobs {
public:
    static void registerAll(ReportJobs& jobs);
};

class YksReportJobs {
public:
    static void registerAll(ReportJobs& jobs);
};
