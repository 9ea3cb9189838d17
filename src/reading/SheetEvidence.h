#pragma once

#include "DecodedSheet.h"
#include "ReadSettings.h"
#include "SheetPicturePainter.h"

#include <QByteArray>
#include <memory>
#include <opencv2/core.hpp>

struct NormalisedSheet;

// What a storing scorer needs to keep the picture of a read sheet: the sheet as the camera
// saw it and what was read on it. Cheap to make on every tick (the pixels are shared, not
// copied); the JPEG is made only by jpeg(), when a result is stored with its picture.
class SheetEvidence {
public:
    SheetEvidence() = default;
    SheetEvidence(const NormalisedSheet& sheet, const DecodedSheet& decoded,
                  const ReadSettings& settings);

    bool isEmpty() const { return m_sheet.empty() || !m_decoded; }
    // The painted picture (SheetPicturePainter), and the same as a JPEG file image.
    cv::Mat picture() const;
    QByteArray jpeg(const SheetPicturePainter::Options& options = {}) const;

private:
    cv::Mat m_sheet; // grey (natural tones) or BGR
    std::shared_ptr<const DecodedSheet> m_decoded;
    ReadSettings m_settings;
};
