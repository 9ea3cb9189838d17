#pragma once

#include "FrameSource.h"

#include <QCamera>
#include <QList>
#include <QMediaCaptureSession>
#include <QSize>
#include <QStringList>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

class V4l2Controls;
class VideoDeviceIo;

// A webcam on Qt Multimedia. Frames arrive through a video sink on the UI thread, where the
// scan tick also runs, so the latest frame needs no lock. A machine without a camera lists no
// devices and open() fails with a message; nothing here crashes for want of a camera.
class CameraFrameSource : public FrameSource {
    Q_OBJECT
public:
    // One adjustable property of the opened camera, for the camera settings dialog.
    struct Setting {
        QString key;   // "exposureCompensation", "exposureTime", "iso", "focusDistance",
                       // "colorTemperature", "zoom"
        QString label; // Turkish caption
        double minimum = 0;
        double maximum = 0;
        double value = 0;
        bool canBeAutomatic = false;
        bool automatic = false;
    };

    explicit CameraFrameSource(QObject* parent = nullptr);
    ~CameraFrameSource() override;

    // Names of the video inputs, in the system's order; empty without a camera.
    static QStringList deviceNames();

    // Opens the input at this index of deviceNames() and starts it, in the picture size
    // chosen last for this camera, else 1280 x 720 where offered, else its default.
    bool open(int deviceIndex);
    bool isOpen() const { return m_camera != nullptr; }
    void close();
    QString deviceName() const { return m_deviceName; }

    void stop() override { close(); }
    bool isActive() const override;
    cv::Mat latestFrame() const override;
    QImage latestImage() const override;

    // Properties the opened camera supports (none while closed): Qt Multimedia's, and the
    // device's own V4L2 controls (keys "v4l2:...") for what Qt Multimedia does not offer.
    QList<Setting> settings() const;
    bool setSetting(const QString& key, double value);
    bool setAutomatic(const QString& key, bool automatic);

    // Picture sizes of the opened camera, largest first; the one in use; a change is
    // applied at once and remembered for this camera.
    QList<QSize> resolutions() const;
    QSize resolution() const;
    bool setResolution(const QSize& size);

    // Where the chosen picture sizes are kept (an ini file; set at start-up). Without one
    // they are remembered for this run only.
    static void setPreferencesFile(const QString& path);
    static QSize rememberedResolution(const QByteArray& cameraId);
    static void rememberResolution(const QByteArray& cameraId, const QSize& size);

private:
    void onFrame(const QVideoFrame& frame);

    std::unique_ptr<QCamera> m_camera;
    QByteArray m_deviceId;
    std::unique_ptr<VideoDeviceIo> m_v4l2Device;
    std::unique_ptr<V4l2Controls> m_v4l2;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    QString m_deviceName;
    // The camera delivers far more frames than the preview and the scan tick read: keep the
    // frame as delivered and convert it only when asked.
    QVideoFrame m_frame;
    mutable QImage m_image;
    mutable cv::Mat m_latest;
    mutable bool m_imageReady = false;
    mutable bool m_matReady = false;
};
