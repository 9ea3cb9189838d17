#pragma once

#include "ReportTemplate.h"

// The answer-choice frequency of one exam: per booklet and question the right and wrong
// counts and how many chose each letter, each with its share of the booklet's results.
class RFrekansTemplate {
public:
    static ReportTemplate make();
};
