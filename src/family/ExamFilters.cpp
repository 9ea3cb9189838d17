/*
 * Builds the filter texts that the exam windows set on the shared tables, joining the conditions
 * with "And" and quoting text values through TDM::quoted.
 */
#include "ExamFilters.h"

#include "TDM.h"

QString ExamFilters::classExams(int sinif) {
    return QStringLiteral("Sinif =") + QString::number(sinif);
}

QString ExamFilters::examResults(const QString& code, int sinif, const QString& branch) {
    if (!branch.isEmpty())
        return QStringLiteral("SinavKd =") + TDM::quoted(code) + QStringLiteral(" And Sube =") +
               TDM::quoted(branch) + QStringLiteral(" And Sinif =") + QString::number(sinif);
    return QStringLiteral("SinavKd =") + TDM::quoted(code) + QStringLiteral(" And Sinif =") +
           QString::number(sinif);
}

QString ExamFilters::classStudents(int sinif, const QString& branch) {
    // Here the class number is quoted as text, while the other filters write it as a bare number.
    QString f = QStringLiteral("Sinif =") + TDM::quoted(QString::number(sinif));
    if (!branch.isEmpty())
        f += QStringLiteral(" And Sube=") + TDM::quoted(branch);
    return f;
}

QString ExamFilters::examFormulas(const QString& code, int sinif) {
    return QStringLiteral("SinavKd=") + TDM::quoted(code) + QStringLiteral(" And Sinif=") +
           QString::number(sinif);
}
