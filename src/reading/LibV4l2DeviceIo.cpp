#include "LibV4l2DeviceIo.h"

#include <QFile>
#include <fcntl.h>
#include <libv4l2.h>

std::unique_ptr<LibV4l2DeviceIo> LibV4l2DeviceIo::open(const QString& path) {
    // Only a device file: a path from a camera list is never taken as any file.
    if (!path.startsWith(QLatin1String("/dev/video")))
        return nullptr;
    const int fd = v4l2_open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<LibV4l2DeviceIo>(new LibV4l2DeviceIo(fd));
}

LibV4l2DeviceIo::~LibV4l2DeviceIo() {
    v4l2_close(m_fd);
}

int LibV4l2DeviceIo::ioctl(unsigned long request, void* argument) {
    return v4l2_ioctl(m_fd, request, argument);
}
