/*
 * Turns the chosen range, copy count and collate flag into the flat list of pages to send to the
 * printer. Example: 5 pages, range 2 to 3, 2 copies, collated gives 1,2,1,2; not collated gives
 * 1,1,2,2.
 */
#include "PrintPlan.h"

#include <algorithm>

QVector<int> PrintPlan::pages() const {
    // 0 means open on that side, and a range past the report is cut to its pages; from 4 to 2
    // gives an empty list.
    const int first = std::max(1, fromPage == 0 ? 1 : fromPage);
    const int last = std::min(pageCount, toPage == 0 ? pageCount : toPage);
    QVector<int> result;
    if (first > last)
        return result;
    // A copy count of zero or less still prints once.
    const int n = std::max(1, copies);
    if (collate) {
        for (int c = 0; c < n; ++c)
            for (int p = first; p <= last; ++p)
                result.append(p - 1);
    } else {
        for (int p = first; p <= last; ++p)
            for (int c = 0; c < n; ++c)
                result.append(p - 1);
    }
    return result;
}
