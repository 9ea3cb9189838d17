#pragma once

#include "ReportTemplate.h"

#include <QString>

// The item analysis of a class for 40 questions from `firstQuestion` (1, 41 or 81): every
// student's answer to each question, the key in the header, and per question the number
// of right, wrong and blank answers with the share right. The counting is done by the
// before-print handler named after the template ("RDetayBeforePrint" ...).
class RDetayTemplate {
public:
    static constexpr int Columns = 40;
    static ReportTemplate make(const QString& name, int firstQuestion);
    static ReportTemplate makeRDetay() { return make(QStringLiteral("RDetay"), 1); }
    static ReportTemplate makeRDetay1() { return make(QStringLiteral("RDetay1"), 41); }
    static ReportTemplate makeRDetay2() { return make(QStringLiteral("RDetay2"), 81); }
};
