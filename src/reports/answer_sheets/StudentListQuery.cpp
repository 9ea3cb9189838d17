/*
 * Rebuilds and reopens the student query. "Where 1=1" lets each filter that is present join as an
 * "And" clause, and only present filters are bound, so an empty class or branch leaves every row
 * in.
 */
#include "StudentListQuery.h"

#include "Query.h"

void StudentListQuery::list(Query& query, const QString& sinif, const QString& sube) {
    query.close();
    query.clear();
    query.add(QStringLiteral("Select * From Ogrenci Where 1=1 "));
    if (!sinif.isEmpty())
        query.add(QStringLiteral("And Sinif=:sinif"));
    if (!sube.isEmpty())
        query.add(QStringLiteral(" And Sube=:sube"));
    query.add(QStringLiteral("Order By Sinif,Sube,OgrNo"));
    if (!sinif.isEmpty())
        query.bindValue(QStringLiteral("sinif"), sinif);
    if (!sube.isEmpty())
        query.bindValue(QStringLiteral("sube"), sube);
    query.open();
}
