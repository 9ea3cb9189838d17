#pragma once

#include "AnswerSheetKind.h"

#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

// print-report --sheets: answer forms to PDF without the windows, the students of a data
// folder listed as the answer-form window lists them.
class SheetPrintCommand {
public:
    struct Options {
        QString dataDir;
        AnswerSheetKind kind = AnswerSheetKind::Kodlu100;
        QString sinif;
        QString sube;
        QString out;
    };

    static bool wants(const QStringList& args);
    static QString usage();
    // Arguments without the program name; nothing and the reason on a mistake.
    static std::optional<Options> parse(const QStringList& args, QString* error);
    // 0 on success; 2 when nothing could be written. Students whose number cannot be
    // pre-coded are listed on `err` (their sheets are still printed).
    static int run(const Options& options, QTextStream& out, QTextStream& err);
};
