#include "ReportEngine.h"

#include "ReportLayoutRun.h"

PreparedReport ReportEngine::prepare(const ReportTemplate& report, ReportDataRegistry& data,
                                     const ReportPrepareOptions& options) {
    // The page total is known only after a whole layout; a second pass prints it.
    const int passes = report.usesTotalPages() ? 2 : 1;
    int totalPages = 0;
    if (passes == 2) {
        ReportLayoutRun first(report, data, options, 0, passes, 0);
        PreparedReport counted = first.run();
        if (counted.cancelled)
            return counted;
        totalPages = counted.pageCount();
    }
    ReportLayoutRun run(report, data, options, totalPages, passes, passes - 1);
    return run.run();
}
