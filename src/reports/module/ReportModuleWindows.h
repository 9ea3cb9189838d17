#pragma once

#include "PreparedReport.h"
#include "ReportTemplate.h"

#include <QString>
#include <Qt>
#include <optional>

class QWidget;
class ReportDataRegistry;
class ReportHandlerRegistry;
class ReportPreviewWindow;

// The windows the report module opens on a template: the designer and the preview, with
// the data sets and handlers of the module. The stored-design windows and the reports
// windows go through one object of this kind; tests put one in place that records.
class ReportModuleWindows {
public:
    ReportModuleWindows(ReportDataRegistry* data, const ReportHandlerRegistry* handlers);
    virtual ~ReportModuleWindows();

    ReportDataRegistry* data() const { return m_data; }
    const ReportHandlerRegistry* handlers() const { return m_handlers; }

    // Opens the designer on the template, modally; its changes stay in the template.
    virtual void design(ReportTemplate& report, QWidget* parent);
    // Prepares the template with the data of the moment, showing progress with a cancel
    // button, and shows it in a preview window. nullptr when the user cancelled. A modal
    // preview keeps its parent waiting.
    virtual ReportPreviewWindow* show(const ReportTemplate& report, QWidget* parent,
                                      Qt::WindowModality modality = Qt::NonModal);

    // Asks for a prepared report saved from a preview and shows it in a new preview window,
    // without preparing anything. nullptr when the user cancelled or the file was refused
    // (the reason is shown).
    virtual ReportPreviewWindow* openSaved(QWidget* parent);

    // Preparation with a progress dialog once it takes longer than a moment; nothing when
    // cancelled.
    std::optional<PreparedReport> prepare(const ReportTemplate& report, QWidget* parent) const;

private:
    ReportDataRegistry* m_data;
    const ReportHandlerRegistry* m_handlers;
};
