#pragma once

#include <QLocale>
#include <QValidator>

// Turns the letters typed into a box into capitals the Turkish way (i -> İ, ı -> I), as
// the register keeps every name and address in capitals.
class UpperCaseValidator : public QValidator {
    Q_OBJECT
public:
    explicit UpperCaseValidator(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    static QString toUpper(const QString& text);
};
