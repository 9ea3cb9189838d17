/*
 * Turns a report value into display text in one of three styles: a printf-like spec with a single
 * value, a numeric picture of '0', '#', '.' and ',' with positive, negative and zero sections, or
 * a date-time picture. format picks the style from the format text and the value's type. Where a
 * style cannot apply, the value's plain text is used instead. Separators come from the given
 * locale, but month and day names are always Turkish.
 */
#include "ReportValueFormatter.h"

#include "ReportExpression.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace {

QLocale plainLocale(const QLocale& locale, bool grouping) {
    QLocale l = locale;
    l.setNumberOptions(grouping ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return l;
}

QString pad(const QString& text, int width, bool leftJustify) {
    if (width <= text.size())
        return text;
    return leftJustify ? text.leftJustified(width) : text.rightJustified(width);
}

// One "%[-][width][.prec]type" spec at `pos` (pointing at '%'); returns its length or 0.
int percentSpec(const QString& f, int pos, bool* left, int* width, int* prec, QChar* type) {
    // Example: "%-8.2f" at pos 0 sets left, width 8, prec 2, type 'f' and returns 6. prec stays -1
    // without a dot; an unknown type letter or the end of text gives 0.
    int i = pos + 1;
    *left = false;
    *width = 0;
    *prec = -1;
    if (i < f.size() && f[i] == QLatin1Char('-')) {
        *left = true;
        ++i;
    }
    while (i < f.size() && f[i].isDigit())
        *width = *width * 10 + f[i++].digitValue();
    if (i < f.size() && f[i] == QLatin1Char('.')) {
        ++i;
        *prec = 0;
        while (i < f.size() && f[i].isDigit())
            *prec = *prec * 10 + f[i++].digitValue();
    }
    if (i >= f.size())
        return 0;
    const QChar t = f[i].toLower();
    if (QStringLiteral("dfngesmux").contains(t)) {
        *type = t;
        return i - pos + 1;
    }
    return 0;
}

} // namespace

QString ReportValueFormatter::format(const QVariant& value, const QString& displayFormat,
                                     const QLocale& locale) {
    if (displayFormat.isEmpty() || value.isNull())
        return ReportExpression::toText(value, locale);
    if (displayFormat.contains(QLatin1Char('%')))
        return formatPercent(displayFormat, value, locale);
    const int type = value.typeId();
    // A date alone becomes midnight of that day and a time alone is put on 30 December 1899, so
    // one date-time picture serves all three types.
    if (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime) {
        QDateTime dt = value.toDateTime();
        if (type == QMetaType::QDate)
            dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (type == QMetaType::QTime)
            dt = QDateTime(QDate(1899, 12, 30), value.toTime());
        return formatDateTime(displayFormat, dt);
    }
    if (ReportExpression::isNumber(value))
        return formatFloat(displayFormat, ReportExpression::toNumber(value), locale);
    return ReportExpression::toText(value, locale);
}

QString ReportValueFormatter::formatPercent(const QString& format, const QVariant& value,
                                            const QLocale& locale) {
    QString out;
    bool used = false;
    // Only the first valid spec takes the value and '%%' gives one '%'. An invalid or later spec
    // keeps its '%' and following letters as text, e.g. "%d of %d" with 5 gives "5 of %d".
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        bool left;
        int width, prec;
        QChar type;
        const int len = percentSpec(format, i, &left, &width, &prec, &type);
        if (len == 0 || used) {
            out += c;
            continue;
        }
        used = true;
        i += len - 1;
        QString text;
        bool numOk = false;
        // Every numeric type falls back to the value's text when it is not a number.
        const double v = ReportExpression::toNumber(value, &numOk);
        switch (type.unicode()) {
        case 'f':
            text = numOk ? plainLocale(locale, false).toString(v, 'f', prec < 0 ? 2 : prec)
                         : ReportExpression::toText(value, locale);
            break;
        case 'n':
        case 'm':
            text = numOk ? plainLocale(locale, true).toString(v, 'f', prec < 0 ? 2 : prec)
                         : ReportExpression::toText(value, locale);
            break;
        case 'd':
        case 'u':
            // Truncates toward zero; a precision pads with zeros, e.g. "%.3d" with 7 gives "007".
            text = numOk ? QString::number(qint64(std::trunc(v)))
                         : ReportExpression::toText(value, locale);
            if (numOk && prec > 0 && text.size() < prec)
                text = text.rightJustified(prec, QLatin1Char('0'));
            break;
        case 'g':
            // 'g' and 'e' use 15 for a missing precision.
            text = numOk ? plainLocale(locale, false).toString(v, 'g', prec < 0 ? 15 : prec)
                         : ReportExpression::toText(value, locale);
            break;
        case 'e':
            text = numOk ? plainLocale(locale, false).toString(v, 'e', prec < 0 ? 15 : prec)
                         : ReportExpression::toText(value, locale);
            break;
        case 'x':
            text = numOk ? QString::number(qint64(v), 16).toUpper()
                         : ReportExpression::toText(value, locale);
            break;
        default: // 's'
            text = ReportExpression::toText(value, locale);
            if (prec >= 0)
                text = text.left(prec);
            break;
        }
        // The width pads with spaces, on the right when '-' was given.
        out += pad(text, width, left);
    }
    return out;
}

