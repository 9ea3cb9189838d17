/*
 * Turns report values into text according to a display format. format chooses the path: an empty
 * format or a null value goes through ReportExpression::toText, and a format containing '%' goes
 * to the printf-like formatPercent. Dates and times go to formatDateTime, which uses Turkish month
 * and day names, and numbers go to formatFloat's sectioned pictures. Before printing, numbers are
 * rounded half away from zero by roundHalfAway, working on their 15-digit decimal form.
 * shownDecimals reads both format kinds to report how many decimals a format shows and whether it
 * groups digits.
 */
#include "ReportValueFormatter.h"

#include "ReportExpression.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace {

QLocale plainLocale(const QLocale& locale, bool grouping) {
    QLocale l = locale;
    // OmitGroupSeparator drops the thousands separators but keeps the locale's decimal point.
    l.setNumberOptions(grouping ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return l;
}

QString pad(const QString& text, int width, bool leftJustify) {
    // The width only pads the text and never truncates it.
    if (width <= text.size())
        return text;
    return leftJustify ? text.leftJustified(width) : text.rightJustified(width);
}

// One "%[-][width][.prec]type" spec at `pos` (pointing at '%'); returns its length or 0.
int percentSpec(const QString& f, int pos, bool* left, int* width, int* prec, QChar* type) {
    // For "%-8.2f" this sets left, width 8, precision 2 and type 'f', and it returns 6.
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
    // The type letter is matched without regard to case. An unknown letter returns 0, which makes
    // the caller print the '%' literally.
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
    if (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime) {
        // A date alone is taken at midnight and a time alone is put on a fixed date, so
        // formatDateTime always reads one QDateTime.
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
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        // "%%" produces a single '%'.
        if (i + 1 < format.size() && format[i + 1] == QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        bool left;
        int width, prec;
        QChar type;
        const int len = percentSpec(format, i, &left, &width, &prec, &type);
        // Only the first valid spec is filled in. For any later or invalid spec, only the '%' is
        // copied, and the following characters are copied as ordinary text.
        if (len == 0 || used) {
            out += c;
            continue;
        }
        used = true;
        i += len - 1;
        QString text;
        bool numOk = false;
        const double v = ReportExpression::toNumber(value, &numOk);
        switch (type.unicode()) {
        case 'f':
        case 'n':
        case 'm': {
            // The default is 2 places; 'n' and 'm' group digits and 'f' does not. For example,
            // 1234.565 with "%.2f" gives 1234.57.
            const int places = prec < 0 ? 2 : prec;
            text = numOk ? plainLocale(locale, type != QLatin1Char('f'))
                               .toString(roundHalfAway(v, places), 'f', places)
                         : ReportExpression::toText(value, locale);
            break;
        }
        case 'd':
        case 'u':
            // The value is truncated toward zero, so −3.7 gives −3. A precision pads with zeros,
            // so 42 with "%.4d" gives "0042".
            text = numOk ? QString::number(qint64(std::trunc(v)))
                         : ReportExpression::toText(value, locale);
            if (numOk && prec > 0 && text.size() < prec)
                text = text.rightJustified(prec, QLatin1Char('0'));
            break;
        case 'g':
            text = numOk ? plainLocale(locale, false).toString(v, 'g', prec < 0 ? 15 : prec)
                         : ReportExpression::toText(value, locale);
            break;
        case 'e':
            text = numOk ? plainLocale(locale, false).toString(v, 'e', prec < 0 ? 15 : prec)
                         : ReportExpression::toText(value, locale);
            break;
        case 'x':
            // The value is truncated by the cast and printed in uppercase hexadecimal, so 255
            // gives "FF".
            text = numOk ? QString::number(qint64(v), 16).toUpper()
                         : ReportExpression::toText(value, locale);
            break;
        default: // 's'
            text = ReportExpression::toText(value, locale);
            // For text, the precision sets the maximum number of characters kept.
            if (prec >= 0)
                text = text.left(prec);
            break;
        }
        out += pad(text, width, left);
    }
    return out;
}

double ReportValueFormatter::roundHalfAway(double value, int decimals) {
    // Non-finite values, zero and decimal counts outside 0 to 15 are returned unchanged.
    if (!std::isfinite(value) || value == 0 || decimals < 0 || decimals > 15)
        return value;
    // d.dddddddddddddde±x: the 15 significant digits the value was written with.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const int ePos = int(e.indexOf(QLatin1Char('e')));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    int point = e.mid(ePos + 1).toInt() + 1; // digits before the decimal point
    // 0.00456 is 4.56e-3, which gives point −2. Two zeros are prepended and point becomes 0, so
    // the digits read as .00456….
    if (point <= 0) {
        digits.prepend(QString(-point, QLatin1Char('0')));
        point = 0;
    } else if (point > digits.size()) {
        digits.append(QString(point - int(digits.size()), QLatin1Char('0')));
    }
    const int keep = point + decimals;
    if (keep >= digits.size())
        return value;
    QString kept = digits.left(keep);
    if (digits.at(keep) >= QLatin1Char('5')) {
        int i = int(kept.size()) - 1;
        // This is the carry step. For 9.995 at 2 places, "999" becomes "000" and then "1000" with
        // point 2, which reads as 10.00.
        while (i >= 0 && kept.at(i) == QLatin1Char('9'))
            kept[i--] = QLatin1Char('0');
        if (i < 0) {
            kept.prepend(QLatin1Char('1'));
            ++point;
        } else {
            kept[i] = QChar(kept.at(i).unicode() + 1);
        }
    }
    const QString intPart = point > 0 ? kept.left(point) : QStringLiteral("0");
    const double rounded =
        (intPart + QLatin1Char('.') + kept.mid(point) + QLatin1Char('0')).toDouble();
    // For example, −0.004 at 2 places keeps "00" with a next digit of '4', so rounded is 0.
    if (rounded == 0)
        return 0.0; // never "-0,00"
    return value < 0 ? -rounded : rounded;
}

int ReportValueFormatter::shownDecimals(const QString& displayFormat, bool* grouping) {
    if (grouping)
        *grouping = false;
    // −1 means the decimal count cannot be told from the format; grouping is then reported as
    // false.
    if (displayFormat.isEmpty())
        return -1;
    const int percent = int(displayFormat.indexOf(QLatin1Char('%')));
    if (percent >= 0) {
        bool left;
        int width, prec;
        QChar type;
        if (!percentSpec(displayFormat, percent, &left, &width, &prec, &type))
            return -1;
        if (type == QLatin1Char('d') || type == QLatin1Char('u'))
            return 0;
        if (type == QLatin1Char('f') || type == QLatin1Char('n') || type == QLatin1Char('m')) {
            if (grouping)
                *grouping = type != QLatin1Char('f');
            return prec < 0 ? 2 : prec;
        }
        return -1;
    }
    // A FormatFloat picture: its first section's places after the point.
    const QString section = displayFormat.split(QLatin1Char(';')).value(0);
    // The picture is either digits containing at least one '0' with an optional fraction, or '#'
    // and ',' only with a required fraction. For "#,##0.00" the match gives dot 5 and size 8, so
    // the result is 2 with grouping.
    static const QRegularExpression picture(
        QStringLiteral("[#0,]*0[#0,]*(\\.[0#]*)?|[#,]+(\\.[0#]+)"));
    const QRegularExpressionMatch m = picture.match(section);
    if (!m.hasMatch())
        return -1;
    if (grouping)
        *grouping = m.captured(0).contains(QLatin1Char(','));
    const int dot = int(m.captured(0).indexOf(QLatin1Char('.')));
    return dot < 0 ? 0 : int(m.captured(0).size()) - dot - 1;
}

QString ReportValueFormatter::formatFloat(const QString& pattern, double value,
                                          const QLocale& locale) {
    // Sections: positive;negative;zero.
    const QStringList sections = pattern.split(QLatin1Char(';'));
    // An empty negative or zero section falls back to the first section. With a negative section,
    // the number is printed without its sign, and the section's own text supplies any sign.
    QString section = sections.value(0);
    bool negativeSection = false;
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        negativeSection = true;
    } else if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        section = sections[2];
    }

    // Split into prefix, number picture and suffix; quoted text is literal.
    QString prefix, suffix, picture;
    bool inQuote = false;
    QChar quote;
    int stage = 0; // 0 prefix, 1 picture, 2 suffix
    for (const QChar c : section) {
        // Quoted text goes to the prefix before the picture and to the suffix after it. A quote
        // met inside the picture ends the picture.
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
        // Picture characters that come after the picture has ended are kept as suffix text.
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
    const bool grouping = intPart.contains(QLatin1Char(','));
    // "#,##0.0#" gives minInt 1, minFrac 1, maxFrac 2 and grouping on.
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int minFrac = int(fracPart.count(QLatin1Char('0')));
    const int maxFrac = minFrac + int(fracPart.count(QLatin1Char('#')));

    const double absValue = negativeSection ? std::fabs(value) : value;
    // The value is rounded to the most decimals the picture allows and printed without grouping or
    // sign. The sign is added back at the end.
    QString text = plainLocale(locale, false)
                       .toString(std::fabs(roundHalfAway(absValue, maxFrac)), 'f', maxFrac);
    // The split uses the locale's decimal point, which is the same one plainLocale prints with.
    const QChar dec = locale.decimalPoint().at(0);
    QString intDigits = text, fracDigits;
    const int decPos = text.indexOf(dec);
    if (decPos >= 0) {
        intDigits = text.left(decPos);
        fracDigits = text.mid(decPos + 1);
    }
    // Optional '#' places drop their trailing zeros, while '0' places keep theirs: 2.50 with
    // "0.0#" gives "2.5".
    while (fracDigits.size() > minFrac && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    // A lone zero integer is kept only when the integer part of the picture has a '0', so 0.5 with
    // "#.00" gives ".50".
    if (intDigits == QLatin1String("0") && minInt == 0)
        intDigits.clear();
    if (intDigits.size() < minInt)
        intDigits = intDigits.rightJustified(minInt, QLatin1Char('0'));
    // Digits are grouped in threes from the right with the locale's group separator. 1234567
    // becomes "1,234,567" in a locale that groups with ','.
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
    // A picture made only of optional places can print nothing for zero, so "0" is used instead.
    if (number.isEmpty())
        number = QStringLiteral("0");
    // Once the integer digits are grouped, toInt fails on the separator, so the check for a
    // nonzero digit is what catches them. −0.4 with "0" prints "0" with no sign.
    const bool negative =
        absValue < 0 && (!fracDigits.isEmpty() || intDigits.toInt() != 0 ||
                         number.contains(QRegularExpression(QStringLiteral("[1-9]"))));
    // The minus sign goes in front of the prefix.
    return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

QString ReportValueFormatter::formatDateTime(const QString& pattern, const QDateTime& value) {
    // Month and day names always come from the Turkish locale, whatever locale the caller uses
    // elsewhere.
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool lastWasHour = false;
    int i = 0;
    const QString p = pattern;
    // The helper counts how many times the same letter repeats from i, ignoring case.
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < p.size() && p[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < p.size()) {
        const QChar c = p[i].toLower();
        // Quoted text is copied as it is; an unclosed quote copies the rest of the pattern.
        if (p[i] == QLatin1Char('\'') || p[i] == QLatin1Char('"')) {
            const int end = p.indexOf(p[i], i + 1);
            out += p.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? int(p.size()) : end + 1;
            continue;
        }
        int n = 0;
        if (c == QLatin1Char('y')) {
            n = run(c);
            // One or two 'y' give a two-digit year; three or more give the full year.
            out += n <= 2 ? QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0'))
                          : QString::number(d.year());
        } else if (c == QLatin1Char('m')) {
            n = run(c);
            // After an hour token, 'm' or 'mm' means minutes, so "hh:mm" shows minutes while
            // "dd.mm.yyyy" shows the month. Spaces and colons do not reset this.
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
            if (n >= 4)
                out += tr.dayName(d.dayOfWeek());
            else if (n == 3)
                out += tr.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += n == 2 ? QString::number(d.day()).rightJustified(2, QLatin1Char('0'))
                              : QString::number(d.day());
        } else if (c == QLatin1Char('h')) {
            n = run(c);
            out += n >= 2 ? QString::number(t.hour()).rightJustified(2, QLatin1Char('0'))
                          : QString::number(t.hour());
        } else if (c == QLatin1Char('n')) {
            // 'n' always stands for minutes, whatever comes before it.
            n = run(c);
            out += n >= 2 ? QString::number(t.minute()).rightJustified(2, QLatin1Char('0'))
                          : QString::number(t.minute());
        } else if (c == QLatin1Char('s')) {
            n = run(c);
            out += n >= 2 ? QString::number(t.second()).rightJustified(2, QLatin1Char('0'))
                          : QString::number(t.second());
        } else {
            // Any other character is copied literally, one at a time.
            out += p[i];
            n = 1;
        }
        if (c != QLatin1Char(' ') && c != QLatin1Char(':'))
            lastWasHour = c == QLatin1Char('h');
        i += n;
    }
    return out;
}
