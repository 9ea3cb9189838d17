#pragma once

#include "WindowEntry.h"

#include <QList>

// The main window's table of windows, as data. Every window library adds its rows in
// WindowCatalog.cpp; a control without a row for the chosen family is not shown.
class WindowRegistry {
public:
    // Adds a row; a row with the same control and family is replaced.
    void add(WindowEntry entry);
    void add(MainButton button, WindowFamily family, const QString& objectName,
             WindowPlacement placement, WindowFactory factory);

    // The row for the control and family: an exact family match first, then Any.
    const WindowEntry* find(MainButton button, WindowFamily family) const;
    bool has(MainButton button, WindowFamily family) const { return find(button, family); }
    // True when the control opens a window for at least one family.
    bool hasAny(MainButton button) const;
    const QList<WindowEntry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    QList<WindowEntry> m_entries;
};
