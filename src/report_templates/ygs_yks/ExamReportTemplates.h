#pragma once

class BuiltInTemplates;

// The built-in YGS and YKS report templates (lists, report cards, student histories,
// branch and exam comparisons) under their report kinds and seed design names.
class ExamReportTemplates {
public:
    static void registerAll(BuiltInTemplates& templates);
};
