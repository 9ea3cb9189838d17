/*
 * Maps each sort choice of the reports window to a fixed result column and direction, and builds
 * the Order By clause only from that table.
 */
#include "KttReportOrder.h"

const QList<KttReportOrder::Item>& KttReportOrder::items() {
    static const QList<Item> list = {
        {QStringLiteral("Öğrenci Numara Sıralı Liste"), QStringLiteral("OgrNo"), false},
        {QStringLiteral("Öğrenci Ad Sıralı Liste"), QStringLiteral("ad"), false},
        {QStringLiteral("Öğrenci Soyad Sıralı Liste"), QStringLiteral("Soyad"), false},
        {QStringLiteral("Öğrenci Net Sıralı Liste"), QStringLiteral("N"), true},
        {QStringLiteral("Öğrenci Puan Sıralı Liste"), QStringLiteral("Puan"), true},
        {QStringLiteral("Öğrenci Yüzde Sıralı Liste"), QStringLiteral("Yuzde"), true},
    };
    return list;
}

QStringList KttReportOrder::texts() {
    QStringList out;
    for (const Item& i : items())
        out << i.text;
    return out;
}

// The input is trimmed first. It matches an item's text exactly or its column ignoring case. For
// example, "puan" gives "Order By Puan Desc" and "OgrNo" gives "Order By OgrNo". A blank input
// gives an empty clause, and an unknown one gives nullopt.
std::optional<QString> KttReportOrder::clause(const QString& itemOrColumn) {
    const QString wanted = itemOrColumn.trimmed();
    if (wanted.isEmpty())
        return QString();
    for (const Item& i : items()) {
        if (i.text == wanted || i.column.compare(wanted, Qt::CaseInsensitive) == 0)
            // The column comes from the fixed list above, never from the request.
            return QStringLiteral("Order By ") + i.column +
                   (i.descending ? QStringLiteral(" Desc") : QString());
    }
    return std::nullopt;
}