QString ReportValueFormatter::formatFloat(const QString& pattern, double value,
                                          const QLocale& locale) {
    // Sections: positive;negative;zero.
    const QStringList sections = pattern.split(QLatin1Char(';'));
    // A negative or zero section is used only when present and non-empty; otherwise the first
    // section serves all values.
    QString section = sections.value(0);
    bool negativeSection = false;
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        // In the negative section no minus sign is added, so the section's own text must show it.
        negativeSection = true;
    } else if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        section = sections[2];
    }

    // Split into prefix, number picture and suffix; quoted text is literal.
    QString prefix, suffix, picture;
    bool inQuote = false;
    QChar quote;
    int stage = 0; // 0 prefix, 1 picture, 2 suffix
    // Picture characters before any other text form the number. The first other character after
    // them, or a quote, starts the suffix, and quoted text is always literal, e.g. "'TL '#,##0"
    // gives the prefix "TL ".
    for (const QChar c : section) {
        if (inQuote) {
            if (c == quote)
                inQuote = false;
            else
                (stage == 0 ? prefix : suffix) += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            inQuote = true;
            quote = c;
            if (stage == 1)
                stage = 2;
            continue;
        }
        const bool pic = c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') ||
                         c == QLatin1Char(',');
        if (pic && stage < 2) {
            stage = 1;
            picture += c;
        } else {
            if (stage == 1)
                stage = 2;
            (stage == 0 ? prefix : suffix) += c;
        }
    }
    if (picture.isEmpty())
        return prefix + suffix;

    const int dot = picture.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? picture : picture.left(dot);
    const QString fracPart = dot < 0 ? QString() : picture.mid(dot + 1);
    // Only the presence of a ',' in the integer part turns grouping on; its positions are ignored
    // and groups are always of three.
    const bool grouping = intPart.contains(QLatin1Char(','));
    // '0' counts give the minimum digits and '#' adds optional decimals, e.g. "#,##0.0#" gives
    // minInt 1, minFrac 1, maxFrac 2.
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int minFrac = int(fracPart.count(QLatin1Char('0')));
    const int maxFrac = minFrac + int(fracPart.count(QLatin1Char('#')));

    // absValue keeps the sign unless the negative section is in use; its sign is tested again
    // below to add a minus.
    const double absValue = negativeSection ? std::fabs(value) : value;
    QString text = plainLocale(locale, false).toString(std::fabs(absValue), 'f', maxFrac);
    const QChar dec = locale.decimalPoint().at(0);
    QString intDigits = text, fracDigits;
    const int decPos = text.indexOf(dec);
    if (decPos >= 0) {
        intDigits = text.left(decPos);
        fracDigits = text.mid(decPos + 1);
    }
    // Trailing zeros beyond minFrac are dropped, e.g. 2.5 under "0.##" prints "2.50" and keeps
    // "2.5".
    while (fracDigits.size() > minFrac && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    // With no '0' before the point a zero integer part vanishes, e.g. 0.5 under "#.##" gives ".5"
    // in a locale using a point.
    if (intDigits == QLatin1String("0") && minInt == 0)
        intDigits.clear();
    if (intDigits.size() < minInt)
        intDigits = intDigits.rightJustified(minInt, QLatin1Char('0'));
    // Inserts the locale's separator every three digits from the right, e.g. 1234567 gives
    // 1,234,567 in a comma locale.
    if (grouping && intDigits.size() > 3) {
        const QString sep = locale.groupSeparator();
        QString grouped;
        int count = 0;
        for (int i = int(intDigits.size()) - 1; i >= 0; --i) {
            grouped.prepend(intDigits[i]);
            if (++count % 3 == 0 && i > 0)
                grouped.prepend(sep);
        }
        intDigits = grouped;
    }
    QString number = intDigits;
    if (!fracDigits.isEmpty())
        number += dec + fracDigits;
    // An all-'#' picture on zero would print nothing, so "0" is shown instead.
    if (number.isEmpty())
        number = QStringLiteral("0");
    // The minus goes before the prefix. With no fraction digits left, a number that rounds to zero
    // gets none, e.g. -0.3 under "0" gives "0".
    const bool negative =
        absValue < 0 && (!fracDigits.isEmpty() || intDigits.toInt() != 0 ||
                         number.contains(QRegularExpression(QStringLiteral("[1-9]"))));
    return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

QString ReportValueFormatter::formatDateTime(const QString& pattern, const QDateTime& value) {
    // Month and day names are always Turkish.
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool lastWasHour = false;
    int i = 0;
    const QString p = pattern;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < p.size() && p[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < p.size()) {
        const QChar c = p[i].toLower();
        // Quoted text is copied as is, and an unclosed quote takes the rest of the pattern. The
        // update below is skipped, so quoted text does not end an hour.
        if (p[i] == QLatin1Char('\'') || p[i] == QLatin1Char('"')) {
            const int end = p.indexOf(p[i], i + 1);
            out += p.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? int(p.size()) : end + 1;
            continue;
        }
        int n = 0;
        if (c == QLatin1Char('y')) {
            n = run(c);
            // One or two 'y' give the year modulo 100, zero-padded; three or more give the full
            // year.
            out += n <= 2 ? QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0'))
                          : QString::number(d.year());
        } else if (c == QLatin1Char('m')) {
            n = run(c);
            // One or two 'm' right after an hour mean minutes, with spaces and colons between
            // allowed: "hh:mm" shows minutes but "hh.mm" shows the month. mmm and mmmm give month
            // names.
            if (lastWasHour && n <= 2)
                out += n == 2 ? QString::number(t.minute()).rightJustified(2, QLatin1Char('0'))
                              : QString::number(t.minute());
            else if (n >= 4)
                out += tr.monthName(d.month());
            else if (n == 3)
                out += tr.monthName(d.month(), QLocale::ShortFormat);
            else
                out += n == 2 ? QString::number(d.month()).rightJustified(2, QLatin1Char('0'))
                              : QString::number(d.month());
        } else if (c == QLatin1Char('d')) {
            n = run(c);
            // dddd and ddd give the weekday's full and short name; d and dd give the day number.
            if (n >= 4)
                out += tr.dayName(d.dayOfWeek());
            else if (n == 3)
                out += tr.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += n == 2 ? QString::number(d.day()).rightJustified(2, QLatin1Char('0'))
                              : QString::number(d.day());
        } else if (c == QLatin1Char('h')) {
            n = run(c);
            // Hours are 24-hour; 'n' gives minutes anywhere and 's' gives seconds.
            out += n >= 2 ? QString::number(t.hour()).rightJustified(2, QLatin1Char('0'))
                          : QString::number(t.hour());
        } else if (c == QLatin1Char('n')) {
            n = run(c);
            out += n >= 2 ? QString::number(t.minute()).rightJustified(2, QLatin1Char('0'))
                          : QString::number(t.minute());
        } else if (c == QLatin1Char('s')) {
            n = run(c);
            out += n >= 2 ? QString::number(t.second()).rightJustified(2, QLatin1Char('0'))
                          : QString::number(t.second());
        } else {
            // Any other character is copied and, unless it is a space or colon, ends a preceding
            // hour.
            out += p[i];
            n = 1;
        }
        if (c != QLatin1Char(' ') && c != QLatin1Char(':'))
            lastWasHour = c == QLatin1Char('h');
        i += n;
    }
    return out;
}
