/*
 * Imports students from a worksheet into the shared students table, keyed by student number. run
 * checks every box first, then walks the rows with the table's filter lifted. It skips rows with
 * no number, stops at a number that is not whole, and calls ask before changing an existing
 * student. Rows already posted stay stored when a later row stops the import.
 */
#include "StudentImporter.h"

#include "FilterSuspension.h"
#include "ImportError.h"
#include "SpreadsheetReader.h"
#include "Table.h"
#include "WholeNumber.h"

#include <algorithm>

namespace {

// A field column: 0-based, or -1 when the box leaves the field unmapped.
int fieldColumn(const QString& text) {
    const std::optional<int> value = WholeNumber::parse(text);
    // A field box that is empty, not a number, 0 or negative leaves the field unmapped instead of
    // failing, unlike the answer-key columns: "4" gives 3, while "0" and "x" give -1.
    return value && *value > 0 ? *value - 1 : -1;
}

QString cell(const SheetContents& sheet, int row, int column) {
    // An unmapped field reads as empty text, which setAsString then writes into that field.
    return column < 0 ? QString() : sheet.cellText(row, column);
}

} // namespace

StudentImporter::StudentImporter(Table* students) : m_students(students) {}

QString StudentImporter::existingQuestion(const QString& number) {
    return number + QStringLiteral(" Nolu Öğrenci Zaten Mevcut") + QLatin1Char('\n') +
           QStringLiteral("Bu Kaydı Degiştirmek İstiyormusunuz ?");
}

StudentImporter::Result StudentImporter::run(const SpreadsheetReader& reader,
                                             const StudentImportMapping& mapping,
                                             const Question& ask) {
    // Every box that must hold a number is read before anything is stored.
    const int sheetNumber = WholeNumber::required(mapping.sheet, QStringLiteral("Çalışma Sayfası"));
    const int firstRow = WholeNumber::required(mapping.firstRow, QStringLiteral("Başlangıç Satırı"));
    const int lastRow = WholeNumber::required(mapping.lastRow, QStringLiteral("Bitiş Satırı"));
    // The number column is required: "0" gives -1 and is refused below, and text that is not a
    // number fails inside WholeNumber::required.
    const int numberColumn = WholeNumber::required(mapping.number, QStringLiteral("Öğrenci No")) - 1;
    if (numberColumn < 0)
        throw ImportError(QStringLiteral("Lütfen öğrenci numaralarının bulunduğu sütunu "
                                         "giriniz (Öğrenci No)."));
    const int nameColumn = fieldColumn(mapping.name);
    const int surnameColumn = fieldColumn(mapping.surname);
    const int classColumn = fieldColumn(mapping.className);
    const int branchColumn = fieldColumn(mapping.branch);
    const int phoneColumn = fieldColumn(mapping.parentPhone);

    const SheetContents& sheet = reader.dataSheet(sheetNumber - 1);
    // Rows below the last filled row hold nothing; they need not be visited.
    const int last = std::min(lastRow, sheet.usedRange().lastRow + 1);

    Result result;
    FilterSuspension allStudents(m_students);
    // With lastRow 0 no row is visited. A firstRow of 0 starts at row 1, so titles on that row
    // would stop the import there as a bad number.
    for (int row = std::max(firstRow, 1); row <= last; ++row) {
        const int r = row - 1;
        const QString numberText = cell(sheet, r, numberColumn).trimmed();
        if (numberText.isEmpty()) {
            ++result.skipped;
            continue;
        }
        // The trimmed text must parse as a whole number. "12a" stops the whole import here, while
        // the rows before it are already posted.
        const std::optional<int> number = WholeNumber::parse(numberText);
        if (!number)
            throw ImportError(QStringLiteral("%1. satırdaki öğrenci numarası '%2' geçerli bir tam "
                                             "sayı değil.\nAktarma bu satırda durduruldu; önceki "
                                             "satırlar kaydedildi.")
                                  .arg(row)
                                  .arg(numberText));

        // The lookup uses the parsed number, while the question quotes the cell's trimmed text.
        if (m_students->locate(QStringLiteral("OgrNo"), {*number})) {
            if (!ask(existingQuestion(numberText))) {
                ++result.kept;
                continue;
            }
            m_students->edit();
            ++result.updated;
        } else {
            m_students->append();
            ++result.added;
        }
        try {
            m_students->setAsString(QStringLiteral("Ad"), cell(sheet, r, nameColumn));
            m_students->setAsString(QStringLiteral("Soyad"), cell(sheet, r, surnameColumn));
            m_students->setAsString(QStringLiteral("Sinif"), cell(sheet, r, classColumn));
            m_students->setAsString(QStringLiteral("Sube"), cell(sheet, r, branchColumn));
            m_students->setAsString(QStringLiteral("VeliTel"), cell(sheet, r, phoneColumn));
            // OgrNo is set after the other fields. For an edited record it is the same number the
            // record was found by.
            m_students->setValue(QStringLiteral("OgrNo"), *number);
            m_students->post();
        } catch (...) {
            // Whatever stopped this row, its half-filled record is not left pending.
            if (m_students->state() != Table::State::Browse)
                m_students->cancel();
            throw;
        }
    }
    return result;
}
