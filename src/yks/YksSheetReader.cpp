/*
 * Reads one camera frame as a YKS answer sheet. The frame is normalised for the YKS frame shape
 * and then passes four checks in turn: a picture, a YKS-shaped sheet, a single sheet-type mark,
 * and confident decoding. The first check that fails ends the read with its own status and a
 * Turkish reason. Only a sheet that passes all four is returned with status Sheet, its decoded
 * content and the evidence kept for its picture.
 */
#include "YksSheetReader.h"

#include "SheetDecoder.h"
#include "SheetNormaliser.h"
#include "SheetTypeMark.h"

YksSheetRead YksSheetReader::read(const cv::Mat& frame, const ReadSettings& settings,
                                  int contrast) {
    YksSheetRead r;
    NormaliserOptions options;
    options.family = ExamFamily::Yks;
    options.contrast = contrast;
    NormalisedSheet sheet = SheetNormaliser(options).normalise(frame);
    // An empty source is reported apart from a missing sheet, so callers can tell "no picture"
    // from "picture without a form".
    if (sheet.status == NormalisedSheet::Status::NoPicture) {
        r.status = YksSheetRead::Status::NoPicture;
        r.reason = QStringLiteral("görüntü yok");
        return r;
    }
    // A sheet of another kind counts as NoSheet too, because the normaliser recognised a frame
    // that is not the YKS one.
    if (sheet.status != NormalisedSheet::Status::Sheet || !sheet.kind ||
        *sheet.kind != SheetKind::Yks) {
        r.status = YksSheetRead::Status::NoSheet;
        r.zeroHeight = sheet.zeroHeight;
        // The normaliser's own reason is preferred; the generic text is used only when it gave
        // none.
        r.reason = sheet.reason.isEmpty() ? QStringLiteral("form bulunamadı") : sheet.reason;
        return r;
    }
    r.view = sheet.view;
    // Checked before anything is decoded: without the mark the blocks belong to no session
    // (a YGS sheet has the same frame and no mark); a double mark names neither session.
    r.mark = SheetTypeMark::read(sheet.work, settings);
    if (r.mark != QLatin1String("1") && r.mark != QLatin1String("2")) {
        r.status = YksSheetRead::Status::WrongForm;
        r.reason = wrongFormText();
        return r;
    }
    // Decoding runs only after the mark check has passed.
    r.decoded = SheetDecoder::decode(sheet, settings);
    if (!r.decoded.confident) {
        r.status = YksSheetRead::Status::Uncertain;
        r.reason = QStringLiteral("işaretler güvenilir okunamadı");
        return r;
    }
    r.status = YksSheetRead::Status::Sheet;
    // Evidence is built only on this successful path, so every early return leaves it
    // default-constructed.
    r.evidence = SheetEvidence(sheet, r.decoded, settings);
    return r;
}
