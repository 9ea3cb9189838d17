#pragma once

#include <QByteArray>
#include <QString>

// The device file of a camera Qt Multimedia lists: its id where that is the device path
// already, otherwise the video4linux node whose name is the camera's description (the
// capture node is the lowest-numbered one of a webcam).
class V4l2DeviceLocator {
public:
    static QString devicePath(const QByteArray& cameraId, const QString& description,
                              const QString& sysRoot = QStringLiteral("/sys/class/video4linux"));
};
