/*
 * Turns a hand-typed number into ten mobile digits. One pass collects the digits, skipping
 * separators and a leading plus. A 90 or 0 prefix is then cut, and the length and first digit are
 * tested. Each failure returns the reason text shown to the operator.
 */
#include "PhoneNumber.h"

std::optional<QString> PhoneNumber::mobile(const QString& stored) {
    return check(stored).mobile;
}

PhoneNumber::Verdict PhoneNumber::check(const QString& stored) {
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return {std::nullopt, QStringLiteral("veli numarası yok")};
    QString digits;
    // A '+' anywhere but the first character is rejected like a letter.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
        else if (c == QLatin1Char('+') && i == 0)
            continue;
        else if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
                 c == QLatin1Char('(') || c == QLatin1Char(')'))
            continue;
        else
            return {std::nullopt, QStringLiteral("numarada harf ya da geçersiz işaret var")};
    }
    const bool plus = text.startsWith(QLatin1Char('+'));
    if (plus && !digits.startsWith(QLatin1String("90")))
        return {std::nullopt, QStringLiteral("yurt dışı numarası")};
    // Worked example: "+90 (532) 123-45-67" gives 905321234567, twelve digits, so 90 is cut to
    // 5321234567; "05321234567" loses its 0 instead. Twelve digits starting 90 are cut whether or
    // not a plus was typed.
    if (digits.size() == 12 && digits.startsWith(QLatin1String("90")))
        digits = digits.mid(2);
    else if (!plus && digits.size() == 11 && digits.startsWith(QLatin1Char('0')))
        digits = digits.mid(1);
    if (digits.size() != 10)
        return {std::nullopt, QStringLiteral("hane sayısı yanlış (alan kodu ile 10 hane olmalı)")};
    const QChar first = digits.front();
    if (first == QLatin1Char('2') || first == QLatin1Char('3') || first == QLatin1Char('4'))
        return {std::nullopt, QStringLiteral("sabit hat numarası, cep telefonu değil")};
    if (first != QLatin1Char('5'))
        return {std::nullopt, QStringLiteral("cep telefonu numarası değil")};
    return {digits, QString()};
}
