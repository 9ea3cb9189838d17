#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

class Query;
class Table;

// The tables of one exam family's definitions (YGS, YKS): the exams, the formula rows of
// each exam and the read results.
struct ExamTables {
    Table* exams = nullptr;
    Table* formulas = nullptr;
    Table* results = nullptr;
};

// What saving and deleting an exam definition does to the database, the same for every
// family that keeps formula rows beside its exams. Every value is bound; the table and
// column names come from the program, never from what the user typed.
class ExamDefinitionStore {
public:
    // One formula row: column names with their values.
    using Row = QList<QPair<QString, QVariant>>;

    // The default rows of a class in a family's defaults table (YGSFORMUL, YKSFORMUL), in
    // their natural order, opened.
    static std::unique_ptr<Query> classDefaults(const Table& defaults, int sinif);

    // Another exam of this class already has this code (trimmed).
    static bool codeTaken(const Table& exams, int sinif, const QString& code);

    // Saves the exam row being inserted or edited: the formula rows of its code and class are
    // replaced by `rows` (each gets Sinavkd and Sinif), then the exam row is posted. One
    // transaction: a failure leaves the stored exam and its formula rows as they were.
    static void save(const ExamTables& tables, const QList<Row>& rows);

    // Deletes the current exam with its results and formula rows (its own class and code
    // only), in one transaction.
    static void remove(const ExamTables& tables);
};
