/*
 * Does the YGS definition work on data without widgets. It computes a score's maximum from the
 * booklet-A key lengths, reads a class's default formula rows and sub-subject counts, and merges
 * defaults into a grid. It also saves or removes an exam through ExamDefinitionStore. save builds
 * six formula rows from the current exam record and the grid, then hands them to the shared store
 * with the YGS tables.
 */
#include "YgsDefinitions.h"

#include "ExamDefinitionStore.h"
#include "Query.h"
#include "TDM.h"
#include "Table.h"

double YgsDefinitions::maximum(const YgsFormula& row,
                               const std::array<QString, YgsTests::kCount>& keysA) {
    // A test's question count is the character count of its booklet-A key, passed in test order.
    return row.maximum(static_cast<int>(keysA[0].size()), static_cast<int>(keysA[1].size()),
                       static_cast<int>(keysA[2].size()), static_cast<int>(keysA[3].size()));
}

std::array<std::optional<YgsFormula>, 6> YgsDefinitions::classDefaults(TDM& dm, int sinif) {
    std::array<std::optional<YgsFormula>, 6> out;
    const std::unique_ptr<Query> q = ExamDefinitionStore::classDefaults(*dm.TYGSFORMUL(), sinif);
    for (q->first(); !q->eof(); q->next()) {
        const int n = q->asInteger(QStringLiteral("sira"));
        // Numbers outside 1 to 6 are ignored. For a repeated number, only the first row the query
        // returns is kept.
        if (n >= 1 && n <= 6 && !out[static_cast<std::size_t>(n - 1)])
            out[static_cast<std::size_t>(n - 1)] = YgsFormula::fromCurrent(*q);
    }
    return out;
}

std::vector<int> YgsDefinitions::classCounts(TDM& dm, int sinif) {
    const std::vector<YgsSubject> subjects = YgsTests::subjects();
    std::vector<int> counts(subjects.size(), 0);
    const std::unique_ptr<Query> q = ExamDefinitionStore::classDefaults(*dm.TYGSFORMUL(), sinif);
    // With no default row every count stays 0. Otherwise the counts come from the query's current
    // record, without moving it.
    if (q->eof())
        return counts;
    for (std::size_t i = 0; i < subjects.size(); ++i)
        counts[i] = q->asInteger(subjects[i].formulaCount);
    return counts;
}

YgsDefinitions::Grid
YgsDefinitions::withDefaults(const Grid& grid,
                             const std::array<std::optional<YgsFormula>, 6>& defaults) {
    Grid out = grid;
    for (std::size_t n = 0; n < out.size(); ++n)
        if (out[n].taban == 0 && defaults[n])
            out[n] = *defaults[n];
    return out;
}

bool YgsDefinitions::codeTaken(TDM& dm, int sinif, const QString& code) {
    return ExamDefinitionStore::codeTaken(*dm.TYGSSNV(), sinif, code);
}

void YgsDefinitions::save(TDM& dm, const Grid& grid) {
    Table& exams = *dm.TYGSSNV();
    std::array<QString, YgsTests::kCount> keysA;
    const auto& tests = YgsTests::all();
    // Keys are read from YGSSNV's current record, so that record must be the exam being saved.
    for (std::size_t t = 0; t < tests.size(); ++t)
        keysA[t] = exams.asString(tests[t].keyA);
    const std::vector<YgsSubject> subjects = YgsTests::subjects();

    QList<ExamDefinitionStore::Row> rows;
    for (int n = 1; n <= 6; ++n) {
        const YgsFormula& f = grid[static_cast<std::size_t>(n - 1)];
        // MaxPuan is computed here from the current keys, not taken from any grid column.
        ExamDefinitionStore::Row row = {{QStringLiteral("MaxPuan"), maximum(f, keysA)},
                                        {QStringLiteral("Ad"), QStringLiteral("YGS%1").arg(n)},
                                        {QStringLiteral("sira"), n},
                                        {QStringLiteral("Taban"), f.taban},
                                        {QStringLiteral("TK"), f.tk},
                                        {QStringLiteral("SK"), f.sk},
                                        {QStringLiteral("MK"), f.mk},
                                        {QStringLiteral("FK"), f.fk}};
        for (const YgsSubject& s : subjects)
            row.append({s.formulaCount, exams.asInteger(s.examCount)});
        rows.append(row);
    }
    ExamDefinitionStore::save(tables(dm), rows);
}

void YgsDefinitions::remove(TDM& dm) {
    ExamDefinitionStore::remove(tables(dm));
}

ExamTables YgsDefinitions::tables(TDM& dm) {
    // The list window and save and remove all use this same set of tables.
    return {dm.TYGSSNV(), dm.TYGSSNVFORMUL(), dm.TYGSSONUC()};
}
