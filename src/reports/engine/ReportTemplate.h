#pragma once

#include "ReportBand.h"

#include <QList>
#include <QMap>
#include <QPageLayout>
#include <QString>
#include <QVariant>

// A report design: one page description and its bands, report variables and the names of
// the handlers it calls. Plain data; ReportEngine prepares it against data sets.
struct ReportTemplate {
    QString name;
    // Page: A4 by default; width/height follow the orientation. All in 0.1 mm.
    double pageWidth = 2100.0;
    double pageHeight = 2970.0;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginLeft = 100.0;
    double marginTop = 100.0;
    double marginRight = 100.0;
    double marginBottom = 100.0;

    QList<ReportBand> bands;
    // Report variables with their starting values (D01, OCevap ...).
    QMap<QString, QVariant> variables;

    // Handler called before every band and every object is printed (the object's name
    // tells which), e.g. "RKarneBeforePrint".
    QString beforePrint;
    // Handler called when a new page starts (resetting per-page variables).
    QString onStartPage;

    // Size of the paper as laid out (orientation applied), 0.1 mm.
    QSizeF pageSize() const;
    QRectF printableRect() const;
    void setA4(QPageLayout::Orientation orientation);

    ReportBand* band(const QString& name);
    const ReportBand* band(const QString& name) const;
    QList<const ReportBand*> bandsOfKind(ReportBandKind kind) const;
    // Finds an object of any band by name; nullptr when none.
    ReportObject* object(const QString& name);
    const ReportObject* object(const QString& name) const;
    // Whether any text of the design uses [TotalPages#] (needs a second pass).
    bool usesTotalPages() const;
    // Names of the data sets and handlers the design refers to.
    QStringList referencedHandlers() const;
};

// Sets the text of the text object `objectName` to `value`; a missing object or an object
// of another kind is ignored. Returns whether a text was set.
bool SetFrMemo(ReportTemplate& report, const QString& objectName, const QString& value);
