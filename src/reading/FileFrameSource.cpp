/*
 * Delivers frames from one picture, a folder of pictures or a video file, according to what open()
 * finds at the path. open() only builds the file list or the capture and sets the mode. next()
 * reads one frame per call, stores it through deliver() and emits frameArrived, and the timer
 * calls next() on each tick. close() resets all state, so each open() starts afresh.
 */
#include "FileFrameSource.h"

#include "FileNameBytes.h"
#include "ImageFileLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>
#include <vector>

namespace {

// Suffixes are compared in lower case, so "SCAN.JPG" counts as a picture; a file with any other
// suffix is tried as a video.
const QStringList kImageSuffixes = {"png",  "jpg",  "jpeg", "bmp", "tif",
                                    "tiff", "webp", "pgm",  "ppm"};

// One loader for every path a picture file takes into the reader: it refuses FIFOs, devices,
// bombs and files cut short with a reason, and decodes the file's bytes itself so Turkish
// letters in folder names work.
cv::Mat readImage(const QString& path, QString* reason) {
    const ImageFileLoader::Result r = ImageFileLoader::read(path);
    if (!r.ok())
        *reason = r.turkishText();
    return r.image;
}

} // namespace

FileFrameSource::FileFrameSource(QObject* parent) : FrameSource(parent) {
    // An undecodable file in a folder makes next() return false without reaching the end, so the
    // ticks go on to the following file. Only the end of a folder or video stops the timer, and a
    // single image never ends.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!next() && atEnd())
            stop();
    });
}

FileFrameSource::~FileFrameSource() = default;

bool FileFrameSource::isImageFile(const QString& path) {
    return kImageSuffixes.contains(QFileInfo(path).suffix().toLower());
}

bool FileFrameSource::open(const QString& path) {
    // Closing first stops the timer and drops the earlier list, capture and frame, so a failed
    // open leaves no frame from before.
    close();
    clearError();
    const QFileInfo info(path);
    if (!info.exists()) {
        setError(QStringLiteral("Dosya bulunamadı: %1").arg(path));
        return false;
    }
    m_path = info.absoluteFilePath();
    // A FIFO or a device would block or never end, whatever its name says.
    if (!info.isDir() && !info.isFile()) {
        setError(QStringLiteral("Normal bir dosya değil: %1").arg(path));
        return false;
    }
    if (info.isDir()) {
        // Listed by the names' bytes: a picture named in Latin-1 on an old stick is read too.
        QStringList names;
        for (const QString& name : FileNameBytes::folderFiles(m_path))
            if (isImageFile(name))
                names << name;
        // Case-insensitive order, so "b.jpg" falls between "A.jpg" and "C.jpg" instead of after
        // both.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        const QDir dir(m_path);
        for (const QString& name : names)
            m_files << dir.absoluteFilePath(name);
        if (m_files.isEmpty()) {
            setError(QStringLiteral("Klasörde resim yok: %1").arg(path));
            return false;
        }
        m_mode = Mode::Folder;
        return true;
    }
    if (isImageFile(m_path)) {
        m_files << m_path;
        m_mode = Mode::Image;
        return true;
    }
    ImageFileLoader::quietOpenCvLog();
    // OpenCV may throw on a file it cannot play, which counts as a failed open; the capture is
    // kept only once it has opened.
    m_video = std::make_unique<cv::VideoCapture>();
    bool opened = false;
    try {
        opened = m_video->open(QFile::encodeName(m_path).toStdString());
    } catch (const cv::Exception&) {
        opened = false;
    }
    if (!opened) {
        m_video.reset();
        setError(QStringLiteral("Dosya açılamadı: %1").arg(path));
        return false;
    }
    m_mode = Mode::Video;
    return true;
}

void FileFrameSource::close() {
    stop();
    m_mode = Mode::None;
    m_path.clear();
    m_files.clear();
    m_nextIndex = 0;
    m_videoFrame = 0;
    m_videoEnded = false;
    m_video.reset();
    m_latest.release();
    m_currentName.clear();
    m_lastTried.clear();
}

bool FileFrameSource::atEnd() const {
    switch (m_mode) {
    case Mode::Folder:
        return m_nextIndex >= m_files.size();
    case Mode::Video:
        return m_videoEnded;
    case Mode::Image:
        return false;
    case Mode::None:
        return true;
    }
    return true;
}

void FileFrameSource::rewind() {
    m_nextIndex = 0;
    if (m_mode == Mode::Video && m_video) {
        // Seeks the capture back to its first frame and clears the end mark, so next() plays the
        // video again.
        m_video->set(cv::CAP_PROP_POS_FRAMES, 0);
        m_videoFrame = 0;
        m_videoEnded = false;
    }
}

bool FileFrameSource::next() {
    switch (m_mode) {
    case Mode::None:
        return false;
    case Mode::Image: {
        // Decoded once; later requests hand out the same picture again.
        if (!m_latest.empty()) {
            emit frameArrived();
            return true;
        }
        QString reason;
        const cv::Mat image = readImage(m_files.front(), &reason);
        if (image.empty()) {
            setError(QStringLiteral("Resim okunamadı: %1 (%2)").arg(m_files.front(), reason));
            return false;
        }
        return deliver(image, m_files.front());
    }
    case Mode::Folder: {
        // Past the end, every further call emits finished again, not only the first.
        if (atEnd()) {
            emit finished();
            return false;
        }
        // The index advances before decoding, so a file that cannot be read is skipped on the next
        // call instead of failing again.
        const QString file = m_files.at(m_nextIndex++);
        m_lastTried = file;
        QString reason;
        const cv::Mat image = readImage(file, &reason);
        if (image.empty()) {
            setError(QStringLiteral("Resim okunamadı: %1 (%2)").arg(file, reason));
            return false;
        }
        return deliver(image, file);
    }
    case Mode::Video: {
        if (m_videoEnded)
            return false;
        cv::Mat frame;
        bool ok = false;
        try {
            ok = m_video->read(frame);
        } catch (const cv::Exception&) {
            ok = false;
        }
        // A failed read or an empty frame is taken as the end; only rewind() lets the video play
        // again.
        if (!ok || frame.empty()) {
            m_videoEnded = true;
            emit finished();
            return false;
        }
        // Frames are named by absolute path and a count from zero, as "/x/clip.mp4#0",
        // "/x/clip.mp4#1", and the count restarts at 0 after rewind().
        return deliver(frame, QStringLiteral("%1#%2").arg(m_path).arg(m_videoFrame++));
    }
    }
    return false;
}

bool FileFrameSource::deliver(const cv::Mat& frame, const QString& name) {
    m_latest = frame;
    m_currentName = name;
    emit frameArrived();
    return true;
}

void FileFrameSource::start(int intervalMs) {
    if (m_mode == Mode::None)
        return;
    // An interval below 1 ms is raised to 1; with nothing open the timer is not started.
    m_timer.start(std::max(1, intervalMs));
}

void FileFrameSource::stop() {
    m_timer.stop();
}

bool FileFrameSource::isActive() const {
    return m_timer.isActive();
}
