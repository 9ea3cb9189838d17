#include "UpperCaseValidator.h"

UpperCaseValidator::UpperCaseValidator(QObject* parent) : QValidator(parent) {}

QString UpperCaseValidator::toUpper(const QString& text) {
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toUpper(text);
}

QValidator::State UpperCaseValidator::validate(QString& input, int& pos) const {
    const QString upper = toUpper(input);
    // Capitals never change the length in Turkish, so the cursor stays where it was.
    if (upper.size() == input.size())
        input = upper;
    (void)pos;
    return Acceptable;
}
