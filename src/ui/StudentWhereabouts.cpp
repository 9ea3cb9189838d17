/*
 * Looks up the student's class and branch by number in a query of its own, then turns a mismatch
 * with the window's choice into a message worded by whether a branch was picked.
 */
#include "StudentWhereabouts.h"

#include "Query.h"
#include "TDM.h"

std::optional<QString> StudentWhereabouts::outsideChoice(TDM& dm, int ogrNo, const QString& sinif,
                                                         const QString& sube) {
    Query q(dm.database());
    q.add(QStringLiteral("Select Sinif, Sube From Ogrenci Where OgrNo = :no"));
    q.bindValue(QStringLiteral(":no"), ogrNo);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    bool inChoice = false;
    // One matching row is enough. With sinif empty and sube A, a row with branch A counts whatever
    // its class.
    for (q.first(); !q.eof(); q.next()) {
        const bool classMatches = sinif.isEmpty() || q.asString(QStringLiteral("Sinif")) == sinif;
        inChoice = inChoice ||
                   (classMatches && (sube.isEmpty() || q.asString(QStringLiteral("Sube")) == sube));
    }
    if (inChoice)
        return std::nullopt;
    const QString no = QString::number(ogrNo);
    if (!sube.isEmpty())
        return no + QStringLiteral(" Nolu öğrenci seçili şubede değil");
    return no + QStringLiteral(" Nolu öğrenci seçili sınıfta değil");
}
