#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

// Display formats of report texts, as Delphi reports write them:
//   "%2.2f" fixed decimals, "%2.2n" with thousands grouping, "%d" integer, "%g", "%s";
//   "0.00", "#,##0.00", "0" FormatFloat patterns; "dd.mm.yyyy", "hh:nn" for dates.
// Decimal and grouping separators come from the locale (Turkish: "1.234,50").
class ReportValueFormatter {
public:
    static QString format(const QVariant& value, const QString& displayFormat,
                          const QLocale& locale);
    // Delphi Format with one argument ("%2.2f", "%5d", "%s").
    static QString formatPercent(const QString& format, const QVariant& value,
                                 const QLocale& locale);
    // Delphi FormatFloat ("0.00", "#,##0.##", "0").
    static QString formatFloat(const QString& pattern, double value, const QLocale& locale);
    // Delphi FormatDateTime ("dd.mm.yyyy hh:nn:ss").
    static QString formatDateTime(const QString& pattern, const QDateTime& value);
};
