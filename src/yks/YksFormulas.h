#pragma once

#include "YksTests.h"

#include <QString>
#include <array>

class DataSet;

// The coefficients of one column of the YKS formula page (TYT, EA, SAY or SÖZ): base
// points and points per net of Türkçe, Temel Matematik and the four AYT tests. They serve
// the page's maximum display only; the scores themselves follow a fixed rule.
struct YksFormula {
    double taban = 0;
    double tk = 0;  // Türkçe
    double tmk = 0; // Temel Matematik
    double ek = 0;  // Edebiyat
    double sk = 0;  // Sosyal
    double mk = 0;  // Matematik
    double fk = 0;  // Fen Bilimleri

    // Taban + each coefficient x the length of its test's booklet-A key; the TYT Sosyal and
    // TYT Fen keys have no coefficient. `keysA` in YksTests order.
    double maximum(const std::array<QString, YksTests::kCount>& keysA) const;

    // Taban, TK, TMK, EK, SK, MK, FK of the current row of a formula table (exam or class
    // defaults).
    static YksFormula fromCurrent(const DataSet& rows);
};

// The score types of the formula rows, by sira 1 to 4.
class YksFormulas {
public:
    static constexpr int kCount = 4;
    // "TYT", "EA", "SAY", "SÖZ" (the Ad of a formula row).
    static QString name(int sira);
};
