/*
 * Turns raw cell values into display text for the spreadsheet readers. Numbers keep whole values
 * as plain digits and fractions use the locale with fifteen significant digits. Date parts become
 * "dd.MM.yyyy" text with an optional "HH:mm:ss" time. ISO text is parsed and sent through the same
 * date formatting.
 */
#include "CellTextFormatter.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>

CellTextFormatter::CellTextFormatter(const QLocale& locale) : m_locale(locale) {
    // Without grouping, 1234.5 in a Turkish locale shows as "1234,5" rather than "1.234,5".
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
}

QString CellTextFormatter::number(double value) const {
    if (std::isnan(value))
        return QStringLiteral("#SAYI!");
    if (std::isinf(value))
        return QStringLiteral("#SAYI/0!");
    // 2^53: every whole number below it is exact in a double.
    if (value == std::floor(value) && std::fabs(value) < 9007199254740992.0) {
        if (value == 0)
            return QStringLiteral("0");
        // Printing through qint64 avoids exponent form, so 1e15 shows as "1000000000000000".
        return QString::number(qint64(value));
    }
    // Fifteen significant digits, as spreadsheet programs show them: 0.1 + 0.2 is "0,3".
    return m_locale.toString(value, 'g', 15);
}

QString CellTextFormatter::boolean(bool value) const {
    return value ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ");
}

QString CellTextFormatter::dateTime(int year, int month, int day, int hour, int minute,
                                    double second) const {
    const QDate date(year, month, day);
    // Seconds are clamped to 0..59 before rounding, so 30.5 becomes 31 and 59.7 stays 59.
    const int wholeSeconds = int(std::lround(std::clamp(second, 0.0, 59.0)));
    const QTime time(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59), wholeSeconds);
    // Exactly midnight counts as no time, so a date-only value shows just its day.
    const bool hasTime = time.isValid() && time != QTime(0, 0);
    if (!date.isValid())
        return hasTime ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
    const QString dateText = date.toString(QStringLiteral("dd.MM.yyyy"));
    return hasTime ? dateText + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"))
                   : dateText;
}

QString CellTextFormatter::isoDateTime(const QString& iso) const {
    const QString text = iso.trimmed();
    // Only text with a dash at index 4 is read as a date; a bare "hh:mm:ss" time fails this and
    // comes back trimmed but otherwise unchanged.
    if (text.size() >= 10 && text.at(4) == QLatin1Char('-')) {
        const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            return text;
        QTime time;
        // The time is read from positions 11 to 18, whatever character separates it from the date.
        if (text.size() >= 19)
            time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
        return dateTime(date.year(), date.month(), date.day(), time.isValid() ? time.hour() : 0,
                        time.isValid() ? time.minute() : 0, time.isValid() ? time.second() : 0);
    }
    return text;
}
