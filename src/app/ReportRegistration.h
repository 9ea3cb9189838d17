#pragma once

// The reports the program prints: every family's report jobs and built-in templates, added
// once at start-up before any reports window opens.
class ReportRegistration {
public:
    static void registerAll();
};
