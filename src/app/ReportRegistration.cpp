/*
 * Fills the shared report lists in one call: item-analysis and KTT jobs go into the job list, KTT
 * and exam templates into the built-in templates, and the exam report setup registers itself.
 */
#include "ReportRegistration.h"

#include "BuiltInTemplates.h"
#include "ExamReportSetup.h"
#include "ExamReportTemplates.h"
#include "ItemAnalysisJobs.h"
#include "KttReportJobs.h"
#include "KttReportTemplates.h"
#include "ReportJobs.h"

void ReportRegistration::registerAll() {
    ItemAnalysisJobs::registerAll(ReportJobs::instance());
    KttReportTemplates::registerAll(BuiltInTemplates::instance());
    ExamReportTemplates::registerAll(BuiltInTemplates::instance());
    ExamReportSetup::registerAll();
    KttReportJobs::registerAll(ReportJobs::instance());
}
