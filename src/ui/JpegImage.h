#pragma once

#include <QByteArray>
#include <QString>

class QImage;

// Pictures kept in blob fields are complete JPEG file images.
class JpegImage {
public:
    static bool isJpeg(const QByteArray& bytes);
    // The bytes of a picture file as JPEG: a JPEG file is kept exactly as it is, any other
    // picture Qt can read is converted. Empty when the file cannot be read as a picture.
    static QByteArray fromFile(const QString& path, int quality = 90);
    static QByteArray fromImage(const QImage& image, int quality = 90);
};
