#pragma once

#include <QString>
#include <array>
#include <optional>

class DataSet;
class TDM;

// One score rule YGSn = Taban + TK x net(Türkçe) + SK x net(Sosyal) + MK x net(Matematik)
// + FK x net(Fen).
struct YgsFormula {
    double taban = 0;
    double tk = 0;
    double sk = 0;
    double mk = 0;
    double fk = 0;

    double score(double tn, double sn, double mn, double fn) const {
        return taban + tk * tn + sk * sn + mk * mn + fk * fn;
    }
    // The score of a sheet with every question right: q are the question counts.
    double maximum(int qT, int qS, int qM, int qF) const { return score(qT, qS, qM, qF); }

    // Taban, TK, SK, MK, FK of the current row of a formula table (exam or class defaults).
    static YgsFormula fromCurrent(const DataSet& rows);
};

// The six formula rows of one exam (YGSSNVFORMUL), by score number; a missing row leaves
// that score uncomputed.
struct YgsFormulas {
    std::array<std::optional<YgsFormula>, 6> rows;

    // Read straight from the database (the shared formula table may be filtered to another
    // exam by another window).
    static YgsFormulas find(TDM& dm, int sinif, const QString& code);
};
