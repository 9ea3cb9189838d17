#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The sort orders of the KTT reports: the item the user chooses, the result column it sorts
// on and the clause it adds. Numbers, names and surnames sort upwards; net, score and
// percentage downwards, so the best student comes first.
class KttReportOrder {
public:
    struct Item {
        QString text;   // as the window lists it
        QString column; // SnvSonuc column
        bool descending;
    };

    static const QList<Item>& items();
    static QStringList texts();
    // The window's first choice.
    static QString defaultText() { return QStringLiteral("Öğrenci Puan Sıralı Liste"); }

    // The clause for an item (by its text, or by its column for scripts); "" for no item.
    // Nothing for a text that names no item.
    static std::optional<QString> clause(const QString& itemOrColumn);
};
