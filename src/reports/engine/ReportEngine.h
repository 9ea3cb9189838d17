#pragma once

#include "PreparedReport.h"
#include "ReportTemplate.h"

#include <QDateTime>
#include <QLocale>
#include <functional>

class ReportDataRegistry;
class ReportHandlerRegistry;

struct ReportPrepareOptions {
    // Decimal separator and grouping of numbers printed.
    QLocale locale = QLocale(QLocale::Turkish, QLocale::Turkey);
    const ReportHandlerRegistry* handlers = nullptr;
    // Called after each page and every 100 rows with (pages done, rows done, rows in
    // all); returning false cancels: the pages made so far come back, cancelled set.
    std::function<bool(int pages, int rows, int totalRows)> progress;
    // Date and time the report prints for Date/Now (fixed in tests).
    QDateTime now;
};

// Lays a template out on pages.
//
// Pass 1 lays bands onto pages: the page footer's room is kept free on every page, a band
// that does not fit starts a new page, a group header that would stand alone at the foot
// of a page (with no row after it) moves to the next page, group footers print while the
// data set still stands on their group's last row, stretchable text bands grow. A second
// pass runs only when a text uses [TotalPages#].
//
// Errors in expressions print a marker in their object and are listed in `errors`;
// nothing in a design stops the report.
class ReportEngine {
public:
    static PreparedReport prepare(const ReportTemplate& report, ReportDataRegistry& data,
                                  const ReportPrepareOptions& options = {});
};
