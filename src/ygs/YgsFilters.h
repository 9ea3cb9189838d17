#pragma once

#include <QString>

// Filter texts the YGS windows put on the shared tables. Values are quoted for the filter
// parser, which binds them.
class YgsFilters {
public:
    // YGSSNV of one class level.
    static QString classExams(int sinif);
    // YGSSONUC of one exam and class, optionally of one branch.
    static QString examResults(const QString& code, int sinif, const QString& branch = {});
    // Students of a class, optionally of one branch.
    static QString classStudents(int sinif, const QString& branch = {});
    // The six formula rows of one exam (YGSSNVFORMUL).
    static QString examFormulas(const QString& code, int sinif);
};
