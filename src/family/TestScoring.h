#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

// One sub-subject of a test: a run of consecutive questions.
struct SubjectScore {
    int ss = 0; // question count from the exam
    int d = 0;
    int y = 0;
    double n = 0; // may be negative
};

// One test of a YGS or YKS sheet checked against its key.
struct TestScore {
    QString key;     // the key used (the booklet's)
    QString answers; // right answers upper case, wrong ones lower case
    QString check;   // D, Y, B, * per key position
    int ss = 0;      // number of questions
    int d = 0;
    int y = 0;
    double n = 0; // never below 0
    std::vector<SubjectScore> subjects;
};

// The test rule the YGS and YKS families share: the answers against the key, each right or
// wrong answer also counted for the sub-subject whose question range holds it (ranges are
// consecutive from question 1 in the order of `counts`; questions past their sum belong to
// none), nets with `dy` (plain right counts when dy < 1); a negative test net becomes 0,
// sub-subject nets stay as they are.
class DataSet;

class TestScoring {
public:
    static TestScore score(const QString& key, const QString& answers, int dy,
                           const std::vector<int>& counts);

    using Setter = std::function<void(const QString& field, const QVariant& value)>;
    // The result fields of one test: <prefix>DCevap, Cevap, Kontrol, SS, D, Y, N, and for each
    // sub-subject <its prefix>SS, D, Y, N.
    static void write(const Setter& set, const QString& prefix,
                      const std::vector<QString>& subjectPrefixes, const TestScore& score);
    // The test's own fields of a stored row, as write() left them (sub-subjects not read).
    static TestScore read(const DataSet& row, const QString& prefix);
};
