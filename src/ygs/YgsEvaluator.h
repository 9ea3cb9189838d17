#pragma once

#include <functional>

class Table;
struct YgsExam;
struct YgsFormulas;
struct YgsScore;

// "Sınavı Değerlendir": re-scores the listed results of one exam with its current keys,
// sub-subject counts, DY and formulas, from the stored answers. Rows of another exam or
// class that the table may show are left alone. Each row is posted before the next.
class YgsEvaluator {
public:
    // Called after each row; false stops the loop.
    using Progress = std::function<bool(int done, int total)>;

    // Called with each row's new score once it is posted (the window shows it).
    using Scored = std::function<void(const YgsScore&)>;
    // Returns the number of rows re-scored.
    static int run(Table& results, const YgsExam& exam, const YgsFormulas& formulas,
                   const Progress& progress = {}, const Scored& scored = {});
};
