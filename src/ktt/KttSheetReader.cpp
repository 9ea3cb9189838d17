/*
 * Reads one frame in steps: normalise it, make sure its kind belongs to KTT, decode the marks with
 * the settings, and, when confident, gather evidence. Each early stop sets a status and a reason.
 * settingsFrom takes the thresholds from the settings table's current record.
 */
#include "KttSheetReader.h"

#include "SheetDecoder.h"
#include "SheetNormaliser.h"
#include "TDM.h"
#include "Table.h"

ReadSettings KttSheetReader::settingsFrom(TDM& dm, int dx, int dy) {
    ReadSettings s;
    Table& ayar = *dm.TAyar();
    // Without a settings record both thresholds read as 0.
    const bool has = ayar.recordCount() > 0;
    s.minimum = has ? ayar.asInteger(QStringLiteral("MinOkuma")) : 0;
    s.difference = has ? ayar.asInteger(QStringLiteral("Ciftark")) : 0;
    s.dx = dx;
    s.dy = dy;
    return s;
}

KttSheetRead KttSheetReader::read(const cv::Mat& frame, const ReadSettings& settings,
                                  int contrast) {
    KttSheetRead r;
    NormaliserOptions options;
    options.family = ExamFamily::Ktt;
    options.contrast = contrast;
    NormalisedSheet sheet = SheetNormaliser(options).normalise(frame);
    // The timing is kept whatever the outcome.
    r.ms = sheet.ms;
    if (sheet.status == NormalisedSheet::Status::NoPicture) {
        r.status = KttSheetRead::Status::NoPicture;
        r.reason = QStringLiteral("görüntü yok");
        return r;
    }
    // A sheet of another family counts as no sheet, with the normaliser's reason when it gave one.
    if (sheet.status != NormalisedSheet::Status::Sheet || !sheet.kind ||
        sheetKindFamily(*sheet.kind) != ExamFamily::Ktt) {
        r.status = KttSheetRead::Status::NoSheet;
        r.reason = sheet.reason.isEmpty() ? QStringLiteral("form bulunamadı") : sheet.reason;
        r.zeroHeight = sheet.zeroHeight;
        return r;
    }
    r.decoded = SheetDecoder::decode(sheet, settings);
    // An uncertain read still carries the decoded marks and the view, so a caller can show what
    // was seen.
    r.view = sheet.view;
    if (!r.decoded.confident) {
        r.status = KttSheetRead::Status::Uncertain;
        r.reason = QStringLiteral("işaretler güvenilir okunamadı");
        return r;
    }
    r.status = KttSheetRead::Status::Sheet;
    r.evidence = SheetEvidence(sheet, r.decoded, settings);
    return r;
}
