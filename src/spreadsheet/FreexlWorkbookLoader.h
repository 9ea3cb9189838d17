#pragma once

#include "SheetContents.h"

#include <QString>
#include <vector>

class CellTextFormatter;

// Reads an Excel 97-2003 (.xls, BIFF) workbook with libfreexl.
class FreexlWorkbookLoader {
public:
    static std::vector<SheetContents> load(const QString& path, const CellTextFormatter& formatter);
};
