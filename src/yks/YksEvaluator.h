#pragma once

#include <QString>
#include <functional>

class Database;
struct YksExam;
struct YksScore;

// "Sınavı Değerlendir": re-scores the stored results of one exam and class (and branch, when
// one is given) with the exam's current keys, DY and sub-subject counts, from the answers
// stored when the sheets were read. A row's first-session tests take the keys of its `KT`
// booklet and the second-session tests those of `KT2`; a session that was never read keeps
// what the row holds. Rows are written in short write transactions of a group of rows each.
class YksEvaluator {
public:
    // Called after each row; false stops the pass.
    using Progress = std::function<bool(int done, int total)>;

    // Reads the exam of this code and class afresh and re-scores its results. Returns the
    // number of rows re-scored (0 when there is no such exam).
    static int evaluate(Database& db, const QString& examCode, int classNo,
                        const Progress& progress = {}, const QString& branch = {});
    // Called with each row's new score once it is written (the window shows it).
    using Scored = std::function<void(const YksScore&)>;
    static int run(Database& db, const YksExam& exam, const Progress& progress = {},
                   const QString& branch = {}, const Scored& scored = {});
};
