#pragma once

#include "ReportTemplate.h"

#include <QString>

// Where the designer puts a new band and what goes with a removed one. Bands are kept in
// the order they print: report title, page header, group headers (outermost first), the
// data band, group footers (innermost first), report summary, page footer. The engine prints
// only the first band of the single kinds, so a second one is refused instead of being
// silently ignored when printing.
class DesignBandPlacement {
public:
    // Turkish name of the kind as the designer shows it ("Sayfa Başlığı").
    static QString kindTitle(ReportBandKind kind);
    // Whether a band of that kind can be added; `why` gets the Turkish reason when not.
    static bool canAdd(const ReportTemplate& report, ReportBandKind kind, int selectedBand,
                       QString* why = nullptr);
    // Adds a band of that kind in its printing place and returns its index (-1 when refused).
    // A group footer closes the selected group header (or the innermost one without a
    // footer); a child band follows the selected band, which then prints it.
    static int add(ReportTemplate& report, ReportBandKind kind, int selectedBand,
                   const QString& defaultDataSet = {});
    // Removes the band with its objects; a group header takes its footer along, and bands
    // that printed a removed child band no longer name it.
    static void remove(ReportTemplate& report, int band);
};
