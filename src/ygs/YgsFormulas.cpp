/*
 * Loads the score formulas of one exam from YGSSNVFORMUL into six slots by their sira number, and
 * reads a row's five coefficients into a YgsFormula. find runs its own query ordered by REF, so no
 * filter on a shared formula table plays any part.
 */
#include "YgsFormulas.h"

#include "DataSet.h"
#include "Query.h"
#include "TDM.h"

YgsFormula YgsFormula::fromCurrent(const DataSet& rows) {
    YgsFormula f;
    f.taban = rows.asFloat(QStringLiteral("Taban"));
    f.tk = rows.asFloat(QStringLiteral("TK"));
    f.sk = rows.asFloat(QStringLiteral("SK"));
    f.mk = rows.asFloat(QStringLiteral("MK"));
    f.fk = rows.asFloat(QStringLiteral("FK"));
    return f;
}

YgsFormulas YgsFormulas::find(TDM& dm, int sinif, const QString& code) {
    YgsFormulas out;
    Query q(dm.database());
    q.add(QStringLiteral("Select * From YGSSNVFORMUL Where Sinavkd = :kod And Sinif = :sinif"));
    q.add(QStringLiteral("Order By REF"));
    q.bindValue(QStringLiteral(":kod"), code);
    q.bindValue(QStringLiteral(":sinif"), sinif);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const int n = q.asInteger(QStringLiteral("sira"));
        // The first row of each number counts, as a locate would find it.
        if (n >= 1 && n <= 6 && !out.rows[static_cast<std::size_t>(n - 1)])
            out.rows[static_cast<std::size_t>(n - 1)] = YgsFormula::fromCurrent(q);
    }
    return out;
}
