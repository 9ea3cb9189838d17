// Two reading stations on one data folder: this process and a forked second process each
// store 1,000 KTT results into the same exam at the same time, every store its own write
// transaction begun with BEGIN IMMEDIATE. Reports the wall time until both are done and the
// rows the exam holds afterwards.
//   Arg 0: different students (2,000 rows expected)
//   Arg 1: the same 1,000 students (1,000 rows expected: one per student)

#include "Database.h"
#include "KttExam.h"
#include "KttSheetScorer.h"
#include "TDM.h"
#include "Table.h"

#include <QElapsedTimer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kLesson = QStringLiteral("Matematik");
const QString kKey = QStringLiteral("ABCDEABCDEABCDEABCDEABCDE");
constexpr int kPerStation = 1000;

void addExam(TDM& dm, const QString& code) {
    Table& e = *dm.TSnvTanim();
    e.append();
    e.setValue(QStringLiteral("Ders"), kLesson);
    e.setValue(QStringLiteral("SinavKd"), code);
    e.setValue(QStringLiteral("CevapA"), kKey);
    e.setValue(QStringLiteral("MaxPuan"), 100);
    e.setValue(QStringLiteral("DY"), 4);
    e.post();
}

// Returns false when a store failed.
bool storeRange(TDM& dm, const QString& code, int first) {
    const KttExam exam = *KttExam::find(dm, kLesson, code);
    KttSheetScorer scorer(dm);
    for (int no = first; no < first + kPerStation; ++no) {
        const auto r = scorer.store(QString::number(no), QStringLiteral("A"), kKey, exam);
        if (r.status != KttStoreResult::Status::Stored)
            return false;
    }
    return true;
}

void BM_TwoStationsStoreIntoOneExam(benchmark::State& state) {
    const bool sameStudents = state.range(0) == 1;
    QTemporaryDir dir;
    const QString dataDir = dir.path() + QStringLiteral("/Data");
    {
        TDM dm(dataDir);
        dm.database()->transaction();
        Table& s = *dm.TOgrenci();
        for (int no = 1; no <= 2 * kPerStation; ++no) {
            s.append();
            s.setValue(QStringLiteral("OgrNo"), no);
            s.setValue(QStringLiteral("Sinif"), QStringLiteral("10"));
            s.setValue(QStringLiteral("Sube"), QStringLiteral("A"));
            s.setValue(QStringLiteral("Ad"), QStringLiteral("Ad%1").arg(no));
            s.setValue(QStringLiteral("Soyad"), QStringLiteral("Soyad"));
            s.post();
        }
        dm.database()->commit();
    }
    int round = 0;
    qint64 rows = 0;
    double totalMs = 0;
    bool ok = true;
    for (auto _ : state) {
        const QString code = QStringLiteral("KTT%1").arg(++round);
        {
            TDM dm(dataDir);
            addExam(dm, code);
        }
        QElapsedTimer clock;
        clock.start();
        const pid_t child = fork();
        if (child == 0) {
            // The second station: its own connection, nothing of the parent's.
            TDM dm(dataDir);
            _exit(storeRange(dm, code, sameStudents ? 1 : kPerStation + 1) ? 0 : 1);
        }
        {
            TDM dm(dataDir);
            ok = storeRange(dm, code, 1) && ok;
        }
        int status = 0;
        waitpid(child, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        totalMs += double(clock.nsecsElapsed()) / 1e6;
        TDM dm(dataDir);
        rows =
            dm.database()
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc WHERE SinavKd = ?"), {code})
                .toLongLong();
    }
    state.counters["rows"] = double(rows);
    state.counters["stores"] = double(2 * kPerStation);
    state.counters["ms_per_store"] = totalMs / double(round) / double(2 * kPerStation);
    if (!ok)
        state.SkipWithError("a station failed to store");
}
BENCHMARK(BM_TwoStationsStoreIntoOneExam)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
