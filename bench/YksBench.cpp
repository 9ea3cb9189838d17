// YKS reading and evaluation: a whole YKS tick from a 1280x720 webcam frame to the stored
// row (the second session's sheet completing a row the first one began), and the evaluation
// of an exam's 2,000 stored results.

#include "Query.h"
#include "ReadThresholds.h"
#include "YgsYksBenchFolder.h"
#include "YksEvaluator.h"
#include "YksExam.h"
#include "YksSheetReader.h"
#include "YksSheetScorer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

const QString kCode = QStringLiteral("YKS1");

struct Folder : exambench::Folder {
    explicit Folder(int students) : exambench::Folder(students, 11) {
        TransactionGuard t(*dm->database());
        Table& e = *dm->TYKSSNV();
        e.append();
        e.setValue(QStringLiteral("SinavKD"), kCode);
        e.setValue(QStringLiteral("Sinif"), 11);
        for (const YksTest& test : YksTests::all()) {
            e.setValue(test.keyA, exambench::pattern(0, test.width));
            e.setValue(test.keyB, exambench::pattern(1, test.width));
        }
        const int counts[] = {5, 5, 5, 5, 7, 7, 6, 24, 10, 6, 11, 11, 12, 6, 40, 0, 14, 13, 13};
        const auto subjects = YksTests::subjects();
        for (std::size_t i = 0; i < subjects.size(); ++i)
            e.setValue(subjects[i].examCount, counts[i]);
        e.setValue(QStringLiteral("DY"), 4);
        e.post();
        t.commit();
        listExam(*dm->TYKSSONUC(), kCode, 11);
    }
    YksExam exam() const { return *YksExam::find(*dm, 11, kCode); }
};

// One recognised tick of the reading window: frame -> normalised sheet -> the sheet-type
// mark -> decoded -> exam read afresh -> the row read, scored and stored (a second-session
// sheet of one of 40 students whose first-session sheet is stored).
void BM_YksTick1280(benchmark::State& state) {
    Folder f(40);
    const YksExam exam = f.exam();
    YksSheetScorer scorer(*f.dm);
    const QString a = exambench::pattern(0);
    scorer.store(QStringLiteral("00012"), QStringLiteral("1"), QStringLiteral("A"), {a, a, a, a},
                 exam);
    const cv::Mat frame = exambench::filledSheet(
        SheetRenderer::Sheet::YksPart2, {QStringLiteral("block1"), QStringLiteral("block2"),
                                         QStringLiteral("block3"), QStringLiteral("block4")});
    for (auto _ : state) {
        const YksSheetRead read = YksSheetReader::read(frame, ReadThresholds::from(*f.dm));
        if (read.status != YksSheetRead::Status::Sheet) {
            state.SkipWithError("sheet not recognised");
            break;
        }
        const auto r = scorer.store(read.decoded.number, read.mark, read.decoded.booklet,
                                    read.blocks(), f.exam());
        if (r.status != YksStoreResult::Status::Stored || r.appended) {
            state.SkipWithError("the row was not completed");
            break;
        }
        benchmark::DoNotOptimize(r.score.topN);
    }
}
BENCHMARK(BM_YksTick1280)->Unit(benchmark::kMillisecond);

// "Sınavı Değerlendir" over 2,000 stored results with both sessions read.
void BM_YksEvaluate(benchmark::State& state) {
    const int students = int(state.range(0));
    Folder f(students);
    {
        YksSheetScorer scorer(*f.dm);
        const YksExam exam = f.exam();
        TransactionGuard t(*f.dm->database());
        const QString a = exambench::pattern(0);
        for (int no = 1; no <= students; ++no) {
            scorer.store(QString::number(no), QStringLiteral("1"), QStringLiteral("A"),
                         {a, a, a, a}, exam);
            scorer.store(QString::number(no), QStringLiteral("2"), QStringLiteral("A"),
                         {a, a, a, a}, exam);
        }
        t.commit();
    }
    for (auto _ : state) {
        const int done = YksEvaluator::evaluate(*f.dm->database(), kCode, 11);
        if (done != students)
            state.SkipWithError("not every result was re-scored");
    }
}
BENCHMARK(BM_YksEvaluate)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
