#pragma once

#include "ExamReportFamily.h"

#include <QString>

struct ReportRequest;

// A reports window's boxes as one report reads them: the class level as a number, the
// texts trimmed, the sort order and the test looked up in the family's fixed lists.
struct ExamReportSelection {
    int sinif = 0;                          // 0: none chosen
    QString exam;                           // SinavKd
    QString branch;                         // empty: all branches
    QString booklet;                        // KT of the detail analysis
    const ExamSortOrder* order = nullptr;   // nullptr: no order line
    const ExamReportChoice* test = nullptr; // nullptr: no test chosen

    // `unknownOrder` is set when the order text names none of the family's orders.
    static ExamReportSelection from(const ExamReportFamily& family, const ReportRequest& request,
                                    bool* unknownOrder = nullptr);
    // "9", "9. Sınıflar" -> 9; anything else -> 0.
    static int classValue(const QString& text);
};
