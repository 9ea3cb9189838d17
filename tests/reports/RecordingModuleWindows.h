#pragma once

#include "ReportModuleWindows.h"
#include "ReportTemplate.h"

#include <QStringList>

// The module's windows replaced by a record of what was asked: "Tasarım" changes the title
// text as a user would in the designer, a preview notes the title it would print.
class RecordingModuleWindows : public ReportModuleWindows {
public:
    RecordingModuleWindows() : ReportModuleWindows(nullptr, nullptr) {}

    void design(ReportTemplate& report, QWidget*) override {
        ++designed;
        if (ReportObject* title = report.object(QStringLiteral("Title")))
            title->text += QStringLiteral(" (renkli)");
    }
    ReportPreviewWindow* show(const ReportTemplate& report, QWidget*, Qt::WindowModality) override {
        const ReportObject* title = report.object(QStringLiteral("Title"));
        shownTitles << (title ? title->text : QString());
        return nullptr;
    }

    int designed = 0;
    QStringList shownTitles;
};
