#pragma once

#include <QList>
#include <QSize>
#include <QString>

// Which picture size a camera is opened with: the one chosen last for that camera, else
// 1280 x 720 (100-question bubbles are small at 640 x 480), else the camera's own default.
class CameraResolution {
public:
    static QSize preferred() { return {1280, 720}; }

    // The sizes offered, each once, largest first.
    static QList<QSize> distinct(const QList<QSize>& offered);
    // An invalid size: keep the camera's default.
    static QSize choose(const QList<QSize>& offered, const QSize& remembered);

    static QString text(const QSize& size);
};
