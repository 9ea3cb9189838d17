#pragma once

#include <QString>
#include <stdexcept>

// A spreadsheet import that stops: a box or a cell that does not hold what it must.
// The text is shown to the operator as it is.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};
