#pragma once

#include "ExamFamily.h"
#include "LayoutField.h"
#include "SheetKind.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The geometry of one sheet kind: every field as percentages of the frame rectangle the
// reader finds (x of its width, y of its height). One definition serves the reader and the
// sheet renderer, so printing and reading share one geometry.
//
// Field names:
//   Ktt25:  "number" (4 columns), "booklet", "answers1"
//   Ktt100: "number" (5 columns), "booklet", "answers1" .. "answers4"
//   Ygs:    "number" (5 rows, digit 1 first), "turkce", "sosyal", "matematik", "fen",
//           "booklet" (column 40, "B  A")
//   Yks:    "number", "mark" (column 12, "2   1"), "block1" .. "block4", "booklet"
// The fields are listed in reading order.
class SheetLayout {
public:
    // One printed bubble position, for drawing (spaces of an alphabet are skipped).
    struct Bubble {
        QString field;
        int item = 0;   // row (row reader) or column (column reader) of the field
        int choice = 0; // index into the field's alphabet
        QChar symbol;
        double xPercent = 0;
        double yPercent = 0;
    };

    static const SheetLayout& forKind(SheetKind kind);

    SheetKind kind() const { return m_kind; }
    ExamFamily family() const { return sheetKindFamily(m_kind); }
    const std::vector<LayoutField>& fields() const { return m_fields; }
    // The named field; throws std::out_of_range for an unknown name.
    const LayoutField& field(const QString& name) const;
    bool hasField(const QString& name) const;
    // Names of the answer fields in the order their strings are reported (KTT: block 1 to
    // 4; YGS: Türkçe, Sosyal, Matematik, Fen; YKS: block 1 to 4).
    QStringList answerFieldNames() const;
    // Every printed bubble of every field.
    std::vector<Bubble> bubbles() const;
    // The printed bubble's diameter and the distance between neighbouring bubble centres,
    // as shares of the frame's width.
    double bubbleShareOfWidth() const;
    double pitchShareOfWidth() const;

    // Percent of a frame extent to a pixel position on the cropped sheet: the product
    // rounded to the nearest integer with halves to the even neighbour, then the shift.
    static int toPixel(int extent, double percent, int shift);
    static std::vector<int> toPixels(int extent, const std::vector<double>& percents, int shift);

    // The sheet kind whose ratio window (all bounds exclusive) holds width / height, within
    // the family; nothing for a height below 1 or no match. Compared exactly in integers so
    // that a ratio of exactly a bound never matches.
    static std::optional<SheetKind> kindForFrame(ExamFamily family, int width, int height);

private:
    SheetLayout(SheetKind kind, std::vector<LayoutField> fields);

    SheetKind m_kind;
    std::vector<LayoutField> m_fields;
};
