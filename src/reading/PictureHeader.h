#pragma once

#include <QByteArray>
#include <QString>

// What a picture file says about itself before anything is decoded: its format, its size in
// pixels and whether the file ends where its own structure says it should. Decoders allocate
// what the header claims, so a 400 KB file claiming 32000 x 32000 pixels must be refused
// here, not after the decoder has taken gigabytes.
//
// Formats: JPEG, PNG, BMP, TIFF (first page), WebP, PBM/PGM/PPM. Anything else is Unknown.
struct PictureHeader {
    enum class Format { Unknown, Jpeg, Png, Bmp, Tiff, WebP, Pnm };

    Format format = Format::Unknown;
    qint64 width = 0; // 0 when the header could not be read
    qint64 height = 0;
    bool truncated = false; // the file stops before its picture data ends

    bool hasSize() const { return width > 0 && height > 0; }
    QString formatName() const;

    static PictureHeader inspect(const QByteArray& bytes);
};
