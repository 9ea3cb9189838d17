#pragma once

#include <QValidator>

// An answer key of the YGS and YKS exams: at most `maxLength` characters, the letters A to
// E or "*" for a cancelled question. Lower case is raised; anything else is refused.
class AnswerKeyValidator : public QValidator {
    Q_OBJECT
public:
    explicit AnswerKeyValidator(int maxLength, QObject* parent = nullptr)
        : QValidator(parent), m_maxLength(maxLength) {}
    State validate(QString& input, int& pos) const override;

private:
    int m_maxLength;
};
