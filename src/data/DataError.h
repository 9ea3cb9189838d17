#pragma once

#include <QString>
#include <stdexcept>

// Every failure of the data layer (engine errors, bad filters, unknown fields, closed
// tables) is thrown as a DataError; the application's general handler shows message().
class DataError : public std::runtime_error {
public:
    explicit DataError(const QString& message);

    QString message() const { return m_message; }

private:
    QString m_message;
};
