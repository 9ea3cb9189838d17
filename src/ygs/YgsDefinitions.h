#pragma once

#include "YgsFormulas.h"
#include "YgsTests.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

class TDM;
struct ExamTables;

// The definition windows' work on the data, without widgets: class defaults, the maximum
// rule, the duplicate check, and the save and delete that each run as one transaction.
class YgsDefinitions {
public:
    using Grid = std::array<YgsFormula, 6>;

    // Max n = Taban + TK x qT + SK x qS + MK x qM + FK x qF with q the lengths of the four
    // booklet-A keys (Türkçe, Sosyal, Matematik, Fen).
    static double maximum(const YgsFormula& row,
                          const std::array<QString, YgsTests::kCount>& keysA);

    // The default rows of a class (YGSFORMUL), by score number; nothing for a missing one.
    static std::array<std::optional<YgsFormula>, 6> classDefaults(TDM& dm, int sinif);
    // The eleven sub-subject counts of the class's first default row (YgsTests order); all 0
    // when the class has no rows.
    static std::vector<int> classCounts(TDM& dm, int sinif);
    // Rows of `grid` whose base is 0 take the class defaults that exist; the others stay.
    static Grid withDefaults(const Grid& grid,
                             const std::array<std::optional<YgsFormula>, 6>& defaults);

    // Another exam of this class already has this code.
    static bool codeTaken(TDM& dm, int sinif, const QString& code);

    // Saves the exam row being edited or inserted in YGSSNV: its six formula rows are
    // replaced by `grid` (with the maxima of its current booklet-A keys and copies of its
    // counts), then the row is posted. One transaction: a failure leaves the stored exam and
    // its formulas as they were.
    static void save(TDM& dm, const Grid& grid);
    // Deletes the current exam of YGSSNV with its results and formula rows (same class and
    // code only), in one transaction.
    static void remove(TDM& dm);

    // The YGS exams, their formula rows and their results.
    static ExamTables tables(TDM& dm);
};
