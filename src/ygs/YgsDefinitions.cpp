#include "YgsDefinitions.h"

#include "Query.h"
#include "TDM.h"
#include "Table.h"
#include "TransactionGuard.h"

double YgsDefinitions::maximum(const YgsFormula& row,
                               const std::array<QString, YgsTests::kCount>& keysA) {
    return row.maximum(static_cast<int>(keysA[0].size()), static_cast<int>(keysA[1].size()),
                       static_cast<int>(keysA[2].size()), static_cast<int>(keysA[3].size()));
}

std::array<std::optional<YgsFormula>, 6> YgsDefinitions::classDefaults(TDM& dm, int sinif) {
    std::array<std::optional<YgsFormula>, 6> out;
    Query q(dm.database());
    q.add(QStringLiteral("Select * From YGSFORMUL Where Sinif = :sinif Order By REF"));
    q.bindValue(QStringLiteral(":sinif"), sinif);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const int n = q.asInteger(QStringLiteral("sira"));
        if (n >= 1 && n <= 6 && !out[static_cast<std::size_t>(n - 1)])
            out[static_cast<std::size_t>(n - 1)] = YgsFormula::fromCurrent(q);
    }
    return out;
}

std::vector<int> YgsDefinitions::classCounts(TDM& dm, int sinif) {
    const std::vector<YgsSubject> subjects = YgsTests::subjects();
    std::vector<int> counts(subjects.size(), 0);
    Query q(dm.database());
    q.add(QStringLiteral("Select * From YGSFORMUL Where Sinif = :sinif Order By REF"));
    q.bindValue(QStringLiteral(":sinif"), sinif);
    q.open();
    if (q.eof())
        return counts;
    for (std::size_t i = 0; i < subjects.size(); ++i)
        counts[i] = q.asInteger(subjects[i].formulaCount);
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
    Query q(dm.database());
    q.add(QStringLiteral("Select *  from YGSSNV where (Sinif=:sinif) and (SinavKD=:kod)"));
    q.bindValue(QStringLiteral(":sinif"), sinif);
    q.bindValue(QStringLiteral(":kod"), code.trimmed());
    q.open();
    return !q.eof();
}

void YgsDefinitions::save(TDM& dm, const Grid& grid) {
    Table& exams = *dm.TYGSSNV();
    const QString code = exams.asString(QStringLiteral("SinavKD"));
    const int sinif = exams.asInteger(QStringLiteral("Sinif"));
    std::array<QString, YgsTests::kCount> keysA;
    const auto& tests = YgsTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t)
        keysA[t] = exams.asString(tests[t].keyA);
    const std::vector<YgsSubject> subjects = YgsTests::subjects();

    TransactionGuard transaction(*dm.database());
    Query q(dm.database());
    q.add(QStringLiteral("Delete From YgsSnvFormul Where SinavKd=:kod"));
    q.add(QStringLiteral("And Sinif=:sinif"));
    q.bindValue(QStringLiteral(":kod"), code);
    q.bindValue(QStringLiteral(":sinif"), sinif);
    q.execute();

    QString columns = QStringLiteral("Sinavkd, Sinif, MaxPuan, Ad, sira, Taban, TK, SK, MK, FK");
    QString values = QStringLiteral(":kod, :sinif, :max, :ad, :sira, :taban, :tk, :sk, :mk, :fk");
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        columns += QStringLiteral(", ") + subjects[i].formulaCount;
        values += QStringLiteral(", :c%1").arg(i);
    }
    for (int n = 1; n <= 6; ++n) {
        const YgsFormula& row = grid[static_cast<std::size_t>(n - 1)];
        Query ins(dm.database());
        ins.add(QStringLiteral("Insert Into YGSSNVFORMUL (") + columns + QStringLiteral(")"));
        ins.add(QStringLiteral("Values (") + values + QStringLiteral(")"));
        ins.bindValue(QStringLiteral(":kod"), code);
        ins.bindValue(QStringLiteral(":sinif"), sinif);
        ins.bindValue(QStringLiteral(":max"), maximum(row, keysA));
        ins.bindValue(QStringLiteral(":ad"), QStringLiteral("YGS%1").arg(n));
        ins.bindValue(QStringLiteral(":sira"), n);
        ins.bindValue(QStringLiteral(":taban"), row.taban);
        ins.bindValue(QStringLiteral(":tk"), row.tk);
        ins.bindValue(QStringLiteral(":sk"), row.sk);
        ins.bindValue(QStringLiteral(":mk"), row.mk);
        ins.bindValue(QStringLiteral(":fk"), row.fk);
        for (std::size_t i = 0; i < subjects.size(); ++i)
            ins.bindValue(QStringLiteral(":c%1").arg(i), exams.asInteger(subjects[i].examCount));
        ins.execute();
    }
    exams.post();
    transaction.commit();
    dm.TYGSSNVFORMUL()->refresh();
}

void YgsDefinitions::remove(TDM& dm) {
    Table& exams = *dm.TYGSSNV();
    if (exams.recordCount() == 0 || exams.recNo() < 0)
        return;
    const QString code = exams.asString(QStringLiteral("SinavKD"));
    const int sinif = exams.asInteger(QStringLiteral("Sinif"));

    TransactionGuard transaction(*dm.database());
    Query q(dm.database());
    q.add(QStringLiteral("Delete From YGSSonuc Where (Sinif=:sinif)"));
    q.add(QStringLiteral("AND (SinavKd=:kod)"));
    q.bindValue(QStringLiteral(":sinif"), sinif);
    q.bindValue(QStringLiteral(":kod"), code);
    q.execute();
    Query f(dm.database());
    f.add(QStringLiteral("Delete From YGSSNVFormul Where (Sinif=:sinif)"));
    f.add(QStringLiteral("AND (SinavKd=:kod)"));
    f.bindValue(QStringLiteral(":sinif"), sinif);
    f.bindValue(QStringLiteral(":kod"), code);
    f.execute();
    exams.remove();
    transaction.commit();
    dm.TYGSSONUC()->refresh();
    dm.TYGSSNVFORMUL()->refresh();
}
