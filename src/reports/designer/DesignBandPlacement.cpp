/*
 * Keeps a report's band list in printing order while bands are added or removed in the designer.
 * Each kind has a rank, and insertionPoint walks the list carrying the rank of the last ranked
 * band, so child bands, ranked -1, stay with the band before them. footersOfHeaders pairs group
 * footers with headers; add uses it to put a footer before those of enclosing groups, and remove
 * uses it to take a header's footer along. canAdd holds every refusal rule, and add calls it
 * first, so the code after that check can rely on a valid header or selected band.
 */
#include "DesignBandPlacement.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace {

// Printing order of the kinds; a child band takes the place of the band before it.
int placementRank(ReportBandKind kind) {
    switch (kind) {
    case ReportBandKind::ReportTitle:
        return 0;
    case ReportBandKind::PageHeader:
        return 1;
    case ReportBandKind::GroupHeader:
        return 2;
    case ReportBandKind::MasterData:
        return 3;
    case ReportBandKind::GroupFooter:
        return 4;
    case ReportBandKind::ReportSummary:
        return 5;
    case ReportBandKind::PageFooter:
        return 6;
    case ReportBandKind::Child:
        return -1;
    }
    // Reached only for a value outside the enum, which then ranks like the data band.
    return 3;
}

// Kinds of which canAdd allows only one band.
bool isSingleKind(ReportBandKind kind) {
    return kind == ReportBandKind::ReportTitle || kind == ReportBandKind::PageHeader ||
           kind == ReportBandKind::PageFooter || kind == ReportBandKind::ReportSummary ||
           kind == ReportBandKind::MasterData;
}

double newBandHeight(ReportBandKind kind) {
    switch (kind) {
    case ReportBandKind::PageHeader:
        return 250.0; // room for a school logo beside the title lines
    case ReportBandKind::ReportTitle:
    case ReportBandKind::ReportSummary:
        return 150.0;
    case ReportBandKind::GroupHeader:
    case ReportBandKind::GroupFooter:
        return 80.0;
    default:
        return 60.0;
    }
}

// The kind name with its first letter capitalised, used as the stem of new band names.
QString bandStem(ReportBandKind kind) {
    QString stem = ReportBand::kindName(kind);
    stem[0] = stem[0].toUpper();
    return stem;
}

// The first band index whose printing place comes after `rank`.
int insertionPoint(const ReportTemplate& report, int rank) {
    // Example: Title, PageHeader, Data and Summary (ranks 0, 1, 3, 5) with rank 4 give index 3,
    // before the summary; a child band leaves `current` as it is, so a new band never lands
    // between a band and its child.
    int current = -1;
    for (int i = 0; i < report.bands.size(); ++i) {
        const int r = placementRank(report.bands[i].kind);
        if (r >= 0)
            current = r;
        if (current > rank)
            return i;
    }
    return int(report.bands.size());
}

// Group header index -> footer index, paired as the engine pairs them: footers naming
// their header first, the rest from the innermost group outwards.
QMap<int, int> footersOfHeaders(const ReportTemplate& report) {
    // Example: headers G1 at 2 and G2 at 3, an unnamed footer at 5 and a footer naming G1 at 6.
    // The first pass pairs 2 with 6, and the second gives 5 to the innermost free header, 3.
    QList<int> headers, unnamed;
    QMap<int, int> out;
    for (int b = 0; b < report.bands.size(); ++b)
        if (report.bands[b].kind == ReportBandKind::GroupHeader)
            headers << b;
    for (int f = 0; f < report.bands.size(); ++f) {
        const ReportBand& footer = report.bands[f];
        if (footer.kind != ReportBandKind::GroupFooter)
            continue;
        // A footer naming its header takes it unless that header is already paired; otherwise it
        // goes to the second pass like an unnamed footer.
        bool matched = false;
        if (!footer.group.isEmpty())
            for (int h : headers)
                if (report.bands[h].name == footer.group && !out.contains(h)) {
                    out.insert(h, f);
                    matched = true;
                    break;
                }
        if (!matched)
            unnamed << f;
    }
    int next = int(headers.size()) - 1;
    for (int f : unnamed) {
        while (next >= 0 && out.contains(headers[next]))
            --next;
        // When there are more unnamed footers than free headers, the rest stay unpaired.
        if (next < 0)
            break;
        out.insert(headers[next], f);
    }
    return out;
}

// Tries stem1, stem2 and so on, and returns the first name report.band does not find.
QString uniqueBandName(const ReportTemplate& report, ReportBandKind kind) {
    const QString stem = bandStem(kind);
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (report.band(name) == nullptr)
            return name;
    }
}

// The header a new group footer closes: the selected header when it has none, else the
// innermost header without one; -1 when every header has its footer.
int headerForNewFooter(const ReportTemplate& report, int selectedBand) {
    const QMap<int, int> footers = footersOfHeaders(report);
    // The selection wins only when it is a group header still without a footer; otherwise the scan
    // from the end finds the innermost free header.
    if (selectedBand >= 0 && selectedBand < report.bands.size() &&
        report.bands[selectedBand].kind == ReportBandKind::GroupHeader &&
        !footers.contains(selectedBand))
        return selectedBand;
    for (int b = int(report.bands.size()) - 1; b >= 0; --b)
        if (report.bands[b].kind == ReportBandKind::GroupHeader && !footers.contains(b))
            return b;
    return -1;
}

} // namespace

