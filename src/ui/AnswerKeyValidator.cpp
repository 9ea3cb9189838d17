/*
 * Refuses texts longer than m_maxLength or holding anything but A to E and "*"; letters are raised
 * in place, so "ab*" becomes "AB*".
 */
#include "AnswerKeyValidator.h"

QValidator::State AnswerKeyValidator::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    if (input.size() > m_maxLength)
        return Invalid;
    for (QChar& c : input) {
        const QChar u = c.toUpper();
        if (u != QLatin1Char('*') && (u < QLatin1Char('A') || u > QLatin1Char('E')))
            return Invalid;
        c = u;
    }
    return Acceptable;
}
