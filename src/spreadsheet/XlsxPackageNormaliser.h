#pragma once

#include <QByteArray>

// Rewrites an Office Open XML workbook into the plain form the .xlsx filter reads, without
// changing what any cell holds. Writers differ in two ways the standard allows:
// - relationship targets given as absolute part names ("/xl/worksheets/sheet1.xml", as
//   Python's openpyxl writes them) become relative to the part that names them;
// - texts kept in the cell itself (t="inlineStr", openpyxl and many exporters) move into
//   the shared-string table, rich-text runs joined and phonetic runs left out, as Excel
//   keeps them.
// A package that needs neither comes back unchanged. Throws SpreadsheetError for an archive
// it cannot read, or whose parts would unpack beyond the reader's limit.
class XlsxPackageNormaliser {
public:
    static constexpr qint64 kMaxUnpacked = 512LL * 1024 * 1024;
    static QByteArray normalise(const QByteArray& data, const QString& fileName);
};
