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
    // `value` rounded half away from zero to `decimals` places, in decimal: the stored value
    // is read as the decimal it was written as (15 significant digits), so 136.475 becomes
    // 136.48 although its binary double lies just below. Every printed and exported number
    // goes through this one rule.
    static double roundHalfAway(double value, int decimals);
    // Decimal places a display format shows for a number ("%2.2f" 2, "%d" 0, "0.0#" 2,
    // "#,##0" 0); -1 for no format or a format that does not show numbers. `grouping`: the
    // format groups thousands.
    static int shownDecimals(const QString& displayFormat, bool* grouping = nullptr);
    // Delphi FormatDateTime ("dd.mm.yyyy hh:nn:ss").
    static QString formatDateTime(const QString& pattern, const QDateTime& value);
};
