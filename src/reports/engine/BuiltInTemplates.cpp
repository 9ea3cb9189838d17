/*
 * Holds one process-wide list of built-in templates in the order they were registered, one entry
 * per kind. Lookups scan it and return a pointer into it or null.
 */
#include "BuiltInTemplates.h"

BuiltInTemplates& BuiltInTemplates::instance() {
    static BuiltInTemplates registry;
    return registry;
}

// A later entry for a kind already present overwrites it in place, so it keeps its position in
// kinds().
void BuiltInTemplates::add(const BuiltInTemplate& entry) {
    for (BuiltInTemplate& e : m_entries) {
        if (e.kind == entry.kind) {
            e = entry;
            return;
        }
    }
    m_entries << entry;
}

// Kinds are compared case-sensitively, and the first match wins.
const BuiltInTemplate* BuiltInTemplates::byKind(const QString& kind) const {
    for (const BuiltInTemplate& e : m_entries)
        if (e.kind == kind)
            return &e;
    return nullptr;
}

const BuiltInTemplate* BuiltInTemplates::byTemplateName(const QString& templateName) const {
    for (const BuiltInTemplate& e : m_entries)
        if (e.templateName == templateName)
            return &e;
    return nullptr;
}

QStringList BuiltInTemplates::kinds() const {
    QStringList out;
    for (const BuiltInTemplate& e : m_entries)
        out << e.kind;
    return out;
}
