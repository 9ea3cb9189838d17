#pragma once

#include <QString>

class Database;

// Lesson names were once stored in exams and results at 20 characters, while the lesson
// list holds up to 30: "Türk Dili ve Edebiyatı" became "Türk Dili ve Edebiya", and the
// exam no longer matched its lesson anywhere. This gives such rows their whole name back
// where exactly one lesson of "Dersler" starts with the cut text; an ambiguous or unknown
// text is left as it is (and written to the data folder's log).
class CutLessonRepair {
public:
    static constexpr int kOldWidth = 20;
    // Repairs `table` (a table with a "Ders" field); returns the number of rows changed.
    static int repair(Database& db, const QString& table);
};
