#pragma once

#include "CheckResult.h"

#include <QString>

struct KttExam;

// A KTT result as stored: the checked answers with their counts plus the booklet and the key
// they were checked against.
struct KttScore : CheckResult {
    QString booklet; // final booklet letter ("A" to "D")
    QString key;     // key of that booklet, stored as DCevap
};

// The KTT rules on top of the reading core's answer checker, in one place so the reading
// window, the batch reader and the re-evaluation score a sheet the same way.
class KttScoring {
public:
    // Check with the KTT rules, net with the exam's DY, Puan and Yuzde with its MaxPuan.
    static KttScore check(const QString& answers, const QString& key, const KttExam& exam);

    // A freshly read sheet: booklet inferred when empty or double-marked, A when the chosen
    // booklet has no key, then check() against that booklet's key.
    static KttScore score(const QString& decodedBooklet, const QString& answers,
                          const KttExam& exam);
};
