#pragma once

#include "StudentImportMapping.h"

#include <QString>
#include <functional>

class SpreadsheetReader;
class Table;

// Adds or updates students of the shared student table from the rows of a worksheet.
// A row whose number cell is blank is skipped; an existing student is changed only when
// the question is answered Yes. A box or a number cell that does not hold a whole number
// stops the import with an ImportError: the rows stored before stay stored and nothing is
// left pending in the table.
class StudentImporter {
public:
    using Question = std::function<bool(const QString& text)>;

    struct Result {
        int added = 0;
        int updated = 0;
        int kept = 0;    // existing students the operator chose not to change
        int skipped = 0; // rows with a blank number cell
    };

    explicit StudentImporter(Table* students);

    Result run(const SpreadsheetReader& reader, const StudentImportMapping& mapping,
               const Question& ask);

    static QString existingQuestion(const QString& number);

private:
    Table* m_students;
};
