/*
 * Owns a SheetContents and the OrcusImportSheet that fills it for each sheet the filter announces,
 * and hands the filter the shared string, style, settings and resolver objects. When the file is
 * read, finalize lets each sheet replace its pending string indexes and date numbers with text.
 * takeSheets runs finalize if it has not run yet and moves the finished sheets out.
 */
#include "OrcusImportFactory.h"

OrcusImportFactory::OrcusImportFactory(const CellTextFormatter& formatter)
    : m_formatter(formatter) {}

OrcusImportFactory::~OrcusImportFactory() = default;

orcus::spreadsheet::iface::import_sheet*
OrcusImportFactory::append_sheet(orcus::spreadsheet::sheet_t sheet_index, std::string_view name) {
    // A damaged workbook may announce sheets out of order; they are numbered as they come.
    (void)sheet_index;
    Entry entry;
    entry.contents =
        std::make_unique<SheetContents>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    entry.importer = std::make_unique<OrcusImportSheet>(*entry.contents, m_formatter);
    m_sheets.push_back(std::move(entry));
    // Both objects live on the heap, so this pointer and the importer's reference to its sheet
    // stay valid as m_sheets grows.
    return m_sheets.back().importer.get();
}

orcus::spreadsheet::iface::import_sheet* OrcusImportFactory::get_sheet(std::string_view name) {
    const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
    for (Entry& entry : m_sheets)
        if (entry.contents->name() == wanted)
            return entry.importer.get();
    return nullptr;
}

orcus::spreadsheet::iface::import_sheet*
OrcusImportFactory::get_sheet(orcus::spreadsheet::sheet_t index) {
    if (index < 0 || size_t(index) >= m_sheets.size())
        return nullptr;
    return m_sheets[size_t(index)].importer.get();
}

void OrcusImportFactory::finalize() {
    if (m_finalized)
        return;
    // Set before resolving, so a second call, from the filter or from takeSheets, does nothing.
    m_finalized = true;
    for (Entry& entry : m_sheets)
        entry.importer->resolve(m_strings, m_styles, m_settings.origin());
}

std::vector<SheetContents> OrcusImportFactory::takeSheets() {
    finalize();
    std::vector<SheetContents> sheets;
    sheets.reserve(m_sheets.size());
    for (Entry& entry : m_sheets)
        sheets.push_back(std::move(*entry.contents));
    m_sheets.clear();
    return sheets;
}
