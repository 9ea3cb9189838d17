#pragma once

#include "ReportTemplate.h"

#include <QString>

// The YGS and YKS class item analyses: the KTT item-analysis document (questions 1 to 40 of
// "Sorgu"'s answer strings, the same counters and summary), with the exam's name, date and
// code read from the family's exam data set. The calling window puts the chosen test's
// strings into "Sorgu" under the generic names.
class ExamDetailTemplate {
public:
    static ReportTemplate ygs();
    static ReportTemplate yks();
};
