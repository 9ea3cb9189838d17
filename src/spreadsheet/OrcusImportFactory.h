#pragma once

#include "OrcusGlobalSettings.h"
#include "OrcusImportSheet.h"
#include "OrcusReferenceResolver.h"
#include "OrcusSharedStrings.h"
#include "OrcusStyles.h"
#include "SheetContents.h"

#include <memory>
#include <orcus/spreadsheet/import_interface.hpp>
#include <vector>

class CellTextFormatter;

// Collects what the orcus filters (xlsx, ods) read into plain sheets of cell texts. Only
// the cell values are taken; styles, views and pivot tables are not asked for.
class OrcusImportFactory : public orcus::spreadsheet::iface::import_factory {
public:
    explicit OrcusImportFactory(const CellTextFormatter& formatter);
    ~OrcusImportFactory() override;

    orcus::spreadsheet::iface::import_shared_strings* get_shared_strings() override {
        return &m_strings;
    }
    orcus::spreadsheet::iface::import_styles* get_styles() override { return &m_styles; }
    orcus::spreadsheet::iface::import_global_settings* get_global_settings() override {
        return &m_settings;
    }
    orcus::spreadsheet::iface::import_reference_resolver*
    get_reference_resolver(orcus::spreadsheet::formula_ref_context_t) override {
        return &m_resolver;
    }
    orcus::spreadsheet::iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t sheet_index,
                                                          std::string_view name) override;
    orcus::spreadsheet::iface::import_sheet* get_sheet(std::string_view name) override;
    orcus::spreadsheet::iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t index) override;
    void finalize() override;

    // The sheets in workbook order; call after the filter has finished.
    std::vector<SheetContents> takeSheets();

private:
    struct Entry {
        std::unique_ptr<SheetContents> contents;
        std::unique_ptr<OrcusImportSheet> importer;
    };

    const CellTextFormatter& m_formatter;
    OrcusSharedStrings m_strings;
    OrcusReferenceResolver m_resolver;
    OrcusStyles m_styles;
    OrcusGlobalSettings m_settings;
    std::vector<Entry> m_sheets;
    bool m_finalized = false;
};
