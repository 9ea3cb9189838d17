#pragma once

#include <QString>
#include <QVariant>
#include <functional>

struct YgsScore;
class Table;

// Writes a scored YGS sheet into the current result record (which must be in edit or insert
// state): booklet, the keys, answers and verdicts of the four tests, every count and net,
// the totals and the scores that have a formula row.
class YgsResultWriter {
public:
    static void write(Table& results, const YgsScore& score);
    // The same fields through any setter (a row stored by its identity, for instance).
    static void write(const std::function<void(const QString&, const QVariant&)>& set,
                      const YgsScore& score);
};
