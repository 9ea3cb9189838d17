#include "ImageFileLoader.h"

#include <QFile>
#include <opencv2/imgcodecs.hpp>

namespace {
constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;
}

cv::Mat ImageFileLoader::load(const QString& path, QString* error) {
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return cv::Mat();
    };
    QFile file(path);
    if (!file.exists())
        return fail(QStringLiteral("file not found"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open file: %1").arg(file.errorString()));
    if (file.size() > kMaxFileBytes)
        return fail(QStringLiteral("file too large"));
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return fail(QStringLiteral("empty file"));
    // A JPEG must end with its end-of-image marker (trailing padding tolerated); a cut-off
    // file would otherwise decode into a grey lower part.
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8) {
        const QByteArray tail = bytes.right(64);
        if (!tail.contains(QByteArray("\xFF\xD9", 2)))
            return fail(QStringLiteral("truncated JPEG file"));
    }
    cv::Mat image;
    try {
        const cv::Mat buffer(1, static_cast<int>(bytes.size()), CV_8U,
                             const_cast<char*>(bytes.constData()));
        image = cv::imdecode(buffer, cv::IMREAD_COLOR);
    } catch (const cv::Exception& e) {
        return fail(QStringLiteral("cannot decode picture: %1").arg(QString::fromUtf8(e.what())));
    }
    if (image.empty())
        return fail(QStringLiteral("not a readable picture"));
    return image;
}
