#pragma once

#include "YksTests.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class DataSet;
class Database;
class TDM;

// The values of one YKS exam definition that reading and scoring need, copied out of the
// shared exam table so that another window moving its cursor cannot change which keys a
// running read or evaluation uses.
struct YksExam {
    QString code; // SinavKD
    QString name; // SinavAd
    QDate date;   // SnvTar
    int sinif = 0;
    int dy = 4;
    // keys[test][0] booklet A, keys[test][1] booklet B; tests in YksTests order.
    std::array<std::array<QString, 2>, YksTests::kCount> keys;
    // Sub-subject question counts, per test in YksTests order (empty for Türkçe and
    // Temel Matematik).
    std::array<std::vector<int>, YksTests::kCount> counts;

    // The key of one test for booklet "A" or "B" (anything else is A).
    QString key(int test, const QString& booklet) const;
    // The eight keys of a booklet.
    std::array<QString, YksTests::kCount> keysFor(const QString& booklet) const;
    // A booklet B cannot be scored: the Türkçe, AYT Matematik and AYT Fen B keys are all blank.
    bool bookletBBlank() const;

    // Reads the current record of an exam table (or a query over YKSSNV).
    static YksExam fromCurrent(const DataSet& exams);
    // Reads the exam of this class and code straight from the database, without moving the
    // shared exam table. Nothing when there is no such exam.
    static std::optional<YksExam> find(TDM& dm, int sinif, const QString& code);
    static std::optional<YksExam> find(Database& db, int sinif, const QString& code);
};
