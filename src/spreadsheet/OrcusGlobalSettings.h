#pragma once

#include <QDate>
#include <orcus/spreadsheet/import_interface.hpp>

// The workbook-wide settings the reader needs: the date that day number 0 stands for
// (30.12.1899 in most workbooks, 01.01.1904 in some made on old Macs).
class OrcusGlobalSettings : public orcus::spreadsheet::iface::import_global_settings {
public:
    void set_origin_date(int year, int month, int day) override;
    void set_default_formula_grammar(orcus::spreadsheet::formula_grammar_t grammar) override {
        m_grammar = grammar;
    }
    orcus::spreadsheet::formula_grammar_t get_default_formula_grammar() const override {
        return m_grammar;
    }
    void set_character_set(orcus::character_set_t) override {}

    QDate origin() const { return m_origin; }

private:
    QDate m_origin{1899, 12, 30};
    orcus::spreadsheet::formula_grammar_t m_grammar =
        orcus::spreadsheet::formula_grammar_t::unknown;
};
