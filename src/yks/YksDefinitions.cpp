/*
 * Reads and writes YKS exam definitions through TDM: the exam table (TYKSSNV), its per-exam
 * formula rows (TYKSSNVFORMUL) and the class default rows (TYKSFORMUL). Class defaults and counts
 * come from ExamDefinitionStore's class query. save builds one formula row per score type and
 * hands them with the three tables to ExamDefinitionStore::save, and remove hands the same tables
 * to its remove. keysA and the AYT counts are read from the exam table's current record, so save
 * needs that table's cursor on the exam being edited or inserted.
 */
#include "YksDefinitions.h"

#include "ExamDefinitionStore.h"
#include "Query.h"
#include "TDM.h"
#include "Table.h"

std::array<QString, YksTests::kCount> YksDefinitions::keysA(TDM& dm) {
    const Table& exams = *dm.TYKSSNV();
    std::array<QString, YksTests::kCount> keys;
    // An empty table still has a record to read while a new exam is being inserted; otherwise
    // every key stays an empty string.
    if (exams.recordCount() == 0 && exams.state() != Table::State::Insert)
        return keys;
    const auto& tests = YksTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t)
        keys[t] = exams.asString(tests[t].keyA);
    return keys;
}

YksDefinitions::Defaults YksDefinitions::classDefaults(TDM& dm, int sinif) {
    Defaults out;
    const std::unique_ptr<Query> q = ExamDefinitionStore::classDefaults(*dm.TYKSFORMUL(), sinif);
    // Rows whose sira is outside 1..4 are skipped: sira 2 fills out[1] (EA), sira 5 is ignored.
    for (q->first(); !q->eof(); q->next()) {
        const int n = q->asInteger(QStringLiteral("sira"));
        // The first row of each type counts, as a locate would find it.
        if (n >= 1 && n <= YksFormulas::kCount && !out[static_cast<std::size_t>(n - 1)])
            out[static_cast<std::size_t>(n - 1)] = YksFormula::fromCurrent(*q);
    }
    return out;
}

std::vector<int> YksDefinitions::classCounts(TDM& dm, int sinif) {
    const std::vector<YksSubject> subjects = YksTests::subjects();
    std::vector<int> counts(subjects.size(), 0);
    const std::unique_ptr<Query> q = ExamDefinitionStore::classDefaults(*dm.TYKSFORMUL(), sinif);
    // Only the query's first row is read, so the counts come from one row even when the class has
    // several.
    if (q->eof())
        return counts;
    for (std::size_t i = 0; i < subjects.size(); ++i)
        counts[i] = q->asInteger(subjects[i].formulaCount);
    return counts;
}

YksDefinitions::Grid YksDefinitions::withDefaults(const Grid& grid, const Defaults& defaults) {
    Grid out = grid;
    // The whole column is replaced, coefficients included. A column with taban 0 and no class
    // default is kept as it is.
    for (std::size_t n = 0; n < out.size(); ++n)
        if (out[n].taban == 0 && defaults[n])
            out[n] = *defaults[n];
    return out;
}

bool YksDefinitions::codeTaken(TDM& dm, int sinif, const QString& code) {
    return ExamDefinitionStore::codeTaken(*dm.TYKSSNV(), sinif, code);
}

void YksDefinitions::save(TDM& dm, const Grid& grid) {
    const Table& exams = *dm.TYKSSNV();
    const std::array<QString, YksTests::kCount> keys = keysA(dm);
    const auto& tests = YksTests::all();
    const Table& formulas = *dm.TYKSSNVFORMUL();
    // Matches names case-insensitively against the formula table's own schema, so a test-length
    // column is written only when that table defines it.
    auto hasColumn = [&](const QString& name) {
        for (const FieldDef& f : formulas.definition().fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };

    QList<ExamDefinitionStore::Row> rows;
    for (int n = 1; n <= YksFormulas::kCount; ++n) {
        const YksFormula& f = grid[static_cast<std::size_t>(n - 1)];
        // MaxPuan follows the current booklet-A keys. For example, taban 100 and tk 3.3 with a
        // 40-character Türkçe key and the other coefficients 0 gives 100 + 132 = 232.
        ExamDefinitionStore::Row row = {{QStringLiteral("MaxPuan"), f.maximum(keys)},
                                        {QStringLiteral("Ad"), YksFormulas::name(n)},
                                        {QStringLiteral("sira"), n},
                                        {QStringLiteral("Taban"), f.taban},
                                        {QStringLiteral("TK"), f.tk},
                                        {QStringLiteral("TMK"), f.tmk},
                                        {QStringLiteral("EK"), f.ek},
                                        {QStringLiteral("SK"), f.sk},
                                        {QStringLiteral("MK"), f.mk},
                                        {QStringLiteral("FK"), f.fk}};
        // The per-exam table keeps the test lengths and the AYT counts only.
        for (std::size_t t = 0; t < tests.size(); ++t) {
            // The test length is the character count of the booklet-A key, not a stored question
            // count.
            if (hasColumn(tests[t].formulaCount))
                row.append({tests[t].formulaCount, static_cast<int>(keys[t].size())});
            // TYT tests add no sub-subject counts. Each AYT subject copies its count from the
            // current exam row.
            if (tests[t].tyt)
                continue;
            for (const YksSubject& s : tests[t].subjects)
                row.append({s.formulaCount, exams.asInteger(s.examCount)});
        }
        rows.append(row);
    }
    ExamDefinitionStore::save(tables(dm), rows);
}

void YksDefinitions::remove(TDM& dm) {
    ExamDefinitionStore::remove(tables(dm));
}

ExamTables YksDefinitions::tables(TDM& dm) {
    // The order is exams, formula rows, results, as the ExamTables aggregate takes them.
    return {dm.TYKSSNV(), dm.TYKSSNVFORMUL(), dm.TYKSSONUC()};
}
