#pragma once

#include "SheetContents.h"

#include <functional>
#include <vector>

// Runs a workbook loader in a child process where the system allows it (POSIX fork), and
// brings its sheets back through a pipe. The spreadsheet libraries are C and C++ parsers
// of untrusted files: fuzzing found inputs on which they read past their buffers or ask
// for gigabytes. In the child such a fault ends only the child, and the program reports
// the file as damaged instead of crashing with the operator's work open.
class IsolatedLoader {
public:
    using Loader = std::function<std::vector<SheetContents>()>;

    // Seconds the child may take, and the address space it may add to what the program
    // already uses (a window program maps hundreds of megabytes of libraries).
    static constexpr unsigned TimeLimitSeconds = 60;
    static constexpr quint64 ExtraMemoryBytes = quint64(1536) * 1024 * 1024;

    // True where loaders can run in a child process.
    static bool available();

    // Runs `load` in a child; its SpreadsheetError comes back as the same error, a crash
    // or a limit reached as a Corrupt error naming `fileName`.
    static std::vector<SheetContents> run(const Loader& load, const QString& fileName);

    // The wire form of the child's answer (also used by the tests).
    static QByteArray encode(const std::vector<SheetContents>& sheets);
    static QByteArray encodeError(const SpreadsheetError& error);
    // Throws the child's SpreadsheetError; false when the data is incomplete or foreign.
    static bool decode(const QByteArray& data, std::vector<SheetContents>& sheets);
};
