#pragma once

#include "YksFormulas.h"
#include "YksTests.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

class TDM;
struct ExamTables;

// The YKS definition windows' work on the data, without widgets: class defaults, the
// formula page's maxima, the duplicate check, and the save and delete that each run as one
// transaction.
class YksDefinitions {
public:
    // The formula page by score type (sira 1 to 4: TYT, EA, SAY, SÖZ).
    using Grid = std::array<YksFormula, YksFormulas::kCount>;
    using Defaults = std::array<std::optional<YksFormula>, YksFormulas::kCount>;

    // The booklet-A keys of the current exam row, in YksTests order.
    static std::array<QString, YksTests::kCount> keysA(TDM& dm);

    // The default rows of a class (YKSFORMUL), by score type; nothing for a missing one.
    static Defaults classDefaults(TDM& dm, int sinif);
    // The nineteen sub-subject counts of the class's first default row (YksTests order); all
    // 0 when the class has no rows.
    static std::vector<int> classCounts(TDM& dm, int sinif);
    // Columns of `grid` whose base is 0 take the class defaults that exist; the others stay.
    static Grid withDefaults(const Grid& grid, const Defaults& defaults);

    // Another exam of this class already has this code.
    static bool codeTaken(TDM& dm, int sinif, const QString& code);

    // Saves the exam row being edited or inserted in YKSSNV: its formula rows are replaced by
    // `grid` (one row per score type with its maximum from the current booklet-A keys, the
    // key lengths and copies of the AYT counts), then the row is posted. One transaction: a
    // failure leaves the stored exam and its formula rows as they were. The stored rows only
    // bring the page back when the exam is opened again; no score reads them.
    static void save(TDM& dm, const Grid& grid);
    // Deletes the current exam of YKSSNV with its results and formula rows (same class and
    // code only), in one transaction.
    static void remove(TDM& dm);

    // The YKS exams, their formula rows and their results.
    static ExamTables tables(TDM& dm);
};
