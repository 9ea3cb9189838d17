/*
 * Adds or removes the child band named by bandName after the first data band on "Sorgu", matched
 * case-blind. Any band of that name is removed first, and the band that chained to it is relinked
 * to the removed band's own child. Only then, when switched on, is a new band built and spliced in
 * between the data band and its former child.
 */
#include "SheetPictureCard.h"

#include "ReportTemplate.h"
#include "SheetPictureStore.h"

void SheetPictureCard::apply(ReportTemplate& report, bool on, int halves) {
    const QString name = QString::fromLatin1(bandName());
    // Taken out first: printing twice never adds it twice, switching off removes it.
    QString after;
    for (qsizetype i = report.bands.size() - 1; i >= 0; --i)
        if (report.bands[i].name == name) {
            after = report.bands[i].child;
            report.bands.removeAt(i);
        }
    ReportBand* cards = nullptr;
    for (ReportBand& b : report.bands) {
        if (b.child == name)
            b.child = after;
        if (!cards && b.kind == ReportBandKind::MasterData &&
            b.dataSet.compare(QStringLiteral("Sorgu"), Qt::CaseInsensitive) == 0)
            cards = &b;
    }
    if (!on || !cards)
        return;

    ReportBand band;
    band.kind = ReportBandKind::Child;
    band.name = name;
    band.height = kBandHeight;
    band.child = cards->child; // a child the design had prints after the picture
    const double width = report.pageWidth - report.marginLeft - report.marginRight;
    const int count = halves > 1 ? halves : 1;
    const double gap = 40;
    // The pictures share the printable width, with a gap of 40 between them. A width of 1900 with
    // halves 2 gives each = (1900-40)/2 = 930, placed at x 0 and 970.
    const double each = (width - gap * (count - 1)) / count;
    for (int h = 1; h <= count; ++h) {
        ReportObject pic = ReportObject::makePicture(
            SheetPictureStore::pictureField(h),
            QRectF((h - 1) * (each + gap), 20, each, kBandHeight - 40),
            QStringLiteral("<Sorgu.\"%1\">").arg(SheetPictureStore::pictureField(h)));
        pic.keepAspect = true;
        pic.centerImage = true;
        band.objects << pic;
    }
    // Linked before appending, because appending to report.bands may move the band that `cards`
    // points into.
    cards->child = name;
    report.bands << band;
}
