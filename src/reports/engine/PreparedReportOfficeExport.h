#pragma once

#include "PreparedReport.h"

#include <QString>

// The printed rows of a prepared report for office programs: an OpenDocument spreadsheet
// (numbers stay numbers), an OpenDocument text with the rows as tables, and plain text in
// aligned columns. The rows are those of the CSV and Excel exports. Every function returns
// false with a Turkish message in `error` when the file cannot be written; a file is written
// whole or not at all.
class PreparedReportOfficeExport {
public:
    static bool exportOds(const PreparedReport& report, const QString& path, QString* error);
    static bool exportOdt(const PreparedReport& report, const QString& path, QString* error);
    static bool exportText(const PreparedReport& report, const QString& path, QString* error);
};
