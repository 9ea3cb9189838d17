// bench-spreadsheet: opening a class list of 30 students and the cost of reading it in a
// child process (the protection against crashes in the spreadsheet libraries).
#include "SpreadsheetReader.h"

#include <benchmark/benchmark.h>

namespace {

const QString fixtureDir = QStringLiteral(PELMORA_TEST_DATA_DIR "/spreadsheets/");

void openClassList(benchmark::State& state, const char* name, bool isolated) {
    const QString path = fixtureDir + QString::fromLatin1(name);
    for (auto _ : state) {
        SpreadsheetReader reader(QLocale::c());
        reader.setIsolated(isolated);
        reader.open(path);
        benchmark::DoNotOptimize(reader.cellText(0, 0, 30));
    }
}

void BM_OpenXlsx(benchmark::State& s) {
    openClassList(s, "ogrenciler.xlsx", false);
}
void BM_OpenXlsxIsolated(benchmark::State& s) {
    openClassList(s, "ogrenciler.xlsx", true);
}
void BM_OpenXls(benchmark::State& s) {
    openClassList(s, "ogrenciler.xls", false);
}
void BM_OpenXlsIsolated(benchmark::State& s) {
    openClassList(s, "ogrenciler.xls", true);
}

} // namespace

BENCHMARK(BM_OpenXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenXlsxIsolated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenXlsIsolated)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
