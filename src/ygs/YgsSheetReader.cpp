/*
 * Turns one camera frame into a YgsSheetRead and stops at the first stage that fails. The stages
 * are: normalise the frame, check that the sheet kind is YGS, reject a sheet with a YKS type mark,
 * then decode the marks and keep evidence. Each early exit sets a status and a Turkish reason for
 * the operator. view is filled once a sheet has been cropped.
 */
#include "YgsSheetReader.h"

#include "ReadThresholds.h"
#include "SheetDecoder.h"
#include "SheetNormaliser.h"
#include "SheetTypeMark.h"

ReadSettings YgsSheetReader::settingsFrom(TDM& dm, int dx, int dy) {
    return ReadThresholds::from(dm, dx, dy);
}

YgsSheetRead YgsSheetReader::read(const cv::Mat& frame, const ReadSettings& settings,
                                  int contrast) {
    YgsSheetRead r;
    NormaliserOptions options;
    options.family = ExamFamily::Ygs;
    options.contrast = contrast;
    NormalisedSheet sheet = SheetNormaliser(options).normalise(frame);
    if (sheet.status == NormalisedSheet::Status::NoPicture) {
        r.status = YgsSheetRead::Status::NoPicture;
        r.reason = QStringLiteral("görüntü yok");
        return r;
    }
    // A normalised sheet with no kind, or of another kind, counts as NoSheet; the normaliser's own
    // reason is kept when it gave one.
    if (sheet.status != NormalisedSheet::Status::Sheet || !sheet.kind ||
        *sheet.kind != SheetKind::Ygs) {
        r.status = YgsSheetRead::Status::NoSheet;
        r.reason = sheet.reason.isEmpty() ? QStringLiteral("form bulunamadı") : sheet.reason;
        r.zeroHeight = sheet.zeroHeight;
        return r;
    }
    // Checked before anything is decoded: a YKS sheet's blocks would read as YGS tests.
    if (SheetTypeMark::present(sheet.work, settings)) {
        r.status = YgsSheetRead::Status::YksSheet;
        r.reason = yksSheetText();
        r.view = sheet.view;
        return r;
    }
    r.decoded = SheetDecoder::decode(sheet, settings);
    r.view = sheet.view;
    if (!r.decoded.confident) {
        r.status = YgsSheetRead::Status::Uncertain;
        r.reason = QStringLiteral("işaretler güvenilir okunamadı");
        return r;
    }
    // Evidence is built only for a confident read, so every other status carries a default
    // SheetEvidence.
    r.status = YgsSheetRead::Status::Sheet;
    r.evidence = SheetEvidence(sheet, r.decoded, settings);
    return r;
}
