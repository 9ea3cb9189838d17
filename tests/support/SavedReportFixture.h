#pragma once

// A small prepared report saved as a file, as the preview's "Kaydet" leaves it: two pages
// with a line of text each, for the windows that open saved reports.

#include "PreparedReport.h"
#include "PreparedReportFile.h"
#include "ReportPreviewWindow.h"

#include <QApplication>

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

} // namespace savedreport
