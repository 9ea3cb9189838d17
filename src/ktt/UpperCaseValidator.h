#pragma once

#include <QLocale>
#include <QValidator>

// Raises whatever is typed to upper case with the Turkish rules (i -> İ, ı -> I), as the
// exam codes and names are kept.
class UpperCaseValidator : public QValidator {
    Q_OBJECT
public:
    explicit UpperCaseValidator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    QLocale m_turkish;
};
