// Shows the report windows on the sample report, for looking at them under a virtual display:
//   report_windows_shot OUT_DIR
// writes preview.png, preview-find.png, designer.png and picker.png into OUT_DIR, then exits.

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
#include <QDir>
#include <QGraphicsView>
#include <QTemporaryDir>

namespace {

void save(QWidget* w, const QString& path) {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    w->grab().save(path);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        qWarning("usage: report_windows_shot OUT_DIR");
        return 2;
    }
    const QDir out(args[1]);
    QDir().mkpath(out.path());

    ReportDataRegistry data;
    SampleReport::fillData(data, 60);
    ReportTemplate report = SampleReport::makeTemplate();
    PreparedReport prepared = ReportEngine::prepare(report, data);

    {
        ReportPreviewWindow preview;
        preview.setAttribute(Qt::WA_DeleteOnClose, false);
        preview.setDocument(std::make_unique<PreparedReportDocument>(std::move(prepared)),
                            QStringLiteral("Örnek Rapor"));
        preview.resize(1280, 900);
        preview.show();
        save(&preview, out.filePath(QStringLiteral("preview.png")));
        preview.findNext(QStringLiteral("ortalama"));
        save(&preview, out.filePath(QStringLiteral("preview-find.png")));
    }
    {
        ReportDesigner designer(&report, &data);
        designer.resize(1360, 900);
        designer.show();
        const ReportBand* band = nullptr;
        for (const ReportBand& b : report.bands)
            if (b.kind == ReportBandKind::MasterData)
                band = &b;
        if (band && !band->objects.isEmpty())
            designer.selectObject(band->objects.constFirst().name);
        save(&designer, out.filePath(QStringLiteral("designer.png")));
    }
    {
        QTemporaryDir dir;
        TDM dm(dir.path() + QStringLiteral("/Data"));
        BuiltInTemplates builtIns;
        builtIns.add({QStringLiteral("GNLListe"), QStringLiteral("RGNLListe"),
                      QStringLiteral("ORJ GNL Liste"),
                      [] { return SampleReport::makeTemplate(); }});
        ReportDesignStore store(dm.TRAPOR(), &builtIns);
        ReportWindowDesign window;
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
