/*
 * Records which number format each committed cell format uses, so that shownAs can classify it.
 * Number format codes are stored by their explicit identifier when the file gives one, and always
 * by commit order.
 */
#include "OrcusStyles.h"

void OrcusStyles::set_number_format_code(std::string_view s) {
    m_formatCode = QString::fromUtf8(s.data(), qsizetype(s.size()));
}

size_t OrcusStyles::commit_number_format() {
    if (m_formatId != SIZE_MAX)
        m_codeById.insert(m_formatId, m_formatCode);
    m_codeByIndex.push_back(m_formatCode);
    m_formatId = SIZE_MAX;
    m_formatCode.clear();
    return m_codeByIndex.size() - 1;
}

size_t OrcusStyles::commit_cell_xf() {
    m_cellXfFormats.push_back(m_xfFormat);
    m_xfFormat = 0;
    return m_cellXfFormats.size() - 1;
}

size_t OrcusStyles::commit_cell_style_xf() {
    m_xfFormat = 0;
    return m_styleXfs++;
}

size_t OrcusStyles::commit_dxf() {
    m_xfFormat = 0;
    return m_dxfs++;
}

OrcusStyles::Shown OrcusStyles::shownAs(size_t xf) const {
    if (xf >= m_cellXfFormats.size())
        return Shown::Number;
    const size_t format = m_cellXfFormats[xf];
    const auto byId = m_codeById.constFind(format);
    if (byId != m_codeById.cend())
        return NumberFormatKind::ofCode(byId.value());
    // The commit-order table is used only when no format carried an identifier; otherwise an
    // unmatched number is treated as a built-in format id.
    if (m_codeById.isEmpty() && format < m_codeByIndex.size())
        return NumberFormatKind::ofCode(m_codeByIndex[format]);
    return NumberFormatKind::ofBuiltin(format);
}
