// YKS reports speed: the general list of 1,000 students of one exam printed to PDF by
// print-report's path (the window's job, the design selection, preparing, the PDF file).
#include "BuiltInTemplates.h"
#include "ExamReportSetup.h"
#include "ExamReportTemplates.h"
#include "ExamReportTestData.h"
#include "HeapTuning.h"
#include "ReportPrintCommand.h"
#include "TDM.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

namespace {

// Builds a 1,000-student YKS folder once, then times repeated runs of the print-report command,
// each with the same parsed options and the same output path.
void BM_YksGeneralListOf1000StudentsToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("Data"));
    {
        // The TDM is scoped so it is destroyed before the timed runs use the same folder.
        TDM dm(data);
        examtest::fillYksClass(dm, 1000);
    }
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    QString error;
    // Parsing happens once, outside the loop; on failure the benchmark is skipped with the
    // parser's message and nothing is timed.
    const auto options = ReportPrintCommand::parse(
        {QStringLiteral("--data"), data, QStringLiteral("--family"), QStringLiteral("yks"),
         QStringLiteral("--kind"), QStringLiteral("YKSListe1"), QStringLiteral("--class"),
         QStringLiteral("12"), QStringLiteral("--exam"), QStringLiteral("K1"),
         QStringLiteral("--order"), QStringLiteral("TYT Puan Sıralı"), QStringLiteral("--out"),
         pdf},
        &error);
    if (!options) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    QString outText, errText;
    for (auto _ : state) {
        QTextStream out(&outText), err(&errText);
        // A non-zero exit code stops the loop and reports whatever the command wrote to its error
        // stream.
        if (ReportPrintCommand::run(*options, out, err) != 0) {
            state.SkipWithError(errText.toUtf8().constData());
            break;
        }
    }
    // The label is everything after the first colon of the first output line; a first line "x: y"
    // gives " y".
    state.SetLabel(
        outText.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(':'), 1).toStdString());
}
BENCHMARK(BM_YksGeneralListOf1000StudentsToPdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    HeapTuning::keepFreedMemory(); // as print-report and the program do
    // Set before QGuiApplication is constructed, since the platform plugin is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ExamReportTemplates::registerAll(BuiltInTemplates::instance());
    ExamReportSetup::registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
