#pragma once

#include "FamilyBatch.h"

#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

// The command-line YGS reading mode of omr-read:
//   omr-read --data DIR --ygs CLASS EXAMCODE [--branch B] FILE...
// Opens DIR as the program opens its data folder, reads every image as the YGS reading
// window would (thresholds of DIR's settings record) and stores each result exactly as the
// window does. Prints one JSON line per file: the number, the booklet used, the four nets
// and YGS1..YGS6, or why nothing was stored.
class YgsBatchReader {
public:
    using Options = FamilyBatch::Options;

    // True when the arguments ask for this mode (they hold "--ygs").
    static bool wants(const QStringList& args);
    // args without the program name. Nothing and *error set when they are unusable.
    static std::optional<Options> parse(const QStringList& args, QString* error);
    static QString usage();

    // Exit code: 0 when every file was read, stored or refused by the reader (no sheet, an
    // uncertain sheet, a student not in the register); 1 when any file could not be loaded or
    // its result could not be stored (its line says why and the batch goes on); 2 for a setup
    // error (data folder, database, unknown exam), reported on err.
    static int run(const Options& options, QTextStream& out, QTextStream& err);
    // Entry point for omr-read's main: parse + run, usage on a parse error (exit 2).
    static int main(const QStringList& args, QTextStream& out, QTextStream& err);
};
