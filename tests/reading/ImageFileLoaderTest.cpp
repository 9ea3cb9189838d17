// The one picture loader of every reading path: each kind of bad file is refused with its own
// reason before it can hang the reader, eat its memory or decode into garbage.

#include "ImageFileLoader.h"

#include "FileFrameSource.h"
#include "FileNameBytes.h"
#include "OmrReadCommand.h"
#include "PictureHeader.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Failure = ImageFileLoader::Failure;

// Draws a black rectangle on a coloured field so the encoders get real content. PGM holds one
// channel only, so the picture is made grey for it. The result is empty if OpenCV cannot encode
// that format.
QByteArray encoded(const char* ext, int w = 64, int h = 48) {
    cv::Mat m(h, w, CV_8UC3, cv::Scalar(30, 120, 220));
    cv::rectangle(m, cv::Rect(5, 5, w / 2, h / 2), cv::Scalar(0, 0, 0), -1);
    if (QByteArray(ext) == ".pgm")
        cv::cvtColor(m, m, cv::COLOR_BGR2GRAY);
    std::vector<uchar> buf;
    if (!cv::imencode(ext, m, buf))
        return {};
    return QByteArray(reinterpret_cast<const char*>(buf.data()), qsizetype(buf.size()));
}

// Big-endian four bytes, as PNG lengths and sizes are written: be32(13) gives 00 00 00 0D.
QByteArray be32(quint32 v) {
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (24 - 8 * i)) & 0xFF);
    return b;
}

