#pragma once

#include "YgsScoring.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class SheetEvidence;
class TDM;
class Table;
struct YgsExam;
struct YgsFormulas;

// What happened to one decoded YGS sheet.
struct YgsStoreResult {
    enum class Status { Stored, StudentNotFound };
    Status status = Status::StudentNotFound;
    QString numberText;    // canonical integer text of the decoded number ("0" when unreadable)
    bool appended = false; // a new result record was created
    YgsScore score;
    int ogrNo = 0;
    QString ad;
    QString soyad;
    QString sinif;
    QString sube;
    QByteArray photo; // RESIMJPG, empty when none
};

// Looks up the student of a decoded YGS sheet and appends or overwrites the one result
// record per exam, class and student. Shared by the reading window and the batch reader.
// Students are looked up within the filter on the student table given by setStudents() (the
// caller restricts them to the class and branch); the result is found by its identity across the
// whole table and written under the write lock, waiting at most writeBudgetMs for another station.
class YgsSheetScorer {
public:
    explicit YgsSheetScorer(TDM& dm, int writeBudgetMs = 30000);

    // The table students are looked up in, within its filter: a reading window passes its own
    // cursor; by default the shared student table (the batch reader filters that one).
    void setStudents(Table* students) { m_students = students; }

    YgsStoreResult store(const QString& decodedNumber, const QString& decodedBooklet,
                         const QStringList& answers, const YgsExam& exam,
                         const YgsFormulas& formulas, const SheetEvidence* evidence = nullptr);

private:
    TDM& m_dm;
    Table* m_students = nullptr;
    int m_writeBudgetMs;
};
