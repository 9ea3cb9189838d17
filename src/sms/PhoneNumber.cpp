#include "PhoneNumber.h"

std::optional<QString> PhoneNumber::mobile(const QString& stored) {
    QString digits;
    const QString text = stored.trimmed();
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
        else if (c == QLatin1Char('+') && digits.isEmpty() && i == 0)
            continue;
        else if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
                 c == QLatin1Char('(') || c == QLatin1Char(')'))
            continue;
        else
            return std::nullopt;
    }
    const bool plus = text.startsWith(QLatin1Char('+'));
    if (plus && !digits.startsWith(QLatin1String("90")))
        return std::nullopt;
    if (digits.size() == 12 && digits.startsWith(QLatin1String("90")))
        digits = digits.mid(2);
    else if (!plus && digits.size() == 11 && digits.startsWith(QLatin1Char('0')))
        digits = digits.mid(1);
    if (digits.size() != 10 || !digits.startsWith(QLatin1Char('5')))
        return std::nullopt;
    return digits;
}
