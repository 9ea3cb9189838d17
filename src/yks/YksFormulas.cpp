/*
 * Reads a formula row's coefficients, works out the formula page's maximum from the booklet-A key
 * lengths, and maps sira to the row's Ad.
 */
#include "YksFormulas.h"

#include "DataSet.h"

double YksFormula::maximum(const std::array<QString, YksTests::kCount>& keysA) const {
    // A test's question count is taken as its key length. For example, taban 100 and tk 1.5 with a
    // 40-character Türkçe key and the rest 0 gives 160.
    auto q = [&](YksTests::Index t) { return static_cast<double>(keysA[t].size()); };
    return taban + tk * q(YksTests::Turkce) + tmk * q(YksTests::TMatematik) +
           ek * q(YksTests::Edebiyat) + sk * q(YksTests::Sosyal) + mk * q(YksTests::Matematik) +
           fk * q(YksTests::Fen);
}

YksFormula YksFormula::fromCurrent(const DataSet& rows) {
    YksFormula f;
    f.taban = rows.asFloat(QStringLiteral("Taban"));
    f.tk = rows.asFloat(QStringLiteral("TK"));
    f.tmk = rows.asFloat(QStringLiteral("TMK"));
    f.ek = rows.asFloat(QStringLiteral("EK"));
    f.sk = rows.asFloat(QStringLiteral("SK"));
    f.mk = rows.asFloat(QStringLiteral("MK"));
    f.fk = rows.asFloat(QStringLiteral("FK"));
    return f;
}

QString YksFormulas::name(int sira) {
    switch (sira) {
    case 1:
        return QStringLiteral("TYT");
    case 2:
        return QStringLiteral("EA");
    case 3:
        return QStringLiteral("SAY");
    case 4:
        return QStringLiteral("SÖZ");
    default:
        // A sira outside 1..4 gives an empty name.
        return {};
    }
}
