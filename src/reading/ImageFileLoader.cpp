/*
 * Turns a picture file into an 8-bit BGR frame, or into a Result naming why it could not. `read`
 * first quiets OpenCV's log, then has `readRegularFile` fetch the bytes. On Unix that helper opens
 * the path without blocking, checks the open descriptor's type and size, and reads the first 64
 * KiB. It then refuses non-pictures, oversized headers and JPEG/PNG files with a missing end
 * marker before reading the rest; elsewhere it uses QFileInfo and QFile. `read` then inspects the
 * whole buffer's header again, checks the pixel limit and decodes with `cv::imdecode`. `code`,
 * `text` and `turkishText` turn the Failure and detail into a key or a message.
 */
#include "ImageFileLoader.h"

#include "FileNameBytes.h"
#include "PictureHeader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <mutex>
#include <new>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Failure = ImageFileLoader::Failure;

// Enough for every format's signature and, but for JPEGs with large metadata, its size.
constexpr qint64 kSniffBytes = 64 * 1024;

// A Result with an empty image, so `ok()` is false and `image` stays empty for callers such as
// `load`.
ImageFileLoader::Result failed(Failure failure, const QString& detail = QString()) {
    ImageFileLoader::Result r;
    r.failure = failure;
    r.detail = detail;
    return r;
}

// Binary megabytes with one decimal: 157286400 bytes gives "150.0 MB".
QString megabytes(qint64 bytes) {
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

// Reads the whole regular file behind `path`, refusing anything else before a byte is read.
#ifdef Q_OS_UNIX
Failure readRegularFile(const QString& path, const ImageFileLoader::Limits& limits,
                        QByteArray* bytes, QString* detail) {
    const qint64 maxBytes = limits.maxFileBytes;
    // The name's own bytes, also where they are not UTF-8 (see FileNameBytes).
    const QByteArray name = FileNameBytes::toBytes(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Failure::Missing;
        *detail = QString::fromLocal8Bit(std::strerror(errno));
        return Failure::Unreadable;
    }
    // Closes the descriptor on every return after a successful open, the failing ones included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *detail = QString::fromLocal8Bit(std::strerror(errno));
        return Failure::Unreadable;
    }
    // The type and size come from the descriptor already opened, so they describe the same file
    // that is then read.
    if (!S_ISREG(st.st_mode))
        return Failure::NotRegularFile;
    if (st.st_size > maxBytes) {
        *detail = megabytes(st.st_size);
        return Failure::TooLarge;
    }
    // The buffer first holds only the head: for a 10 MB file that is 65536 bytes, and it grows to
    // the full size once the head has passed.
    bytes->resize(qsizetype(std::min<qint64>(kSniffBytes, st.st_size)));
    qint64 done = 0;
    bool sniffed = false;
    // A file of at most 64 KiB is read whole before `done` passes the head, so the loop ends
    // without sniffing it; `read` judges such files from the full buffer.
    while (done < st.st_size) {
        // The head names the format and, for most pictures, the size: a file that is no picture
        // or claims too many pixels is refused before the rest of it is read.
        if (!sniffed && done >= std::min<qint64>(kSniffBytes, st.st_size)) {
            sniffed = true;
            const PictureHeader head = PictureHeader::inspect(bytes->left(qsizetype(done)));
            if (head.format == PictureHeader::Format::Unknown)
                return Failure::NotPicture;
            if (head.hasSize() && head.width * head.height > limits.maxPixels) {
                *detail = QStringLiteral("%1 x %2").arg(head.width).arg(head.height);
                return Failure::TooLarge;
            }
            // A JPEG or PNG cut short lacks its end marker: one read of the tail tells.
            const bool jpeg = head.format == PictureHeader::Format::Jpeg;
            // Only files longer than the head get this check, since a shorter file's end is
            // already in the buffer.
            if ((jpeg || head.format == PictureHeader::Format::Png) && st.st_size > kSniffBytes) {
                char tail[64];
                // pread leaves the file offset alone, so the next read carries on at `done`.
                const ssize_t n = ::pread(fd, tail, sizeof tail, st.st_size - qint64(sizeof tail));
                const QByteArray end = n > 0 ? QByteArray(tail, qsizetype(n)) : QByteArray();
                if (!end.contains(jpeg ? QByteArray("\xFF\xD9", 2) : QByteArrayLiteral("IEND"))) {
                    *detail = head.formatName();
                    return Failure::Truncated;
                }
            }
            bytes->resize(qsizetype(st.st_size));
        }
        // Before the sniff a read stops at the head's end, so the format and size are judged
        // before the bulk of the file is read.
        const qint64 want =
            sniffed ? st.st_size - done : std::min<qint64>(kSniffBytes, st.st_size) - done;
        const ssize_t n = ::read(fd, bytes->data() + done, std::size_t(want));
        // A read interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *detail = QString::fromLocal8Bit(std::strerror(errno));
            return Failure::Unreadable;
        }
        if (n == 0)
            break; // the file shrank meanwhile; what is there is judged below
        done += n;
    }
    // If the file shrank, the buffer is trimmed to the bytes actually read.
    bytes->resize(qsizetype(done));
    return Failure::None;
}
#else
Failure readRegularFile(const QString& path, const ImageFileLoader::Limits& limits,
                        QByteArray* bytes, QString* detail) {
    const qint64 maxBytes = limits.maxFileBytes;
    const QFileInfo info(path);
    if (!info.exists())
        return Failure::Missing;
    if (!info.isFile())
        return Failure::NotRegularFile;
    if (info.size() > maxBytes) {
        *detail = megabytes(info.size());
        return Failure::TooLarge;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *detail = file.errorString();
        return Failure::Unreadable;
    }
    *bytes = file.read(maxBytes + 1);
    if (bytes->size() > maxBytes)
        return Failure::TooLarge;
    return Failure::None;
}
#endif

} // namespace

