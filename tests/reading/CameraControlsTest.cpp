// The webcam's own controls through V4L2, on a fake device (there is no camera here), the
// choice of the picture size, and finding the device file of a listed camera.

#include "CameraResolution.h"
#include "V4l2Controls.h"
#include "V4l2DeviceLocator.h"
#include "VideoDeviceIo.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <linux/videodev2.h>

namespace {

// A device answering the control ioctls from a table, as a UVC webcam would.
class FakeDevice : public VideoDeviceIo {
public:
    // Each field mirrors one answer of VIDIOC_QUERYCTRL, plus the current value. The brace lists
    // in webcam() fill them in declaration order: type, minimum, maximum, step, defaultValue,
    // value, flags, menu. Unset fields give an integer control from 0 to 255, step 1, at 128.
    struct Ctrl {
        unsigned type = V4L2_CTRL_TYPE_INTEGER;
        int minimum = 0, maximum = 255, step = 1, defaultValue = 128, value = 128;
        unsigned flags = 0;
        // VIDIOC_QUERYMENU succeeds only for an index listed here and fails with -1 for any other
        // index.
        QList<int> menu; // menu indices offered
    };
    // Keyed by V4L2 control id. For an id that is not in the map, every control ioctl returns -1,
    // as a camera lacking that control would.
    QMap<unsigned, Ctrl> controls;
    // Each successful VIDIOC_S_CTRL is appended here in call order, with the id and the value as
    // written. Reads are not recorded, so the tests can compare the exact sequence of writes.
    QList<QPair<unsigned, int>> sets;

    // Dispatches on the request code, and any other request fails with -1. Each branch checks
    // contains() before indexing, so the non-const QMap operator[] never inserts a control that is
    // not there.
    int ioctl(unsigned long request, void* argument) override {
        if (request == VIDIOC_QUERYCTRL) {
            auto* q = static_cast<v4l2_queryctrl*>(argument);
            if (!controls.contains(q->id))
                return -1;
            const Ctrl& c = controls[q->id];
            q->type = c.type;
            q->minimum = c.minimum;
            q->maximum = c.maximum;
            q->step = c.step;
            q->default_value = c.defaultValue;
            q->flags = c.flags;
            return 0;
        }
        if (request == VIDIOC_QUERYMENU) {
            auto* m = static_cast<v4l2_querymenu*>(argument);
            return controls.contains(m->id) && controls[m->id].menu.contains(int(m->index)) ? 0
                                                                                            : -1;
        }
        if (request == VIDIOC_G_CTRL || request == VIDIOC_S_CTRL) {
            auto* c = static_cast<v4l2_control*>(argument);
            if (!controls.contains(c->id))
                return -1;
            if (request == VIDIOC_G_CTRL) {
                c->value = controls[c->id].value;
            } else {
                // The value is stored as given, without clamping or stepping. Any range or step
                // correction seen in the tests must therefore come from V4l2Controls.
                controls[c->id].value = c->value;
                sets.append({c->id, c->value});
            }
            return 0;
        }
        return -1;
    }

