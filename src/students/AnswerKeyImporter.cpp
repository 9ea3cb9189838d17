/*
 * Turns the answer-key import window's boxes into exam definitions. run checks every number box,
 * picks the data sheet, then walks the rows from the first row to the last one that can hold data.
 * Each row's code is looked up together with the lesson. A found exam is edited only when ask
 * returns true; otherwise a new record is appended, and the fields are set and posted one row at a
 * time. A FilterSuspension lifts the shared table's filter for the whole walk, and a failing row
 * cancels its pending record before the error goes on.
 */
#include "AnswerKeyImporter.h"

#include "FilterSuspension.h"
#include "ImportError.h"
#include "SpreadsheetReader.h"
#include "Table.h"
#include "WholeNumber.h"

#include <algorithm>

namespace {

// Turns a 1-based column box into a 0-based index, so "3" gives 2. A box that is not a number
// fails inside WholeNumber::required, and 0 or less is refused here.
int requiredColumn(const QString& text, const QString& label) {
    const int column = WholeNumber::required(text, label);
    if (column < 1)
        throw ImportError(
            QStringLiteral("Sütun numarası 1 ya da daha büyük olmalı (%1).").arg(label));
    return column - 1;
}

} // namespace

AnswerKeyImporter::AnswerKeyImporter(Table* definitions) : m_definitions(definitions) {}

QString AnswerKeyImporter::existingQuestion(const QString& code) {
    return code + QStringLiteral(" Nolu Sinav Kaydı Zaten Mevcut") + QLatin1Char('\n') +
           QStringLiteral("Bu Kaydı Degiştirmek İstiyormusunuz ?");
}

// Joins cells from left to right, so cells "A", " B ", "", "C" give "AB": the empty third cell
// ends the key before "C" is reached.
QString AnswerKeyImporter::buildKey(const SheetContents& sheet, int row, int column) {
    QString key;
    for (int i = 0; i < MaxKeyCells; ++i) {
        const QString text = sheet.cellText(row, column + i).trimmed();
        if (text.isEmpty())
            break;
        key += text;
    }
    return key;
}

AnswerKeyImporter::Result AnswerKeyImporter::run(const SpreadsheetReader& reader,
                                                 const AnswerKeyImportSettings& settings,
                                                 const Question& ask) {
    // All four boxes are checked before the sheet is read or any record is touched.
    const int sheetNumber = WholeNumber::required(settings.sheet, QStringLiteral("Çalışma Sayfası"));
    const int codeColumn = requiredColumn(settings.codeColumn, QStringLiteral("Sınav Kodu"));
    const int nameColumn = requiredColumn(settings.nameColumn, QStringLiteral("Sınav Adı"));
    const int keyColumn = requiredColumn(settings.keyColumn, QStringLiteral("Cevap Anahtarı"));
    const SheetContents& sheet = reader.dataSheet(sheetNumber - 1);
    // Rows past the last filled row are empty through and through; storing an exam with
    // an empty code for each of them would only ask the same question again and again.
    const int last = std::min(settings.lastRow, sheet.usedRange().lastRow + 1);

    Result result;
    FilterSuspension allExams(m_definitions);
    // A first row of 0 or less starts at row 1. With lastRow left at 0, last is 0 and no row is
    // visited. For example, firstRow 2, lastRow 50 and a used range ending at 0-based row 19 read
    // rows 2..20.
    for (int row = std::max(settings.firstRow, 1); row <= last; ++row) {
        const int r = row - 1;
        const QString code = sheet.cellText(r, codeColumn).trimmed();
        // The lookup key is the lesson and the code together, so the same code under another
        // lesson counts as a new exam. An empty code is looked up and stored like any other.
        if (m_definitions->locate(QStringLiteral("Ders;SinavKd"), {settings.lesson, code})) {
            if (!ask(existingQuestion(code))) {
                ++result.kept;
                continue;
            }
            m_definitions->edit();
            ++result.updated;
        } else {
            m_definitions->append();
            ++result.added;
        }
        try {
            m_definitions->setAsString(QStringLiteral("Ders"), settings.lesson);
            // DY and MaxPuan are reset to 0 and 100 on every stored row, whether it was updated or
            // added.
            m_definitions->setValue(QStringLiteral("DY"), 0);
            m_definitions->setValue(QStringLiteral("MaxPuan"), 100.0);
            m_definitions->setAsString(QStringLiteral("SinavKd"), code);
            m_definitions->setAsString(QStringLiteral("SinavAdi"),
                                       sheet.cellText(r, nameColumn).trimmed());
            m_definitions->setAsString(QStringLiteral("CevapA"), buildKey(sheet, r, keyColumn));
            m_definitions->post();
        } catch (...) {
            // cancel is called only while the record is still pending. The error then reaches the
            // caller, and rows posted before this one stay stored.
            if (m_definitions->state() != Table::State::Browse)
                m_definitions->cancel();
            throw;
        }
    }
    return result;
}