// A PNG whose header claims a huge picture: a few hundred bytes that would make a decoder
// allocate gigabytes.
QByteArray pngBomb(quint32 w, quint32 h) {
    // The IHDR chunk declares w x h at 8-bit colour, while the IDAT that follows holds no data, so
    // only the header speaks of the size.
    QByteArray ihdr =
        QByteArrayLiteral("IHDR") + be32(w) + be32(h) + QByteArray("\x08\x02\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + be32(13) + ihdr + be32(0) + be32(0) +
           QByteArrayLiteral("IDAT") + be32(0) + be32(0) + QByteArrayLiteral("IEND") +
           QByteArray("\xAE\x42\x60\x82", 4);
}

// A JPEG start-of-frame carrying the given height and width, in that order, followed by filler and
// an end marker. Being quint16, each dimension is at most 65535.
QByteArray jpegBomb(quint16 w, quint16 h) {
    QByteArray sof("\xFF\xD8\xFF\xC0\x00\x11\x08", 7);
    sof += char(h >> 8);
    sof += char(h & 0xFF);
    sof += char(w >> 8);
    sof += char(w & 0xFF);
    sof += QByteArray("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return sof + QByteArray(200, '\0') + QByteArray("\xFF\xD9", 2);
}

class ImageFileLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // EXPECT_TRUE is used here because ASSERT_* cannot be used in a function that returns a value.
    // The path is returned even if the write failed.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(ImageFileLoaderTest, PicturesOfEveryFormatTheFolderSourceListsAreRead) {
    for (const char* ext : {".png", ".jpg", ".bmp", ".tiff", ".webp", ".ppm", ".pgm"}) {
        SCOPED_TRACE(ext);
        // The odd sizes 101 x 37 would show a swap of width and height or any rounding.
        const QByteArray bytes = encoded(ext, 101, 37);
        ASSERT_FALSE(bytes.isEmpty());
        const PictureHeader header = PictureHeader::inspect(bytes);
        EXPECT_EQ(header.width, 101);
        EXPECT_EQ(header.height, 37);
        EXPECT_FALSE(header.truncated);
        const auto r =
            ImageFileLoader::read(write(QStringLiteral("ok") + QLatin1String(ext), bytes));
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        EXPECT_EQ(r.image.cols, 101);
        EXPECT_EQ(r.image.rows, 37);
        // A PGM is grey in the file, but the loader is expected to hand back three channels for
        // every format.
        EXPECT_EQ(r.image.type(), CV_8UC3);
    }
}

// The name labels the trace. The failure value and its code string are both checked.
struct BadFile {
    const char* name;
    Failure failure;
    const char* code;
};

TEST_F(ImageFileLoaderTest, EachKindOfBadFileIsRefusedWithItsReason) {
    const QByteArray jpg = encoded(".jpg", 320, 240);
    const QByteArray png = encoded(".png", 320, 240);
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.png"));
    // mkfifo returns 0 on success. Reading a FIFO with no writer would block, so it must be
    // refused before it is opened for reading.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.jpg")));

    // Each case is one way a file can be unusable. The folder named folder.jpg shows that the
    // suffix does not decide. The two bombs of 32000 x 32000 and 60000 x 60000 are tiny files
    // refused from the header alone. The 2^20 x 2^20 PNG declares 2^40 pixels, a product that does
    // not fit in 32 bits, and it must still be refused.
    const QList<QPair<QString, BadFile>> cases = {
        {m_dir.filePath(QStringLiteral("none.png")), {"missing", Failure::Missing, "missing"}},
        {fifo, {"FIFO", Failure::NotRegularFile, "not-regular-file"}},
        {QStringLiteral("/dev/zero"),
         {"character device", Failure::NotRegularFile, "not-regular-file"}},
        {m_dir.filePath(QStringLiteral("folder.jpg")),
         {"folder", Failure::NotRegularFile, "not-regular-file"}},
        {write(QStringLiteral("text.png"), "not a picture at all\n"),
         {"text", Failure::NotPicture, "not-picture"}},
        {write(QStringLiteral("empty.png"), QByteArray()),
         {"empty", Failure::NotPicture, "not-picture"}},
        {write(QStringLiteral("cut.jpg"), jpg.left(jpg.size() / 2)),
         {"truncated JPEG", Failure::Truncated, "truncated"}},
        {write(QStringLiteral("cut.png"), png.left(png.size() / 2)),
         {"truncated PNG", Failure::Truncated, "truncated"}},
        {write(QStringLiteral("bomb.png"), pngBomb(32000, 32000)),
         {"PNG bomb", Failure::TooLarge, "too-large"}},
        {write(QStringLiteral("huge.png"), pngBomb(1u << 20, 1u << 20)),
         {"PNG over 2^30 pixels", Failure::TooLarge, "too-large"}},
        {write(QStringLiteral("bomb.jpg"), jpegBomb(60000, 60000)),
         {"JPEG bomb", Failure::TooLarge, "too-large"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second.name);
        const auto r = ImageFileLoader::read(c.first);
        // Every refusal has its own enum value, a stable code string, an English text and a
        // Turkish text, and no image is returned.
        EXPECT_EQ(r.failure, c.second.failure) << r.text().toStdString();
        EXPECT_EQ(r.code(), QLatin1String(c.second.code));
        EXPECT_TRUE(r.image.empty());
        EXPECT_FALSE(r.text().isEmpty());
        EXPECT_FALSE(r.turkishText().isEmpty());
    }
}

TEST_F(ImageFileLoaderTest, LimitsAreCheckedBeforeReadingOrDecoding) {
    const QString path = write(QStringLiteral("photo.png"), encoded(".png", 400, 300));
    ImageFileLoader::Limits small;
    // A 100-byte cap refuses the file by its size before any decoding.
    small.maxFileBytes = 100;
    EXPECT_EQ(ImageFileLoader::read(path, small).failure, Failure::TooLarge);
    ImageFileLoader::Limits fewPixels;
    // 400 * 300 = 120000 pixels, so a limit one below refuses the picture and a limit of exactly
    // 120000 accepts it: the limit is inclusive.
    fewPixels.maxPixels = 400 * 300 - 1;
    EXPECT_EQ(ImageFileLoader::read(path, fewPixels).failure, Failure::TooLarge);
    fewPixels.maxPixels = 400 * 300;
    EXPECT_TRUE(ImageFileLoader::read(path, fewPixels).ok());
}

// The windows' folder source takes its pictures through the same loader.
TEST_F(ImageFileLoaderTest, TheFolderSourceRefusesWhatTheLoaderRefuses) {
    const QString fifo = m_dir.filePath(QStringLiteral("camera.avi"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FileFrameSource source;
    // A FIFO named .avi would go to the video path and block there, so the folder source must
    // refuse it through the same check.
    EXPECT_FALSE(source.open(fifo)); // would block in the video decoder
    EXPECT_TRUE(source.errorString().contains(QStringLiteral("Normal bir dosya değil")));

    const QString folder = m_dir.filePath(QStringLiteral("forms"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile bomb(folder + QStringLiteral("/1.png"));
    ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
    bomb.write(pngBomb(30000, 30000));
    bomb.close();
    QFile good(folder + QStringLiteral("/2.png"));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(encoded(".png"));
    good.close();
    ASSERT_TRUE(source.open(folder));
    // 1.png sorts before 2.png, so the bomb comes first. That request fails with the too-large
    // text, but the source does not stop there.
    EXPECT_FALSE(source.next());
    EXPECT_TRUE(source.errorString().contains(QStringLiteral("resim çok büyük")))
        << source.errorString().toStdString();
    // A failed next() on one bad picture is not the end of the folder, and the following request
    // delivers 2.png.
    EXPECT_TRUE(source.next()); // the next picture is read as usual
    EXPECT_EQ(source.latestFrame().cols, 64);
}

// Latin-1 names from an old USB stick: opened by their bytes, listed by the folder source, and
// shown with the bytes that are not UTF-8 written as "\xNN".
TEST_F(ImageFileLoaderTest, NamesThatAreNotUtf8AreOpenedByTheirBytes) {
    const QByteArray folder = QFile::encodeName(m_dir.filePath(QStringLiteral("eski")));
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray latin1 = folder + "/s\xFDnav \xE7\xF6z\xFCm.png"; // "sınav çözüm" in Latin-5
    const QByteArray utf8 = folder + "/öğrenci.png";
    const QByteArray picture = encoded(".png");
    for (const QByteArray& name : {latin1, utf8}) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, picture.constData(), std::size_t(picture.size())), picture.size());
        ::close(fd);
    }
    // The bytes are not valid UTF-8, yet they must come back from the QString unchanged, or the
    // file could not be opened again.
    const QString name = FileNameBytes::fromBytes(latin1);
    EXPECT_EQ(FileNameBytes::toBytes(name), latin1);
    // Only the bytes that are not valid UTF-8 are shown as \xNN. A valid UTF-8 name, checked next,
    // prints as it is.
    EXPECT_TRUE(
        FileNameBytes::printable(name).endsWith(QStringLiteral("/s\\xFDnav \\xE7\\xF6z\\xFCm.png")))
        << FileNameBytes::printable(name).toStdString();
    EXPECT_EQ(FileNameBytes::fromBytes(utf8), QString::fromUtf8(utf8)); // UTF-8 as Qt reads it
    EXPECT_EQ(FileNameBytes::printable(FileNameBytes::fromBytes(utf8)), QString::fromUtf8(utf8));
    EXPECT_TRUE(ImageFileLoader::read(name).ok());
    // Cut and overlong sequences are bytes of their own, and come back as they were.
    for (const QByteArray& odd : {QByteArray("a\xC3"), QByteArray("\xC0\xAF"),
                                  QByteArray("\xED\xA0\x80"), QByteArray("\xF4\x90\x80\x80")}) {
        // The inputs are a cut two-byte sequence, an overlong form, an encoded surrogate and a
        // code point above U+10FFFF. Each must round-trip byte for byte and show at least one
        // escape.
        EXPECT_EQ(FileNameBytes::toBytes(FileNameBytes::fromBytes(odd)), odd);
        EXPECT_TRUE(FileNameBytes::printable(FileNameBytes::fromBytes(odd)).contains(u'\\'));
    }

    FileFrameSource source;
    ASSERT_TRUE(source.open(QFile::decodeName(folder)));
    ASSERT_EQ(source.files().size(), 2);
    EXPECT_TRUE(source.next()) << source.errorString().toStdString();
    EXPECT_TRUE(source.next()) << source.errorString().toStdString();
    // The folder source lists the Latin-1 name in the same form FileNameBytes gives, so the two
    // can be compared directly.
    EXPECT_TRUE(source.files().contains(name));

    OmrReadCommand::Config config;
    QString error;
    ASSERT_TRUE(OmrReadCommand::parse(
        {QStringLiteral("omr-read"), QStringLiteral("--family"), QStringLiteral("ktt"), name},
        config, &error));
    const SheetReader reader(config.reader);
    bool failed = true;
    QString message;
    // The file field of the JSON carries the printable form, with the escapes, not the raw bytes.
    const QJsonObject o = OmrReadCommand::readFile(reader, name, {}, &failed, &message);
    EXPECT_FALSE(failed) << message.toStdString();
    EXPECT_EQ(o.value(QStringLiteral("file")).toString(), FileNameBytes::printable(name));
    ::unlink(latin1.constData()); // the temporary folder's removal goes by decoded names
}

// Runs `body` with the process's stderr going to a file, and returns what landed there.
template <class F> QByteArray captureStderr(const QString& file, F body) {
    // Buffered output is flushed first so that it does not land in the file. dup keeps the real
    // stderr so it can be restored after body runs.
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    body();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(fd);
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST_F(ImageFileLoaderTest, TheCommandLineReaderGoesOnAfterBadFilesAndExitsWithOne) {
    const QString good = write(QStringLiteral("blank.png"), encoded(".png", 200, 150));
    const QByteArray jpg = encoded(".jpg", 320, 240);
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The files cover too-large, two not-regular-file cases, truncated and not-picture, and end
    // with one good file. --odd.png follows "--", so it must be taken as a file and not as an
    // option.
    const QStringList files = {write(QStringLiteral("bomb.png"), pngBomb(20000, 20000)),
                               fifo,
                               QStringLiteral("/dev/zero"),
                               write(QStringLiteral("cut.jpg"), jpg.left(jpg.size() - 100)),
                               write(QStringLiteral("--odd.png"), "x"),
                               good};
    OmrReadCommand::Config config;
    QString error;
    ASSERT_TRUE(
        OmrReadCommand::parse(QStringList{QStringLiteral("omr-read"), QStringLiteral("--family"),
                                          QStringLiteral("ktt"), QStringLiteral("--")} +
                                  files,
                              config, &error))
        << error.toStdString();
    ASSERT_EQ(config.files, files);
    // Separate temporary streams for the command's out and err. Only out is read back below.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int status = -1;
    const QByteArray leaked = captureStderr(m_dir.filePath(QStringLiteral("stderr.txt")), [&] {
        status = OmrReadCommand::run(config, out, err);
    });
    // The run goes through every file despite the failures, and exits with 1 because some of them
    // failed.
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(leaked.isEmpty()) << leaked.toStdString(); // nothing of OpenCV's own on stderr
    // The stream must be rewound before reading, because writing left its position at the end.
    std::rewind(out);
    QByteArray text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, out)) > 0)
        text.append(buf, qsizetype(n));
    std::fclose(out);
    std::fclose(err);
    const QList<QByteArray> lines = text.trimmed().split('\n');
    // One JSON line per file, in the given order.
    ASSERT_EQ(lines.size(), files.size());
    // The good file has no failure field, and toString() of the missing value gives the empty
    // string expected here.
    const QStringList codes = {"too-large", "not-regular-file", "not-regular-file",
                               "truncated", "not-picture",      QString()};
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines[i]).object();
        EXPECT_EQ(o.value(QStringLiteral("file")).toString(), files[i]);
        EXPECT_EQ(o.value(QStringLiteral("failure")).toString(), codes[i])
            << lines[i].toStdString();
    }
}

} // namespace
