/*
 * Tests the omr-read command: parsing a command line into a Config that holds reader settings,
 * normaliser options and the file list, refusing malformed command lines with a message, and a
 * full run over several pictures. The run test renders a KTT 25 sheet, scales it onto a dark 640 x
 * 480 frame as a camera might see it, and writes it beside a plain white picture and a path that
 * does not exist. It then runs the command with temporary files for output and errors and checks
 * one JSON line per input, in command-line order, and an exit status of 1 after all files are
 * read.
 */
#include "OmrReadCommand.h"

#include "GuiTestEnvironment.h"
#include "ImageOps.h"
#include "QtPrinters.h"
#include "SheetRenderer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// The first entry is the command name, as in a real argument list, so parse treats only the
// entries after it as options and files.
QStringList args(std::initializer_list<const char*> list) {
    QStringList out{QStringLiteral("omr-read")};
    for (const char* a : list)
        out.append(QString::fromUtf8(a));
    return out;
}

// Only the family and one file are given, so every other field shows its default: minimum 10,
// difference 3, no shift, contrast 20 and the full crop rather than the plain one.
TEST(OmrReadCommand, DefaultsAndOptions) {
    OmrReadCommand::Config d;
    ASSERT_TRUE(OmrReadCommand::parse(args({"--family", "ygs", "a.png"}), d, nullptr));
    EXPECT_EQ(d.reader.normaliser.family, ExamFamily::Ygs);
    EXPECT_EQ(d.reader.settings.minimum, 10);
    EXPECT_EQ(d.reader.settings.difference, 3);
    EXPECT_EQ(d.reader.settings.dx, 0);
    EXPECT_EQ(d.reader.settings.dy, 0);
    EXPECT_EQ(d.reader.normaliser.contrast, 20);
    EXPECT_FALSE(d.reader.normaliser.plainCrop);
    EXPECT_EQ(d.files, QStringList{QStringLiteral("a.png")});

    OmrReadCommand::Config c;
    // Family names are accepted in either case ("ygs", "KTT"), a negative shift such as -3 is
    // taken as a value, and both trailing names stay in the file list.
    ASSERT_TRUE(OmrReadCommand::parse(
        args({"--family", "KTT", "--min", "20", "--diff", "5", "--dx", "-3", "--dy", "4",
              "--contrast", "30", "--plain-crop", "--annotate", "out", "x", "y"}),
        c, nullptr));
    EXPECT_EQ(c.reader.normaliser.family, ExamFamily::Ktt);
    EXPECT_EQ(c.reader.settings.minimum, 20);
    EXPECT_EQ(c.reader.settings.difference, 5);
    EXPECT_EQ(c.reader.settings.dx, -3);
    EXPECT_EQ(c.reader.settings.dy, 4);
    EXPECT_EQ(c.reader.normaliser.contrast, 30);
    EXPECT_TRUE(c.reader.normaliser.plainCrop);
    EXPECT_EQ(c.annotateDir, QStringLiteral("out"));
    EXPECT_EQ(c.files.size(), 2);
}

