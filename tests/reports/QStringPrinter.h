#pragma once

#include <QString>
#include <ostream>

// Readable GoogleTest messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
