#pragma once

#include <QHash>
#include <QString>
#include <orcus/spreadsheet/import_interface.hpp>
#include <vector>

// The workbook's string table: cells refer to their text by index. Rich-text runs are
// joined into one plain text, since only the letters matter to the importer.
class OrcusSharedStrings : public orcus::spreadsheet::iface::import_shared_strings {
public:
    size_t append(std::string_view s) override;
    size_t add(std::string_view s) override;
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t) override {}
    void append_segment(std::string_view s) override;
    size_t commit_segments() override;

    // Empty text for an index the file never defined (a damaged file).
    QString text(size_t index) const;

private:
    std::vector<QString> m_strings;
    QHash<QString, size_t> m_index;
    std::string m_segments;
};
