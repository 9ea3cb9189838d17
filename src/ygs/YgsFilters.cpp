/*
 * Builds the filter expressions, as text, that restrict the exam, result, student and formula
 * tables to one class, exam or branch. Codes and branches go through TDM::quoted.
 */
#include "YgsFilters.h"

#include "TDM.h"

QString YgsFilters::classExams(int sinif) {
    return QStringLiteral("Sinif =") + QString::number(sinif);
}

QString YgsFilters::examResults(const QString& code, int sinif, const QString& branch) {
    // An empty branch means every branch of the class, so the Sube condition is left out.
    if (!branch.isEmpty())
        return QStringLiteral("SinavKd =") + TDM::quoted(code) + QStringLiteral(" And Sube =") +
               TDM::quoted(branch) + QStringLiteral(" And Sinif =") + QString::number(sinif);
    return QStringLiteral("SinavKd =") + TDM::quoted(code) + QStringLiteral(" And Sinif =") +
           QString::number(sinif);
}

QString YgsFilters::classStudents(int sinif, const QString& branch) {
    // Here the class number is passed through TDM::quoted as text, unlike in the other filters.
    QString f = QStringLiteral("Sinif =") + TDM::quoted(QString::number(sinif));
    if (!branch.isEmpty())
        f += QStringLiteral(" And Sube=") + TDM::quoted(branch);
    return f;
}

QString YgsFilters::examFormulas(const QString& code, int sinif) {
    return QStringLiteral("SinavKd=") + TDM::quoted(code) + QStringLiteral(" And Sinif=") +
           QString::number(sinif);
}
