#include "CameraFrameSource.h"
#include "FileFrameSource.h"
#include "GuiTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

namespace {

// A picture whose colour says which one it is (blue channel = id).
cv::Mat coloured(int id) {
    return cv::Mat(24, 32, CV_8UC3, cv::Scalar(id, 90, 200));
}

bool writeImage(const QString& path, const cv::Mat& image) {
    std::vector<uchar> bytes;
    const std::string ext = "." + QFileInfo(path).suffix().toStdString();
    if (!cv::imencode(ext, image, bytes))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char*>(bytes.data()),
                                                   qint64(bytes.size())) == qint64(bytes.size());
}

int idOf(const cv::Mat& frame) {
    return frame.empty() ? -1 : frame.at<cv::Vec3b>(5, 5)[0];
}

class FileFrameSourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// A folder delivers its images one per request in name order (whatever the suffix), skips
// files that are not images, and reports its end.
TEST_F(FileFrameSourceTest, FolderDeliversImagesInNameOrder) {
    const QString folder = path(QStringLiteral("Öğrenci Kâğıtları"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeImage(folder + QStringLiteral("/b-sayfa.png"), coloured(20)));
    ASSERT_TRUE(writeImage(folder + QStringLiteral("/a-sayfa.jpg"), coloured(10)));
    ASSERT_TRUE(writeImage(folder + QStringLiteral("/C-sayfa.bmp"), coloured(30)));
    QFile note(folder + QStringLiteral("/notlar.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not an image");
    note.close();

    FileFrameSource source;
    ASSERT_TRUE(source.open(folder)) << source.errorString().toStdString();
    EXPECT_EQ(source.mode(), FileFrameSource::Mode::Folder);
    ASSERT_EQ(source.files().size(), 3);
    QSignalSpy arrived(&source, &FrameSource::frameArrived);
    QSignalSpy finished(&source, &FileFrameSource::finished);

    std::vector<int> ids;
    while (source.next())
        ids.push_back(idOf(source.latestFrame()));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_NEAR(ids[0], 10, 3); // JPEG may move a level or two
    EXPECT_EQ(ids[1], 20);
    EXPECT_EQ(ids[2], 30);
    EXPECT_EQ(arrived.count(), 3);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(source.atEnd());
    EXPECT_EQ(idOf(source.latestFrame()), 30); // the last frame stays

    source.rewind();
    ASSERT_TRUE(source.next());
    EXPECT_TRUE(source.currentName().endsWith(QStringLiteral("a-sayfa.jpg")));
}

// A single image stands for a sheet left under the camera: every request delivers it again.
TEST_F(FileFrameSourceTest, SingleImageIsDeliveredOnEveryRequest) {
    ASSERT_TRUE(writeImage(path(QStringLiteral("kagit.png")), coloured(77)));
    FileFrameSource source;
    ASSERT_TRUE(source.open(path(QStringLiteral("kagit.png"))));
    EXPECT_TRUE(source.latestFrame().empty()); // nothing before the first request
    QSignalSpy arrived(&source, &FrameSource::frameArrived);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(source.next());
        EXPECT_EQ(idOf(source.latestFrame()), 77);
    }
    EXPECT_EQ(arrived.count(), 3);
    EXPECT_FALSE(source.atEnd());
    // Channel order survives the trip to a QImage: blue stays blue.
    const QImage image = source.latestImage();
    EXPECT_EQ(qBlue(image.pixel(5, 5)), 77);
    EXPECT_EQ(qRed(image.pixel(5, 5)), 200);
    EXPECT_EQ(idOf(FrameSource::toMat(image)), 77);
}

TEST_F(FileFrameSourceTest, VideoFileDeliversItsFramesThenEnds) {
    const QString file = path(QStringLiteral("kayit.avi"));
    {
        cv::VideoWriter writer(file.toStdString(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 5,
                               cv::Size(32, 24));
        ASSERT_TRUE(writer.isOpened());
        for (int id : {40, 120, 220})
            writer.write(coloured(id));
    }
    FileFrameSource source;
    ASSERT_TRUE(source.open(file)) << source.errorString().toStdString();
    EXPECT_EQ(source.mode(), FileFrameSource::Mode::Video);
    std::vector<int> ids;
    while (source.next())
        ids.push_back(idOf(source.latestFrame()));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_NEAR(ids[0], 40, 6);
    EXPECT_NEAR(ids[1], 120, 6);
    EXPECT_NEAR(ids[2], 220, 6);
    EXPECT_TRUE(source.atEnd());
}

// The timer delivers frames on its own, like a camera, and stops at the end of the folder.
TEST_F(FileFrameSourceTest, TimerPlaysTheFolderToItsEnd) {
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(writeImage(path(QStringLiteral("%1.png").arg(i)), coloured(i)));
    FileFrameSource source;
    ASSERT_TRUE(source.open(m_dir.path()));
    QSignalSpy arrived(&source, &FrameSource::frameArrived);
    QSignalSpy finished(&source, &FileFrameSource::finished);
    source.start(1);
    EXPECT_TRUE(source.isActive());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(arrived.count(), 4);
    EXPECT_FALSE(source.isActive());
}

struct BadPath {
    const char* name;
    QByteArray content; // written to the file unless empty; "dir" makes an empty folder
};

class FileFrameSourceBadInputTest : public FileFrameSourceTest,
                                    public ::testing::WithParamInterface<BadPath> {};

// Missing files, empty folders and broken pictures give a message, never a frame or a crash.
TEST_P(FileFrameSourceBadInputTest, FailsWithAMessage) {
    const BadPath& bad = GetParam();
    const QString target = path(QString::fromUtf8(bad.name));
    if (bad.content == "dir") {
        ASSERT_TRUE(QDir().mkpath(target));
    } else if (!bad.content.isEmpty()) {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bad.content);
    }
    FileFrameSource source;
    QSignalSpy errors(&source, &FrameSource::errorOccurred);
    const bool opened = source.open(target);
    const bool delivered = opened && source.next();
    EXPECT_FALSE(delivered);
    EXPECT_FALSE(source.errorString().isEmpty());
    EXPECT_GE(errors.count(), 1);
    EXPECT_TRUE(source.latestFrame().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, FileFrameSourceBadInputTest,
                         ::testing::Values(BadPath{"yok.png", {}}, BadPath{"bos-klasor", "dir"},
                                           BadPath{"kesik.jpg",
                                                   QByteArray::fromHex("ffd8ffe000104a46494600")},
                                           BadPath{"cop.png", "this is not a picture"},
                                           BadPath{"cop.mp4", "this is not a video either"}));

// This machine has no camera: the device list is empty and opening fails cleanly. On a
// machine with cameras, opening an index past the list fails the same way.
TEST(CameraFrameSourceTest, MissingCameraGivesAnEmptyListAndNoCrash) {
    const QStringList names = CameraFrameSource::deviceNames();
    CameraFrameSource camera;
    QSignalSpy errors(&camera, &FrameSource::errorOccurred);
    EXPECT_FALSE(camera.open(static_cast<int>(names.size())));
    EXPECT_FALSE(camera.open(-1));
    EXPECT_FALSE(camera.isOpen());
    EXPECT_FALSE(camera.isActive());
    EXPECT_FALSE(camera.errorString().isEmpty());
    EXPECT_EQ(errors.count(), 2);
    EXPECT_TRUE(camera.latestFrame().empty());
    EXPECT_TRUE(camera.latestImage().isNull());
    EXPECT_TRUE(camera.settings().isEmpty());
    EXPECT_FALSE(camera.setSetting(QStringLiteral("exposureTime"), 0.01));
    EXPECT_FALSE(camera.setAutomatic(QStringLiteral("focusDistance"), true));
    camera.close();
    camera.stop();
}

} // namespace
