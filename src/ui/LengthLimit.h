#pragma once

#include <QString>

class QLineEdit;

// A line edit holds at most as many characters as its field stores. A keystroke or a paste
// beyond that is refused with a note at the edit itself, instead of the text being cut
// without a word and stored shorter than the user believes (an exam code cut to its first
// 30 characters is then found by nobody).
class LengthLimit {
public:
    static QString message(int maxLength) {
        return QStringLiteral("Bu alana en fazla %1 karakter yazılabilir.").arg(maxLength);
    }
    static void apply(QLineEdit* edit, int maxLength);
};
