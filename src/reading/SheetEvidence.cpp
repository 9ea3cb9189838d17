/*
 * Keeps what is needed to paint a read sheet later: the natural-tone image when it matches the
 * work image's size, else the work image, plus a shared copy of the decoded result; picture() and
 * jpeg() pass these to SheetPicturePainter.
 */
#include "SheetEvidence.h"

#include "NormalisedSheet.h"
#include "SheetPicturePainter.h"

SheetEvidence::SheetEvidence(const NormalisedSheet& sheet, const DecodedSheet& decoded,
                             const ReadSettings& settings)
    // The marks as the camera saw them, before the reader grew them for counting.
    : m_sheet(!sheet.natural.empty() && sheet.natural.size() == sheet.work.size() ? sheet.natural
                                                                                  : sheet.work),
      m_decoded(std::make_shared<const DecodedSheet>(decoded)), m_settings(settings) {}

cv::Mat SheetEvidence::picture() const {
    // Default-made evidence, or a sheet without pixels, gives an empty result instead of reaching
    // the painter.
    if (isEmpty())
        return {};
    return SheetPicturePainter::paint(m_sheet, *m_decoded, m_settings);
}

QByteArray SheetEvidence::jpeg(const SheetPicturePainter::Options& options) const {
    if (isEmpty())
        return {};
    return SheetPicturePainter::jpeg(m_sheet, *m_decoded, m_settings, options);
}
