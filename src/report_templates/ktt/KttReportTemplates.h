#pragma once

class BuiltInTemplates;

// The built-in templates of the KTT reports window, each the seed of its report kind's
// stored designs.
class KttReportTemplates {
public:
    static void registerAll(BuiltInTemplates& templates);
};
