#pragma once

// The one call through which the V4L2 controls reach a video device, so that they can be
// tested without a camera: the real device (LibV4l2DeviceIo) or a fake one in the tests.
class VideoDeviceIo {
public:
    virtual ~VideoDeviceIo() = default;
    // As ioctl(2) on the opened device: 0 on success, -1 on failure.
    virtual int ioctl(unsigned long request, void* argument) = 0;
};
