#pragma once

#include "TestScoring.h"
#include "YksTests.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct YksExam;

// The four scores of a result row. Nothing where a score was never computed.
struct YksScores {
    std::optional<double> tyt;
    std::optional<double> ea;
    std::optional<double> say;
    std::optional<double> soz;
};

// What a result row holds before it is scored: per test the key in use, the answers as
// stored and the question count, and the scores stored so far.
struct YksRowInput {
    std::array<QString, YksTests::kCount> keys;
    std::array<QString, YksTests::kCount> answers;
    std::array<int, YksTests::kCount> ss{};
    YksScores previous;
};

struct YksScore {
    std::array<TestScore, YksTests::kCount> tests;
    int topSS = 0;
    int topD = 0;
    int topY = 0;
    double topN = 0;
    YksScores scores; // the stored scores after the rule: new ones, or the previous ones kept
};

// The YKS rules, in one place so that the reading window, the batch reader and the
// evaluation score a row the same way.
class YksScoring {
public:
    // Three decimals, halves away from zero, as the score is shown; the stored value is
    // exactly the shown one. Rounds the decimal digits of the extended-precision value.
    static double r3(long double value);

    // TYT when Türkçe has questions; EA, SAY, SOZ from the TYT now in the row when the AYT
    // Edebiyat test has questions. A score whose question total is zero keeps its previous
    // value instead of becoming a division by zero.
    static YksScores applyRule(const std::array<double, YksTests::kCount>& nets,
                               const std::array<int, YksTests::kCount>& ss,
                               const YksScores& previous);

    // All eight tests of a row with the exam's DY and sub-subject counts, totals and scores.
    static YksScore score(const YksRowInput& row, const YksExam& exam);

    // The booklet of a read sheet: the read "A" or "B", or, when it is empty or "*", the one
    // whose keys match more of the sheet's answers (Türkçe of a first-session sheet; AYT
    // Sosyal, Matematik and Fen of a second-session one), A on a tie. B becomes A when the
    // exam's Türkçe, AYT Matematik and AYT Fen B keys are all blank.
    // `answers` holds the eight tests' answers of this sheet (empty for the other session).
    static QString decideBooklet(const QString& readBooklet,
                                 const std::array<QString, YksTests::kCount>& answers,
                                 const YksExam& exam);
};
