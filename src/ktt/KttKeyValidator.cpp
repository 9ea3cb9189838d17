#include "KttKeyValidator.h"

KttKeyValidator::KttKeyValidator(QObject* parent) : QValidator(parent) {}

QValidator::State KttKeyValidator::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    QString raised = input;
    for (QChar& c : raised) {
        // Only the Latin letters a to e are raised; a Turkish dotless or dotted i stays as
        // typed and is refused below.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('e'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    const int invalid = invalidCount(raised);
    if (invalid > m_tolerated)
        return Invalid;
    // Characters of a stored key that are removed may not come back.
    m_tolerated = invalid;
    input = raised;
    return invalid == 0 ? Acceptable : Intermediate;
}

void KttKeyValidator::tolerate(const QString& storedKey) {
    m_tolerated = invalidCount(storedKey);
}

int KttKeyValidator::invalidCount(const QString& key) {
    int n = 0;
    for (const QChar c : key) {
        if (!isKeyCharacter(c))
            ++n;
    }
    return n;
}

bool KttKeyValidator::isKeyCharacter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('E')) || c == QLatin1Char('*');
}

bool KttKeyValidator::isValidKey(const QString& key) {
    for (const QChar c : key) {
        if (!isKeyCharacter(c))
            return false;
    }
    return true;
}
