// Table store on a data folder of school size: 5,000 students and 100,000 KTT results
// (20 exams x 5 lessons over the students). The folder is built once, outside the timings.
#include "Database.h"
#include "Query.h"
#include "TDM.h"
#include "Table.h"
#include "TransactionGuard.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kStudents = 5000;
constexpr int kResults = 100000;
const char* const kLessons[] = {"Matematik", "Fizik", "Kimya", "Biyoloji", "Tarih"};

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString dataDir() {
    return folder().filePath(QStringLiteral("Data"));
}

void buildFolder() {
    static bool built = false;
    if (built)
        return;
    built = true;
    TDM dm(dataDir());
    Database* db = dm.database();
    TransactionGuard guard(*db);
    for (int i = 0; i < kStudents; ++i) {
        db->exec(QStringLiteral("INSERT INTO Ogrenci (Sinif, Sube, OgrNo, Ad, Soyad, REF) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {QString::number(9 + i % 4), QString(QChar(u'A' + i % 6)), 1000 + i,
                  QStringLiteral("Ad%1").arg(i), QStringLiteral("Soyad%1").arg(i), i + 1});
    }
    const QString answers(100, QLatin1Char('A'));
    for (int r = 0; r < kResults; ++r) {
        const int student = r % kStudents;
        const int exam = r / kStudents; // 0..19
        db->exec(
            QStringLiteral(
                "INSERT INTO SnvSonuc (REF, SinavKd, SinavAd, SinavTar, Ders, OgrRef, OgrNo, Ad, "
                "Soyad, Sinif, Sube, KT, Cevap, DCevap, Kontrol, SS, D, Y, N, Puan, Yuzde) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {r + 1,
             QStringLiteral("D%1").arg(exam / 5 + 1),
             QStringLiteral("Deneme"),
             QStringLiteral("2024-01-15"),
             QString::fromUtf8(kLessons[exam % 5]),
             student + 1,
             1000 + student,
             QStringLiteral("Ad%1").arg(student),
             QStringLiteral("Soyad%1").arg(student),
             QString::number(9 + student % 4),
             QString(QChar(u'A' + student % 6)),
             QStringLiteral("A"),
             answers,
             answers,
             answers,
             100,
             70,
             20,
             65.0,
             65.0,
             65.0});
    }
    guard.commit();
}

// Start-up of the data module on the folder: every table opened, nothing read in full.
void BM_OpenTDM(benchmark::State& state) {
    buildFolder();
    for (auto _ : state) {
        TDM dm(dataDir());
        benchmark::DoNotOptimize(dm.TSnvSonuc()->recordCount());
    }
}
BENCHMARK(BM_OpenTDM)->Unit(benchmark::kMillisecond);

// A report window filters the results of one exam and lesson and shows the first 50 rows.
void BM_FilterSnvSonucFirst50(benchmark::State& state) {
    buildFolder();
    TDM dm(dataDir());
    Table* t = dm.TSnvSonuc();
    int exam = 0;
    for (auto _ : state) {
        t->setFiltered(false);
        t->setFilter(QStringLiteral("Ders = 'Fizik' And SinavKd = 'D%1'").arg(exam++ % 4 + 1));
        t->setFiltered(true);
        int n = t->recordCount();
        double sum = 0;
        t->first();
        for (int i = 0; i < 50 && !t->eof(); ++i, t->next()) {
            for (const FieldDef& f : t->fieldDefs())
                benchmark::DoNotOptimize(t->value(f.name));
            sum += t->asFloat(QStringLiteral("Puan"));
        }
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows"] = t->recordCount();
}
BENCHMARK(BM_FilterSnvSonucFirst50)->Unit(benchmark::kMillisecond);

// The reading screen finds the student of a sheet, and the existing result of that student.
void BM_Locate(benchmark::State& state) {
    buildFolder();
    TDM dm(dataDir());
    int i = 0;
    for (auto _ : state) {
        const int no = 1000 + (i++ * 7919) % kStudents;
        benchmark::DoNotOptimize(dm.TOgrenci()->locate(QStringLiteral("OgrNo"), {no}));
        benchmark::DoNotOptimize(
            dm.TSnvSonuc()->locate(QStringLiteral("Ders;SinavKd;OgrNo"),
                                   {QStringLiteral("Kimya"), QStringLiteral("D3"), no}));
    }
}
BENCHMARK(BM_Locate)->Unit(benchmark::kMillisecond);

// One sheet read: a new result row posted into the unfiltered 100,000-row table.
void BM_PostResult(benchmark::State& state) {
    buildFolder();
    TDM dm(dataDir());
    Table* t = dm.TSnvSonuc();
    for (auto _ : state) {
        t->append();
        t->setValue(QStringLiteral("SinavKd"), QStringLiteral("BENCH"));
        t->setValue(QStringLiteral("Ders"), QStringLiteral("Fizik"));
        t->setValue(QStringLiteral("OgrNo"), 1001);
        t->setAsString(QStringLiteral("Puan"), QStringLiteral("72.5"));
        t->post();
    }
    // Clean-up after the timed loop.
    t->setFilter(QStringLiteral("SinavKd = 'BENCH'"));
    t->setFiltered(true);
    while (!t->isEmpty())
        t->remove();
}
BENCHMARK(BM_PostResult)->Unit(benchmark::kMillisecond);

// The same with the table filtered to one exam, as the reading window keeps it.
void BM_PostResultFiltered(benchmark::State& state) {
    buildFolder();
    TDM dm(dataDir());
    Table* t = dm.TSnvSonuc();
    t->setFilter(QStringLiteral("Ders = 'Fizik' And SinavKd = 'BENCH'"));
    t->setFiltered(true);
    for (auto _ : state) {
        t->append();
        t->setValue(QStringLiteral("SinavKd"), QStringLiteral("BENCH"));
        t->setValue(QStringLiteral("Ders"), QStringLiteral("Fizik"));
        t->setValue(QStringLiteral("OgrNo"), 1002);
        t->post();
    }
    while (!t->isEmpty())
        t->remove();
}
BENCHMARK(BM_PostResultFiltered)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
