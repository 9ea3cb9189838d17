/*
 * Reads dates typed in a few forms into QDate and formats them back as dd.MM.yyyy; years outside
 * 1901 to 2999 and impossible days give an invalid date.
 */
#include "DateText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Years before this are no school's exam dates: the old "empty" marker was 1900.
constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2999;

int fullYear(const QString& digits) {
    const int year = digits.toInt();
    // Two digits are taken as 2000s: "26" is 2026; any length but 2 or 4 gives -1, which checked()
    // refuses.
    if (digits.size() == 2)
        return 2000 + year;
    return digits.size() == 4 ? year : -1;
}

QDate checked(int year, int month, int day) {
    if (year < kFirstYear || year > kLastYear)
        return {};
    return QDate(year, month, day); // invalid for 31.02 and the like
}

} // namespace

QDate DateText::parse(const QString& text, const QDate& today) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression allDigits(QStringLiteral("^\\d+$"));
    if (allDigits.match(t).hasMatch()) {
        // Typed without separators: ddMMyyyy or ddMMyy.
        if (t.size() != 8 && t.size() != 6)
            return {};
        return checked(fullYear(t.mid(4)), t.mid(2, 2).toInt(), t.left(2).toInt());
    }
    static const QRegularExpression separators(QStringLiteral("[./\\-\\s]+"));
    // A run of separators counts as one, so "13 . 12 . 2026" gives three parts.
    const QStringList parts = t.split(separators);
    static const QRegularExpression number(QStringLiteral("^\\d{1,4}$"));
    for (const QString& p : parts) {
        if (!number.match(p).hasMatch())
            return {};
    }
    // Two short parts are day and month in today's year: "13.12" in 2026 gives 13.12.2026.
    if (parts.size() == 2 && parts[0].size() <= 2 && parts[1].size() <= 2)
        return checked(today.year(), parts[1].toInt(), parts[0].toInt());
    // Day and month must be one or two digits; the year part is then checked by fullYear.
    if (parts.size() != 3 || parts[0].size() > 2 || parts[1].size() > 2)
        return {};
    return checked(fullYear(parts[2]), parts[1].toInt(), parts[0].toInt());
}

QString DateText::show(const QDate& date) {
    return date.isValid() ? date.toString(format()) : QString();
}
