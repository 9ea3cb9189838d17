// A data folder holding 10,000 kept sheet pictures (a school's year of 100-question KTT
// sheets): how long it takes to open, to back up as "Yedek Al" does (a consistent copy of the
// database, then the zip of the program folder), and to restore (unzip, open, every picture
// there); and the sizes of the database and the backup.

#include "BackupArchiver.h"
#include "CaptureSimulator.h"
#include "Database.h"
#include "KttSheetReader.h"
#include "SheetPictureStore.h"
#include "TDM.h"
#include "TransactionGuard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPictures = 10000;
constexpr int kDistinct = 12; // different sheets, so the archive cannot fold repeats

// The painted pictures of a few differently filled 100-question sheets read at 640 x 480.
QList<QByteArray> samplePictures() {
    QList<QByteArray> out;
    for (int i = 0; i < kDistinct; ++i) {
        CaptureSimulator sim(100 + i);
        CaptureSimulator::Sample s = sim.fill(SheetRenderer::Sheet::Ktt100);
        sim.capture(s, CaptureSimulator::conditions(QStringLiteral("nominal-640")));
        const KttSheetRead read = KttSheetReader::read(s.frame, ReadSettings{});
        if (read.status == KttSheetRead::Status::Sheet)
            out << read.evidence.jpeg();
    }
    return out;
}

void BM_TenThousandPictures(benchmark::State& state) {
    const QList<QByteArray> pictures = samplePictures();
    if (pictures.isEmpty()) {
        state.SkipWithError("no sheet read");
        return;
    }
    for (auto _ : state) {
        QTemporaryDir program;
        const QString data = program.filePath(QStringLiteral("Data"));
        {
            // The inner scope closes this TDM before the timed open below opens the same folder
            // again.
            TDM dm(data);
            Database& db = *dm.database();
            // All 10,000 inserts and picture keeps share one transaction, which is committed once
            // after the loop.
            TransactionGuard guard(db);
            for (int i = 0; i < kPictures; ++i) {
                // Forty students per exam, so i = 287 gives exam S7 and student 8.
                const int exam = i / 40;
                const int no = i % 40 + 1;
                db.exec(QStringLiteral("INSERT INTO SnvSonuc (SinavKd, Ders, OgrNo, Puan) "
                                       "VALUES (?, 'FİZİK', ?, 50)"),
                        {QStringLiteral("S%1").arg(exam), no});
                // Pictures cycle through the sample list, so with 12 samples picture 287 reuses
                // entry 287 % 12 = 11.
                dm.pictures()->keep({QStringLiteral("KTT"), QStringLiteral("S%1").arg(exam),
                                     QStringLiteral("FİZİK"), 0, no, 1},
                                    pictures.at(i % pictures.size()), QDateTime::currentDateTime());
            }
            guard.commit();
            db.checkpoint();
        }
        QElapsedTimer clock;
        clock.start();
        // Only the construction of the TDM is timed as the cost of opening the folder.
        auto dm = std::make_unique<TDM>(data);
        const double openMs = clock.elapsed();
        if (!dm->startupError().isEmpty() || dm->pictures()->count() != kPictures) {
            state.SkipWithError("folder did not open with its pictures");
            return;
        }

        clock.restart();
        const QString zip = program.filePath(QStringLiteral("yedek.zip"));
        QTemporaryDir snapshotDir;
        // The snapshot carries the database's own file name, so it can stand in for the live file
        // inside the archive.
        const QString snapshot = snapshotDir.filePath(Database::fileName());
        // SQLite's VACUUM INTO writes a compacted copy of the open database to the given file
        // while the folder stays open.
        dm->database()->exec(QStringLiteral("VACUUM INTO ?"), {snapshot});
        BackupArchiver archiver(program.path(), zip);
        // The archive takes the snapshot under the live database's path in Data/, so the zip holds
        // the copy rather than the file in use.
        archiver.replaceFile(QStringLiteral("Data/") + Database::fileName(), snapshot);
        archiver.write();
        const double backupMs = clock.elapsed();
        dm.reset();

        clock.restart();
        QTemporaryDir restored;
        QProcess unzip;
        // The restore runs the external unzip program: -q silences its listing and -d extracts
        // into the fresh folder.
        unzip.start(QStringLiteral("unzip"),
                    {QStringLiteral("-q"), zip, QStringLiteral("-d"), restored.path()});
        // A timeout of -1 waits for unzip without any limit.
        unzip.waitForFinished(-1);
        TDM back(restored.filePath(QStringLiteral("Data")));
        const qint64 count = back.pictures()->count();
        // Student 3 of exam S7 is picture 282 (7 × 40 + 2), one known record to fetch and decode.
        const auto one = back.pictures()->pictures(
            {QStringLiteral("KTT"), QStringLiteral("S7"), QStringLiteral("FİZİK"), 0, 3, 1});
        const double restoreMs = clock.elapsed();
        // The restore counts only if unzip succeeded, every picture came back, and the fetched
        // picture decodes as a JPEG.
        if (unzip.exitCode() != 0 || count != kPictures || one.size() != 1 ||
            QImage::fromData(one[0].jpeg, "JPG").isNull()) {
            state.SkipWithError("restored folder lacks its pictures");
            return;
        }
        qint64 pictureBytes = 0;
        for (const QByteArray& p : pictures)
            pictureBytes += p.size();
        // The mean is over the distinct samples, not over the 10,000 kept copies.
        state.counters["picture_kb_mean"] = double(pictureBytes) / pictures.size() / 1024.0;
        state.counters["open_ms"] = openMs;
        state.counters["backup_ms"] = backupMs;
        state.counters["restore_ms"] = restoreMs;
        // Sizes are in megabytes of 10^6 bytes; the database size is that of the original folder's
        // file.
        state.counters["db_mb"] =
            double(QFileInfo(data + QStringLiteral("/") + Database::fileName()).size()) / 1e6;
        state.counters["backup_mb"] = double(QFileInfo(zip).size()) / 1e6;
    }
}
// One iteration, since each builds its 10,000 records from scratch.
BENCHMARK(BM_TenThousandPictures)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // Set before the QGuiApplication is built, so the program runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
