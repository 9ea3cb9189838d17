#pragma once

#include <orcus/spreadsheet/import_interface.hpp>

// Turns the A1-style cell addresses of an .xlsx file ("B3", "$A$1", "Sayfa1!A1:C9") into
// zero-based rows and columns; the .xlsx filter needs it to place every cell.
class OrcusReferenceResolver : public orcus::spreadsheet::iface::import_reference_resolver {
public:
    orcus::spreadsheet::src_address_t resolve_address(std::string_view address) override;
    orcus::spreadsheet::src_range_t resolve_range(std::string_view range) override;
};
