#pragma once

#include "KttBand.h"
#include "KttScoring.h"

#include <QByteArray>
#include <QString>

class TDM;
struct KttExam;

// What happened to one decoded sheet.
struct KttStoreResult {
    enum class Status { Stored, StudentNotFound };
    Status status = Status::StudentNotFound;
    QString numberText;    // canonical integer text of the decoded number ("0" when unreadable)
    bool appended = false; // true when a new result record was created (a first read)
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
// store exactly the same thing. Works within the filters currently on the shared student and
// result tables (the caller sets the branch filter when a branch is chosen).
class KttSheetScorer {
public:
    explicit KttSheetScorer(TDM& dm);

    KttStoreResult store(const QString& decodedNumber, const QString& decodedBooklet,
                         const QString& answers, const KttExam& exam);

    // Trimmed digits as an integer; anything that is not a whole number reads as 0.
    static int numberFromDecoded(const QString& decodedNumber);

private:
    TDM& m_dm;
};
