/*
 * Reads and sets a webcam's picture controls through VideoDeviceIo. list() probes each wanted
 * control, keeps only enabled integer controls with a real range, reads the current value and,
 * where a switch exists, whether it is automatic. setValue and setAutomatic look controls up by
 * key in a freshly built list(), so they act on the device's present state and fail for controls
 * it lacks.
 */
#include "V4l2Controls.h"

#include "VideoDeviceIo.h"

#include <algorithm>
#include <cstring>
#include <linux/videodev2.h>

namespace {

// A control the dialog may show: V4L2 id, the key callers use, the UTF-8 label shown, and the id
// of its automatic switch (0 when it has none).
struct Wanted {
    unsigned id;
    const char* key;
    const char* label;
    unsigned autoId;
};

// In the order the dialog shows them.
const Wanted kWanted[] = {
    {V4L2_CID_BRIGHTNESS, "brightness", "Parlaklık", 0},
    {V4L2_CID_CONTRAST, "contrast", "Kontrast", 0},
    {V4L2_CID_SATURATION, "saturation", "Renk doygunluğu", 0},
    {V4L2_CID_SHARPNESS, "sharpness", "Keskinlik", 0},
    {V4L2_CID_GAIN, "gain", "Kazanç", 0},
    {V4L2_CID_BACKLIGHT_COMPENSATION, "backlight", "Arka ışık düzeltmesi", 0},
    {V4L2_CID_EXPOSURE_ABSOLUTE, "exposure", "Pozlama", V4L2_CID_EXPOSURE_AUTO},
    {V4L2_CID_FOCUS_ABSOLUTE, "focus", "Odak", V4L2_CID_FOCUS_AUTO},
    {V4L2_CID_WHITE_BALANCE_TEMPERATURE, "whiteBalance", "Beyaz dengesi (K)",
     V4L2_CID_AUTO_WHITE_BALANCE},
};

} // namespace

V4l2Controls::V4l2Controls(VideoDeviceIo& io) : m_io(io) {}

QList<V4l2Controls::Control> V4l2Controls::list() const {
    QList<Control> controls;
    for (const Wanted& w : kWanted) {
        v4l2_queryctrl query;
        std::memset(&query, 0, sizeof query);
        query.id = w.id;
        // A failed query means the device lacks this control.
        if (m_io.ioctl(VIDIOC_QUERYCTRL, &query) != 0 || (query.flags & V4L2_CTRL_FLAG_DISABLED))
            continue;
        // Only integer controls whose maximum exceeds their minimum can be shown as a range;
        // menus, booleans and fixed values are dropped.
        if (query.type != V4L2_CTRL_TYPE_INTEGER || query.maximum <= query.minimum)
            continue;
        Control c;
        c.id = w.id;
        c.key = QString::fromLatin1(w.key);
        c.label = QString::fromUtf8(w.label);
        c.minimum = query.minimum;
        c.maximum = query.maximum;
        // A reported step of 0 becomes 1, so setValue never divides by zero.
        c.step = std::max(1, query.step);
        // Prefilled with the default: the G_CTRL result is not checked, so a failed read leaves
        // the default as the value.
        v4l2_control value{w.id, query.default_value};
        m_io.ioctl(VIDIOC_G_CTRL, &value);
        c.value = value.value;
        if (w.autoId) {
            v4l2_queryctrl autoQuery;
            std::memset(&autoQuery, 0, sizeof autoQuery);
            autoQuery.id = w.autoId;
            if (m_io.ioctl(VIDIOC_QUERYCTRL, &autoQuery) == 0 &&
                !(autoQuery.flags & V4L2_CTRL_FLAG_DISABLED)) {
                // Same default prefill for the switch's state.
                v4l2_control mode{w.autoId, autoQuery.default_value};
                m_io.ioctl(VIDIOC_G_CTRL, &mode);
                c.autoId = w.autoId;
                // Exposure's switch is a menu: 1 is manual, the others are automatic modes.
                c.automatic = w.autoId == V4L2_CID_EXPOSURE_AUTO
                                  ? mode.value != V4L2_EXPOSURE_MANUAL
                                  : mode.value != 0;
            }
        }
        controls.append(c);
    }
    return controls;
}

bool V4l2Controls::find(const QString& key, Control* control) const {
    // Each lookup queries the device again, one round of ioctls per key.
    for (const Control& c : list()) {
        if (c.key == key) {
            *control = c;
            return true;
        }
    }
    return false;
}

bool V4l2Controls::setControl(unsigned id, int value) {
    v4l2_control c{id, value};
    return m_io.ioctl(VIDIOC_S_CTRL, &c) == 0;
}

int V4l2Controls::automaticValueOfExposure() const {
    // Webcams (UVC) offer aperture priority as their automatic mode, some plain auto.
    for (const int mode : {int(V4L2_EXPOSURE_APERTURE_PRIORITY), int(V4L2_EXPOSURE_AUTO)}) {
        v4l2_querymenu item;
        std::memset(&item, 0, sizeof item);
        item.id = V4L2_CID_EXPOSURE_AUTO;
        item.index = unsigned(mode);
        // The first of the two menu entries the device answers is used; when neither answers,
        // plain auto is returned anyway.
        if (m_io.ioctl(VIDIOC_QUERYMENU, &item) == 0)
            return mode;
    }
    return V4L2_EXPOSURE_AUTO;
}

bool V4l2Controls::setValue(const QString& key, int value) {
    Control c;
    if (!find(key, &c))
        return false;
    // Out-of-range requests are pinned, e.g. 300 against a maximum of 255 gives 255.
    value = std::clamp(value, c.minimum, c.maximum);
    // Snaps down onto the step grid counted from the minimum: minimum 0, step 10, value 37 gives 0
    // + 3 × 10 = 30.
    value = c.minimum + (value - c.minimum) / c.step * c.step;
    return setControl(c.id, value);
}

bool V4l2Controls::setAutomatic(const QString& key, bool automatic) {
    Control c;
    // Fails for unknown keys and for controls whose switch list() did not find.
    if (!find(key, &c) || !c.autoId)
        return false;
    if (c.autoId == V4L2_CID_EXPOSURE_AUTO)
        return setControl(c.autoId, automatic ? automaticValueOfExposure() : V4L2_EXPOSURE_MANUAL);
    // The other switches are booleans: 1 automatic, 0 manual.
    return setControl(c.autoId, automatic ? 1 : 0);
}
