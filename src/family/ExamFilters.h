#pragma once

#include <QString>

// Filter texts the YGS and YKS windows put on the shared tables (both families name their
// fields alike). Values are quoted for the filter parser, which binds them.
class ExamFilters {
public:
    // The exam table of one class level.
    static QString classExams(int sinif);
    // The results of one exam and class, optionally of one branch.
    static QString examResults(const QString& code, int sinif, const QString& branch = {});
    // Students of a class, optionally of one branch.
    static QString classStudents(int sinif, const QString& branch = {});
    // The formula rows of one exam.
    static QString examFormulas(const QString& code, int sinif);
};
