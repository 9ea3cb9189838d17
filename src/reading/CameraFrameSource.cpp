#include "CameraFrameSource.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QVideoFrame>

CameraFrameSource::CameraFrameSource(QObject* parent) : FrameSource(parent) {
    m_session.setVideoSink(&m_sink);
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &CameraFrameSource::onFrame);
}

CameraFrameSource::~CameraFrameSource() {
    close();
}

QStringList CameraFrameSource::deviceNames() {
    QStringList names;
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    for (const QCameraDevice& device : inputs)
        names << device.description();
    return names;
}

bool CameraFrameSource::open(int deviceIndex) {
    close();
    clearError();
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (deviceIndex < 0 || deviceIndex >= inputs.size()) {
        setError(QStringLiteral("Kamera bulunamadı."));
        return false;
    }
    const QCameraDevice device = inputs.at(deviceIndex);
    m_camera = std::make_unique<QCamera>(device);
    connect(m_camera.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& text) { setError(text); });
    m_session.setCamera(m_camera.get());
    m_deviceName = device.description();
    m_camera->start();
    return true;
}

void CameraFrameSource::close() {
    if (m_camera) {
        m_camera->stop();
        m_session.setCamera(nullptr);
        m_camera.reset();
    }
    m_deviceName.clear();
    m_frame = QVideoFrame();
    m_image = QImage();
    m_latest.release();
    m_imageReady = false;
    m_matReady = false;
}

bool CameraFrameSource::isActive() const {
    return m_camera && m_camera->isActive();
}

void CameraFrameSource::onFrame(const QVideoFrame& frame) {
    if (!frame.isValid())
        return;
    m_frame = frame;
    m_imageReady = false;
    m_matReady = false;
    emit frameArrived();
}

QImage CameraFrameSource::latestImage() const {
    if (!m_imageReady) {
        m_image = m_frame.isValid() ? m_frame.toImage() : QImage();
        m_imageReady = true;
    }
    return m_image;
}

cv::Mat CameraFrameSource::latestFrame() const {
    if (!m_matReady) {
        m_latest = toMat(latestImage());
        m_matReady = true;
    }
    return m_latest;
}

QList<CameraFrameSource::Setting> CameraFrameSource::settings() const {
    QList<Setting> list;
    if (!m_camera)
        return list;
    const QCamera& camera = *m_camera;
    const QCamera::Features features = camera.supportedFeatures();

    if (features.testFlag(QCamera::Feature::ExposureCompensation))
        list.append({QStringLiteral("exposureCompensation"), QStringLiteral("Pozlama düzeltmesi"),
                     -2.0, 2.0, camera.exposureCompensation(), false, false});
    if (features.testFlag(QCamera::Feature::ManualExposureTime))
        list.append({QStringLiteral("exposureTime"), QStringLiteral("Pozlama süresi"),
                     camera.minimumExposureTime(), camera.maximumExposureTime(),
                     camera.exposureTime(), camera.isExposureModeSupported(QCamera::ExposureAuto),
                     camera.exposureMode() == QCamera::ExposureAuto});
    if (features.testFlag(QCamera::Feature::IsoSensitivity))
        list.append({QStringLiteral("iso"), QStringLiteral("Işık hassasiyeti (ISO)"),
                     double(camera.minimumIsoSensitivity()), double(camera.maximumIsoSensitivity()),
                     double(camera.isoSensitivity()), false, false});
    if (features.testFlag(QCamera::Feature::FocusDistance))
        list.append({QStringLiteral("focusDistance"), QStringLiteral("Odak uzaklığı"), 0.0, 1.0,
                     camera.focusDistance(), camera.isFocusModeSupported(QCamera::FocusModeAuto),
                     camera.focusMode() == QCamera::FocusModeAuto});
    if (features.testFlag(QCamera::Feature::ColorTemperature))
        list.append({QStringLiteral("colorTemperature"), QStringLiteral("Beyaz dengesi (K)"),
                     2000.0, 10000.0, double(camera.colorTemperature()),
                     camera.isWhiteBalanceModeSupported(QCamera::WhiteBalanceAuto),
                     camera.whiteBalanceMode() == QCamera::WhiteBalanceAuto});
    if (camera.maximumZoomFactor() > camera.minimumZoomFactor())
        list.append({QStringLiteral("zoom"), QStringLiteral("Yakınlaştırma"),
                     camera.minimumZoomFactor(), camera.maximumZoomFactor(), camera.zoomFactor(),
                     false, false});
    return list;
}

bool CameraFrameSource::setSetting(const QString& key, double value) {
    if (!m_camera)
        return false;
    QCamera& camera = *m_camera;
    if (key == QLatin1String("exposureCompensation")) {
        camera.setExposureCompensation(float(value));
    } else if (key == QLatin1String("exposureTime")) {
        camera.setExposureMode(QCamera::ExposureManual);
        camera.setManualExposureTime(float(value));
    } else if (key == QLatin1String("iso")) {
        camera.setManualIsoSensitivity(int(value));
    } else if (key == QLatin1String("focusDistance")) {
        camera.setFocusMode(QCamera::FocusModeManual);
        camera.setFocusDistance(float(value));
    } else if (key == QLatin1String("colorTemperature")) {
        camera.setWhiteBalanceMode(QCamera::WhiteBalanceManual);
        camera.setColorTemperature(int(value));
    } else if (key == QLatin1String("zoom")) {
        camera.setZoomFactor(float(value));
    } else {
        return false;
    }
    return true;
}

bool CameraFrameSource::setAutomatic(const QString& key, bool automatic) {
    if (!m_camera)
        return false;
    QCamera& camera = *m_camera;
    if (key == QLatin1String("exposureTime")) {
        camera.setExposureMode(automatic ? QCamera::ExposureAuto : QCamera::ExposureManual);
    } else if (key == QLatin1String("focusDistance")) {
        camera.setFocusMode(automatic ? QCamera::FocusModeAuto : QCamera::FocusModeManual);
    } else if (key == QLatin1String("colorTemperature")) {
        camera.setWhiteBalanceMode(automatic ? QCamera::WhiteBalanceAuto
                                             : QCamera::WhiteBalanceManual);
    } else {
        return false;
    }
    return true;
}
