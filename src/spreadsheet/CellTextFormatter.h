#pragma once

#include <QLocale>
#include <QString>

// Turns typed cell values into the text a user sees in the spreadsheet program: a whole
// number without a decimal part or digit grouping (student numbers must stay "1234"), a
// fraction with the locale's decimal separator, dates in the program's "dd.MM.yyyy".
class CellTextFormatter {
public:
    explicit CellTextFormatter(const QLocale& locale = QLocale());

    QString number(double value) const;
    QString boolean(bool value) const;
    QString dateTime(int year, int month, int day, int hour = 0, int minute = 0,
                     double second = 0) const;

    // "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" or "hh:mm:ss" as the .xls reader gives them.
    QString isoDateTime(const QString& iso) const;

    const QLocale& locale() const { return m_locale; }

private:
    QLocale m_locale;
};