TEST(OmrReadCommand, RefusesBadArguments) {
    // Each command line breaks exactly one rule, and each must give false together with a
    // non-empty error message.
    const std::vector<QStringList> bad = {
        args({"a.png"}),                              // no family
        args({"--family", "lgs", "a.png"}),           // unknown family
        args({"--family", "ktt"}),                    // no file
        args({"--family", "ktt", "--min", "x", "a"}), // not a number
        args({"--family", "ktt", "--dx"}),            // missing value
        args({"--family", "ktt", "--bogus", "a"}),    // unknown option
    };
    for (const QStringList& a : bad) {
        OmrReadCommand::Config c;
        QString error;
        EXPECT_FALSE(OmrReadCommand::parse(a, c, &error)) << a.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

QByteArray readAll(std::FILE* f) {
    // run leaves the file position at the end of what it wrote, so reading starts only after
    // rewinding.
    std::rewind(f);
    QByteArray out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, static_cast<qsizetype>(n));
    return out;
}

TEST(OmrReadCommand, PrintsOneJsonLinePerFileAndFailsAtTheEndForUnreadableFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A rendered KTT 25 sheet, number 42, booklet B, answer 1 = C.
    const SheetRenderer renderer(SheetRenderer::Sheet::Ktt25);
    SheetRenderer::Content content;
    content.marks = {{QStringLiteral("number"), 2, 4},
                     {QStringLiteral("number"), 3, 2},
                     {QStringLiteral("booklet"), 0, 1},
                     {QStringLiteral("answers1"), 0, 2}};
    // RGB888 lets the QImage bytes be wrapped as CV_8UC3 with the image's own row stride; rgb
    // borrows image's buffer, so image must stay alive until the resize below.
    const QImage image = renderer.render(2.0, content).convertToFormat(QImage::Format_RGB888);
    cv::Mat rgb(image.height(), image.width(), CV_8UC3, const_cast<uchar*>(image.constBits()),
                static_cast<std::size_t>(image.bytesPerLine()));
    cv::Mat frame(480, 640, CV_8UC3, cv::Scalar::all(60));
    cv::Mat small;
    // Scaling to 440 rows leaves a 20-pixel margin above and below in the 480-row frame; the
    // column offset centres the sheet across the 640-pixel width.
    const double scale = 440.0 / rgb.rows;
    cv::resize(rgb, small, cv::Size(), scale, scale, cv::INTER_AREA);
    // The rendered bytes are RGB, while imwrite expects BGR order.
    cv::cvtColor(small, small, cv::COLOR_RGB2BGR);
    small.copyTo(frame(cv::Rect((640 - small.cols) / 2, 20, small.cols, small.rows)));
    const QString good = dir.filePath(QStringLiteral("sheet.png"));
    ASSERT_TRUE(cv::imwrite(good.toStdString(), frame));
    const QString blank = dir.filePath(QStringLiteral("blank.png"));
    ASSERT_TRUE(cv::imwrite(blank.toStdString(), cv::Mat(100, 100, CV_8UC3, cv::Scalar::all(255))));
    const QString missing = dir.filePath(QStringLiteral("missing.png"));

    OmrReadCommand::Config config;
    ASSERT_TRUE(OmrReadCommand::parse(
        QStringList{QStringLiteral("omr-read"), QStringLiteral("--family"), QStringLiteral("ktt"),
                    QStringLiteral("--annotate"), dir.filePath(QStringLiteral("ann")), missing,
                    good, blank},
        config, nullptr));
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    // Status 1 comes from the missing file, yet the good and blank files are still read and
    // printed.
    EXPECT_EQ(OmrReadCommand::run(config, out, err), 1);
    // trimmed drops the final newline, so the split gives one entry per printed line: three here.
    const QList<QByteArray> lines = readAll(out).trimmed().split('\n');
    const QByteArray errors = readAll(err);
    std::fclose(out);
    std::fclose(err);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(errors.contains("missing.png"));

    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first.value(QStringLiteral("file")).toString(), missing);
    EXPECT_FALSE(first.value(QStringLiteral("error")).toString().isEmpty());

    const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(second.value(QStringLiteral("sheet")).toString(), QStringLiteral("ktt25"));
    EXPECT_EQ(second.value(QStringLiteral("number")).toString(), QStringLiteral("42"));
    EXPECT_EQ(second.value(QStringLiteral("booklet")).toString(), QStringLiteral("B"));
    EXPECT_EQ(second.value(QStringLiteral("mark")).toString(), QString());
    const QJsonArray answers = second.value(QStringLiteral("answers")).toArray();
    ASSERT_EQ(answers.size(), 1);
    // The sheet's single answer block is one 25-character string: C for question 1 and a space for
    // each unmarked question.
    EXPECT_EQ(answers[0].toString(), QStringLiteral("C") + QString(24, QLatin1Char(' ')));
    EXPECT_EQ(second.value(QStringLiteral("frame")).toArray().size(), 4);
    EXPECT_TRUE(second.contains(QStringLiteral("skew")));
    EXPECT_TRUE(second.contains(QStringLiteral("ms")));
    // Annotated pictures go into the --annotate folder under the input's file name.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("ann/sheet.png"))));

    const QJsonObject third = QJsonDocument::fromJson(lines[2]).object();
    // The white picture holds no sheet, so "sheet" is null, yet it counts as read and carries no
    // error.
    EXPECT_TRUE(third.value(QStringLiteral("sheet")).isNull());
    EXPECT_FALSE(third.contains(QStringLiteral("error")));
}

} // namespace
