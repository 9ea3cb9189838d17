// YGS reading and evaluation: a whole YGS tick from a 1280x720 webcam frame to the stored
// result, and the evaluation of an exam's 2,000 stored results after a key correction.

#include "CaptureSimulator.h"
#include "Query.h"
#include "TDM.h"
#include "Table.h"
#include "TransactionGuard.h"
#include "YgsEvaluator.h"
#include "YgsExam.h"
#include "YgsFilters.h"
#include "YgsFormulas.h"
#include "YgsSheetReader.h"
#include "YgsSheetScorer.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kCode = QStringLiteral("DEN1");

QString pattern(int offset) {
    QString s;
    for (int i = 0; i < 40; ++i)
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
            s.setValue(QStringLiteral("Sinif"), QStringLiteral("10"));
            s.setValue(QStringLiteral("Sube"), QStringLiteral("A"));
            s.setValue(QStringLiteral("Ad"), QStringLiteral("Ad%1").arg(no));
            s.setValue(QStringLiteral("Soyad"), QStringLiteral("Soyad"));
            s.post();
        }
        Table& e = *dm->TYGSSNV();
        e.append();
        e.setValue(QStringLiteral("SinavKD"), kCode);
        e.setValue(QStringLiteral("Sinif"), 10);
        for (const char* f : {"TACevap", "SACevap", "MACevap", "FACevap"})
            e.setValue(QLatin1String(f), pattern(0));
        for (const char* f : {"TBCevap", "SBCevap", "MBCevap", "FBCevap"})
            e.setValue(QLatin1String(f), pattern(1));
        const char* counts[] = {"DilAnlatimSS", "EdebiyatSS", "TarihSS", "CogSS",
                                "FelsefeSS",    "DinSS",      "MatSS",   "GeoSS",
                                "FizSS",        "KimSS",      "BioSS"};
        const int values[] = {30, 10, 15, 12, 8, 5, 30, 10, 14, 13, 13};
        for (int i = 0; i < 11; ++i)
            e.setValue(QLatin1String(counts[i]), values[i]);
        e.setValue(QStringLiteral("DY"), 4);
        e.post();
        for (int n = 1; n <= 6; ++n) {
            Query q(dm->database());
            q.add(QStringLiteral("Insert Into YGSSNVFORMUL (Sinavkd, Sinif, sira, Taban, TK, SK, "
                                 "MK, FK) Values (:k, 10, :n, 100, 3, 2, 3, 2)"));
            q.bindValue(QStringLiteral(":k"), kCode);
            q.bindValue(QStringLiteral(":n"), n);
            q.execute();
        }
        t.commit();
        dm->TOgrenci()->setFilter(YgsFilters::classStudents(10));
        dm->TOgrenci()->setFiltered(true);
        dm->TYGSSONUC()->setFilter(YgsFilters::examResults(kCode, 10));
        dm->TYGSSONUC()->setFiltered(true);
    }
    YgsExam exam() const { return *YgsExam::find(*dm, 10, kCode); }
};

// One recognised tick of the reading window: frame -> normalised sheet -> the YKS check ->
// decoded -> exam and formulas read afresh -> scored and stored (a re-read of one of 40).
void BM_YgsTick1280(benchmark::State& state) {
    Folder f(40);
    CaptureSimulator sim(5);
    CaptureSimulator::Sample sample;
    sample.sheet = SheetRenderer::Sheet::Ygs;
    const QString digits = QStringLiteral("00012");
    for (int i = 0; i < 5; ++i)
        sample.content.marks.append({QStringLiteral("number"), i, digits.at(i).digitValue(), 40});
    sample.content.marks.append({QStringLiteral("booklet"), 0, 3, 40});
    const QStringList fields = {QStringLiteral("turkce"), QStringLiteral("sosyal"),
                                QStringLiteral("matematik"), QStringLiteral("fen")};
    for (const QString& field : fields)
        for (int q = 0; q < 40; ++q)
            sample.content.marks.append({field, q, (q * 3) % 5, 40});
    sim.capture(sample, CaptureSimulator::conditions(QStringLiteral("nominal-1280")));
    YgsSheetScorer scorer(*f.dm);
    for (auto _ : state) {
        const YgsSheetRead read =
            YgsSheetReader::read(sample.frame, YgsSheetReader::settingsFrom(*f.dm));
        if (read.status != YgsSheetRead::Status::Sheet) {
            state.SkipWithError("sheet not recognised");
            break;
        }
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
    const int students = int(state.range(0));
    Folder f(students);
    {
        YgsSheetScorer scorer(*f.dm);
        const YgsExam exam = f.exam();
        const YgsFormulas formulas = YgsFormulas::find(*f.dm, 10, kCode);
        TransactionGuard t(*f.dm->database());
        const QString a = pattern(0);
        for (int no = 1; no <= students; ++no)
            scorer.store(QString::number(no), QStringLiteral("A"), {a, a, a, a}, exam, formulas);
        t.commit();
    }
    for (auto _ : state) {
        const YgsExam exam = f.exam();
        const YgsFormulas formulas = YgsFormulas::find(*f.dm, 10, kCode);
        const int done = YgsEvaluator::run(*f.dm->TYGSSONUC(), exam, formulas);
        if (done != students)
            state.SkipWithError("not every result was re-scored");
    }
}
BENCHMARK(BM_YgsEvaluate)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
