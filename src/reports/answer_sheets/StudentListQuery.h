#pragma once

#include <QString>

class Query;

// The student list of the answer-form window: every student, or those of one class and
// branch, ordered by class, branch and number. The class and branch texts are bound as
// values, so whatever a user types only ever selects.
class StudentListQuery {
public:
    // Closes `query`, gives it the statement and opens it. An empty text does not filter.
    static void list(Query& query, const QString& sinif, const QString& sube);
};
