#pragma once

#include "ExamReportFamily.h"
#include "ExamReportSelection.h"

class Query;

// Writes a report's statement into a query line by line and binds its values. Class,
// exam, branch and booklet are bound; the sort column and the test prefix are the family's
// own fixed names, never text from a box.
class ExamReportQueryBuilder {
public:
    static void build(Query& query, const ExamReportFamily& family, ExamReportQuery kind,
                      const ExamReportSelection& selection);
};
