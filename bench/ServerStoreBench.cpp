// bench-store-engines: one result stored (the identity upsert a reading station makes) and a
// ranking list of 1,000 results opened, on the engine of the data folder. With
// PELMORA_BENCH_PG=postgresql://user@host:port/db the folder points at that server (its
// database is emptied first); without, the SQLite file.
#include "BenchEngine.h"
#include "Database.h"
#include "IdentityUpsert.h"
#include "ImmediateWrite.h"
#include "Query.h"
#include "Schema.h"
#include "TDM.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& benchFolder() {
    static QTemporaryDir dir;
    return dir;
}

QString benchDataDir() {
    return benchFolder().filePath(QStringLiteral("Data"));
}

void prepareEngine() {
    static bool done = false;
    if (done)
        return;
    done = true;
    prepareBenchEngine(benchDataDir());
}

void storeResult(Database& db, ImmediateWrite& write, const QString& exam, int no) {
    IdentityUpsert r(db, Schema::table(QStringLiteral("SnvSonuc")));
    r.set(QStringLiteral("SinavKd"), exam);
    r.set(QStringLiteral("Ders"), QStringLiteral("Matematik"));
    r.set(QStringLiteral("OgrNo"), no);
    r.set(QStringLiteral("Ad"), QStringLiteral("AD%1").arg(no));
    r.set(QStringLiteral("Cevap"), QString(25, QLatin1Char('A')));
    r.set(QStringLiteral("Puan"), (no * 37) % 100);
    r.store(write);
}

// One sheet's result stored by a station (new student each time, then overwritten).
void BM_StoreResult(benchmark::State& state) {
    prepareEngine();
    TDM dm(benchDataDir());
    Database& db = *dm.database();
    ImmediateWrite write(db);
    int no = 0;
    for (auto _ : state)
        storeResult(db, write, QStringLiteral("STORE"), ++no % 2000);
}
BENCHMARK(BM_StoreResult)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// The KTT reports window's ranking list: 1,000 results of one exam by score.
void BM_RankingOf1000(benchmark::State& state) {
    prepareEngine();
    TDM dm(benchDataDir());
    Database& db = *dm.database();
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc WHERE SinavKd = ?"),
                  {QStringLiteral("RANK")})
            .toInt() < 1000) {
        ImmediateWrite write(db);
        db.transaction();
        for (int no = 1; no <= 1000; ++no)
            storeResult(db, write, QStringLiteral("RANK"), no);
        db.commit();
    }
    Query q(&db);
    for (auto _ : state) {
        q.setText(QStringLiteral("select OgrNo, Ad, Puan from SnvSonuc where SinavKd = 'RANK' "
                                 "and Ders = 'Matematik' order by Puan desc, Ad"));
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}
BENCHMARK(BM_RankingOf1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
