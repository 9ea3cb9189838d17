#pragma once

#include <QDate>
#include <QString>

// Dates as people type them into a date box: "13.12.2026", "13122026", "13/12/2026",
// "13-12-26", "1.2.2026" and, without a year, "13.12" (this year). Shown always as
// dd.MM.yyyy, the program's one date format.
class DateText {
public:
    static QString format() { return QStringLiteral("dd.MM.yyyy"); }

    // The date meant by the text, or an invalid QDate when the text is empty or cannot be
    // understood as a date. `today` fills a missing year.
    static QDate parse(const QString& text, const QDate& today = QDate::currentDate());
    static QString show(const QDate& date);
};
