/*
 * Builds the YGS reports window by handing the shared report window the YGS family.
 */
#include "TYGSRAP.h"

TYGSRAP::TYGSRAP(TDM& dm, QWidget* parent)
    : ExamReportWindow(dm, ExamReportFamily::ygs(), parent) {}
