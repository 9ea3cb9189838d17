#pragma once

#include <functional>

class Table;
struct KttExam;

// Re-scores the stored results visible in the result table (its current filter) against the
// current keys of one exam, without reading any sheet again. Booklet and student fields stay.
class KttReEvaluator {
public:
    // Called after each result with (done, total); returning false stops the loop early.
    using Progress = std::function<bool(int done, int total)>;

    // Returns the number of results re-scored. Results of another lesson or exam code that
    // happen to be visible (a filter switched off elsewhere) are left untouched.
    static int run(Table& results, const KttExam& exam, const Progress& progress = {});
};
