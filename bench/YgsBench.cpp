// YGS reading and evaluation: a whole YGS tick from a 1280x720 webcam frame to the stored
// result, and the evaluation of an exam's 2,000 stored results after a key correction.

#include "Query.h"
#include "YgsEvaluator.h"
#include "YgsExam.h"
#include "YgsFormulas.h"
#include "YgsSheetReader.h"
#include "YgsSheetScorer.h"
#include "YgsYksBenchFolder.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// The exam code is shared by the exam row, its formula rows, the result filter and every lookup
// below.
const QString kCode = QStringLiteral("DEN1");

// Class 10 students from the base folder, plus one YGS exam for kCode with its keys and question
// counts and six formula rows, all committed in one transaction before the results are listed.
struct Folder : exambench::Folder {
    explicit Folder(int students) : exambench::Folder(students, 10) {
        TransactionGuard t(*dm->database());
        Table& e = *dm->TYGSSNV();
        e.append();
        e.setValue(QStringLiteral("SinavKD"), kCode);
        e.setValue(QStringLiteral("Sinif"), 10);
        // The A-named key fields get pattern(0) and the B-named ones pattern(1), so the two
        // booklets' keys differ at every question (ABCDE against BCDEA).
        for (const char* f : {"TACevap", "SACevap", "MACevap", "FACevap"})
            e.setValue(QLatin1String(f), exambench::pattern(0));
        for (const char* f : {"TBCevap", "SBCevap", "MBCevap", "FBCevap"})
            e.setValue(QLatin1String(f), exambench::pattern(1));
        const char* counts[] = {"DilAnlatimSS", "EdebiyatSS", "TarihSS", "CogSS",
                                "FelsefeSS",    "DinSS",      "MatSS",   "GeoSS",
                                "FizSS",        "KimSS",      "BioSS"};
        // Parallel to counts: both hold 11 entries and the loop bound must match them.
        const int values[] = {30, 10, 15, 12, 8, 5, 30, 10, 14, 13, 13};
        for (int i = 0; i < 11; ++i)
            e.setValue(QLatin1String(counts[i]), values[i]);
        e.setValue(QStringLiteral("DY"), 4);
        e.post();
        // Each pass inserts one formula row numbered n from 1 to 6, all with the same base and
        // coefficients.
        for (int n = 1; n <= 6; ++n) {
            Query q(dm->database());
            q.add(QStringLiteral("Insert Into YGSSNVFORMUL (Sinavkd, Sinif, sira, Taban, TK, SK, "
                                 "MK, FK) Values (:k, 10, :n, 100, 3, 2, 3, 2)"));
            q.bindValue(QStringLiteral(":k"), kCode);
            q.bindValue(QStringLiteral(":n"), n);
            q.execute();
        }
        t.commit();
        // Listing happens after the commit, so the filters see the exam that was just written.
        listExam(*dm->TYGSSONUC(), kCode, 10);
    }
    // Each call reads the exam from the database again instead of keeping a copy.
    YgsExam exam() const { return *YgsExam::find(*dm, 10, kCode); }
};

// One recognised tick of the reading window: frame -> normalised sheet -> the YKS check ->
// decoded -> exam and formulas read afresh -> scored and stored (a re-read of one of 40).
void BM_YgsTick1280(benchmark::State& state) {
    // The frame is rendered once; only reading, scoring and storing are timed.
    Folder f(40);
    const cv::Mat frame = exambench::filledSheet(
        SheetRenderer::Sheet::Ygs, {QStringLiteral("turkce"), QStringLiteral("sosyal"),
                                    QStringLiteral("matematik"), QStringLiteral("fen")});
    YgsSheetScorer scorer(*f.dm);
    for (auto _ : state) {
        // Settings are read from the folder on every tick, so that lookup is part of the measured
        // cost.
        const YgsSheetRead read = YgsSheetReader::read(frame, YgsSheetReader::settingsFrom(*f.dm));
        // An unrecognised frame stops the run instead of timing a read that never reaches the
        // scorer.
        if (read.status != YgsSheetRead::Status::Sheet) {
            state.SkipWithError("sheet not recognised");
            break;
        }
        // Exam and formulas are fetched afresh each tick, as the reading window does.
        const YgsExam exam = f.exam();
        const YgsFormulas formulas = YgsFormulas::find(*f.dm, exam.sinif, exam.code);
        const auto r =
            scorer.store(read.decoded.number, read.decoded.booklet, read.answers(), exam, formulas);
        benchmark::DoNotOptimize(r.score.topN);
    }
}
BENCHMARK(BM_YgsTick1280)->Unit(benchmark::kMillisecond);

// "Sınavı Değerlendir" over 2,000 stored results.
void BM_YgsEvaluate(benchmark::State& state) {
    // The student count comes from Arg(2000) below.
    const int students = int(state.range(0));
    Folder f(students);
    {
        YgsSheetScorer scorer(*f.dm);
        const YgsExam exam = f.exam();
        const YgsFormulas formulas = YgsFormulas::find(*f.dm, 10, kCode);
        TransactionGuard t(*f.dm->database());
        const QString a = exambench::pattern(0);
        // Every student stores booklet A with pattern(0) in all four fields, all in one
        // transaction.
        for (int no = 1; no <= students; ++no)
            scorer.store(QString::number(no), QStringLiteral("A"), {a, a, a, a}, exam, formulas);
        t.commit();
    }
    for (auto _ : state) {
        const YgsExam exam = f.exam();
        const YgsFormulas formulas = YgsFormulas::find(*f.dm, 10, kCode);
        // run returns how many results it re-scored; any count other than the number of seeded
        // students skips the run.
        const int done = YgsEvaluator::run(*f.dm->TYGSSONUC(), exam, formulas);
        if (done != students)
            state.SkipWithError("not every result was re-scored");
    }
}
// Two fixed iterations, since one pass over 2,000 results is long.
BENCHMARK(BM_YgsEvaluate)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    // Offscreen is forced here whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
