/*
 * Searches a prepared report's pages for text, comparing Turkish-folded copies of the search
 * string and of each text primitive.
 */
#include "PreparedReport.h"

#include "TurkishFold.h"

QList<int> PreparedReport::find(const QString& text) const {
    QList<int> out;
    if (text.isEmpty())
        return out;
    const QString needle = TurkishFold::fold(text);
    for (int i = 0; i < int(pages.size()); ++i) {
        for (const ReportPrimitive& p : pages[size_t(i)].primitives) {
            if (p.kind == ReportPrimitive::Kind::Text &&
                TurkishFold::fold(p.text).contains(needle)) {
                out << i;
                // One match is enough, so each page index appears once, in page order.
                break;
            }
        }
    }
    return out;
}
