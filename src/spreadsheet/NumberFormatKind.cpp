#include "NumberFormatKind.h"

NumberFormatKind::Shown NumberFormatKind::ofBuiltin(size_t id) {
    // Built-in format numbers: 14-17 dates, 22 date and time, 18-21 and 45-47 times
    // (27-36 and 50-58 are the East Asian date forms).
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) ||
        (id >= 50 && id <= 58))
        return Shown::Date;
    if (id == 22)
        return Shown::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47))
        return Shown::Time;
    return Shown::Number;
}

NumberFormatKind::Shown NumberFormatKind::ofCode(const QString& code) {
    const QString lower = code.toLower();
    if (lower.isEmpty() || lower == QLatin1String("general") ||
        lower == QLatin1String("standard") || lower == QLatin1String("@"))
        return Shown::Number;
    // Only the first section counts (positive numbers); quoted text, escaped characters
    // and [colour]/[$-locale] parts are not format letters. [h], [mm], [ss] are times.
    bool dayOrYear = false, hourOrSecond = false, month = false, time = false;
    bool quoted = false;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar c = lower.at(i);
        if (quoted) {
            quoted = c != QLatin1Char('"');
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char(';')) {
            break;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = lower.indexOf(QLatin1Char(']'), i);
            const QString inside = lower.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (inside == QLatin1String("h") || inside == QLatin1String("hh") ||
                inside == QLatin1String("mm") || inside == QLatin1String("ss"))
                time = true;
            if (end < 0)
                break;
            i = end;
        } else if (c == QLatin1Char('d') || c == QLatin1Char('y')) {
            dayOrYear = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            hourOrSecond = true;
        } else if (c == QLatin1Char('m')) {
            month = true;
        }
    }
    // "m" is a month next to days and years, a minute next to hours and seconds.
    const bool date = dayOrYear || (month && !hourOrSecond);
    time = time || hourOrSecond;
    if (date && time)
        return Shown::DateTime;
    if (date)
        return Shown::Date;
    if (time)
        return Shown::Time;
    return Shown::Number;
}