    // A usual webcam: brightness, contrast, exposure with its auto menu (manual and
    // aperture priority), white balance with its switch; no focus.
    static FakeDevice webcam() {
        FakeDevice d;
        // Brightness runs from -64 to 64 with default 0 but current value 10, so the listed value
        // is shown to come from VIDIOC_G_CTRL and not from the default.
        d.controls[V4L2_CID_BRIGHTNESS] = {V4L2_CTRL_TYPE_INTEGER, -64, 64, 1, 0, 10, 0, {}};
        d.controls[V4L2_CID_CONTRAST] = {V4L2_CTRL_TYPE_INTEGER, 0, 100, 1, 32, 32, 0, {}};
        // The disabled flag is what the tests expect to keep saturation out of list() and to make
        // setValue refuse it.
        d.controls[V4L2_CID_SATURATION] = {V4L2_CTRL_TYPE_INTEGER,  0, 100, 1, 60, 60,
                                           V4L2_CTRL_FLAG_DISABLED, {}};
        // This control is only inactive, not disabled, and it is still listed, with its current
        // 156 rather than the default 250.
        d.controls[V4L2_CID_EXPOSURE_ABSOLUTE] = {V4L2_CTRL_TYPE_INTEGER,  3, 2047, 1, 250, 156,
                                                  V4L2_CTRL_FLAG_INACTIVE, {}};
        // The menu offers only 1 (manual) and 3 (aperture priority), and 3 is the current mode.
        // There is no plain auto mode 0, so switching to automatic must pick 3.
        d.controls[V4L2_CID_EXPOSURE_AUTO] = {V4L2_CTRL_TYPE_MENU, 0, 3, 1, 3, 3, 0, {1, 3}};
        d.controls[V4L2_CID_WHITE_BALANCE_TEMPERATURE] = {
            V4L2_CTRL_TYPE_INTEGER, 2800, 6500, 10, 4600, 4600, 0, {}};
        // The current value 0 means the auto switch is off, so white balance is expected to be
        // listed as manual.
        d.controls[V4L2_CID_AUTO_WHITE_BALANCE] = {V4L2_CTRL_TYPE_BOOLEAN, 0, 1, 1, 1, 0, 0, {}};
        return d;
    }
};

TEST(V4l2Controls, AWebcamsControlsAreListedWithTheirAutomaticSwitches) {
    FakeDevice device = FakeDevice::webcam();
    const QList<V4l2Controls::Control> list = V4l2Controls(device).list();
    QStringList keys;
    for (const auto& c : list)
        keys << c.key;
    // The disabled saturation is left out; the order is the dialog's.
    EXPECT_EQ(keys, (QStringList{"brightness", "contrast", "exposure", "whiteBalance"}));
    EXPECT_EQ(list[0].label, QStringLiteral("Parlaklık"));
    EXPECT_EQ(list[0].minimum, -64);
    EXPECT_EQ(list[0].value, 10);
    // Contrast has no automatic switch, and 0 marks that.
    EXPECT_EQ(list[1].autoId, 0u);
    EXPECT_EQ(list[2].autoId, unsigned(V4L2_CID_EXPOSURE_AUTO));
    // The current exposure mode 3 is not manual, so it counts as automatic.
    EXPECT_TRUE(list[2].automatic); // aperture priority is automatic
    EXPECT_EQ(list[2].value, 156);
    EXPECT_FALSE(list[3].automatic); // white balance switched to manual
    EXPECT_EQ(list[3].step, 10);
}

// An empty table makes every ioctl fail, so nothing is listed and nothing is written.
TEST(V4l2Controls, ADeviceWithoutControlsListsNone) {
    FakeDevice device;
    EXPECT_TRUE(V4l2Controls(device).list().isEmpty());
    EXPECT_FALSE(V4l2Controls(device).setValue(QStringLiteral("brightness"), 3));
}

TEST(V4l2Controls, ValuesStayInRangeAndOnTheStep) {
    FakeDevice device = FakeDevice::webcam();
    V4l2Controls controls(device);
    // 500 is above the maximum of 64, and the write is expected to be clamped to 64.
    EXPECT_TRUE(controls.setValue(QStringLiteral("brightness"), 500));
    // The offset is 4655 - 2800 = 1855, which is 185.5 steps of 10. The expected write is 4650,
    // the lower of the two neighbouring steps.
    EXPECT_TRUE(controls.setValue(QStringLiteral("whiteBalance"), 4655));
    EXPECT_FALSE(controls.setValue(QStringLiteral("saturation"), 5)); // disabled
    EXPECT_FALSE(controls.setValue(QStringLiteral("focus"), 5));      // not on this camera
    // The two refused calls write nothing, so exactly two writes are recorded.
    EXPECT_EQ(device.sets,
              (QList<QPair<unsigned, int>>{{V4L2_CID_BRIGHTNESS, 64},
                                           {V4L2_CID_WHITE_BALANCE_TEMPERATURE, 4650}}));
}

TEST(V4l2Controls, AutomaticSwitchesUseTheModesTheDeviceOffers) {
    FakeDevice device = FakeDevice::webcam();
    V4l2Controls controls(device);
    // Manual is written as V4L2_EXPOSURE_MANUAL. Automatic is written as aperture priority, the
    // only automatic mode in the menu {1, 3}.
    EXPECT_TRUE(controls.setAutomatic(QStringLiteral("exposure"), false));
    EXPECT_TRUE(controls.setAutomatic(QStringLiteral("exposure"), true));
    EXPECT_TRUE(controls.setAutomatic(QStringLiteral("whiteBalance"), true));
    EXPECT_FALSE(controls.setAutomatic(QStringLiteral("brightness"), true)); // has no switch
    EXPECT_EQ(device.sets, (QList<QPair<unsigned, int>>{
                               {V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL},
                               {V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_APERTURE_PRIORITY},
                               {V4L2_CID_AUTO_WHITE_BALANCE, 1}}));
    // A camera whose only automatic exposure is plain auto gets that.
    device.controls[V4L2_CID_EXPOSURE_AUTO].menu = {0, 1};
    // The same V4l2Controls object is reused, so the menu is queried again on the next call and
    // not kept from the first ones.
    device.sets.clear();
    EXPECT_TRUE(controls.setAutomatic(QStringLiteral("exposure"), true));
    EXPECT_EQ(device.sets.value(0).second, int(V4L2_EXPOSURE_AUTO));
}

// An empty remembered size means none was stored. An empty chosen size means no choice is made and
// the camera keeps its own default.
struct ResolutionCase {
    const char* name;
    QList<QSize> offered;
    QSize remembered;
    QSize chosen;
};

class ResolutionChoice : public testing::TestWithParam<ResolutionCase> {};

// The cases below show the order: the remembered size if it is still offered, else 1280 x 720 if
// offered, else no size at all. A larger size such as 1600 x 1200 is never taken in place of 720p.
TEST_P(ResolutionChoice, RememberedThen1280x720ThenTheCamerasDefault) {
    const ResolutionCase c = GetParam();
    EXPECT_EQ(CameraResolution::choose(c.offered, c.remembered), c.chosen) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolutionChoice,
    testing::Values(
        ResolutionCase{"720p offered", {{640, 480}, {1280, 720}, {1920, 1080}}, {}, {1280, 720}},
        ResolutionCase{"remembered wins", {{640, 480}, {1280, 720}}, {640, 480}, {640, 480}},
        ResolutionCase{"remembered size gone", {{640, 480}, {1280, 720}}, {800, 600}, {1280, 720}},
        ResolutionCase{"no 720p", {{640, 480}, {1600, 1200}}, {}, {}},
        ResolutionCase{"nothing offered", {}, {1280, 720}, {}}));

// The expected list drops the repeated 640 x 480 and the 0 x 0 entry, and sorts by size with the
// largest first. The text form puts " x " between width and height.
TEST(CameraResolution, SizesAreListedOnceLargestFirst) {
    EXPECT_EQ(CameraResolution::distinct(
                  {{640, 480}, {1280, 720}, {640, 480}, {320, 240}, {1920, 1080}, {0, 0}}),
              (QList<QSize>{{1920, 1080}, {1280, 720}, {640, 480}, {320, 240}}));
    EXPECT_EQ(CameraResolution::text({1280, 720}), QStringLiteral("1280 x 720"));
}

TEST(V4l2DeviceLocator, DevicePathFromTheIdOrFromTheNodeNames) {
    QTemporaryDir sys;
    // Writes <sys>/<entry>/name, the layout the locator reads under the given sysfs root. A
    // failing ASSERT_TRUE inside this void lambda returns from the lambda only, not from the test.
    auto node = [&](const char* entry, const char* name) {
        QDir(sys.path()).mkpath(QString::fromLatin1(entry));
        QFile f(sys.filePath(QString::fromLatin1(entry) + QStringLiteral("/name")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    };
    node("video3", "USB Kamera: USB Kamera\n");
    node("video2", "USB Kamera: USB Kamera\n"); // the capture node, the lower one
    node("video0", "Dahili Kamera\n");
    // The media node carries the same name but is not a video node, so it must not be picked.
    node("media0", "USB Kamera: USB Kamera\n");
    // An id that already has the /dev/videoN form is returned as it is, and the name is not
    // consulted.
    EXPECT_EQ(V4l2DeviceLocator::devicePath("/dev/video5", "x", sys.path()),
              QStringLiteral("/dev/video5"));
    // Any other id falls back to matching the name. Both video2 and video3 match, and the lower
    // number is expected.
    EXPECT_EQ(
        V4l2DeviceLocator::devicePath("usb-0000:00:14.0-1", "USB Kamera: USB Kamera", sys.path()),
        QStringLiteral("/dev/video2"));
    EXPECT_EQ(V4l2DeviceLocator::devicePath("", "Yok", sys.path()), QString());
    // An id that only looks like a device path is not taken as one.
    EXPECT_EQ(V4l2DeviceLocator::devicePath("/dev/video0/../../etc/passwd", "Yok", sys.path()),
              QString());
}

} // namespace
