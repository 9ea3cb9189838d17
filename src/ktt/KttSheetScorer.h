#pragma once

#include "KttBand.h"
#include "KttScoring.h"

#include <QByteArray>
#include <QString>
#include <functional>

class SheetEvidence;
class TDM;
class Table;
struct KttExam;

// What happened to one decoded sheet.
struct KttStoreResult {
    enum class Status { Stored, StudentNotFound };
    Status status = Status::StudentNotFound;
    QString numberText;    // canonical integer text of the decoded number ("0" when unreadable)
    bool appended = false; // true when a new result record was created (a first read)
    qint64 rowId = 0;      // the stored result row
    KttScore score;
    KttBand band = KttBand::None;
    // The student as stored.
    int ogrNo = 0;
    QString ad;
    QString soyad;
    QString sinif;
    QString sube;
    QByteArray photo; // RESIMJPG, empty when none
};

// Looks up the student of a decoded sheet and appends or overwrites the one result record
// per lesson, exam and student. Shared by the reading window and the batch reader so both
// store exactly the same thing. The student is looked up within the filter on the student
// table given by setStudents() (the caller sets the branch filter when a branch is chosen).
//
// The result is found by lesson, exam and student in the whole table, not only among the rows
// the results' filter shows, and written in one write transaction begun with BEGIN IMMEDIATE
// (IdentityUpsert), so several stations reading into one data folder keep one row per student.
// A lock held by another station is waited for up to `writeBudgetMs`; then DatabaseBusyError.
// Afterwards the shared result table is refreshed and its current record is the stored row
// when its filter shows it.
class KttSheetScorer {
public:
    explicit KttSheetScorer(TDM& dm, int writeBudgetMs = 30000);

    // The table students are looked up in, within its filter: a reading window passes its own
    // cursor; by default the shared student table (the batch reader filters that one).
    void setStudents(Table* students) { m_students = students; }

    // Told before each pause while another station holds the lock.
    void setRetryObserver(std::function<void(int attempt, qint64 elapsedMs)> observer) {
        m_observer = std::move(observer);
    }

    // `evidence`: the sheet read, whose picture is kept with the result in the same write
    // when pictures are kept (without it an older picture of the result is removed).
    KttStoreResult store(const QString& decodedNumber, const QString& decodedBooklet,
                         const QString& answers, const KttExam& exam,
                         const SheetEvidence* evidence = nullptr);

    // Trimmed digits as an integer; anything that is not a whole number reads as 0.
    static int numberFromDecoded(const QString& decodedNumber);

private:
    TDM& m_dm;
    Table* m_students = nullptr;
    int m_writeBudgetMs;
    std::function<void(int, qint64)> m_observer;
};
