#pragma once

#include "OrcusFormulaImport.h"

#include <QHash>
#include <optional>
#include <orcus/spreadsheet/import_interface.hpp>
#include <vector>

class SheetContents;
class CellTextFormatter;
class OrcusSharedStrings;
class OrcusStyles;
class QDate;

// Receives the cells of one worksheet from the orcus filters. String cells are kept as
// string-table indexes until the whole file is read, because a workbook may store its
// string table after the sheets that use it.
class OrcusImportSheet : public orcus::spreadsheet::iface::import_sheet {
public:
    OrcusImportSheet(SheetContents& sheet, const CellTextFormatter& formatter);

    orcus::spreadsheet::iface::import_formula* get_formula() override { return &m_formula; }

    void set_auto(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col,
                  std::string_view s) override;
    void set_string(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col,
                    orcus::spreadsheet::string_id_t sindex) override;
    void set_value(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col,
                   double value) override;
    void set_bool(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col,
                  bool value) override;
    void set_date_time(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col, int year,
                       int month, int day, int hour, int minute, double second) override;
    void set_format(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col,
                    size_t xf_index) override;
    void set_format(orcus::spreadsheet::row_t row_start, orcus::spreadsheet::col_t col_start,
                    orcus::spreadsheet::row_t row_end, orcus::spreadsheet::col_t col_end,
                    size_t xf_index) override;
    void fill_down_cells(orcus::spreadsheet::row_t src_row, orcus::spreadsheet::col_t src_col,
                         orcus::spreadsheet::row_t range_size) override;
    orcus::spreadsheet::range_size_t get_sheet_size() const override;

    // Puts the texts of the string cells into the sheet once the string table is complete,
    // and shows the numbers of date and time formats as dates and times.
    void resolve(const OrcusSharedStrings& strings, const OrcusStyles& styles, const QDate& origin);

private:
    void setText(int row, int column, const QString& text);
    static quint64 key(int row, int column) {
        return (quint64(quint32(row)) << 32) | quint64(quint32(column));
    }

    SheetContents& m_sheet;
    const CellTextFormatter& m_formatter;
    OrcusFormulaImport m_formula;
    struct FormatRange {
        int firstRow, firstColumn, lastRow, lastColumn;
        size_t xf;
    };
    std::optional<size_t> formatOf(int row, int column) const;

    QHash<quint64, orcus::spreadsheet::string_id_t> m_stringCells;
    QHash<quint64, double> m_numbers;
    QHash<quint64, size_t> m_cellFormats;
    std::vector<FormatRange> m_rangeFormats;
};
