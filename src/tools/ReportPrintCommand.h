#pragma once

#include "ReportRequest.h"

#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

// print-report --kind: a report of a reports window printed without the window, through the
// same job (requirement checks and queries), design selection and template as its button.
class ReportPrintCommand {
public:
    struct Options {
        QString dataDir;
        ReportRequest request;
        QString out;
        // A stored design of the kind, by name; empty: the design the window would use.
        QString design;
        // The request options given on the command line; the others take the window's
        // initial values.
        QStringList given;
    };

    static bool wants(const QStringList& args);
    static QString usage();
    // Arguments without the program name; nothing and the reason on a mistake.
    static std::optional<Options> parse(const QStringList& args, QString* error);
    // The request printed: the options given, the others as the family's reports window
    // starts (its jobs must be registered).
    static ReportRequest completedRequest(const Options& options);
    // 0 on success; 2 when the window would refuse (its message on `err`), when the selection
    // matches no result (noResultsText()), when another station kept the database locked for
    // kBusyWaitMs, or when nothing could be written. A data folder that cannot be written
    // prints with the built-in designs in memory.
    static int run(const Options& options, QTextStream& out, QTextStream& err);
    static QString noResultsText();
    static QString unknownDesignText(const QString& name, const QString& kind);

    // As long as a reading station waits for another's write lock.
    static constexpr int kBusyWaitMs = 30000;
};
