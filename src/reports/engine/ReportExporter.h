#pragma once

#include "PreparedReport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// Writes a prepared report to files. Every function returns false with a Turkish message
// in `error` when the file cannot be written.
class ReportExporter {
public:
    // Pages from..to (from 0, inclusive; -1 = to the end).
    static bool exportPdf(const PreparedReport& report, const QString& path, QString* error,
                          int fromPage = 0, int toPage = -1);
    // One file per page: "<base>.<ext>" for one page, "<base>-<n>.<ext>" (n from 1)
    // otherwise. format: "png", "jpg", "tiff", "bmp".
    static bool exportImages(const PreparedReport& report, const QString& path,
                             const QByteArray& format, double dpi, QString* error,
                             QStringList* written = nullptr);
    // The printed rows (titles, headers once, data, totals) as a table.
    static bool exportCsv(const PreparedReport& report, const QString& path, QString* error,
                          QChar separator = QLatin1Char(';'));
    static bool exportXlsx(const PreparedReport& report, const QString& path, QString* error);
    static bool exportHtml(const PreparedReport& report, const QString& path, QString* error);

    // Rows of the printed bands: page headers and footers only from the first page; each
    // row the texts of one band instance in column order. Numbers stay numbers (a text
    // made of one numeric expression keeps its value); with `printedTexts` every cell is
    // the text as printed ("85,00"), in the same rows and columns.
    static QList<QVariantList> tableRows(const PreparedReport& report, bool printedTexts = false);

    // A cell of the table with the places its number is printed with (-1: as it is).
    struct TableCell {
        QVariant value;
        int decimals = -1;
        bool grouping = false;
    };
    // The same rows with each number's printed places, for the spreadsheet formats.
    static QList<QList<TableCell>> tableCells(const PreparedReport& report,
                                              bool printedTexts = false);
};
