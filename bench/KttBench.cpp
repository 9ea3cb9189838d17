// KTT reading after the image pipeline: storing and scoring one read sheet (the database
// write every recognised tick makes), and a whole KTT tick from a 640x480 webcam frame to
// the stored result.

#include "CaptureSimulator.h"
#include "KttExam.h"
#include "KttFilters.h"
#include "KttSheetReader.h"
#include "KttSheetScorer.h"
#include "SheetPicturePainter.h"
#include "SheetPictureStore.h"
#include "TDM.h"
#include "Table.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kLesson = QStringLiteral("Matematik");
const QString kKey = QStringLiteral("ABCDEABCDEABCDEABCDEABCDE");

struct Folder {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    KttExam exam;

    explicit Folder(int students) {
        dm = std::make_unique<TDM>(dir.path() + QStringLiteral("/Data"));
        Table& s = *dm->TOgrenci();
        for (int no = 1; no <= students; ++no) {
            s.append();
            s.setValue(QStringLiteral("OgrNo"), no);
            s.setValue(QStringLiteral("Sinif"), QStringLiteral("10"));
            s.setValue(QStringLiteral("Sube"), QStringLiteral("A"));
            s.setValue(QStringLiteral("Ad"), QStringLiteral("Ad%1").arg(no));
            s.setValue(QStringLiteral("Soyad"), QStringLiteral("Soyad"));
            s.post();
        }
        Table& e = *dm->TSnvTanim();
        e.append();
        e.setValue(QStringLiteral("Ders"), kLesson);
        e.setValue(QStringLiteral("SinavKd"), QStringLiteral("KTT1"));
        e.setValue(QStringLiteral("CevapA"), kKey);
        e.setValue(QStringLiteral("MaxPuan"), 100);
        e.setValue(QStringLiteral("DY"), 4);
        e.post();
        exam = *KttExam::find(*dm, kLesson, QStringLiteral("KTT1"));
        dm->TSnvSonuc()->setFilter(KttFilters::examResults(kLesson, QStringLiteral("KTT1")));
        dm->TSnvSonuc()->setFiltered(true);
    }
};

// A re-read of one of 40 students of a class: locate the student, locate and overwrite the
// result, post.
void BM_KttStoreAndScore(benchmark::State& state) {
    Folder f(int(state.range(0)));
    KttSheetScorer scorer(*f.dm);
    int no = 0;
    for (auto _ : state) {
        no = no % 40 + 1;
        const auto r = scorer.store(QString::number(no), QStringLiteral("A"), kKey, f.exam);
        benchmark::DoNotOptimize(r.score.d);
    }
}
BENCHMARK(BM_KttStoreAndScore)->Arg(40)->Arg(2000)->Unit(benchmark::kMillisecond);

// One recognised tick: frame -> normalised sheet -> decoded -> stored, with the sheet's
// picture kept (argument 1) or not (0); the second argument 100 reads the 100-question sheet.
void BM_KttTick640(benchmark::State& state) {
    Folder f(40);
    SheetPictureStore::setProcessChoice(state.range(0) != 0);
    CaptureSimulator sim(5);
    const auto kind =
        state.range(1) == 100 ? SheetRenderer::Sheet::Ktt100 : SheetRenderer::Sheet::Ktt25;
    CaptureSimulator::Sample sample = sim.fill(kind);
    // The filled answers (and booklet) stay: the picture of a sheet as students fill them.
    sample.content.marks.removeIf(
        [](const SheetRenderer::Mark& m) { return m.field == QLatin1String("number"); });
    sample.content.student = SheetRenderer::Student{12, QStringLiteral("Ad Soyad"),
                                                    QStringLiteral("10"), QStringLiteral("A")};
    sample.content.marks += SheetRenderer(kind).precodeMarks(12);
    sim.capture(sample, CaptureSimulator::conditions(QStringLiteral("nominal-640")));
    KttSheetScorer scorer(*f.dm);
    for (auto _ : state) {
        const KttSheetRead read =
            KttSheetReader::read(sample.frame, KttSheetReader::settingsFrom(*f.dm));
        if (read.status == KttSheetRead::Status::Sheet)
            scorer.store(read.decoded.number, read.decoded.booklet, read.answers(), f.exam,
                         &read.evidence);
        else
            state.SkipWithError("sheet not recognised");
    }
    state.counters["picture_bytes"] = double(
        f.dm->pictures()->count()
            ? f.dm->pictures()
                  ->pictures({QStringLiteral("KTT"), QStringLiteral("KTT1"), kLesson, 0, 12, 1})
                  .value(0)
                  .jpeg.size()
            : 0);
    SheetPictureStore::setProcessChoice(std::nullopt);
}
BENCHMARK(BM_KttTick640)
    ->Args({0, 25})
    ->Args({1, 25})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Unit(benchmark::kMillisecond);

// The picture kept with a result alone (painting and JPEG) of a 100-question sheet read at
// 640 x 480, for a few choices of size (pixels between bubbles), quality and optimisation.
void BM_KttSheetPicture(benchmark::State& state) {
    CaptureSimulator sim(5);
    CaptureSimulator::Sample sample = sim.fill(SheetRenderer::Sheet::Ktt100);
    sim.capture(sample, CaptureSimulator::conditions(QStringLiteral("nominal-640")));
    const KttSheetRead read = KttSheetReader::read(sample.frame, ReadSettings{});
    if (read.status != KttSheetRead::Status::Sheet) {
        state.SkipWithError("sheet not recognised");
        return;
    }
    SheetPicturePainter::Options options;
    options.pitch = double(state.range(0));
    options.quality = int(state.range(1));
    options.optimize = state.range(2) != 0;
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = read.evidence.jpeg(options).size();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_KttSheetPicture)
    ->Args({15, 80, 0})
    ->Args({15, 80, 1})
    ->Args({18, 80, 0})
    ->Args({15, 70, 0})
    ->Args({13, 80, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
