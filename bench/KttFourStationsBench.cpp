// bench-ktt-four-stations: exam day at four desks. Four reading stations (forked processes)
// each read 250 webcam pictures of filled KTT sheets (PNG files) and store the results into one
// exam, as omr-read --ktt and the reading window do: the wall time until all four are done and
// each result's store time (median and 95th percentile of the 1,000). The data folder's SQLite
// file by default; PELMORA_BENCH_PG=postgresql://... stores into that server instead.
#include "BenchEngine.h"
#include "ImageFileLoader.h"
#include "KttExam.h"
#include "KttSheetReader.h"
#include "KttSheetScorer.h"
#include "KttTestData.h"
#include "TDM.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kLesson = QStringLiteral("Matematik");
const QString kExamCode = QStringLiteral("KTT4");
const QString kAnswerKey = QStringLiteral("ABCDEABCDEABCDEABCDEABCDE");
// 4 stations × 250 sheets = 1,000 sheets, one for each student number 1 to 1,000 added to the
// folder.
constexpr int kStations = 4;
constexpr int kSheetsEach = 250;

// One station: reads its pictures and stores them; each store's milliseconds go to `fd`
// (a negative number for a sheet that was not stored).
int runStation(const QString& dataDir, const QStringList& files, int fd) {
    // Runs in a forked child, so this TDM is the station's own connection; a startup error ends
    // the station with exit status 2, which the parent counts as a failure.
    TDM dm(dataDir);
    if (!dm.startupError().isEmpty())
        return 2;
    const KttExam exam = *KttExam::find(dm, kLesson, kExamCode);
    KttSheetScorer scorer(dm);
    const auto settings = KttSheetReader::settingsFrom(dm);
    for (const QString& file : files) {
        // Stays -1 unless the file loads, is recognised as a sheet and the store reports Stored;
        // only the store call itself is timed, not loading or reading.
        double ms = -1;
        const ImageFileLoader::Result loaded = ImageFileLoader::read(file);
        if (loaded.ok()) {
            const KttSheetRead read = KttSheetReader::read(loaded.image, settings);
            if (read.status == KttSheetRead::Status::Sheet) {
                QElapsedTimer clock;
                clock.start();
                const KttStoreResult r =
                    scorer.store(read.decoded.number, read.decoded.booklet, read.answers(), exam);
                if (r.status == KttStoreResult::Status::Stored)
                    ms = double(clock.nsecsElapsed()) / 1e6;
            }
        }
        // Exactly one raw double per file goes down the pipe, in file order; a short or failed
        // write ends the station with status 3.
        if (::write(fd, &ms, sizeof ms) != sizeof ms)
            return 3;
    }
    return 0;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

void BM_FourStationsFromPictures(benchmark::State& state) {
    QTemporaryDir dir;
    const QString dataDir = dir.filePath(QStringLiteral("Data"));
    // Called before any TDM opens the folder, so the folder already names the server when one is
    // chosen.
    state.SetLabel(prepareBenchEngine(dataDir).toStdString());
    constexpr int kSheets = kStations * kSheetsEach;
    {
        TDM dm(dataDir);
        dm.database()->transaction();
        for (int no = 1; no <= kSheets; ++no)
            ktttest::addStudent(dm, {no, QStringLiteral("10"), QStringLiteral("A"),
                                     QStringLiteral("AD%1").arg(no), QStringLiteral("SOYAD")});
        dm.database()->commit();
        ktttest::addExam(dm, kLesson, kExamCode, kAnswerKey);
    }
    QStringList files;
    // Pictures are written once, outside the timed loop; picture no is built from student number
    // no, booklet A and the answer key.
    for (int no = 1; no <= kSheets; ++no)
        files << ktttest::writeSheet(dir.path(), QStringLiteral("s%1.png").arg(no),
                                     SheetRenderer::Sheet::Ktt25,
                                     {no, QLatin1Char('A'), kAnswerKey}, std::uint32_t(no));
    std::vector<double> stores;
    int notStored = 0;
    double wall = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        {
            // Emptying the results first makes the final row count belong to this iteration alone;
            // this TDM is closed before any fork.
            TDM dm(dataDir);
            dm.database()->exec(QStringLiteral("DELETE FROM SnvSonuc"));
        }
        stores.clear();
        notStored = 0;
        QElapsedTimer clock;
        clock.start();
        std::vector<pid_t> children;
        std::vector<int> reads;
        for (int s = 0; s < kStations; ++s) {
            int fds[2];
            if (::pipe(fds) != 0) {
                state.SkipWithError("pipe");
                return;
            }
            const pid_t pid = ::fork();
            // The child closes its read end and leaves with _exit, so no exit handlers or static
            // destructors run in it; the parent closes the write end so that its reads see
            // end-of-file once the child exits.
            if (pid == 0) {
                ::close(fds[0]);
                ::_exit(runStation(dataDir, files.mid(s * kSheetsEach, kSheetsEach), fds[1]));
            }
            ::close(fds[1]);
            children.push_back(pid);
            reads.push_back(fds[0]);
        }
        for (int fd : reads) {
            double ms = 0;
            // Each pipe is drained in station order until a read returns less than one double,
            // which happens once that station has exited.
            while (::read(fd, &ms, sizeof ms) == sizeof ms) {
                if (ms < 0)
                    ++notStored;
                else
                    stores.push_back(ms);
            }
            ::close(fd);
        }
        bool ok = true;
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // ok stays true only if every child exited normally with status 0.
            ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        // Wall time runs from before the forks until the last child is reaped.
        wall = double(clock.nsecsElapsed()) / 1e9;
        if (!ok)
            state.SkipWithError("a station failed");
        TDM dm(dataDir);
        rows = dm.database()->scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc")).toLongLong();
    }
    state.counters["total_s"] = wall;
    state.counters["store_median_ms"] = percentile(stores, 0.5);
    state.counters["store_p95_ms"] = percentile(stores, 0.95);
    state.counters["stored"] = double(stores.size());
    state.counters["not_stored"] = notStored;
    state.counters["rows"] = double(rows);
}
// Real time, because the work happens in child processes whose CPU time this process does not
// count; one iteration only.
BENCHMARK(BM_FourStationsFromPictures)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
