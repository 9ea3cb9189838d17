#pragma once

// A small prepared report saved as a file, as the preview's "Kaydet" leaves it: two pages
// with a line of text each, for the windows that open saved reports.

#include "PreparedReport.h"
#include "PreparedReportFile.h"
#include "ReportPreviewWindow.h"

#include "ScriptedDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace savedreport {

inline bool write(const QString& path, int pages) {
    PreparedReport report;
    report.name = QStringLiteral("GEÇEN HAFTANIN LİSTESİ");
    for (int i = 0; i < pages; ++i) {
        PreparedPage page;
        page.size = QSizeF(2100, 2970);
        page.margins = QMarginsF(100, 100, 100, 100);
        ReportPrimitive text;
        text.rect = QRectF(100, 100 + i * 50, 1500, 50);
        text.text = QStringLiteral("Sayfa %1 — Şükrü Öztürk").arg(i + 1);
        page.primitives << text;
        report.pages.push_back(page);
    }
    QString error;
    return PreparedReportFile::save(report, path, &error);
}

// The previews open at the moment, newest last.
inline QList<ReportPreviewWindow*> openPreviews() {
    QList<ReportPreviewWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreviewWindow*>(w); p && p->isVisible())
            out << p;
    return out;
}

// Clicks a window's "open a saved report" button twice as an operator would: first choosing
// no file (nothing opens), then `file` (one preview of `pages` pages, no message). The
// preview is closed again; the first difference is returned, empty when all held.
inline QString opensThroughButton(QAbstractButton* button, ScriptedDialogService& dialogs,
                                  const QString& file, int pages) {
    if (!button)
        return QStringLiteral("no button");
    dialogs.queueFileName(QString());
    QTest::mouseClick(button, Qt::LeftButton);
    if (!openPreviews().isEmpty())
        return QStringLiteral("a preview opened although no file was chosen");
    dialogs.queueFileName(file);
    QTest::mouseClick(button, Qt::LeftButton);
    const QList<ReportPreviewWindow*> previews = openPreviews();
    if (previews.size() != 1)
        return QStringLiteral("%1 previews open").arg(previews.size());
    const int shown = previews.first()->pageCount();
    delete previews.first();
    if (shown != pages)
        return QStringLiteral("%1 pages shown, %2 saved").arg(shown).arg(pages);
    if (!dialogs.messages().isEmpty())
        return dialogs.messages().join(QLatin1Char('|'));
    return {};
}

} // namespace savedreport
