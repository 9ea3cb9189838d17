/*
 * Collects the strings of the non-empty text primitives in list order, for searching a page.
 */
#include "PreparedPage.h"

QStringList PreparedPage::texts() const {
    QStringList out;
    for (const ReportPrimitive& p : primitives)
        if (p.kind == ReportPrimitive::Kind::Text && !p.text.isEmpty())
            out << p.text;
    return out;
}