void ImageFileLoader::quietOpenCvLog() {
    static std::once_flag once;
    std::call_once(once,
                   [] { cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT); });
}

ImageFileLoader::Result ImageFileLoader::read(const QString& path) {
    return read(path, Limits());
}

ImageFileLoader::Result ImageFileLoader::read(const QString& path, const Limits& limits) {
    // Silenced before any decoding, so OpenCV's warnings cannot reach stderr even on the first
    // file.
    quietOpenCvLog();
    if (path.isEmpty())
        return failed(Failure::Missing);
    QByteArray bytes;
    QString detail;
    const Failure f = readRegularFile(path, limits, &bytes, &detail);
    if (f != Failure::None)
        return failed(f, detail);
    // An empty regular file passes the reader and is refused here with the detail "empty".
    if (bytes.isEmpty())
        return failed(Failure::NotPicture, QStringLiteral("empty"));

    // Inspected again on the full buffer: this covers small files that were never sniffed and
    // sizes that lie beyond the first 64 KiB, such as a JPEG with large metadata.
    const PictureHeader header = PictureHeader::inspect(bytes);
    if (header.format == PictureHeader::Format::Unknown)
        return failed(Failure::NotPicture);
    if (header.truncated)
        return failed(Failure::Truncated, header.formatName());
    if (!header.hasSize())
        return failed(Failure::NotPicture, header.formatName());
    if (header.width * header.height > limits.maxPixels)
        return failed(Failure::TooLarge,
                      QStringLiteral("%1 x %2").arg(header.width).arg(header.height));

    Result r;
    try {
        // The Mat wraps `bytes` without copying them, so `bytes` must stay alive until `imdecode`
        // returns.
        const cv::Mat buffer(1, int(bytes.size()), CV_8U, bytes.data());
        r.image = cv::imdecode(buffer, cv::IMREAD_COLOR);
    } catch (const cv::Exception&) {
        return failed(Failure::NotPicture, header.formatName());
    } catch (const std::bad_alloc&) {
        // A decode that runs out of memory counts as a picture too large rather than ending the
        // caller.
        return failed(Failure::TooLarge);
    }
    // imdecode also reports an undecodable buffer by returning an empty Mat, not only by throwing.
    if (r.image.empty())
        return failed(Failure::NotPicture, header.formatName());
    return r;
}

cv::Mat ImageFileLoader::load(const QString& path, QString* error) {
    Result r = read(path);
    if (!r.ok() && error)
        *error = r.text();
    return r.image;
}

// The return after the switch covers a Failure value outside the enumerators.
QString ImageFileLoader::Result::code() const {
    switch (failure) {
    case Failure::None:
        return QString();
    case Failure::Missing:
        return QStringLiteral("missing");
    case Failure::NotRegularFile:
        return QStringLiteral("not-regular-file");
    case Failure::Unreadable:
        return QStringLiteral("unreadable");
    case Failure::NotPicture:
        return QStringLiteral("not-picture");
    case Failure::Truncated:
        return QStringLiteral("truncated");
    case Failure::TooLarge:
        return QStringLiteral("too-large");
    }
    return QString();
}

// Missing and NotRegularFile ignore the detail; Truncated puts it in the sentence as the format
// name instead of in brackets.
QString ImageFileLoader::Result::text() const {
    const QString more = detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail);
    switch (failure) {
    case Failure::None:
        return QString();
    case Failure::Missing:
        return QStringLiteral("file not found");
    case Failure::NotRegularFile:
        return QStringLiteral("not a regular file");
    case Failure::Unreadable:
        return QStringLiteral("cannot open file") + more;
    case Failure::NotPicture:
        return QStringLiteral("not a readable picture") + more;
    case Failure::Truncated:
        return QStringLiteral("truncated %1 file").arg(detail);
    case Failure::TooLarge:
        return QStringLiteral("picture too large") + more;
    }
    return QString();
}

// Same cases and use of the detail as `text`, in Turkish.
QString ImageFileLoader::Result::turkishText() const {
    const QString more = detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail);
    switch (failure) {
    case Failure::None:
        return QString();
    case Failure::Missing:
        return QStringLiteral("dosya bulunamadı");
    case Failure::NotRegularFile:
        return QStringLiteral("normal bir dosya değil");
    case Failure::Unreadable:
        return QStringLiteral("dosya açılamadı") + more;
    case Failure::NotPicture:
        return QStringLiteral("okunabilir bir resim dosyası değil") + more;
    case Failure::Truncated:
        return QStringLiteral("dosya yarıda kesilmiş (eksik %1)").arg(detail);
    case Failure::TooLarge:
        return QStringLiteral("resim çok büyük") + more;
    }
    return QString();
}
