// Shows the report windows on the sample report, for looking at them under a virtual display:
//   report_windows_shot OUT_DIR
// writes preview.png, preview-find.png, preview-export.png, designer.png, designer-page.png,
// designer-bands.png and picker.png into OUT_DIR, then exits. Windows take the size of a
// 1366 x 768 school computer screen.

#include "BuiltInTemplates.h"
#include "DesignPropertyPanel.h"
#include "PreparedReportDocument.h"
#include "ReportDataRegistry.h"
#include "ReportDesignStore.h"
#include "ReportDesigner.h"
#include "ReportEngine.h"
#include "ReportModuleWindows.h"
#include "ReportPreviewWindow.h"
#include "SampleReport.h"
#include "TDM.h"
#include "TRapor.h"
#include "Table.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGraphicsView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Runs the event loop five times so layout, scrolling and pending paints finish before grab()
// renders the widget into the image file.
void save(QWidget* w, const QString& path) {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    w->grab().save(path);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Without OUT_DIR it exits with code 2 and writes nothing.
    if (args.size() < 2) {
        qWarning("usage: report_windows_shot OUT_DIR");
        return 2;
    }
    const QDir out(args[1]);
    // Creates OUT_DIR and any missing parents; whether that worked is not checked.
    QDir().mkpath(out.path());

    ReportDataRegistry data;
    // 60 sample rows, so the prepared report runs to more than one page.
    SampleReport::fillData(data, 60);
    ReportTemplate report = SampleReport::makeTemplate();
    PreparedReport prepared = ReportEngine::prepare(report, data);

    {
        ReportPreviewWindow preview;
        // The window lives on the stack here; with delete-on-close it could be deleted a second
        // time by the C++ scope.
        preview.setAttribute(Qt::WA_DeleteOnClose, false);
        // The prepared report is moved into the preview's document and is not used after this.
        preview.setDocument(std::make_unique<PreparedReportDocument>(std::move(prepared)),
                            QStringLiteral("Örnek Rapor"));
        preview.resize(1366, 740);
        preview.show();
        save(&preview, out.filePath(QStringLiteral("preview.png")));
        // Searches the preview for a word so the second shot shows a found match.
        preview.findNext(QStringLiteral("ortalama"));
        save(&preview, out.filePath(QStringLiteral("preview-find.png")));
        // A popup menu is a separate window that the preview's grab() does not include, so it is
        // grabbed on its own and painted under the button.
        if (auto* button = preview.findChild<QToolButton*>(QStringLiteral("btnExport"))) {
            QMenu* menu = button->menu();
            // popup() wants global screen coordinates; the drawing further down uses coordinates
            // inside the preview.
            menu->popup(button->mapToGlobal(QPoint(0, button->height())));
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            QPixmap shot = preview.grab();
            QPainter painter(&shot);
            painter.drawPixmap(button->mapTo(&preview, QPoint(0, button->height())), menu->grab());
            painter.end();
            shot.save(out.filePath(QStringLiteral("preview-export.png")));
            // The menu is hidden before the preview goes out of scope.
            menu->hide();
        }
    }
    {
        // The designer edits report through the pointer, so changes made below stay in report.
        ReportDesigner designer(&report, &data);
        designer.resize(1366, 740);
        designer.show();
        // Keeps the last MasterData band found; with none, or one without objects, the first shot
        // has no selection.
        const ReportBand* band = nullptr;
        for (const ReportBand& b : report.bands)
            if (b.kind == ReportBandKind::MasterData)
                band = &b;
        if (band && !band->objects.isEmpty())
            designer.selectObject(band->objects.constFirst().name);
        save(&designer, out.filePath(QStringLiteral("designer.png")));
        designer.selectObject(QStringLiteral("Picture1"));
        save(&designer, out.filePath(QStringLiteral("designer-picture.png")));
        // Shows the page settings so the orientation box is in the panel.
        designer.showPageSettings();
        if (auto* orientation = designer.propertyPanel()->orientationBox()) {
            orientation->setCurrentIndex(1);
            // setCurrentIndex alone does not send activated(), the signal Qt sends for a choice
            // the user makes, so it is sent by hand.
            emit orientation->activated(1);
        }
        // Shown again after the orientation change, with the view scrolled to the top.
        designer.showPageSettings();
        designer.view()->verticalScrollBar()->setValue(0);
        save(&designer, out.filePath(QStringLiteral("designer-page.png")));
        designer.setZoomPercent(75);
        save(&designer, out.filePath(QStringLiteral("designer-page-75.png")));
        if (auto* button = designer.findChild<QToolButton*>(QStringLiteral("btnAddBand"))) {
            QMenu* menu = button->menu();
            // Sends the signal a menu sends before opening, so code connected to it runs although
            // the menu is never shown.
            emit menu->aboutToShow();
            QPixmap shot = designer.grab();
            QPainter painter(&shot);
            painter.drawPixmap(button->mapTo(&designer, QPoint(0, button->height())), menu->grab());
            painter.end();
            shot.save(out.filePath(QStringLiteral("designer-bands.png")));
        }
    }
    {
        // The TDM data folder is made inside a temporary folder, which is removed when this block
        // ends.
        QTemporaryDir dir;
        TDM dm(dir.path() + QStringLiteral("/Data"));
        BuiltInTemplates builtIns;
        // The last member is a function returning the sample template.
        builtIns.add({QStringLiteral("GNLListe"), QStringLiteral("RGNLListe"),
                      QStringLiteral("ORJ GNL Liste"),
                      [] { return SampleReport::makeTemplate(); }});
        ReportDesignStore store(dm.TRAPOR(), &builtIns);
        ReportWindowDesign window;
        // Selects the built-in design, copies it and adds a named design, so the store holds these
        // before the picker opens.
        store.selectDesign(window, QStringLiteral("GNLListe"));
        store.copyCurrentDesign();
        store.appendDesign(QStringLiteral("Okul Listesi (renkli)"));
        ReportModuleWindows windows(&data, nullptr);
        TRapor picker(&store, &windows);
        // Opened from a reports window: its kinds in the "Rapor Türü" list.
        picker.setKinds({QStringLiteral("GNLListe"), QStringLiteral("Karne")},
                        {QStringLiteral("GENEL DERECE LİSTESİ"),
                         QStringLiteral("ÖĞRENCİ SINAV SONUÇ KARNESİ")});
        picker.show();
        save(&picker, out.filePath(QStringLiteral("picker.png")));
    }
    return 0;
}
