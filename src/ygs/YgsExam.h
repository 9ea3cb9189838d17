#pragma once

#include "YgsTests.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

class DataSet;
class TDM;

// The values of one YGS exam definition that reading and scoring need, copied out of the
// shared exam table so that another window moving its cursor cannot change which keys a
// running read or evaluation uses.
struct YgsExam {
    QString code; // SinavKD
    QString name; // SinavAd
    QDate date;   // SnvTar
    int sinif = 0;
    // keys[test][0] booklet A, keys[test][1] booklet B; tests in YgsTests order.
    std::array<std::array<QString, 2>, YgsTests::kCount> keys;
    // Sub-subject question counts, per test in YgsTests order.
    std::array<std::vector<int>, YgsTests::kCount> counts;
    int dy = 4;

    // The four keys of booklet "A" or "B".
    std::array<QString, YgsTests::kCount> keysFor(const QString& booklet) const;
    // All four booklet-B keys are blank after trimming.
    bool bookletBBlank() const;

    // Reads the current record of an exam table (or query over YGSSNV).
    static YgsExam fromCurrent(const DataSet& exams);
    // Reads the exam of this class and code straight from the database, without moving the
    // shared exam table. Nothing when there is no such exam.
    static std::optional<YgsExam> find(TDM& dm, int sinif, const QString& code);
};
