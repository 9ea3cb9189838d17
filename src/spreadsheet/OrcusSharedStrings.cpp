/*
 * Builds the string table. append always adds a new entry, add reuses the index of an equal text
 * already stored, and rich-text segments are joined and committed as one new entry. m_index maps
 * each text to the index appended last, which is what add looks up.
 */
#include "OrcusSharedStrings.h"

namespace {
QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
} // namespace

size_t OrcusSharedStrings::append(std::string_view s) {
    const QString text = fromUtf8(s);
    m_strings.push_back(text);
    const size_t index = m_strings.size() - 1;
    m_index.insert(text, index);
    return index;
}

size_t OrcusSharedStrings::add(std::string_view s) {
    const QString text = fromUtf8(s);
    const auto it = m_index.constFind(text);
    if (it != m_index.cend())
        return it.value();
    return append(s);
}

void OrcusSharedStrings::append_segment(std::string_view s) {
    m_segments.append(s);
}

size_t OrcusSharedStrings::commit_segments() {
    const size_t index = append(m_segments);
    m_segments.clear();
    return index;
}

QString OrcusSharedStrings::text(size_t index) const {
    return index < m_strings.size() ? m_strings[index] : QString();
}
