// Not a test: prints the first page of every KTT template with realistic data to
// OUT_DIR/<kind>.png, to look at them as a teacher would.
#include "BuiltInTemplates.h"
#include "KttReportFixture.h"
#include "KttReportTemplates.h"
#include "ReportExporter.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

// Renders the first page of each registered template kind to a PNG in the given folder and exits
// with 1 if any export fails.
int main(int argc, char** argv) {
    // An explicitly set platform is kept; otherwise offscreen is used, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Output folder is the first argument, else the current one; mkpath also creates missing
    // parents.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    BuiltInTemplates templates;
    KttReportTemplates::registerAll(templates);
    int status = 0;
    for (const QString& kind : templates.kinds()) {
        // A fresh fixture for each kind keeps one template's sample data from leaking into the
        // next.
        KttReportFixture fixture;
        fixture.loadSample(kind);
        PreparedReport report = fixture.prepare(templates.byKind(kind)->make());
        // Preparation errors are only printed; the exit status changes only on export failure.
        for (const QString& e : report.errors)
            std::fprintf(stderr, "%s: %s\n", qPrintable(kind), qPrintable(e));
        // The page count is read before the report is cut to one page, so the printed count is the
        // whole report's.
        const int pages = report.pageCount();
        report.pages.resize(1);
        QString error;
        if (!ReportExporter::exportImages(report, QDir(out).filePath(kind + ".png"), "png", 110,
                                          &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            status = 1;
        }
        std::printf("%s: %d sayfa\n", qPrintable(kind), pages);
    }
    return status;
}
