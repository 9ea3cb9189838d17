// One scan tick on one core: the image pipeline (auto-crop, tones, skew, profiles, frame, warp,
// natural copy) plus the decoding of every field of a fully answered 100-question sheet, on
// webcam pictures of three sizes.

#include "CaptureSimulator.h"
#include "ReadSettings.h"
#include "SheetDecoder.h"
#include "SheetNormaliser.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <map>
#include <opencv2/core/utility.hpp>

namespace {

// A picture of a fully answered 100-question sheet that the pipeline recognises (the first
// seed that gives one), so that every timed tick includes the decoding.
const cv::Mat& frameOfSize(int width, int height) {
    static std::map<std::pair<int, int>, cv::Mat> frames;
    cv::Mat& frame = frames[{width, height}];
    for (unsigned seed = 2024; frame.empty() && seed < 2044; ++seed) {
        CaptureSimulator simulator(seed);
        CaptureSimulator::Filling filling;
        filling.blankShare = 0;
        filling.doubleShare = 0;
        CaptureSimulator::Sample sample = simulator.fill(SheetRenderer::Sheet::Ktt100, filling);
        CaptureSimulator::Conditions conditions = CaptureSimulator::conditions(
            width <= 640 ? QStringLiteral("nominal-640") : QStringLiteral("nominal-1280"));
        conditions.width = width;
        conditions.height = height;
        simulator.capture(sample, conditions);
        NormaliserOptions options;
        options.family = ExamFamily::Ktt;
        if (SheetNormaliser(options).normalise(sample.frame).status ==
            NormalisedSheet::Status::Sheet)
            frame = sample.frame;
    }
    return frame;
}

void scanTick(benchmark::State& state) {
    const cv::Mat& frame =
        frameOfSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    NormaliserOptions options;
    options.family = ExamFamily::Ktt;
    const SheetNormaliser normaliser(options);
    const ReadSettings settings;
    bool recognised = true;
    for (auto _ : state) {
        NormalisedSheet sheet = normaliser.normalise(frame);
        if (sheet.status == NormalisedSheet::Status::Sheet) {
            DecodedSheet decoded = SheetDecoder::decode(sheet, settings);
            benchmark::DoNotOptimize(decoded);
        } else {
            recognised = false;
        }
    }
    if (!recognised)
        state.SkipWithError("the sheet was not recognised");
}

} // namespace

BENCHMARK(scanTick)
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The scan tick runs on the UI thread; measure it on one core.
    cv::setNumThreads(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
