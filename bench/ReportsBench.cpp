// Report engine speed: a 1,000-row list of 12 text columns with group totals printed to
// PDF, and preparing 100 pages for the preview.
#include "ReportDataRegistry.h"
#include "ReportEngine.h"
#include "ReportExporter.h"
#include "ReportPainter.h"
#include "SampleReport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Both list benchmarks pass these to the sample data and the template, so the row layout matches
// the template's column count.
constexpr int Columns = 12;
constexpr int GroupSize = 25;

// Data and template are built once outside the timed loop, so each iteration times only preparing
// the report and writing the PDF, overwriting the same file every time.
void BM_ListOf1000RowsToPdf(benchmark::State& state) {
    ReportDataRegistry data;
    SampleReport::fillListData(data, 1000, Columns, GroupSize);
    const ReportTemplate t = SampleReport::makeListTemplate(Columns);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const PreparedReport report = ReportEngine::prepare(t, data);
        QString error;
        // A failed export marks the run as skipped with the exporter's text rather than timing a
        // report that produced nothing.
        if (!ReportExporter::exportPdf(report, path, &error))
            state.SkipWithError(error.toUtf8().constData());
        pages = report.pageCount();
    }
    // The page count comes from the last iteration; every iteration prepares the same data, so any
    // one would do.
    state.counters["pages"] = pages;
}
// MinTime(3.0) keeps iterating for at least three seconds so these long runs still give several
// samples.
BENCHMARK(BM_ListOf1000RowsToPdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_Prepare100Pages(benchmark::State& state) {
    ReportDataRegistry data;
    // About 53 rows a page with the group bands: 5,350 rows give 100 pages.
    SampleReport::fillListData(data, 5350, Columns, GroupSize);
    const ReportTemplate t = SampleReport::makeListTemplate(Columns);
    int pages = 0;
    for (auto _ : state) {
        const PreparedReport report = ReportEngine::prepare(t, data);
        pages = report.pageCount();
        // Nothing else in the loop reads the count, so DoNotOptimize stops the prepared report
        // from being treated as unused.
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Prepare100Pages)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One page painted for the preview at screen resolution.
void BM_PaintOnePageForPreview(benchmark::State& state) {
    ReportDataRegistry data;
    SampleReport::fillListData(data, 60, Columns, GroupSize);
    // The report is prepared once; the timed loop only paints its first page.
    const PreparedReport report = ReportEngine::prepare(SampleReport::makeListTemplate(Columns), data);
    QImage image(794, 1123, QImage::Format_RGB32);
    for (auto _ : state) {
        // Clearing the image each pass makes every paint start on a blank page; the painter is
        // scoped to the pass, so it has ended before the next fill.
        image.fill(Qt::white);
        QPainter painter(&image);
        ReportPainter::paintPage(painter, report.pages[0], QRectF(0, 0, image.width(), image.height()));
    }
}
BENCHMARK(BM_PaintOnePageForPreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Offscreen is chosen only when no platform is set, so a caller can still pick one from the
    // environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Runs after QGuiApplication, so the benchmark library parses the arguments Qt left behind.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
