#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class TDM;
class Table;

// The values of one KTT exam definition that reading and scoring need. Copied out of the
// shared exam table so that another window moving that table's cursor cannot change which
// keys a running read or re-evaluation uses.
struct KttExam {
    QString code;    // SinavKd
    QString name;    // SinavAdi
    QString lesson;  // Ders
    QDate date;      // SinavTar (may be null)
    QString keys[4]; // CevapA .. CevapD
    double maxPuan = 100.0;
    int dy = 0;

    // Key of booklet "A".."D" (exact letter); empty for any other text.
    QString keyFor(const QString& booklet) const;
    QStringList keyList() const { return {keys[0], keys[1], keys[2], keys[3]}; }

    // Reads the current record of the exam table.
    static KttExam fromCurrent(const Table& exams);
    // Reads the exam of this lesson and code straight from the database, without moving the
    // shared exam table's cursor or caring about its filter (another window may be browsing
    // it). Nothing when there is no such exam.
    static std::optional<KttExam> find(TDM& dm, const QString& lesson, const QString& code);
};
