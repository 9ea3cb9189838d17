#pragma once

// Registers what the YGS and YKS reports need program-wide: their report jobs and their
// built-in templates. Called by the reports windows and by print-report; harmless twice.
class ExamReportSetup {
public:
    static void registerAll();
};
