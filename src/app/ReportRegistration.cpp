#include "ReportRegistration.h"

#include "ItemAnalysisJobs.h"
#include "ReportJobs.h"

void ReportRegistration::registerAll() {
    ItemAnalysisJobs::registerAll(ReportJobs::instance());
}
