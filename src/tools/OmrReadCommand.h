#pragma once

#include "SheetReader.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdio>

// The command-line reader: parses its arguments, reads every file and prints one JSON
// object per line. GUI-free so that other modes of the tool can reuse the parsing and the
// per-file reading.
class OmrReadCommand {
public:
    struct Config {
        SheetReader::Options reader;
        QString annotateDir; // write the painted sheet view of each read here (PNG)
        QStringList files;
    };

    // Parses the arguments (argv[0] included). On failure returns false with `error` set.
    static bool parse(const QStringList& arguments, Config& config, QString* error);
    static QString usage();

    // Reads every file; prints JSON lines to `out`, messages to `err`. Exit status: 0 when
    // every file could be read (a picture without a recognised sheet included), 1 when any
    // could not be loaded; its line then carries "error" and a "failure" key.
    static int run(const Config& config, std::FILE* out, std::FILE* err);

    // Reads one file into its JSON object; `failed` tells whether the file was unreadable.
    static QJsonObject readFile(const SheetReader& reader, const QString& file,
                                const QString& annotateDir, bool* failed, QString* message);
};
