/*
 * Keeps only the link from each cell format to its number format. The other style setters are
 * accepted and dropped, and the commit calls for fonts, fills, borders, protections and cell
 * styles just return a running counter as their index. A number format's identifier and code are
 * buffered until commit_number_format, and a cell format's number format until commit_cell_xf.
 * shownAs reads the result once the styles have been read.
 */
#pragma once

#include "NumberFormatKind.h"

#include <QHash>
#include <QString>
#include <orcus/spreadsheet/import_interface.hpp>
#include <vector>

// The part of a workbook's styles that changes what a cell shows: its number format.
// Dates are stored as day numbers and become dates only through their format, so the
// reader needs to know which cell formats are date formats. Fonts, fills, borders and the
// rest are accepted and forgotten.
class OrcusStyles : public orcus::spreadsheet::iface::import_styles {
public:
    using Shown = NumberFormatKind::Shown;

    // How a number in a cell of this cell format (xf index) is shown.
    Shown shownAs(size_t xf) const;

    // font, fill, border, protection: counted only.
    void set_font_count(size_t) override {}
    void set_font_bold(bool) override {}
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(orcus::spreadsheet::underline_t) override {}
    void set_font_underline_width(orcus::spreadsheet::underline_width_t) override {}
    void set_font_underline_mode(orcus::spreadsheet::underline_mode_t) override {}
    void set_font_underline_type(orcus::spreadsheet::underline_type_t) override {}
    void set_font_underline_color(orcus::spreadsheet::color_elem_t,
                                  orcus::spreadsheet::color_elem_t,
                                  orcus::spreadsheet::color_elem_t,
                                  orcus::spreadsheet::color_elem_t) override {}
    void set_font_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                        orcus::spreadsheet::color_elem_t,
                        orcus::spreadsheet::color_elem_t) override {}
    void set_strikethrough_style(orcus::spreadsheet::strikethrough_style_t) override {}
    void set_strikethrough_type(orcus::spreadsheet::strikethrough_type_t) override {}
    void set_strikethrough_width(orcus::spreadsheet::strikethrough_width_t) override {}
    void set_strikethrough_text(orcus::spreadsheet::strikethrough_text_t) override {}
    // Returning a running count gives each committed font a distinct index in commit order; fills,
    // borders, protections and cell styles work the same way.
    size_t commit_font() override { return m_fonts++; }
    void set_fill_count(size_t) override {}
    void set_fill_pattern_type(orcus::spreadsheet::fill_pattern_t) override {}
    void set_fill_fg_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                           orcus::spreadsheet::color_elem_t,
                           orcus::spreadsheet::color_elem_t) override {}
    void set_fill_bg_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                           orcus::spreadsheet::color_elem_t,
                           orcus::spreadsheet::color_elem_t) override {}
    size_t commit_fill() override { return m_fills++; }
    void set_border_count(size_t) override {}
    void set_border_style(orcus::spreadsheet::border_direction_t,
                          orcus::spreadsheet::border_style_t) override {}
    void set_border_color(orcus::spreadsheet::border_direction_t, orcus::spreadsheet::color_elem_t,
                          orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                          orcus::spreadsheet::color_elem_t) override {}
    void set_border_width(orcus::spreadsheet::border_direction_t, double,
                          orcus::length_unit_t) override {}
    size_t commit_border() override { return m_borders++; }
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    size_t commit_cell_protection() override { return m_protections++; }

    // number formats
    void set_number_format_count(size_t) override {}
    // Buffered until commit_number_format; a format that never sets it keeps SIZE_MAX and is
    // stored only by commit order.
    void set_number_format_identifier(size_t id) override { m_formatId = id; }
    void set_number_format_code(std::string_view s) override;
    size_t commit_number_format() override;

    // cell formats
    void set_cell_xf_count(size_t) override {}
    void set_cell_style_xf_count(size_t) override {}
    void set_dxf_count(size_t) override {}
    void set_xf_font(size_t) override {}
    void set_xf_fill(size_t) override {}
    void set_xf_border(size_t) override {}
    void set_xf_protection(size_t) override {}
    // Buffered until commit_cell_xf; commit_cell_style_xf and commit_dxf discard it.
    void set_xf_number_format(size_t index) override { m_xfFormat = index; }
    void set_xf_style_xf(size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(orcus::spreadsheet::hor_alignment_t) override {}
    void set_xf_vertical_alignment(orcus::spreadsheet::ver_alignment_t) override {}
    // Each call appends the buffered number format, so a cell format's position in m_cellXfFormats
    // is the xf index that cells refer to.
    size_t commit_cell_xf() override;
    // Cell style formats and differential formats are only counted, so their number formats never
    // reach m_cellXfFormats and cannot affect shownAs.
    size_t commit_cell_style_xf() override;
    size_t commit_dxf() override;

    void set_cell_style_count(size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(size_t) override {}
    void set_cell_style_builtin(size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    size_t commit_cell_style() override { return m_cellStyles++; }

private:
    size_t m_fonts = 0, m_fills = 0, m_borders = 0, m_protections = 0, m_cellStyles = 0;
    size_t m_styleXfs = 0, m_dxfs = 0;

    // SIZE_MAX marks a format without an identifier; it is reset after each commit.
    size_t m_formatId = SIZE_MAX;
    QString m_formatCode;
    QHash<size_t, QString> m_codeById;  // .xlsx: numFmtId -> code
    std::vector<QString> m_codeByIndex; // .ods: committed order -> code

    // Reset to 0 for each new cell format, so a format that never sets it is looked up as number
    // format 0.
    size_t m_xfFormat = 0;
    std::vector<size_t> m_cellXfFormats; // xf index -> number format (id or index)
};
