/*
 * Converts between Qt images and OpenCV BGR matrices for the frame sources, and stores each error
 * before emitting errorOccurred.
 */
#include "FrameSource.h"

#include <opencv2/imgproc.hpp>

QImage FrameSource::latestImage() const {
    return toImage(latestFrame());
}

cv::Mat FrameSource::toMat(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // The Mat wraps rgb's pixels without copying; cvtColor then writes a new buffer, so the result
    // outlives rgb.
    const cv::Mat view(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                       static_cast<size_t>(rgb.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(view, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

QImage FrameSource::toImage(const cv::Mat& bgr) {
    if (bgr.empty())
        return {};
    cv::Mat rgb;
    // Grey, BGRA and BGR input all end up as three-channel RGB.
    switch (bgr.channels()) {
    case 1:
        cv::cvtColor(bgr, rgb, cv::COLOR_GRAY2RGB);
        break;
    case 4:
        cv::cvtColor(bgr, rgb, cv::COLOR_BGRA2RGB);
        break;
    default:
        cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
        break;
    }
    if (rgb.depth() != CV_8U)
        return {};
    // The QImage wraps rgb's buffer, which is freed on return; copy() gives the result its own
    // pixels.
    QImage view(rgb.data, rgb.cols, rgb.rows, static_cast<qsizetype>(rgb.step),
                QImage::Format_RGB888);
    return view.copy();
}

void FrameSource::setError(const QString& message) {
    m_error = message;
    emit errorOccurred(message);
}
