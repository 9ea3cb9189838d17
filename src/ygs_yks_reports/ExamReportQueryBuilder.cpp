/*
 * Builds each report's SQL into a Query one line at a time, binding class, exam, branch and
 * booklet under fixed parameter names. build empties the query, then one writer per
 * ExamReportQuery appends the select list, the from/Where line, optional And filters, and Group By
 * or Order By. The helpers only append, so the order of their calls is the order of the
 * statement's clauses.
 */
#include "ExamReportQueryBuilder.h"

#include "Query.h"

namespace {

void addBranch(Query& q, const ExamReportSelection& s) {
    // An empty branch means every branch, so neither the line nor the :sube binding is added.
    if (s.branch.isEmpty())
        return;
    q.add(QStringLiteral("And (Sube = :sube)"));
    q.bindValue(QStringLiteral("sube"), s.branch);
}

void addOrder(Query& q, const ExamReportSelection& s) {
    // Without an order nothing is added; a column C with descending set gives "Order By C Desc".
    if (!s.order)
        return;
    q.add(QStringLiteral("Order By ") + s.order->column +
          (s.order->descending ? QStringLiteral(" Desc") : QString()));
}

void addClass(Query& q, const ExamReportFamily& f, const ExamReportSelection& s) {
    // Writes both the from and the Where line, so it must follow the select list directly.
    q.add(QStringLiteral("from ") + f.resultTable + QStringLiteral(" Where (Sinif = :sinif)"));
    q.bindValue(QStringLiteral("sinif"), s.sinif);
}

void addExam(Query& q, const ExamReportSelection& s) {
    q.add(QStringLiteral("And (SinavKd = :sinav)"));
    q.bindValue(QStringLiteral("sinav"), s.exam);
}

// "Avg(TN)TN,...,Avg(YGS6)YGS6 " : the nets and scores of the comparisons.
QString averages(const ExamReportFamily& f) {
    // Each average is aliased back to its own column name, so templates read the same field names
    // as in the result table.
    QStringList items;
    for (const QString& c : f.nets + f.scores)
        items << QStringLiteral("Avg(%1)%1").arg(c);
    return items.join(QLatin1Char(',')) + QLatin1Char(' ');
}

void resultList(Query& q, const ExamReportFamily& f, const ExamReportSelection& s) {
    // Serves the lists and the report card; ExamReportJobs relies on this first line beginning
    // with "Select * " to add the picture columns.
    q.add(QStringLiteral("Select * ") + QStringLiteral("from ") + f.resultTable +
          QStringLiteral(" Where (Sinif = :sinif)"));
    q.bindValue(QStringLiteral("sinif"), s.sinif);
    addExam(q, s);
    addBranch(q, s);
    addOrder(q, s);
}

void branchAverages(Query& q, const ExamReportFamily& f, const ExamReportSelection& s,
                    bool oneExam) {
    // Count(*) as OgrSay is the number of results in each group. With oneExam false the groups
    // cover every exam of the class; with true, only the chosen one.
    q.add(QStringLiteral("Select Sinif,Sube,Sinavkd,Sinavad,Count(*)OgrSay,"));
    q.add(averages(f));
    addClass(q, f, s);
    if (oneExam)
        addExam(q, s);
    q.add(QStringLiteral("Group By Sinif,Sube,Sinavkd"));
    q.add(QStringLiteral("Order By Sinif,Sube,Sinavkd"));
}

void studentHistory(Query& q, const ExamReportFamily& f, const ExamReportSelection& s) {
    // Has no exam filter and ignores the chosen order: every result of the class, sorted by
    // student and then exam, so each student's results come together.
    q.add(QStringLiteral("Select * from ") + f.resultTable +
          QStringLiteral(" Where (Sinif = :sinif)"));
    q.bindValue(QStringLiteral("sinif"), s.sinif);
    addBranch(q, s);
    q.add(QStringLiteral("Order By OgrNo,Sinavkd"));
}

void examAverages(Query& q, const ExamReportFamily& f, const ExamReportSelection& s) {
    // Grouped by class and exam only, so all branches of an exam fall into one row.
    q.add(QStringLiteral("Select Sinif,Sinavkd,Sinavad,Count(*)OgrSay,"));
    q.add(averages(f));
    addClass(q, f, s);
    q.add(QStringLiteral("Group By Sinif,Sinavkd"));
    q.add(QStringLiteral("Order By Sinif,Sinavkd"));
}

// The chosen test under the generic names Cevap, DCevap, D, Y, N and Yuzde. A test without
// questions gives no percentage (null) rather than a division by zero.
void detail(Query& q, const ExamReportFamily& f, const ExamReportSelection& s) {
    // With a prefix X the columns read XCevap as Cevap, XD as D and so on. Without a test the
    // prefix is empty, but run refuses a Detail without a test before building.
    const QString p = s.test ? s.test->value : QString();
    q.add(QStringLiteral("Select SinavKD,Sinavad,OgrNo,Ad as Ad,Soyad as Soyad,Sinif,Sube,KT,") +
          QStringLiteral("%1Cevap as Cevap,%1DCevap as DCevap,%1D as D,%1Y as Y,%1N as N, "
                         "(%1N*100.0/NullIf(%1SS,0)) as Yuzde, ")
              .arg(p) +
          QStringLiteral("TOPN,") + f.scores.join(QLatin1Char(',')) + QStringLiteral(" from ") +
          f.resultTable + QStringLiteral(" Where (Sinavkd = :sinav)"));
    q.bindValue(QStringLiteral("sinav"), s.exam);
    q.add(QStringLiteral("And (Sinif = :sinif)"));
    q.bindValue(QStringLiteral("sinif"), s.sinif);
    addBranch(q, s);
    // The booklet is always bound; from turns an empty booklet into "A".
    q.add(QStringLiteral("And (KT = :kt)"));
    q.bindValue(QStringLiteral("kt"), s.booklet);
    addOrder(q, s);
}

} // namespace

void ExamReportQueryBuilder::build(Query& query, const ExamReportFamily& family,
                                   ExamReportQuery kind, const ExamReportSelection& selection) {
    // The query is shared by every report and each writer only appends, so it is closed and
    // emptied first.
    query.close();
    query.clear();
    switch (kind) {
    case ExamReportQuery::ResultList:
        resultList(query, family, selection);
        break;
    case ExamReportQuery::BranchHistory:
        branchAverages(query, family, selection, false);
        break;
    case ExamReportQuery::BranchCompare:
        branchAverages(query, family, selection, true);
        break;
    case ExamReportQuery::StudentHistory:
        studentHistory(query, family, selection);
        break;
    case ExamReportQuery::ExamCompare:
        examAverages(query, family, selection);
        break;
    case ExamReportQuery::Detail:
        detail(query, family, selection);
        break;
    }
}
