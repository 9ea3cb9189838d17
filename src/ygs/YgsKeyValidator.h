#pragma once

#include <QValidator>

// A YGS answer key: up to 40 characters, the letters A to E or "*" for a cancelled
// question. Lower case is raised; anything else is refused.
class YgsKeyValidator : public QValidator {
    Q_OBJECT
public:
    explicit YgsKeyValidator(QObject* parent = nullptr) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override;
};
