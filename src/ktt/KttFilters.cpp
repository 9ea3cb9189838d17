/*
 * Builds filter texts as column-and-quoted-value pairs joined by And. The column names' letter
 * case differs between the texts, but every value goes through TDM::quoted.
 */
#include "KttFilters.h"

#include "TDM.h"

QString KttFilters::examResults(const QString& lesson, const QString& examCode) {
    return QStringLiteral("ders =") + TDM::quoted(lesson) + QStringLiteral(" And sinavkd=") +
           TDM::quoted(examCode);
}

QString KttFilters::branchResults(const QString& lesson, const QString& examCode,
                                  const QString& branch, const QString& cls) {
    // The terms come in the order exam code, lesson, branch, class, and the class term is added
    // even when cls is empty.
    return QStringLiteral("SinavKd =") + TDM::quoted(examCode) + QStringLiteral(" And Ders =") +
           TDM::quoted(lesson) + QStringLiteral(" And Sube =") + TDM::quoted(branch) +
           QStringLiteral(" And Sinif =") + TDM::quoted(cls);
}

QString KttFilters::branchStudents(const QString& branch, const QString& cls) {
    return QStringLiteral("Sube =") + TDM::quoted(branch) + QStringLiteral(" And Sinif =") +
           TDM::quoted(cls);
}

QString KttFilters::lessonExams(const QString& lesson) {
    return QStringLiteral("Ders =") + TDM::quoted(lesson);
}
