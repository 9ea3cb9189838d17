#pragma once

#include "FamilyBatch.h"

#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

// The command-line YKS reading mode of omr-read:
//   omr-read --data DIR --yks CLASS EXAMCODE [--branch B] [--] FILE...
// Opens DIR as the program opens its data folder, reads every image as the YKS reading
// window would (thresholds of DIR's settings record) and stores each sheet exactly as the
// window does, so a student's two sheets give one row whether they come in one run or two.
// Prints one JSON line per file: the number, the session and booklet, the eight nets and the
// four scores of the row after the sheet, or why nothing was stored.
class YksBatchReader {
public:
    using Options = FamilyBatch::Options;

    // True when the arguments ask for this mode (they hold "--yks").
    static bool wants(const QStringList& args);
    // args without the program name. Nothing and *error set when they are unusable.
    static std::optional<Options> parse(const QStringList& args, QString* error);

    // Exit code: 0 when every file was read, stored or refused by the reader; 1 when any file
    // could not be loaded or stored (its line says why and the batch goes on); 2 for a setup
    // error (data folder, database, unknown exam), reported on err.
    static int run(const Options& options, QTextStream& out, QTextStream& err);
    // Entry point for omr-read's main: parse + run, usage on a parse error (exit 2).
    static int main(const QStringList& args, QTextStream& out, QTextStream& err);
};