QString DesignBandPlacement::kindTitle(ReportBandKind kind) {
    switch (kind) {
    case ReportBandKind::ReportTitle:
        return QStringLiteral("Rapor Başlığı");
    case ReportBandKind::PageHeader:
        return QStringLiteral("Sayfa Başlığı");
    case ReportBandKind::PageFooter:
        return QStringLiteral("Sayfa Altlığı");
    case ReportBandKind::GroupHeader:
        return QStringLiteral("Grup Başlığı");
    case ReportBandKind::GroupFooter:
        return QStringLiteral("Grup Altlığı");
    case ReportBandKind::MasterData:
        return QStringLiteral("Veri");
    case ReportBandKind::ReportSummary:
        return QStringLiteral("Rapor Özeti");
    case ReportBandKind::Child:
        return QStringLiteral("Alt Bant");
    }
    return {};
}

bool DesignBandPlacement::canAdd(const ReportTemplate& report, ReportBandKind kind,
                                 int selectedBand, QString* why) {
    // Sets the reason only when the caller asked for one, and always answers false.
    auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (isSingleKind(kind) && !report.bandsOfKind(kind).isEmpty())
        return refuse(QStringLiteral("Raporda zaten bir \"%1\" bandı var; ikincisi basılmaz.")
                          .arg(kindTitle(kind)));
    if (kind == ReportBandKind::GroupFooter && headerForNewFooter(report, selectedBand) < 0)
        return refuse(QStringLiteral("Altlığı olmayan bir grup başlığı yok; önce bir grup "
                                     "başlığı ekleyin."));
    // A child needs a selected band that is not itself a child and has no child yet.
    if (kind == ReportBandKind::Child) {
        if (selectedBand < 0 || selectedBand >= report.bands.size())
            return refuse(QStringLiteral("Alt bant eklemek için önce bir bant seçin."));
        const ReportBand& parent = report.bands[selectedBand];
        if (parent.kind == ReportBandKind::Child)
            return refuse(QStringLiteral("Bir alt bandın kendi alt bandı olamaz."));
        if (!parent.child.isEmpty())
            return refuse(
                QStringLiteral("\"%1\" bandının zaten bir alt bandı var.").arg(parent.name));
    }
    return true;
}

int DesignBandPlacement::add(ReportTemplate& report, ReportBandKind kind, int selectedBand,
                             const QString& defaultDataSet) {
    // Past this check, the header lookup below finds a header and a child's selected band is in
    // range.
    if (!canAdd(report, kind, selectedBand))
        return -1;
    ReportBand band;
    band.kind = kind;
    band.name = uniqueBandName(report, kind);
    band.height = newBandHeight(kind);
    int at = 0;
    switch (kind) {
    case ReportBandKind::MasterData:
        band.dataSet = defaultDataSet;
        at = insertionPoint(report, placementRank(kind));
        break;
    case ReportBandKind::GroupFooter: {
        const int header = headerForNewFooter(report, selectedBand);
        band.group = report.bands[header].name;
        // Footers close from the innermost group outwards: this one goes before the footer
        // of any group that encloses its own.
        const QMap<int, int> footers = footersOfHeaders(report);
        // Example: G1 at 2 with its footer at 5 and G2 at 3 without one. The rank gives an index
        // past 5, but G1 encloses G2, so the new footer goes in at 5, before G1's footer.
        at = insertionPoint(report, placementRank(kind));
        for (auto it = footers.cbegin(); it != footers.cend(); ++it)
            if (it.key() < header)
                at = std::min(at, it.value());
        break;
    }
    case ReportBandKind::Child:
        // The parent names its child before the insert; its index is below `at`, so the insert
        // does not move it.
        report.bands[selectedBand].child = band.name;
        at = selectedBand + 1;
        break;
    default:
        at = insertionPoint(report, placementRank(kind));
        break;
    }
    report.bands.insert(at, band);
    return at;
}

void DesignBandPlacement::remove(ReportTemplate& report, int band) {
    if (band < 0 || band >= report.bands.size())
        return;
    // All indices are taken from the list as it stands, before anything is removed.
    QSet<int> gone{band};
    const ReportBand& removed = report.bands[band];
    if (removed.kind == ReportBandKind::GroupHeader) {
        const QMap<int, int> footers = footersOfHeaders(report);
        if (footers.contains(band))
            gone.insert(footers.value(band));
    }
    // A child band prints only after its parent: it goes with it.
    for (int b : QSet<int>(gone))
        if (!report.bands[b].child.isEmpty())
            for (int i = 0; i < report.bands.size(); ++i)
                if (report.bands[i].kind == ReportBandKind::Child &&
                    report.bands[i].name == report.bands[b].child)
                    gone.insert(i);
    // Names are gathered before removal, since indices shift once bands go.
    QSet<QString> goneNames;
    for (int b : gone)
        goneNames.insert(report.bands[b].name);
    QList<int> order = gone.values();
    // Highest index first, so each removeAt leaves the indices still to be removed unchanged.
    std::sort(order.begin(), order.end(), std::greater<>());
    for (int b : order)
        report.bands.removeAt(b);
    // This also covers removing a child band itself: its parent stops naming it.
    for (ReportBand& b : report.bands)
        if (goneNames.contains(b.child))
            b.child.clear();
}
