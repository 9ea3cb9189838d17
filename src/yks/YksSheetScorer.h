#pragma once

#include "YksScoring.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class SheetEvidence;
class TDM;
class Table;
struct YksExam;

// What happened to one decoded YKS sheet.
struct YksStoreResult {
    enum class Status { Stored, StudentNotFound };
    Status status = Status::StudentNotFound;
    QString numberText;    // canonical integer text of the decoded number ("0" when unreadable)
    bool tyt = true;       // a first-session sheet (mark "1"); else the second session
    QString booklet;       // the booklet used: "A" or "B"
    bool appended = false; // a new result row was created
    qint64 rowId = 0;      // the stored result row
    YksScore score;        // the whole row as stored: both sessions' tests, totals, scores
    int ogrNo = 0;
    QString ad;
    QString soyad;
    QString sinif;
    QString sube;
    QByteArray photo; // RESIMJPG, empty when none
};

// Looks up the student of a decoded YKS sheet and stores its session into the one result row
// per exam, class and student: the sheet's four tests get this booklet's keys and the read
// answers, the other session's tests keep what was stored when its sheet was read, and the
// whole row is scored again. Shared by the reading window and the batch reader.
//
// Students are looked up within the filter on the student table given by setStudents() (the caller
// restricts them to the class and branch). The row is read, scored and written in one write
// transaction (BEGIN IMMEDIATE), so two stations storing the two sheets of one student at the same
// moment never lose one of them; a lock held elsewhere is waited for up to writeBudgetMs.
class YksSheetScorer {
public:
    explicit YksSheetScorer(TDM& dm, int writeBudgetMs = 30000);

    // The table students are looked up in, within its filter: a reading window passes its own
    // cursor; by default the shared student table (the batch reader filters that one).
    void setStudents(Table* students) { m_students = students; }

    void setRetryObserver(std::function<void(int attempt, qint64 elapsedMs)> observer) {
        m_observer = std::move(observer);
    }

    // `mark` is the sheet-type mark, "1" or "2"; `blocks` the four answer blocks as read.
    YksStoreResult store(const QString& decodedNumber, const QString& mark,
                         const QString& decodedBooklet, const QStringList& blocks,
                         const YksExam& exam, const SheetEvidence* evidence = nullptr);

private:
    TDM& m_dm;
    Table* m_students = nullptr;
    int m_writeBudgetMs;
    std::function<void(int, qint64)> m_observer;
};
