/*
 * Delivers frames from a Qt Multimedia camera. open picks a device, chooses a resolution with the
 * remembered one in view, and attaches the camera to a capture session whose video sink feeds
 * onFrame; it also opens V4L2 controls when a device path is found. Each frame replaces the stored
 * one and clears two caches, so the image and the cv::Mat are built lazily, at most once per
 * frame. Resolutions are remembered per camera id, in an INI file when a path is set and otherwise
 * in memory for the run.
 */
#include "CameraFrameSource.h"

#include "CameraResolution.h"
#include "LibV4l2DeviceIo.h"
#include "V4l2Controls.h"
#include "V4l2DeviceLocator.h"

#include <QCameraDevice>
#include <QCameraFormat>
#include <QHash>
#include <QMediaDevices>
#include <QSettings>
#include <QVideoFrame>
#include <cmath>

namespace {

// Setting keys with this prefix go to the V4L2 controls; all other keys are Qt camera settings.
const QString kV4l2Prefix = QStringLiteral("v4l2:");

// Empty until setPreferencesFile is called; while it is empty, resolutions are remembered only in
// memory.
QString& preferencesFile() {
    static QString path;
    return path;
}

QHash<QByteArray, QSize>& rememberedThisRun() {
    static QHash<QByteArray, QSize> sizes;
    return sizes;
}

// The camera id is written in hex so that any bytes form a valid settings key; for example, id
// bytes "ab" give Kamera/6162/Cozunurluk.
QString preferenceKey(const QByteArray& cameraId) {
    return QStringLiteral("Kamera/") + QString::fromLatin1(cameraId.toHex()) +
           QStringLiteral("/Cozunurluk");
}

// Of the formats with this size, the one with the highest frame rate.
QCameraFormat formatFor(const QCameraDevice& device, const QSize& size) {
    QCameraFormat best;
    // Several formats can share a size with different rates; a null result means the device has no
    // format of that size.
    for (const QCameraFormat& f : device.videoFormats()) {
        if (f.resolution() == size && (best.isNull() || f.maxFrameRate() > best.maxFrameRate()))
            best = f;
    }
    return best;
}

// Every format contributes its size, and the list goes through CameraResolution::distinct because
// many formats repeat one size.
QList<QSize> sizesOf(const QCameraDevice& device) {
    QList<QSize> sizes;
    for (const QCameraFormat& f : device.videoFormats())
        sizes << f.resolution();
    return CameraResolution::distinct(sizes);
}

} // namespace

void CameraFrameSource::setPreferencesFile(const QString& path) {
    preferencesFile() = path;
}

// Gives an invalid QSize when nothing is remembered, since both QHash::value and toSize of a
// missing key return a default QSize.
QSize CameraFrameSource::rememberedResolution(const QByteArray& cameraId) {
    if (preferencesFile().isEmpty())
        return rememberedThisRun().value(cameraId);
    const QSettings s(preferencesFile(), QSettings::IniFormat);
    return s.value(preferenceKey(cameraId)).toSize();
}

void CameraFrameSource::rememberResolution(const QByteArray& cameraId, const QSize& size) {
    if (preferencesFile().isEmpty()) {
        rememberedThisRun().insert(cameraId, size);
        return;
    }
    QSettings s(preferencesFile(), QSettings::IniFormat);
    s.setValue(preferenceKey(cameraId), size);
}

// The sink is attached once; open later attaches each new camera to this same session.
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

// Closes any earlier camera first, so an index out of range leaves nothing open and returns false
// with an error set.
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
    // When choose gives an invalid size, the camera keeps its default format.
    const QSize size = CameraResolution::choose(sizesOf(device), rememberedResolution(device.id()));
    if (size.isValid())
        m_camera->setCameraFormat(formatFor(device, size));
    m_session.setCamera(m_camera.get());
    m_deviceName = device.description();
    m_deviceId = device.id();
    // The device's own controls, where the system lets us reach them.
    m_v4l2Device =
        LibV4l2DeviceIo::open(V4l2DeviceLocator::devicePath(device.id(), device.description()));
    if (m_v4l2Device)
        m_v4l2 = std::make_unique<V4l2Controls>(*m_v4l2Device);
    // Returns true once start is requested; later failures arrive through errorOccurred and
    // setError.
    m_camera->start();
    return true;
}

QList<QSize> CameraFrameSource::resolutions() const {
    return m_camera ? sizesOf(m_camera->cameraDevice()) : QList<QSize>();
}

