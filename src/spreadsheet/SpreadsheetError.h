#pragma once

#include <QString>
#include <stdexcept>

// Every failure of reading a workbook, with a Turkish text the windows show as it is.
class SpreadsheetError : public std::runtime_error {
public:
    enum class Kind {
        FileNotFound,
        Unreadable,
        NotSpreadsheet,
        Corrupt,
        PasswordProtected,
        NoSheets,
        SheetOutOfRange,
        EmptySheet,
        TooLarge,
    };

    SpreadsheetError(Kind kind, const QString& message);

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};
