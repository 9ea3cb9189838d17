#pragma once

#include <QIcon>

// Small drawn icons for the report windows' tool bars: the style offers no printer or
// magnifier, and the program ships no icon theme.
class ReportIcons {
public:
    enum class Kind { Print, PageSetup, Export, ZoomIn, ZoomOut, Find, Pages };
    static QIcon icon(Kind kind);
};
