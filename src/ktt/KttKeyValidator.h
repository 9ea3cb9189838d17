#pragma once

#include <QValidator>

// Answer-key input: one character per question, the letters A to E or "*" for a cancelled
// question. Lower case is raised; anything else is refused, so a key never holds a letter
// that no marked answer could match.
class KttKeyValidator : public QValidator {
    Q_OBJECT
public:
    explicit KttKeyValidator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

    static bool isKeyCharacter(QChar c);
    // True when every character of the text is a key character (the empty text included).
    static bool isValidKey(const QString& key);
};
