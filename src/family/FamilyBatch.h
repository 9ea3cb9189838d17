#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>

class QTextStream;
class TDM;

// The command-line frame of the YGS and YKS batch readers:
//   omr-read --data DIR --<family> CLASS EXAMCODE [--branch B] [--] FILE...
// argument checks, opening the data folder, and the loop that prints one JSON line per file.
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
    static std::unique_ptr<TDM> open(const Options& options, QTextStream& err);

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

    // parse + run, the usage on a parse error (exit 2), a setup error reported (exit 2).
    static int main(const QStringList& args, const QString& flag, const QString& resultsTable,
                    QTextStream& out, QTextStream& err,
                    const std::function<int(const Options&)>& run);
};
