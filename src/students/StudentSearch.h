#pragma once

#include <QString>
#include <optional>

// The search boxes over the register's grid titles and the filter text each one gives
// the shared student table. Only one box filters at a time.
class StudentSearch {
public:
    enum class Box { Sinif, Sube, OgrNo, Ad, Soyad };

    // The box of a grid column, by its field name compared exactly ("Sinif", not "sinif");
    // other columns have none.
    static std::optional<Box> boxForField(const QString& field);

    // The filter for a box's text; none when the table is to stay unfiltered (a number
    // box whose text is empty or not a whole number).
    static std::optional<QString> filterFor(Box box, const QString& text);

    // Quoted for a filter text: in single quotes, inner quotes doubled.
    static QString quote(const QString& text);
};
