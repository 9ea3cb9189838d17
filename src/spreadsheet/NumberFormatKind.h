#pragma once

#include <QString>
#include <cstddef>

// What a number format makes of a number: the number itself, or a date, a time or both
// (dates are kept as day numbers and are dates only through their format).
class NumberFormatKind {
public:
    enum class Shown { Number, Date, Time, DateTime };

    // A format code such as "dd.mm.yyyy", "hh:mm", "0.00" or "General".
    static Shown ofCode(const QString& code);
    // The spreadsheet programs' built-in format numbers (14 is a short date, and so on).
    static Shown ofBuiltin(size_t id);
};
