#pragma once

#include <QList>
#include <QString>

class VideoDeviceIo;

// The picture controls a webcam offers through V4L2 (brightness, contrast, exposure,
// focus, white balance ...), for the camera settings dialog where Qt Multimedia offers
// none of them. Exposure, focus and white balance come with their automatic switch.
class V4l2Controls {
public:
    struct Control {
        unsigned id = 0;
        QString key; // "brightness", "exposure" ...
        QString label;
        int minimum = 0;
        int maximum = 0;
        int step = 1;
        int value = 0;
        unsigned autoId = 0; // the automatic switch of this control, 0 when none
        bool automatic = false;
    };

    explicit V4l2Controls(VideoDeviceIo& io);

    // The controls the device has, in the dialog's order; disabled ones are left out.
    QList<Control> list() const;
    // The value is kept inside the control's range.
    bool setValue(const QString& key, int value);
    bool setAutomatic(const QString& key, bool automatic);

private:
    bool find(const QString& key, Control* control) const;
    bool setControl(unsigned id, int value);
    int automaticValueOfExposure() const;

    VideoDeviceIo& m_io;
};
