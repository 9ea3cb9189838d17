#pragma once

#include "YksScoring.h"

#include <QString>
#include <QVariant>
#include <functional>

// The YKSSONUC fields of the scoring: what a stored row gives the scoring, and what the
// scoring writes back (keys, answers and verdicts of the eight tests, every count and net,
// the totals and the scores that have a value).
class YksResultWriter {
public:
    using Getter = std::function<QVariant(const QString& field)>;
    using Setter = std::function<void(const QString& field, const QVariant& value)>;

    // The keys, answers, question counts and scores stored in a row.
    static YksRowInput read(const Getter& get);
    static void write(const Setter& set, const YksScore& score);
};
