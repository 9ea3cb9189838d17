#pragma once

#include <QList>
#include <QString>
#include <functional>

class DataSet;
class Database;

// The answer-choice frequency of one exam: per booklet and question, how many students
// answered right, wrong and chose each letter. Counted in memory over the result rows,
// then written into the scratch table Frekans in one transaction, so a school-sized exam
// takes no longer than reading its results.
class KttFrequency {
public:
    struct Row {
        QString booklet; // KT
        int question = 0;
        QString key; // the key letter of the question (DogruCevap)
        int right = 0;
        int wrong = 0;
        int letters[5] = {0, 0, 0, 0, 0}; // A..E
        int total = 0;                    // result rows counted
    };
    // After each result row: rows done, rows in all.
    using Progress = std::function<void(int done, int total)>;

    // Counts the rows of `results` (fields KT, SS, Cevap, DCevap), in the order a booklet
    // and question first occur. A blank answer counts as wrong and under no letter; answers
    // and keys are compared in upper case. Every question of the key has its row; a
    // cancelled one ("*") counts neither right nor wrong.
    static QList<Row> count(DataSet& results, const Progress& progress = {});
    // Replaces every record of Frekans with `rows` in one transaction.
    static void write(Database& db, const QList<Row>& rows);
};
