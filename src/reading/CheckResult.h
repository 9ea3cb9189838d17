#pragma once

#include <QString>

// One answer string checked against one key.
struct CheckResult {
    QString answers;  // right answers upper case, wrong answers lower case
    QString check;    // "D" right, "Y" wrong, "B" blank, "*" cancelled; one per key position
    int ss = 0;       // questions (KTT: less the cancelled ones)
    int d = 0;        // right
    int y = 0;        // wrong
    double n = 0;     // net, two decimals
    double puan = 0;  // KTT score, two decimals
    double yuzde = 0; // KTT percentage of the net, two decimals
};
