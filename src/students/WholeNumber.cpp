/*
 * Parses trimmed text as a base-10 int, giving no value for blank text, stray characters or a
 * number outside int range; required turns that absence into an ImportError naming the box.
 */
#include "WholeNumber.h"

#include "ImportError.h"

std::optional<int> WholeNumber::parse(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

int WholeNumber::required(const QString& text, const QString& label) {
    const std::optional<int> value = parse(text);
    if (!value)
        throw ImportError(QStringLiteral("'%1' geçerli bir tam sayı değil (%2).").arg(text, label));
    return *value;
}
