#pragma once

#include "TestScoring.h"
#include "YgsTests.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

struct YgsExam;
struct YgsFormulas;

using YgsSubjectScore = SubjectScore;
using YgsTestScore = TestScore;

struct YgsScore {
    QString booklet; // "A" or "B"
    std::array<YgsTestScore, YgsTests::kCount> tests;
    int topSS = 0;
    int topD = 0;
    int topY = 0;
    double topN = 0;
    // YGS1..YGS6; nothing where the exam has no formula row.
    std::array<std::optional<double>, 6> ygs;
};

// The YGS rules, in one place so that the reading window, the batch reader and the
// evaluation score a sheet the same way.
class YgsScoring {
public:
    // One test by the rule both families share (TestScoring).
    static YgsTestScore scoreTest(const QString& key, const QString& answers, int dy,
                                  const std::vector<int>& counts);

    // The booklet of a read sheet: the read "A" or "B", or, when it is empty or "*", the one
    // whose keys match more answers, compared test by test (each test's key against that
    // test's answers), A on a tie. A booklet B without any B key becomes A.
    static QString decideBooklet(const QString& readBooklet, const QStringList& answers,
                                 const YgsExam& exam);
    // Matches of one booklet's four keys against the four answer strings, summed.
    static int bookletMatches(const std::array<QString, YgsTests::kCount>& keys,
                              const QStringList& answers);

    // Every test with `booklet`'s keys, the totals and the six scores.
    static YgsScore score(const QString& booklet, const QStringList& answers, const YgsExam& exam,
                          const YgsFormulas& formulas);
    // A freshly read sheet: decideBooklet(), then score().
    static YgsScore scoreRead(const QString& readBooklet, const QStringList& answers,
                              const YgsExam& exam, const YgsFormulas& formulas);
};
