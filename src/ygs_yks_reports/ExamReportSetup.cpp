/*
 * Registers the YGS and then the YKS report jobs in the single program-wide ReportJobs instance.
 */
#include "ExamReportSetup.h"

#include "ExamReportJobs.h"
#include "ReportJobs.h"

void ExamReportSetup::registerAll() {
    YgsReportJobs::registerAll(ReportJobs::instance());
    YksReportJobs::registerAll(ReportJobs::instance());
}
