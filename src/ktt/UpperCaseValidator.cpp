#include "UpperCaseValidator.h"

UpperCaseValidator::UpperCaseValidator(QObject* parent)
    : QValidator(parent), m_turkish(QLocale::Turkish, QLocale::Turkey) {}

QValidator::State UpperCaseValidator::validate(QString& input, int& pos) const {
    const QString raised = m_turkish.toUpper(input);
    // A few letters grow when raised (ß -> SS); keep the cursor behind what was typed.
    if (raised.size() != input.size())
        pos += int(raised.size() - input.size());
    input = raised;
    return Acceptable;
}
