#pragma once

#include "StudentImportMapping.h"

#include <QString>
#include <optional>

class SheetContents;

// Finds the title row of a class list ("No", "Adı", "Soyadı", "Sınıf", "Şube",
// "Veli Tel" and their usual variants) near the top of a worksheet, and turns it into a
// mapping: the titled columns, the rows from the one under the titles to the last filled
// row. A row is a title row when it names the student number and at least one other field.
class StudentHeaderRow {
public:
    // Rows searched from the top.
    static constexpr int SearchedRows = 15;

    struct Found {
        int row = 0; // 1-based row of the titles
        StudentImportMapping mapping;
    };

    static std::optional<Found> find(const SheetContents& sheet);

    // The field a title names: "OgrNo", "OgrAd", "OgrSoyad", "Sinif", "Sube", "VeliTel",
    // or empty for any other title.
    static QString fieldOf(const QString& title);
};
