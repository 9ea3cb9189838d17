/*
 * Holds one formula cell's saved result between set_position and commit: set_position picks the
 * cell and drops any earlier result, each set_result_* call turns the value into cell text through
 * the formatter, and commit writes that text into the sheet.
 */
#include "OrcusFormulaImport.h"

#include "CellTextFormatter.h"
#include "SheetContents.h"

OrcusFormulaImport::OrcusFormulaImport(SheetContents& sheet, const CellTextFormatter& formatter)
    : m_sheet(sheet), m_formatter(formatter) {}

void OrcusFormulaImport::set_position(orcus::spreadsheet::row_t row,
                                      orcus::spreadsheet::col_t col) {
    m_row = row;
    m_column = col;
    m_result.clear();
}

void OrcusFormulaImport::set_result_string(std::string_view value) {
    m_result = QString::fromUtf8(value.data(), qsizetype(value.size()));
}

void OrcusFormulaImport::set_result_value(double value) {
    m_result = m_formatter.number(value);
}

void OrcusFormulaImport::set_result_bool(bool value) {
    m_result = m_formatter.boolean(value);
}

void OrcusFormulaImport::set_result_empty() {
    m_result.clear();
}

void OrcusFormulaImport::commit() {
    m_sheet.setCell(m_row, m_column, m_result);
    // After the reset, a commit with no set_position in between writes nothing, because setCell
    // ignores negative rows and columns.
    m_row = m_column = -1;
    m_result.clear();
}
