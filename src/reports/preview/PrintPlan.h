#pragma once

#include <QVector>

// Which pages go to the printer, in which order: the chosen range, then the copies the
// printer does not make itself (PDF files and many drivers make none), collated or not.
struct PrintPlan {
    int pageCount = 0;
    int fromPage = 0; // 1-based, 0 = from the first page
    int toPage = 0;   // 1-based, 0 = to the last page
    int copies = 1;
    bool collate = true;

    // 0-based page numbers; empty when the range holds no page of the report.
    QVector<int> pages() const;
};
