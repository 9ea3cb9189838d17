#pragma once

#include <QString>
#include <vector>

// How a field's bubbles are decoded: the row reader reads one character per row (its
// bubbles run across the row), the column reader one character per column.
enum class ReadDirection { Rows, Columns };

// One decodable field of a sheet (student number, booklet, an answer block ...), in
// percentages of the frame. Row reader: row r lies at ys[r] and its bubbles at
// xs[0..alphabet.size()-1]. Column reader: column c lies at xs[c] and its bubbles at
// ys[0..alphabet.size()-1]. A space in the alphabet is a position that reads as blank and
// carries no printed bubble.
struct LayoutField {
    QString name;
    ReadDirection direction = ReadDirection::Rows;
    std::vector<double> xs;
    std::vector<double> ys;
    QString alphabet;
    int count = 0;

    // Percent position of bubble `choice` of item `item` (row or column index).
    double xPercent(int item, int choice) const {
        return direction == ReadDirection::Rows ? xs[choice] : xs[item];
    }
    double yPercent(int item, int choice) const {
        return direction == ReadDirection::Rows ? ys[item] : ys[choice];
    }
};
