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

    // A key stored earlier (brought in from a spreadsheet, say) may hold other characters.
    // Its owner can still correct the rest and remove those one by one, but never add one:
    // call this with the stored key when it is shown for editing.
    void tolerate(const QString& storedKey);

    static bool isKeyCharacter(QChar c);
    static int invalidCount(const QString& key);
    // True when every character of the text is a key character (the empty text included).
    static bool isValidKey(const QString& key);

private:
    mutable int m_tolerated = 0;
};
