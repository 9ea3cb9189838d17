/*
 * Standalone program that writes the first page of each registered YGS and YKS template as
 * `<kind>.png`. The files go to the folder named by the first argument, or the current folder, for
 * visual inspection. For each kind it picks the family by the kind's prefix and the fixture rows
 * by a substring of the kind. It then prepares the template with the program's handlers, trims the
 * result to its first page and exports it. Preparation errors are only printed. The exit code is 1
 * when any export fails and 0 otherwise.
 */
#include "BuiltInTemplates.h"
#include "ExamTemplateFamily.h"
#include "ExamFixtures.h"
#include "ExamReportTemplates.h"
#include "ReportEngine.h"
#include "ReportExporter.h"
#include "ReportHandlerRegistry.h"
#include "ReportModuleSetup.h"
#include "TDM.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

// Writes the first page of every YGS and YKS template, prepared on realistic rows, as
// <kind>.png into the folder given, so they can be looked at.
int main(int argc, char** argv) {
    // Without a display the GUI application could not start, so the offscreen platform is chosen
    // unless the caller already set one. This must happen before the QGuiApplication is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Creates the output folder and any missing parents; the result is not checked, and a failed
    // write shows up later as an export failure.
    QDir().mkpath(out);
    BuiltInTemplates templates;
    ExamReportTemplates::registerAll(templates);
    const QStringList branches{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // The program's own handlers (the card's percentages), on an empty data folder.
    QTemporaryDir dir;
    TDM dm(dir.filePath(QStringLiteral("Data")));
    ReportHandlerRegistry handlers;
    ReportModuleSetup::registerHandlers(dm, handlers);
    int failures = 0;
    for (const QString& kind : templates.kinds()) {
        // Kinds beginning with "YGS" use the YGS family; every other kind uses YKS.
        const ExamTemplateFamily& family =
            kind.startsWith(QLatin1String("YGS")) ? ExamTemplateFamily::ygs() : ExamTemplateFamily::yks();
        const QStringList exams{family.key + QStringLiteral("-01"),
                                family.key + QStringLiteral("-02"),
                                family.key + QStringLiteral("-03")};
        ReportDataRegistry data;
        ExamFixtures::addSurroundings(family, data);
        // Per-branch comparisons get averages of three branches, for the third exam only (SNFTS1)
        // or for all three exams (SNFTS2). The general comparison gets one empty branch, and the
        // student comparison gets two students over three exams. Lists, cards and analyses get 28
        // students, enough to fill more than a trivial page.
        if (kind.contains(QLatin1String("SNFTS1")))
            data.add(QStringLiteral("Sorgu"), ExamFixtures::averages(family, branches, {exams[2]}));
        else if (kind.contains(QLatin1String("SNFTS2")))
            data.add(QStringLiteral("Sorgu"), ExamFixtures::averages(family, branches, exams));
        else if (kind.contains(QLatin1String("GNLTS")))
            data.add(QStringLiteral("Sorgu"),
                     ExamFixtures::averages(family, {QStringLiteral("")}, exams));
        else if (kind.contains(QLatin1String("OGRTS")))
            data.add(QStringLiteral("Sorgu"), ExamFixtures::results(family, 2, exams));
        else
            data.add(QStringLiteral("Sorgu"), ExamFixtures::results(family, 28));
        ReportPrepareOptions options;
        options.handlers = &handlers;
        const PreparedReport prepared =
            ReportEngine::prepare(templates.byKind(kind)->make(), data, options);
        for (const QString& e : prepared.errors)
            std::fprintf(stderr, "%s: %s\n", qPrintable(kind), qPrintable(e));
        QString error;
        // The export works on a one-page copy, while `prepared` keeps the full page count for the
        // summary line.
        PreparedReport first = prepared;
        if (first.pages.size() > 1)
            first.pages.resize(1);
        if (!ReportExporter::exportImages(first, QDir(out).filePath(kind + QStringLiteral(".png")),
                                          "png", 110, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(kind), qPrintable(error));
            ++failures;
        }
        std::printf("%s: %d pages\n", qPrintable(kind), int(prepared.pages.size()));
    }
    // Only export failures count; a kind that prepared with errors but still exported does not
    // change the exit code.
    return failures ? 1 : 0;
}
