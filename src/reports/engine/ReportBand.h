#pragma once

#include "ReportObject.h"

#include <QList>
#include <QString>

enum class ReportBandKind {
    ReportTitle,
    PageHeader,
    PageFooter,
    GroupHeader,
    GroupFooter,
    MasterData,
    ReportSummary,
    Child
};

// A horizontal strip of the page printed once, per page, per group or per row.
//
// Data section: group headers (outermost first), one master data band, group footers.
// A group footer belongs to the header named in `group`; when empty, footers pair with
// headers from the innermost outwards in the order they appear.
struct ReportBand {
    ReportBandKind kind = ReportBandKind::MasterData;
    QString name;
    double height = 50.0; // 0.1 mm
    QList<ReportObject> objects;
    // Before-print handler called for this band only (ReportHandlerRegistry).
    QString beforePrint;
    // Name of a child band printed right after this one.
    QString child;

    // MasterData: user name of the data set walked (ReportDataRegistry).
    QString dataSet;
    // GroupHeader: expression whose change starts a new group.
    QString condition;
    bool startNewPage = false;
    bool reprintOnNewPage = false;
    // GroupFooter: name of its group header (empty: positional pairing).
    QString group;
    // Grows with stretchable text objects (ReportObject::stretch).
    bool stretch = false;
    // Printed only when true (e.g. a band switched off by a handler); kept in designs.
    bool visible = true;

    ReportObject* object(const QString& name);
    const ReportObject* object(const QString& name) const;

    static QString kindName(ReportBandKind kind);
    static bool kindFromName(const QString& name, ReportBandKind* kind);
};
