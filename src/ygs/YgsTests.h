#pragma once

#include <QString>
#include <array>
#include <vector>

// The four tests of a YGS exam, always in this order, with the names of their fields in the
// exam, formula and result tables. Every YGS table names its fields a little differently;
// this is the one place that knows them.
struct YgsSubject {
    QString examCount;    // count in YGSSNV ("DilAnlatimSS")
    QString formulaCount; // copy of that count in YGSSNVFORMUL / default in YGSFORMUL ("EdSS")
    QString result;       // prefix of the result fields: <prefix>SS, D, Y, N ("Dil")
    QString title;        // "Dil ve Anlatım"
};

struct YgsTest {
    QString prefix;                   // "T": TSS, TD, TY, TN, TCevap, TDCevap, TKontrol in YGSSONUC
    QString keyA;                     // "TACevap"
    QString keyB;                     // "TBCevap"
    QString title;                    // "Türkçe"
    std::vector<YgsSubject> subjects; // in question-range order
};

class YgsTests {
public:
    static constexpr int kCount = 4;
    static constexpr int kSubjects = 11;
    // Türkçe, Sosyal, Matematik, Fen Bilimleri.
    static const std::array<YgsTest, kCount>& all();
    // All eleven sub-subjects in the order of the tests.
    static std::vector<YgsSubject> subjects();
};
