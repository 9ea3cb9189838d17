/*
 * Runs the SQL behind saving and deleting an exam definition. Rows of one exam are picked by class
 * and code in each table through deleteExamRows. save replaces the formula rows of the current
 * exam and posts the exam row; remove deletes results, formula rows and the exam row. Each runs
 * inside one TransactionGuard and refreshes the changed Tables only after the commit.
 */
#include "ExamDefinitionStore.h"

#include "Query.h"
#include "Table.h"
#include "TransactionGuard.h"

namespace {

// Deletes the rows of one exam (class and code) from `table`.
void deleteExamRows(const Table& table, int sinif, const QString& code) {
    Query q(table.database());
    // Class and code are bound; only the table name, taken from the Table, goes into the text.
    q.add(QStringLiteral("Delete From ") + table.tableName() +
          QStringLiteral(" Where (Sinif=:sinif)"));
    q.add(QStringLiteral("AND (SinavKd=:kod)"));
    q.bindValue(QStringLiteral(":sinif"), sinif);
    q.bindValue(QStringLiteral(":kod"), code);
    q.execute();
}

} // namespace

std::unique_ptr<Query> ExamDefinitionStore::classDefaults(const Table& defaults, int sinif) {
    auto q = std::make_unique<Query>(defaults.database());
    q->add(QStringLiteral("Select * From ") + defaults.tableName() +
           QStringLiteral(" Where Sinif = :sinif Order By REF"));
    q->bindValue(QStringLiteral(":sinif"), sinif);
    q->open();
    return q;
}

bool ExamDefinitionStore::codeTaken(const Table& exams, int sinif, const QString& code) {
    Query q(exams.database());
    q.add(QStringLiteral("Select *  from ") + exams.tableName() +
          QStringLiteral(" where (Sinif=:sinif) and (SinavKD=:kod)"));
    q.bindValue(QStringLiteral(":sinif"), sinif);
    // True when at least one row matches the trimmed code; the exam being edited counts too if it
    // is already stored with that code.
    q.bindValue(QStringLiteral(":kod"), code.trimmed());
    q.open();
    return !q.eof();
}

void ExamDefinitionStore::save(const ExamTables& tables, const QList<Row>& rows) {
    Table& exams = *tables.exams;
    // Code and class are read from the pending exam row, so the formula rows are keyed by the
    // values about to be saved.
    const QString code = exams.asString(QStringLiteral("SinavKD"));
    const int sinif = static_cast<int>(exams.asInteger(QStringLiteral("Sinif")));

    TransactionGuard transaction(*exams.database());
    deleteExamRows(*tables.formulas, sinif, code);
    for (const Row& row : rows) {
        // Each insert lists Sinavkd and Sinif first, then the row's columns bound as :v0, :v1 and
        // so on; names[i + 2] skips the two fixed names. A row with two columns binds :kod,
        // :sinif, :v0 and :v1.
        QStringList columns = {QStringLiteral("Sinavkd"), QStringLiteral("Sinif")};
        QStringList names = {QStringLiteral(":kod"), QStringLiteral(":sinif")};
        for (int i = 0; i < row.size(); ++i) {
            columns << row[i].first;
            names << QStringLiteral(":v%1").arg(i);
        }
        Query ins(exams.database());
        ins.add(QStringLiteral("Insert Into ") + tables.formulas->tableName() +
                QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(")"));
        ins.add(QStringLiteral("Values (") + names.join(QStringLiteral(", ")) +
                QStringLiteral(")"));
        ins.bindValue(QStringLiteral(":kod"), code);
        ins.bindValue(QStringLiteral(":sinif"), sinif);
        for (int i = 0; i < row.size(); ++i)
            ins.bindValue(names[i + 2], row[i].second);
        ins.execute();
    }
    // The exam row is posted inside the same transaction, so a failing post undoes the formula
    // rows with it.
    exams.post();
    transaction.commit();
    tables.formulas->refresh();
}

void ExamDefinitionStore::remove(const ExamTables& tables) {
    Table& exams = *tables.exams;
    // With no rows or no current record there is nothing to delete, and no transaction is started.
    if (exams.recordCount() == 0 || exams.recNo() < 0)
        return;
    const QString code = exams.asString(QStringLiteral("SinavKD"));
    const int sinif = static_cast<int>(exams.asInteger(QStringLiteral("Sinif")));

    TransactionGuard transaction(*exams.database());
    deleteExamRows(*tables.results, sinif, code);
    deleteExamRows(*tables.formulas, sinif, code);
    exams.remove();
    transaction.commit();
    // Refreshed only after the commit, so the Tables reread what was actually stored.
    tables.results->refresh();
    tables.formulas->refresh();
}
