// YKS reading and evaluation: a whole YKS tick from a 1280x720 webcam frame to the stored
// row (the second session's sheet completing a row the first one began), and the evaluation
// of an exam's 2,000 stored results.

#include "CaptureSimulator.h"
#include "ExamFilters.h"
#include "Query.h"
#include "ReadThresholds.h"
#include "TDM.h"
#include "Table.h"
#include "TransactionGuard.h"
#include "YksEvaluator.h"
#include "YksExam.h"
#include "YksSheetReader.h"
#include "YksSheetScorer.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kCode = QStringLiteral("YKS1");

QString pattern(int offset, int length = 40) {
    QString s;
    for (int i = 0; i < length; ++i)
        s += QLatin1Char("ABCDE"[(i + offset) % 5]);
    return s;
}

struct Folder {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;

    explicit Folder(int students) {
        dm = std::make_unique<TDM>(dir.path() + QStringLiteral("/Data"));
        TransactionGuard t(*dm->database());
        Table& s = *dm->TOgrenci();
        for (int no = 1; no <= students; ++no) {
            s.append();
            s.setValue(QStringLiteral("OgrNo"), no);
            s.setValue(QStringLiteral("Sinif"), QStringLiteral("11"));
            s.setValue(QStringLiteral("Sube"), QStringLiteral("A"));
            s.setValue(QStringLiteral("Ad"), QStringLiteral("Ad%1").arg(no));
            s.setValue(QStringLiteral("Soyad"), QStringLiteral("Soyad"));
            s.post();
        }
        Table& e = *dm->TYKSSNV();
        e.append();
        e.setValue(QStringLiteral("SinavKD"), kCode);
        e.setValue(QStringLiteral("Sinif"), 11);
        for (const YksTest& test : YksTests::all()) {
            e.setValue(test.keyA, pattern(0, test.width));
            e.setValue(test.keyB, pattern(1, test.width));
        }
        const int counts[] = {5, 5, 5, 5, 7, 7, 6, 24, 10, 6, 11, 11, 12, 6, 40, 0, 14, 13, 13};
        const auto subjects = YksTests::subjects();
        for (std::size_t i = 0; i < subjects.size(); ++i)
            e.setValue(subjects[i].examCount, counts[i]);
        e.setValue(QStringLiteral("DY"), 4);
        e.post();
        t.commit();
        dm->TOgrenci()->setFilter(ExamFilters::classStudents(11));
        dm->TOgrenci()->setFiltered(true);
        dm->TYKSSONUC()->setFilter(ExamFilters::examResults(kCode, 11));
        dm->TYKSSONUC()->setFiltered(true);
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
    const QString a = pattern(0);
    scorer.store(QStringLiteral("00012"), QStringLiteral("1"), QStringLiteral("A"), {a, a, a, a},
                 exam);
    CaptureSimulator sim(5);
    CaptureSimulator::Sample sample;
    sample.sheet = SheetRenderer::Sheet::YksPart2;
    const QString digits = QStringLiteral("00012");
    for (int i = 0; i < 5; ++i)
        sample.content.marks.append({QStringLiteral("number"), i, digits.at(i).digitValue(), 40});
    sample.content.marks.append({QStringLiteral("booklet"), 0, 3, 40});
    for (int b = 1; b <= 4; ++b)
        for (int q = 0; q < 40; ++q)
            sample.content.marks.append({QStringLiteral("block%1").arg(b), q, (q * 3) % 5, 40});
    sim.capture(sample, CaptureSimulator::conditions(QStringLiteral("nominal-1280")));
    for (auto _ : state) {
        const YksSheetRead read = YksSheetReader::read(sample.frame, ReadThresholds::from(*f.dm));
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
        const QString a = pattern(0);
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
