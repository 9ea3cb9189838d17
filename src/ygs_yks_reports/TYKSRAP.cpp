/*
 * Builds the YKS reports window by handing the shared report window the YKS family.
 */
#include "TYKSRAP.h"

TYKSRAP::TYKSRAP(TDM& dm, QWidget* parent)
    : ExamReportWindow(dm, ExamReportFamily::yks(), parent) {}
