#pragma once

#include "AnswerKeyImportSettings.h"

#include <QString>
#include <functional>

class SheetContents;
class SpreadsheetReader;
class Table;

// Creates or updates the KTT exam definitions of one lesson from a worksheet, one exam a
// row: code, name and the booklet A key read from up to 46 cells. An existing exam is
// changed only when the question is answered Yes, and its key is then built anew.
class AnswerKeyImporter {
public:
    using Question = std::function<bool(const QString& text)>;

    static constexpr int MaxKeyCells = 46;

    struct Result {
        int added = 0;
        int updated = 0;
        int kept = 0;
    };

    explicit AnswerKeyImporter(Table* definitions);

    Result run(const SpreadsheetReader& reader, const AnswerKeyImportSettings& settings,
               const Question& ask);

    // The trimmed texts of the cells from `column` on (0-based), at most MaxKeyCells,
    // up to the first cell that is empty after trimming.
    static QString buildKey(const SheetContents& sheet, int row, int column);
    static QString existingQuestion(const QString& code);

private:
    Table* m_definitions;
};
