#pragma once

#include <QString>
#include <optional>

// The whole numbers typed into number boxes or read from cells: optional sign and
// digits, spaces around them allowed. "12a", "12,5" and "" are not whole numbers.
class WholeNumber {
public:
    static std::optional<int> parse(const QString& text);
    // The number typed into an import box; an ImportError naming the box (label) otherwise.
    static int required(const QString& text, const QString& label);
};
