/*
 * Keeps the rows in a list that is searched linearly. add replaces a row with the same control and
 * family in place, so each pair appears at most once. find returns an exact family match before an
 * Any row.
 */
#include "WindowRegistry.h"

void WindowRegistry::add(WindowEntry entry) {
    for (WindowEntry& e : m_entries) {
        if (e.button == entry.button && e.family == entry.family) {
            e = std::move(entry);
            return;
        }
    }
    m_entries.append(std::move(entry));
}

void WindowRegistry::add(MainButton button, WindowFamily family, const QString& objectName,
                         WindowPlacement placement, WindowFactory factory) {
    add(WindowEntry{button, family, objectName, placement, std::move(factory)});
}

const WindowEntry* WindowRegistry::find(MainButton button, WindowFamily family) const {
    const WindowEntry* any = nullptr;
    for (const WindowEntry& e : m_entries) {
        if (e.button != button)
            continue;
        if (e.family == family)
            return &e;
        // An Any row is only remembered and the loop goes on, because an exact-family row may come
        // later in the list.
        if (e.family == WindowFamily::Any)
            any = &e;
    }
    return any;
}

bool WindowRegistry::hasAny(MainButton button) const {
    for (const WindowEntry& e : m_entries) {
        if (e.button == button)
            return true;
    }
    return false;
}
