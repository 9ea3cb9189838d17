#pragma once

#include <QString>
#include <array>
#include <vector>

// The eight tests of a YKS exam, always in this order (the four TYT tests, then the four AYT
// tests), with the names of their fields in the exam, formula and result tables. The YKS
// tables each name these fields a little differently; this is the one place that knows them.
struct YksSubject {
    QString examCount;    // count in YKSSNV ("TTarihSS")
    QString formulaCount; // default count in YKSFORMUL ("TTarSS"); YKSSNVFORMUL uses the same
                          // names for the AYT counts
    QString result;       // prefix of the result fields: <prefix>SS, D, Y, N ("TTar")
    QString title;        // "Tarih"
};

struct YksTest {
    QString prefix;       // "TS": TSSS, TSD, TSY, TSN, TSCevap, TSDCevap, TSKontrol in YKSSONUC
    QString keyA;         // "TSACevap"
    QString keyB;         // "TSBCevap"
    QString title;        // the caption of its key row ("T. Sosyal :")
    QString formulaCount; // its question count in the formula tables ("TSSS")
    int width = 40;       // key width
    bool tyt = true;      // TYT ("I. OTURUM") or AYT ("II. OTURUM")
    std::vector<YksSubject> subjects; // in question-range order
};

class YksTests {
public:
    static constexpr int kCount = 8;
    static constexpr int kPerHalf = 4;
    static constexpr int kSubjects = 19;
    // Indices into all().
    enum Index { Turkce, TSosyal, TMatematik, TFen, Edebiyat, Sosyal, Matematik, Fen };

    // Türkçe, T. Sosyal, Temel Matematik, T. Fen, Edebiyat, Sosyal, Matematik, Fen Bilimleri:
    // the sheet's blocks 1 to 4 of a TYT sheet are the first four, of an AYT sheet the last four.
    static const std::array<YksTest, kCount>& all();
    // All nineteen sub-subjects in the order of the tests.
    static std::vector<YksSubject> subjects();
    // The first test of a half: 0 for the TYT sheet (mark "1"), 4 for the AYT sheet (mark "2").
    static int firstOf(bool tyt) { return tyt ? 0 : kPerHalf; }
};
