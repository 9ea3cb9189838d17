#pragma once

#include <QString>

// Filter texts the KTT reading window and the batch reader put on the shared tables.
// Values are quoted by the data module (single quotes, inner quotes doubled).
class KttFilters {
public:
    static QString examResults(const QString& lesson, const QString& examCode);
    static QString branchResults(const QString& lesson, const QString& examCode,
                                 const QString& branch, const QString& cls);
    static QString branchStudents(const QString& branch, const QString& cls);
    static QString lessonExams(const QString& lesson);
};
