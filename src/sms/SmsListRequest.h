#pragma once

#include <QString>

// What the operator chose for the list of students to message.
struct SmsListRequest {
    QString messageType; // "GENEL", "KTT", "YGS", "YKS"; empty = no template chosen
    QString examCode;    // SinavKd of the chosen exam ("" = none)
    QString lesson;      // Ders of the chosen KTT exam
    QString classLevel;  // "" = all
    QString branch;      // "" = all
};
