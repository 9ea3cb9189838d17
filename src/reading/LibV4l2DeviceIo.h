#pragma once

#include "VideoDeviceIo.h"

#include <QString>
#include <memory>

// A video device file (/dev/videoN) opened through libv4l2, for reading and setting its
// controls beside the stream Qt Multimedia runs (V4L2 allows several openers).
class LibV4l2DeviceIo : public VideoDeviceIo {
public:
    // Null when the file cannot be opened.
    static std::unique_ptr<LibV4l2DeviceIo> open(const QString& path);
    ~LibV4l2DeviceIo() override;
    LibV4l2DeviceIo(const LibV4l2DeviceIo&) = delete;
    LibV4l2DeviceIo& operator=(const LibV4l2DeviceIo&) = delete;

    int ioctl(unsigned long request, void* argument) override;

private:
    explicit LibV4l2DeviceIo(int fd) : m_fd(fd) {}
    int m_fd;
};
