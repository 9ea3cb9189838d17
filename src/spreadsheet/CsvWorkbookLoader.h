#pragma once

#include "SheetContents.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Reads a comma, semicolon or tab separated text file as a workbook of one sheet. Files
// saved by Turkish spreadsheet programs are often Windows-1254 and semicolon separated,
// so both the encoding and the separator are recognised from the contents.
class CsvWorkbookLoader {
public:
    static std::vector<SheetContents> load(const QByteArray& data, const QString& sheetName);

    static char detectDelimiter(const QByteArray& utf8);
    static QString decode(const QByteArray& data);
};
