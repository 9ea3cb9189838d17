#pragma once

#include "SheetOutcome.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>

class QTextStream;
class TDM;

// The batch loop of omr-read's reading modes, the same for every family: opening the data
// folder, one JSON line per file, the stop after a stuck lock, the exit status. A family feeds
// it with a handler that reads one picture with its reader and stores it with its scorer.
// Also the command-line frame of the YGS and YKS batch readers:
//   omr-read --data DIR --<family> CLASS EXAMCODE [--branch B] [--] FILE...
class FamilyBatch {
public:
    struct Options {
        QString dataDir;
        int sinif = 0;
        QString examCode;
        QString branch;
        QStringList files;
    };

    // `flag` is "--ygs" or "--yks"; `resultsTable` sizes the exam code and branch, so that a
    // value longer than its field (which would be cut when stored and then match another
    // exam, or none) is refused where it was typed.
    static bool wants(const QStringList& args, const QString& flag);
    static std::optional<Options> parse(const QStringList& args, const QString& flag,
                                        const QString& resultsTable, QString* error);
    static QString usage(const QString& flag);

    // The data folder as the program opens it; nothing, with the reason on err, when it fails.
    static std::unique_ptr<TDM> open(const QString& dataDir, QTextStream& err);
    // Says on err that the exam named by `first` / `second` is not in the data folder; returns
    // the exit status of a setup error.
    static int examNotFound(QTextStream& err, const QString& first, const QString& second);

    // Reads one picture into its line ("stored", the values, or "reason"). It may throw
    // DataError when storing fails.
    using Handler = std::function<void(const cv::Mat& picture, QJsonObject& line)>;
    // Every file in turn, one compact JSON line each, flushed at once. Returns 0, or 1 when a
    // file could not be loaded or stored (its line says why; the batch goes on). A file that
    // waited the whole time for another writer's lock (DatabaseBusyError) ends the batch: each
    // file after it gets a line with notReadText() (also on `err`), so it can be read again.
    // A server that cannot be reached any more (ServerUnreachableError) ends it the same way,
    // with serverLostText() on `err` and notReadServerText() for the files left.
    // A name's bytes that are not UTF-8 are shown as "\xNN" (FileNameBytes).
    static int eachFile(const QStringList& files, QTextStream& out, const Handler& handle,
                        QTextStream* err = nullptr);
    // "okunmadı: veritabanı meşgul"
    static QString notReadText();
    // "okunmadı: sunucu bağlantısı yok"
    static QString notReadServerText();
    static QString serverLostText();

    // What a family made of one picture; `file` is the name its line shows.
    using SheetHandler = std::function<SheetOutcome(const cv::Mat& picture, const QString& file)>;
    // eachFile with every line written from the family's outcome: "stored" and "new" with the
    // stored values, or "stored": false with the reason (and the number of a student not
    // found).
    static int eachSheet(const QStringList& files, QTextStream& out, QTextStream& err,
                         const SheetHandler& handle);
    // A scorer's retry observer that says once on err that `file` waits for another
    // station's lock (the wait goes on; the operator sees why the batch stands still).
    static std::function<void(int attempt, qint64 elapsedMs)> busyNotice(QTextStream& err,
                                                                         const QString& file);

    // After parsing: a parse error (`parseError` not empty) is said with the usage, a setup
    // error thrown by `run` is reported; both exit 2. Otherwise run's exit status.
    static int guarded(const QString& parseError, const QString& usage, QTextStream& err,
                       const std::function<int()>& run);
    // parse + run for the YGS and YKS modes.
    static int main(const QStringList& args, const QString& flag, const QString& resultsTable,
                    QTextStream& out, QTextStream& err,
                    const std::function<int(const Options&)>& run);
};
