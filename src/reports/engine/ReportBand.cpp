/*
 * Looks up a band's objects by name, and converts band kinds to and from fixed names through one
 * table kept in enum order.
 */
#include "ReportBand.h"

namespace {
// Indexed by ReportBandKind, so its order must follow the enum's; kindName and kindFromName both
// rely on this.
const char* const kBandKindNames[] = {"reportTitle", "pageHeader", "pageFooter",    "groupHeader",
                                  "groupFooter", "masterData", "reportSummary", "child"};
}

// The first object with the name is returned, or null when there is none.
ReportObject* ReportBand::object(const QString& name) {
    for (ReportObject& o : objects)
        if (o.name == name)
            return &o;
    return nullptr;
}

const ReportObject* ReportBand::object(const QString& name) const {
    for (const ReportObject& o : objects)
        if (o.name == name)
            return &o;
    return nullptr;
}

QString ReportBand::kindName(ReportBandKind kind) {
    return QString::fromLatin1(kBandKindNames[int(kind)]);
}

bool ReportBand::kindFromName(const QString& name, ReportBandKind* kind) {
    for (int i = 0; i < int(std::size(kBandKindNames)); ++i) {
        if (name == QLatin1String(kBandKindNames[i])) {
            *kind = ReportBandKind(i);
            return true;
        }
    }
    return false;
}
