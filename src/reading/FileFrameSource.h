#pragma once

#include "FrameSource.h"

#include <QStringList>
#include <QTimer>
#include <memory>

namespace cv {
class VideoCapture;
}

// Frames from files: one image, a folder of images taken in name order, or a video file.
// Every call of next() (or every tick of the optional timer) delivers one new frame; a single
// image is delivered again on every request, as a sheet left under a camera would be.
class FileFrameSource : public FrameSource {
    Q_OBJECT
public:
    enum class Mode { None, Image, Folder, Video };

    explicit FileFrameSource(QObject* parent = nullptr);
    ~FileFrameSource() override;

    // Opens a path: a folder, an image file, or anything OpenCV can play as a video.
    // Does not deliver a frame yet; call next() or start(). False with errorString() set
    // when the path is unusable (missing, empty folder, unreadable file).
    bool open(const QString& path);
    void close();

    Mode mode() const { return m_mode; }
    // Folder mode: the images found, in the order they are delivered.
    QStringList files() const { return m_files; }
    // The file (or video position "file#frame") of the latest frame.
    QString currentName() const { return m_currentName; }
    // Folder mode: the file the last next() tried, delivered or not (a picture that could not
    // be decoded is named here, while currentName() still names the frame before it).
    QString lastTried() const { return m_lastTried; }

    // Delivers the next frame. False at the end of a folder or a video (the latest frame
    // stays), or when a file cannot be decoded (that file is skipped on the next call).
    bool next();
    bool atEnd() const;
    // Folder mode: start again at the first image.
    void rewind();

    // Timer-driven delivery, one frame per interval, for a window that polls like a camera.
    void start(int intervalMs);
    void stop() override;
    bool isActive() const override;

    cv::Mat latestFrame() const override { return m_latest; }

    static bool isImageFile(const QString& path);

signals:
    void finished();

private:
    bool deliver(const cv::Mat& frame, const QString& name);

    Mode m_mode = Mode::None;
    QString m_path;
    QStringList m_files;
    int m_nextIndex = 0;
    int m_videoFrame = 0;
    bool m_videoEnded = false;
    std::unique_ptr<cv::VideoCapture> m_video;
    cv::Mat m_latest;
    QString m_currentName;
    QString m_lastTried;
    QTimer m_timer;
};
