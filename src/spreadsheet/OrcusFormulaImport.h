#pragma once

#include <QString>
#include <orcus/spreadsheet/import_interface.hpp>

class SheetContents;
class CellTextFormatter;

// Formula cells: only the result the spreadsheet program saved with the file is kept,
// which is what the user saw on screen; nothing is recalculated.
class OrcusFormulaImport : public orcus::spreadsheet::iface::import_formula {
public:
    OrcusFormulaImport(SheetContents& sheet, const CellTextFormatter& formatter);

    void set_position(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col) override;
    void set_formula(orcus::spreadsheet::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override;
    void set_result_value(double value) override;
    void set_result_bool(bool value) override;
    void set_result_empty() override;
    void commit() override;

private:
    SheetContents& m_sheet;
    const CellTextFormatter& m_formatter;
    int m_row = -1;
    int m_column = -1;
    QString m_result;
};
