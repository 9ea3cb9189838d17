/*
 * Connects report templates to the designer, to preparation under a progress dialog, and to
 * preview windows. show prepares the report and, unless preparation was cancelled, opens a preview
 * that takes the prepared document. design runs the designer and sends its preview through show as
 * a window-modal preview. openSaved loads a saved prepared report into a preview.
 */
#include "ReportModuleWindows.h"

#include "DialogService.h"
#include "PreparedReportDocument.h"
#include "PreparedReportFile.h"
#include "ReportDataRegistry.h"
#include "ReportDesigner.h"
#include "ReportEngine.h"
#include "ReportPreviewWindow.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

ReportModuleWindows::ReportModuleWindows(ReportDataRegistry* data,
                                         const ReportHandlerRegistry* handlers)
    : m_data(data), m_handlers(handlers) {}

ReportModuleWindows::~ReportModuleWindows() = default;

void ReportModuleWindows::design(ReportTemplate& report, QWidget* parent) {
    ReportDesigner designer(&report, m_data, parent);
    designer.setPreviewHook([this](const ReportTemplate& current, QWidget* owner) {
        show(current, owner, Qt::WindowModal);
    });
    designer.exec();
}

std::optional<PreparedReport> ReportModuleWindows::prepare(const ReportTemplate& report,
                                                           QWidget* parent) const {
    ReportDataRegistry empty;
    // Without a registry, an empty local one lets templates prepare with no data sets.
    ReportDataRegistry& data = m_data ? *m_data : empty;
    // A 0..0 range shows a busy indicator until the engine reports a row total. The dialog appears
    // only after 400 ms, and it is neither hidden nor reset at the maximum, so wasCanceled can
    // still be read after preparing.
    QProgressDialog progress(QStringLiteral("Rapor hazırlanıyor..."), QStringLiteral("Vazgeç"), 0,
                             0, parent);
    progress.setWindowTitle(report.name.isEmpty() ? QStringLiteral("Rapor") : report.name);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    ReportPrepareOptions options;
    options.handlers = m_handlers;
    // Returns false once the user cancels. The value is clamped: with totalRows 0 it stays 0.
    options.progress = [&progress](int pages, int rows, int totalRows) {
        if (totalRows > 0 && progress.maximum() != totalRows)
            progress.setMaximum(totalRows);
        progress.setLabelText(QStringLiteral("Rapor hazırlanıyor... %1. sayfa").arg(pages + 1));
        progress.setValue(std::min(rows, std::max(0, totalRows)));
        return !progress.wasCanceled();
    };
    QApplication::setOverrideCursor(Qt::BusyCursor);
    PreparedReport prepared = ReportEngine::prepare(report, data, options);
    QApplication::restoreOverrideCursor();
    // Either the engine's own flag or a cancel in the dialog discards the result.
    if (prepared.cancelled || progress.wasCanceled())
        return std::nullopt;
    if (prepared.name.isEmpty())
        prepared.name = report.name;
    return prepared;
}

ReportPreviewWindow* ReportModuleWindows::show(const ReportTemplate& report, QWidget* parent,
                                               Qt::WindowModality modality) {
    // Returns nullptr when preparation was cancelled; otherwise the preview is parented to parent
    // and shown with the requested modality.
    std::optional<PreparedReport> prepared = prepare(report, parent);
    if (!prepared)
        return nullptr;
    const QString title = prepared->name;
    auto* preview = new ReportPreviewWindow(parent);
    preview->setDocument(std::make_unique<PreparedReportDocument>(std::move(*prepared)), title);
    preview->setWindowModality(modality);
    preview->show();
    return preview;
}

ReportPreviewWindow* ReportModuleWindows::openSaved(QWidget* parent) {
    const QString file = DialogService::instance().openFileName(
        parent, QStringLiteral("Rapor Aç"), QString(), PreparedReportFile::fileFilter());
    if (file.isEmpty())
        return nullptr;
    auto* preview = new ReportPreviewWindow(parent);
    // A file that fails to open deletes the window and returns nullptr, as does a cancelled file
    // dialog.
    if (!preview->openFile(file)) {
        delete preview;
        return nullptr;
    }
    preview->show();
    return preview;
}
