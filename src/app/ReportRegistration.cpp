#include "ReportRegistration.h"

#include "BuiltInTemplates.h"
#include "ItemAnalysisJobs.h"
#include "KttReportJobs.h"
#include "KttReportTemplates.h"
#include "ReportJobs.h"

void ReportRegistration::registerAll() {
    ItemAnalysisJobs::registerAll(ReportJobs::instance());
    KttReportTemplates::registerAll(BuiltInTemplates::instance());
    KttReportJobs::registerAll(ReportJobs::instance());
}