QSize CameraFrameSource::resolution() const {
    return m_camera ? m_camera->cameraFormat().resolution() : QSize();
}

// Fails when there is no camera or no format of that size. Only a running camera is stopped and
// restarted around the change. An unchanged format skips the restart but is still remembered.
bool CameraFrameSource::setResolution(const QSize& size) {
    if (!m_camera)
        return false;
    const QCameraFormat format = formatFor(m_camera->cameraDevice(), size);
    if (format.isNull())
        return false;
    if (m_camera->cameraFormat() != format) {
        const bool running = m_camera->isActive();
        if (running)
            m_camera->stop();
        m_camera->setCameraFormat(format);
        if (running)
            m_camera->start();
    }
    rememberResolution(m_deviceId, size);
    return true;
}

// V4l2Controls holds a reference to the device, so it is reset before the device. The camera
// leaves the session before it is destroyed. The caches are cleared so latestImage and latestFrame
// return empty results after close.
void CameraFrameSource::close() {
    m_v4l2.reset();
    m_v4l2Device.reset();
    m_deviceId.clear();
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
    // Invalid frames are dropped, so the last good frame stays available.
    if (!frame.isValid())
        return;
    m_frame = frame;
    m_imageReady = false;
    // Clearing both flags makes the next latestImage or latestFrame call convert this frame.
    m_matReady = false;
    emit frameArrived();
}

// Converts at most once per frame; later calls return the cached image until onFrame clears the
// flag.
QImage CameraFrameSource::latestImage() const {
    if (!m_imageReady) {
        m_image = m_frame.isValid() ? m_frame.toImage() : QImage();
        m_imageReady = true;
    }
    return m_image;
}

// Builds on latestImage, so one call can fill both caches.
cv::Mat CameraFrameSource::latestFrame() const {
    if (!m_matReady) {
        m_latest = toMat(latestImage());
        m_matReady = true;
    }
    return m_latest;
}

// Each entry gives the key, label, minimum, maximum and current value, then whether an automatic
// mode exists and whether it is on; a camera that is not open gives an empty list.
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
    // Zoom is offered only when its range is not empty.
    if (camera.maximumZoomFactor() > camera.minimumZoomFactor())
        list.append({QStringLiteral("zoom"), QStringLiteral("Yakınlaştırma"),
                     camera.minimumZoomFactor(), camera.maximumZoomFactor(), camera.zoomFactor(),
                     false, false});
    if (m_v4l2) {
        // Qt Multimedia has no brightness or contrast at all, and on most webcams under
        // Linux none of the rest either: the device's own controls fill the gaps.
        for (const V4l2Controls::Control& c : m_v4l2->list()) {
            // A V4L2 control is skipped when Qt already offers the same setting, so each setting
            // appears once.
            if ((c.key == QLatin1String("exposure") &&
                 features.testFlag(QCamera::Feature::ManualExposureTime)) ||
                (c.key == QLatin1String("focus") &&
                 features.testFlag(QCamera::Feature::FocusDistance)) ||
                (c.key == QLatin1String("whiteBalance") &&
                 features.testFlag(QCamera::Feature::ColorTemperature)))
                continue;
            list.append({kV4l2Prefix + c.key, c.label, double(c.minimum), double(c.maximum),
                         double(c.value), c.autoId != 0, c.automatic});
        }
    }
    return list;
}

bool CameraFrameSource::setSetting(const QString& key, double value) {
    if (!m_camera)
        return false;
    // The value is rounded to the nearest integer with halves away from zero, so 2.5 becomes 3.
    if (key.startsWith(kV4l2Prefix))
        return m_v4l2 && m_v4l2->setValue(key.mid(kV4l2Prefix.size()), int(std::lround(value)));
    QCamera& camera = *m_camera;
    if (key == QLatin1String("exposureCompensation")) {
        camera.setExposureCompensation(float(value));
    } else if (key == QLatin1String("exposureTime")) {
        // Exposure time, focus distance and colour temperature switch their mode to manual before
        // the value is set; iso and zoom have no mode here.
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
        // Unknown keys give false; true means only that the request was passed to the camera.
        return false;
    }
    return true;
}

bool CameraFrameSource::setAutomatic(const QString& key, bool automatic) {
    if (!m_camera)
        return false;
    if (key.startsWith(kV4l2Prefix))
        return m_v4l2 && m_v4l2->setAutomatic(key.mid(kV4l2Prefix.size()), automatic);
    QCamera& camera = *m_camera;
    // Only the three settings with an automatic mode accept this; any other Qt key gives false.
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
