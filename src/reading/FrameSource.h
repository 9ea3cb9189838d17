#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <opencv2/core/mat.hpp>

// Where the reading windows get their pictures from: a camera, or files for tests and for
// schools that scan their sheets. The scan tick only ever asks for the latest frame, so a
// source keeps one frame and replaces it when a new one arrives.
class FrameSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FrameSource() override = default;

    virtual bool isActive() const = 0;
    virtual void stop() = 0;

    // The latest frame as 8-bit BGR (OpenCV's order); empty before the first frame.
    virtual cv::Mat latestFrame() const = 0;
    // The same frame as a QImage; null before the first frame.
    virtual QImage latestImage() const;

    // Text of the last failure, empty when none.
    QString errorString() const { return m_error; }

    // Conversions shared by the sources and the tests.
    static cv::Mat toMat(const QImage& image);
    static QImage toImage(const cv::Mat& bgr);

signals:
    void frameArrived();
    void errorOccurred(const QString& message);

protected:
    void setError(const QString& message);
    void clearError() { m_error.clear(); }

private:
    QString m_error;
};
