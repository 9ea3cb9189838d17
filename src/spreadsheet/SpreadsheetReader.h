#pragma once

#include "CellRange.h"
#include "CellTextFormatter.h"
#include "SheetContents.h"
#include "SpreadsheetError.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

// Opens a workbook (.xlsx and .ods through liborcus, .xls through libfreexl, .csv) and
// gives its sheets, their used ranges and the text of each cell as the spreadsheet
// program shows it. The whole workbook is read at open; a failure of any kind is a
// SpreadsheetError with a Turkish text, and leaves the reader closed.
//
// Sheets are numbered from 0 here; windows show them from 1.
class SpreadsheetReader {
public:
    // Files beyond this are refused before they are read.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    explicit SpreadsheetReader(const QLocale& locale = QLocale());

    // Whether the parsing libraries run in a child process (the default where the
    // system allows it). The fuzz targets switch it off to see the libraries' faults.
    void setIsolated(bool isolated) { m_isolated = isolated; }
    bool isolated() const { return m_isolated; }

    void open(const QString& path);
    // The same for contents already in memory; fileName decides only whether text is
    // read as CSV and names the file in messages.
    void openData(const QByteArray& data, const QString& fileName);
    void close();

    bool isOpen() const { return m_open; }
    QString fileName() const { return m_fileName; }

    int sheetCount() const { return int(m_sheets.size()); }
    QStringList sheetNames() const;

    // Throws SheetOutOfRange for a sheet the workbook lacks.
    const SheetContents& sheet(int index) const;
    // As sheet(), and throws EmptySheet when the sheet holds no cell at all.
    const SheetContents& dataSheet(int index) const;

    CellRange usedRange(int sheetIndex) const;
    QString cellText(int sheetIndex, int column, int row) const;

private:
    void load(const QByteArray& data, const QString& path, const QString& fileName);
    std::vector<SheetContents> parse(const QByteArray& data, const QString& path,
                                     const QString& fileName) const;

    CellTextFormatter m_formatter;
    std::vector<SheetContents> m_sheets;
    QString m_fileName;
    bool m_open = false;
    bool m_isolated = true;
};
