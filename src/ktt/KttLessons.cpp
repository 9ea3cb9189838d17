/*
 * Reads every lesson name through a fresh query, drops empty names and repeats, then sorts the
 * rest with a Turkish collator used as the comparison.
 */
#include "KttLessons.h"

#include "Query.h"
#include "TDM.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

QStringList KttLessons::names(TDM& dm) {
    QStringList names;
    Query q(dm.database());
    q.add(QStringLiteral("Select DersAdi From Dersler"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        names << q.value(QStringLiteral("DersAdi")).toString();
    q.close();
    names.removeAll(QString());
    names.removeDuplicates();
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    std::sort(names.begin(), names.end(), collator);
    return names;
}
