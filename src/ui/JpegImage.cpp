/*
 * Turns picture files and images into JPEG bytes. fromFile keeps a decodable JPEG file byte for
 * byte and sends any other decodable picture through fromImage. fromImage flattens transparency
 * onto white and encodes into memory. An empty result means that some step failed.
 */
#include "JpegImage.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

bool JpegImage::isJpeg(const QByteArray& bytes) {
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 &&
           uchar(bytes[2]) == 0xFF;
}

QByteArray JpegImage::fromFile(const QString& path, int quality) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QImage image;
    // Decoding comes first, so a file that begins like a JPEG but does not decode is still
    // refused.
    if (!image.loadFromData(bytes))
        return {};
    // A JPEG that decodes is stored untouched: re-encoding would only lose quality.
    if (isJpeg(bytes))
        return bytes;
    return fromImage(image, quality);
}

QByteArray JpegImage::fromImage(const QImage& image, int quality) {
    if (image.isNull())
        return {};
    // JPEG has no transparency: put transparent pictures on white, not black.
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < source.height(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* dst = reinterpret_cast<QRgb*>(opaque.scanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                const int a = qAlpha(src[x]);
                // With premultiplied channels, adding (255 - a) composites over white. A fully
                // transparent pixel (a = 0, channels 0) becomes 255,255,255, while an opaque one
                // is unchanged; a channel never exceeds a, so the sum stays at or below 255.
                dst[x] = qRgb(qRed(src[x]) + (255 - a), qGreen(src[x]) + (255 - a),
                              qBlue(src[x]) + (255 - a));
            }
        }
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!opaque.save(&buffer, "JPEG", quality))
        return {};
    return out;
}
