#include "SheetReader.h"

#include "GuiTestEnvironment.h"
#include "ImageFileLoader.h"
#include "ImageOps.h"
#include "QtPrinters.h"
#include "SheetRenderer.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

SheetReader readerFor(ExamFamily family, bool plainCrop = false) {
    SheetReader::Options o;
    o.normaliser.family = family;
    o.normaliser.plainCrop = plainCrop;
    return SheetReader(o);
}

// ---- bad input -------------------------------------------------------------------------

struct BadCase {
    const char* name;
    cv::Mat frame;
    NormalisedSheet::Status status;
};

std::vector<BadCase> badCases() {
    cv::Mat noise(480, 640, CV_8UC3);
    cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(255));
    return {
        {"empty", cv::Mat(), NormalisedSheet::Status::NoPicture},
        {"1x1", cv::Mat(1, 1, CV_8UC3, cv::Scalar::all(128)), NormalisedSheet::Status::NoSheet},
        {"all black", cv::Mat(480, 640, CV_8UC3, cv::Scalar::all(0)),
         NormalisedSheet::Status::NoSheet},
        {"all white", cv::Mat(480, 640, CV_8UC3, cv::Scalar::all(255)),
         NormalisedSheet::Status::NoSheet},
        {"noise", noise, NormalisedSheet::Status::NoSheet},
        {"one line", cv::Mat(1, 4000, CV_8UC1, cv::Scalar(30)), NormalisedSheet::Status::NoSheet},
        {"float gray", cv::Mat(480, 640, CV_32FC1, cv::Scalar(0.5)),
         NormalisedSheet::Status::NoSheet},
    };
}

TEST(SheetReaderBadInput, NeverRecognisesASheet) {
    for (const auto& c : badCases()) {
        for (ExamFamily family : {ExamFamily::Ktt, ExamFamily::Ygs, ExamFamily::Yks}) {
            const SheetReadResult r = readerFor(family).read(c.frame);
            EXPECT_FALSE(r.recognised()) << c.name;
            EXPECT_EQ(r.sheet.status, c.status) << c.name;
            EXPECT_FALSE(r.sheet.kind.has_value()) << c.name;
        }
    }
}

TEST(SheetReaderBadInput, HugeFrameIsReadQuicklyWithoutASheet) {
    const cv::Mat huge(8000, 8000, CV_8UC3, cv::Scalar::all(255));
    const SheetReadResult r = readerFor(ExamFamily::Ygs).read(huge);
    EXPECT_FALSE(r.recognised());
}

TEST(SheetReaderBadInput, LoaderRefusesTruncatedAndBrokenFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    cv::Mat img(120, 160, CV_8UC3, cv::Scalar(200, 180, 160));
    std::vector<uchar> jpeg;
    cv::imencode(".jpg", img, jpeg);
    const QString whole = dir.filePath(QStringLiteral("whole.jpg"));
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    QFile f(whole);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<qint64>(jpeg.size()));
    f.close();
    QFile g(cut);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<qint64>(jpeg.size() / 2));
    g.close();
    QFile h(junk);
    ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    h.write("\x89PNG not really");
    h.close();

    QString error;
    EXPECT_FALSE(ImageFileLoader::load(whole, &error).empty());
    EXPECT_TRUE(ImageFileLoader::load(cut, &error).empty());
    EXPECT_EQ(error, QStringLiteral("truncated JPEG file"));
    EXPECT_TRUE(ImageFileLoader::load(junk, &error).empty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(ImageFileLoader::load(dir.filePath(QStringLiteral("none.png")), &error).empty());
    EXPECT_EQ(error, QStringLiteral("file not found"));
}

// ---- rendered sheets ---------------------------------------------------------------------

cv::Mat toMat(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    cv::Mat m(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
              static_cast<std::size_t>(rgb.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(m, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

// Places a rendered sheet on a desk, turned by `angle`, in a camera frame.
cv::Mat photograph(const QImage& sheet, cv::Size frame, double angle, int desk = 70) {
    cv::Mat paper = toMat(sheet);
    ImageOps::rotate(paper, angle, cv::Scalar::all(desk));
    cv::Mat out(frame, CV_8UC3, cv::Scalar::all(desk));
    const double scale =
        std::min(0.92 * frame.width / paper.cols, 0.92 * frame.height / paper.rows);
    cv::Mat small;
    cv::resize(paper, small, cv::Size(), scale, scale, cv::INTER_AREA);
    small.copyTo(out(cv::Rect((frame.width - small.cols) / 2, (frame.height - small.rows) / 2,
                              small.cols, small.rows)));
    return out;
}

struct GoldenCase {
    SheetRenderer::Sheet sheet;
    ExamFamily family;
    int number;
    QString booklet; // as the reader reports it
    QString mark;
};

// Answers that use every letter, some blanks and (optionally) some double marks.
SheetRenderer::Content fill(const SheetRenderer& r, const GoldenCase& c, DecodedSheet& expected,
                            bool doubles = true) {
    SheetRenderer::Content content;
    const SheetLayout& layout = r.layout();
    expected.kind = r.kind();
    expected.number = QString::number(c.number);
    expected.booklet = c.booklet;
    expected.mark = c.mark;
    // Number digits, most significant first, in as many columns as the field has.
    const LayoutField& number = layout.field(QStringLiteral("number"));
    QString digits = QString::number(c.number).rightJustified(number.count, QLatin1Char('0'));
    for (int i = 0; i < number.count; ++i)
        content.marks.append({QStringLiteral("number"), i, digits.at(i).digitValue()});
    if (!c.booklet.isEmpty()) {
        const LayoutField& b = layout.field(QStringLiteral("booklet"));
        content.marks.append(
            {QStringLiteral("booklet"), 0, static_cast<int>(b.alphabet.indexOf(c.booklet))});
    }
    if (!c.mark.isEmpty()) {
        const LayoutField& m = layout.field(QStringLiteral("mark"));
        content.marks.append(
            {QStringLiteral("mark"), 0, static_cast<int>(m.alphabet.indexOf(c.mark))});
    }
    QStringList answers;
    int seed = c.number;
    for (const QString& name : layout.answerFieldNames()) {
        const LayoutField& f = layout.field(name);
        QString text;
        for (int item = 0; item < f.count; ++item) {
            seed = (seed * 1103515245 + 12345) & 0x7fffffff;
            const int pick = seed % 23;
            if (pick == 0) {
                text.append(QLatin1Char(' '));
            } else if (pick == 1 && doubles) {
                content.marks.append({name, item, 0});
                content.marks.append({name, item, 2});
                text.append(QLatin1Char('*'));
            } else {
                const int choice = pick % static_cast<int>(f.alphabet.size());
                content.marks.append({name, item, choice});
                text.append(f.alphabet.at(choice));
            }
        }
        answers.append(text);
    }
    expected.answers =
        layout.family() == ExamFamily::Ktt ? QStringList{answers.join(QString())} : answers;
    return content;
}

class SheetReaderGolden : public ::testing::TestWithParam<GoldenCase> {};

// At 640 x 480 a bubble is hardly larger than the sampling square: a sheet with double marks
// is either read exactly or refused there; without double marks, and at 1280 x 720 always,
// it must be read exactly.
TEST_P(SheetReaderGolden, ReadsRenderedSheetsExactly) {
    const auto& c = GetParam();
    const SheetRenderer renderer(c.sheet);
    for (const bool doubles : {false, true}) {
        DecodedSheet expected;
        const SheetRenderer::Content content = fill(renderer, c, expected, doubles);
        const QImage image = renderer.render(2.0, content);
        for (const cv::Size size : {cv::Size(640, 480), cv::Size(1280, 720)}) {
            for (double angle : {0.0, 3.5, -6.0}) {
                const cv::Mat frame = photograph(image, size, angle);
                const SheetReadResult r = readerFor(c.family).read(frame);
                if (doubles && size.width == 640 && !r.recognised())
                    continue;
                ASSERT_TRUE(r.recognised()) << size.width << " " << angle << " " << doubles << " "
                                            << r.sheet.reason.toStdString();
                const DecodedSheet& d = *r.decoded;
                EXPECT_EQ(d.kind, expected.kind);
                EXPECT_EQ(d.number, expected.number) << size.width << " " << angle;
                EXPECT_EQ(d.booklet, expected.booklet) << size.width << " " << angle;
                EXPECT_EQ(d.mark, expected.mark) << size.width << " " << angle;
                EXPECT_EQ(d.answers, expected.answers) << size.width << " " << angle;
                EXPECT_NEAR(r.sheet.skew, -angle, 0.25);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetReaderGolden,
    ::testing::Values(
        GoldenCase{SheetRenderer::Sheet::Ktt25, ExamFamily::Ktt, 4207, QStringLiteral("C"), {}},
        GoldenCase{SheetRenderer::Sheet::Ktt100, ExamFamily::Ktt, 30518, QStringLiteral("B"), {}},
        GoldenCase{SheetRenderer::Sheet::Ktt100, ExamFamily::Ktt, 7, QString(), {}},
        GoldenCase{SheetRenderer::Sheet::Ygs, ExamFamily::Ygs, 12345, QStringLiteral("A"), {}},
        GoldenCase{SheetRenderer::Sheet::YksPart1, ExamFamily::Yks, 905, QStringLiteral("B"),
                   QStringLiteral("1")},
        GoldenCase{SheetRenderer::Sheet::YksPart2, ExamFamily::Yks, 44444, QStringLiteral("A"),
                   QStringLiteral("2")}));

// On a picture larger than the frame search's copy, a profile peak is good only to a pixel of
// the copy, two or three of the picture; the fitted frame lines place the frame to a fraction
// of one. The frame found is then the distance between the line middles less the 2 px step
// inward on each side, however the sheet lies in the picture.
TEST(SheetReader, LargePicturesPlaceTheFrameOnItsLinesToAPixel) {
    for (const auto& [sheet, family] :
         {std::pair{SheetRenderer::Sheet::Ktt25, ExamFamily::Ktt},
          std::pair{SheetRenderer::Sheet::Ktt100, ExamFamily::Ktt},
          std::pair{SheetRenderer::Sheet::Ygs, ExamFamily::Ygs}}) {
        const SheetRenderer renderer(sheet);
        const QImage image = renderer.render(2.0);
        const QRectF frame = renderer.frameRectInImage(2.0);
        for (const cv::Size size : {cv::Size(1280, 720), cv::Size(1920, 1080)}) {
            // Several placements: the copy's pixel grid cuts the lines differently each time.
            for (const int shift : {0, 1, 2, 3}) {
                const cv::Mat centred = photograph(image, size, 0.0);
                cv::Mat frameShot;
                const cv::Matx23d move(1, 0, shift * 0.7, 0, 1, shift * 0.45);
                cv::warpAffine(centred, frameShot, cv::Mat(move), size, cv::INTER_LINEAR,
                               cv::BORDER_REPLICATE);
                const double scale = std::min(0.92 * size.width / image.width(),
                                              0.92 * size.height / image.height());
                const SheetReadResult r = readerFor(family).read(frameShot);
                ASSERT_TRUE(r.recognised()) << r.sheet.reason.toStdString();
                const QString where = QStringLiteral("%1 at %2x%3, shift %4")
                                          .arg(SheetRenderer::sheetName(sheet))
                                          .arg(size.width)
                                          .arg(size.height)
                                          .arg(shift);
                EXPECT_NEAR(r.sheet.width(), frame.width() * scale - 4.0, 1.0) << where.toStdString();
                EXPECT_NEAR(r.sheet.height(), frame.height() * scale - 4.0, 1.0) << where.toStdString();
            }
        }
    }
}

// A sheet held near the picture's edge leaves a strip of desk between the paper and the
// border that is narrower than the paper finder's smoothing. That strip is background, not
// paper: its dark must not pass for a frame line, and the sheet must be read exactly.
TEST(SheetReader, DeskStripAtThePicturesEdgeIsNoFrameLine) {
    const GoldenCase c{SheetRenderer::Sheet::Ktt25, ExamFamily::Ktt, 4163, QStringLiteral("C"),
                       {}};
    const SheetRenderer renderer(c.sheet);
    DecodedSheet expected;
    const SheetRenderer::Content content = fill(renderer, c, expected, false);
    cv::Mat paper = toMat(renderer.render(2.0, content));
    const cv::Size size(1920, 1080);
    const double scale = 0.95 * size.height / paper.rows;
    cv::resize(paper, paper, cv::Size(), scale, scale, cv::INTER_AREA);
    for (const int strip : {20, 34, 45}) {
        // Paper tinted like a lit sheet, on a dark desk; the strip below it is `strip` px.
        cv::Mat frame(size, CV_8UC3, cv::Scalar(40, 55, 80));
        cv::Mat tinted;
        cv::multiply(paper, cv::Scalar(0.86, 0.9, 0.88), tinted);
        tinted.copyTo(frame(cv::Rect(500, size.height - strip - paper.rows, paper.cols,
                                     paper.rows)));
        cv::GaussianBlur(frame, frame, cv::Size(3, 3), 0.8);
        const SheetReadResult r = readerFor(c.family).read(frame);
        ASSERT_TRUE(r.recognised()) << "strip " << strip << ": "
                                    << r.sheet.reason.toStdString();
        const QRectF line = renderer.frameRectInImage(2.0);
        EXPECT_NEAR(r.sheet.height(), line.height() * scale - 4.0, 2.0) << "strip " << strip;
        EXPECT_EQ(r.decoded->number, expected.number) << "strip " << strip;
        EXPECT_EQ(r.decoded->answers, expected.answers) << "strip " << strip;
    }
}

TEST(SheetReader, SheetOfAnotherFamilyIsNotRecognised) {
    const SheetRenderer renderer(SheetRenderer::Sheet::Ktt25);
    const cv::Mat frame = photograph(renderer.render(2.0), cv::Size(640, 480), 0);
    const SheetReadResult own = readerFor(ExamFamily::Ktt).read(frame);
    EXPECT_TRUE(own.recognised()) << own.sheet.reason.toStdString() << " "
                                  << (own.decoded ? own.decoded->ambiguousShare : -1.0);
    EXPECT_FALSE(readerFor(ExamFamily::Ygs).read(frame).recognised());
    EXPECT_FALSE(readerFor(ExamFamily::Yks).read(frame).recognised());
}

// Without perspective the four fitted lines and the profile peaks agree: the refined frame
// lies within a pixel of the plain rectangle, and both read the same.
TEST(SheetReader, RefinedFrameMatchesThePlainCropWithoutPerspective) {
    const GoldenCase c{SheetRenderer::Sheet::Ktt100, ExamFamily::Ktt, 30518, QStringLiteral("B"),
                       {}};
    const SheetRenderer renderer(c.sheet);
    DecodedSheet expected;
    const SheetRenderer::Content content = fill(renderer, c, expected, false);
    const cv::Mat frame = photograph(renderer.render(2.0, content), cv::Size(640, 480), 2.0);
    const SheetReadResult refined = readerFor(ExamFamily::Ktt).read(frame);
    const SheetReadResult plain = readerFor(ExamFamily::Ktt, true).read(frame);
    ASSERT_TRUE(refined.recognised());
    ASSERT_TRUE(plain.recognised());
    EXPECT_TRUE(refined.sheet.refined);
    EXPECT_FALSE(plain.sheet.refined);
    EXPECT_NEAR(refined.sheet.x1, plain.sheet.x1, 1);
    EXPECT_NEAR(refined.sheet.y1, plain.sheet.y1, 1);
    EXPECT_NEAR(refined.sheet.x2, plain.sheet.x2, 1);
    EXPECT_NEAR(refined.sheet.y2, plain.sheet.y2, 1);
    EXPECT_EQ(refined.decoded->answers, expected.answers);
    EXPECT_EQ(plain.decoded->answers, expected.answers);
}

TEST(SheetReader, RefinementStraightensAPerspectiveView) {
    const GoldenCase c{SheetRenderer::Sheet::Ygs, ExamFamily::Ygs, 31337, QStringLiteral("B"), {}};
    const SheetRenderer renderer(c.sheet);
    DecodedSheet expected;
    const SheetRenderer::Content content = fill(renderer, c, expected);
    cv::Mat frame = photograph(renderer.render(2.0, content), cv::Size(1280, 720), 1.0);
    // Keystone: the far (top) edge looks narrower.
    const std::vector<cv::Point2f> from = {{0, 0}, {1280, 0}, {1280, 720}, {0, 720}};
    const std::vector<cv::Point2f> to = {{16, 6}, {1264, 6}, {1280, 720}, {0, 720}};
    cv::warpPerspective(frame, frame, cv::getPerspectiveTransform(from, to), frame.size(),
                        cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(70));
    const SheetReadResult r = readerFor(c.family).read(frame);
    ASSERT_TRUE(r.recognised()) << r.sheet.reason.toStdString();
    EXPECT_TRUE(r.sheet.refined);
    EXPECT_EQ(r.decoded->answers, expected.answers);
    EXPECT_EQ(r.decoded->number, expected.number);
}

// A sheet held at a slant under a 640 x 480 webcam: each corner of the picture pushed by up to
// 3 % of its size. The rectangle between the profile peaks is then foreshortened (its ratio
// may leave the sheet's window) and a slanted frame line's peak lies anywhere along its
// slant; the frame refined from the four fitted lines must still give the exact reading.
struct SlantCase {
    const char* name;
    // Corner pushes (top-left, top-right, bottom-right, bottom-left), share of width/height.
    std::array<cv::Point2f, 4> push;
};

class SheetReaderSlanted : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(SheetReaderSlanted, ReadsASlantedSheetExactly) {
    const auto& c = GetParam();
    const SheetRenderer renderer(c.sheet);
    DecodedSheet expected;
    const SheetRenderer::Content content = fill(renderer, c, expected, false);
    const cv::Mat straight = photograph(renderer.render(2.0, content), cv::Size(640, 480), 0.7);
    const SlantCase slants[] = {
        // Far edge narrower and the left side nearer: wider than the sheet's proportions.
        {"keystone", {{{0.02f, 0.01f}, {-0.02f, 0.01f}, {0.01f, 0.0f}, {-0.01f, 0.0f}}}},
        // Turned about the vertical axis: the right side further away, narrower than true.
        {"turned", {{{0.0f, 0.0f}, {-0.03f, 0.02f}, {-0.03f, -0.02f}, {0.0f, 0.0f}}}},
        // Tipped back and a little twisted: shorter than true.
        {"tipped", {{{0.02f, 0.03f}, {-0.01f, 0.03f}, {0.0f, -0.01f}, {0.0f, 0.0f}}}},
    };
    const float w = static_cast<float>(straight.cols);
    const float h = static_cast<float>(straight.rows);
    const std::vector<cv::Point2f> from = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (const SlantCase& s : slants) {
        std::vector<cv::Point2f> to;
        for (std::size_t i = 0; i < from.size(); ++i)
            to.emplace_back(from[i].x + s.push[i].x * w, from[i].y + s.push[i].y * h);
        cv::Mat frame;
        cv::warpPerspective(straight, frame, cv::getPerspectiveTransform(from, to), straight.size(),
                            cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(70));
        const SheetReadResult r = readerFor(c.family).read(frame);
        ASSERT_TRUE(r.recognised()) << s.name << ": " << r.sheet.reason.toStdString() << " "
                                    << r.sheet.width() << "x" << r.sheet.height() << " refined "
                                    << r.sheet.refined << " strength " << r.sheet.frameStrength;
        EXPECT_TRUE(r.sheet.refined) << s.name;
        const DecodedSheet& d = *r.decoded;
        EXPECT_EQ(d.kind, expected.kind) << s.name;
        EXPECT_EQ(d.number, expected.number) << s.name;
        EXPECT_EQ(d.booklet, expected.booklet) << s.name;
        EXPECT_EQ(d.mark, expected.mark) << s.name;
        EXPECT_EQ(d.answers, expected.answers) << s.name;
    }
}

// A soft webcam: the thin frame line blurred to a grey near 110 (the tone steps whiten
// anything lighter than print), the sheet turned by 12 degrees and seen at a slant; and the
// same sheet with its frame line broken in two places, so that it encloses no hole. The frame
// must still be found and the sheet read exactly.
TEST_P(SheetReaderSlanted, FindsASoftOrBrokenFrameLine) {
    const auto& c = GetParam();
    const SheetRenderer renderer(c.sheet);
    DecodedSheet expected;
    const SheetRenderer::Content content = fill(renderer, c, expected, false);
    const double pixelsPerUnit = 2.0;
    const QImage rendered = renderer.render(pixelsPerUnit, content);
    QImage broken = rendered.convertToFormat(QImage::Format_RGB32);
    {
        // Gaps of a tenth of the frame's height across the left and the right frame line.
        const QRectF f = renderer.frameRectInImage(pixelsPerUnit);
        const int gap = static_cast<int>(f.height() / 10);
        const int line = static_cast<int>(std::ceil(renderer.frameLineWidth() * pixelsPerUnit)) + 4;
        for (const double x : {f.left(), f.right()})
            for (int y = static_cast<int>(f.center().y()); y < f.center().y() + gap; ++y)
                for (int dx = -line; dx <= line; ++dx)
                    broken.setPixel(static_cast<int>(x) + dx, y, qRgb(255, 255, 255));
    }
    const std::vector<cv::Point2f> from = {{0, 0}, {640, 0}, {640, 480}, {0, 480}};
    const std::vector<cv::Point2f> to = {{12, 10}, {628, 0}, {640, 480}, {0, 470}};
    const cv::Mat keystone = cv::getPerspectiveTransform(from, to);
    struct Picture {
        const char* name;
        const QImage* sheet;
        bool soft;
    };
    for (const Picture& p : {Picture{"soft", &rendered, true}, Picture{"broken", &broken, false}}) {
        cv::Mat frame = photograph(*p.sheet, cv::Size(640, 480), 12.0);
        cv::warpPerspective(frame, frame, keystone, frame.size(), cv::INTER_LINEAR,
                            cv::BORDER_CONSTANT, cv::Scalar::all(70));
        if (p.soft) {
            cv::GaussianBlur(frame, frame, cv::Size(), 1.1);
            // Black print becomes a grey of about 110 on the same white paper.
            frame.convertTo(frame, -1, 0.57, 255 * 0.43);
        }
        const SheetReadResult r = readerFor(c.family).read(frame);
        ASSERT_TRUE(r.recognised()) << p.name << ": " << r.sheet.reason.toStdString() << " "
                                    << r.sheet.width() << "x" << r.sheet.height();
        const DecodedSheet& d = *r.decoded;
        EXPECT_EQ(d.number, expected.number) << p.name;
        EXPECT_EQ(d.booklet, expected.booklet) << p.name;
        EXPECT_EQ(d.answers, expected.answers) << p.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetReaderSlanted,
    ::testing::Values(
        GoldenCase{SheetRenderer::Sheet::Ktt25, ExamFamily::Ktt, 4207, QStringLiteral("C"), {}},
        GoldenCase{SheetRenderer::Sheet::Ktt100, ExamFamily::Ktt, 30518, QStringLiteral("B"), {}},
        GoldenCase{SheetRenderer::Sheet::Ygs, ExamFamily::Ygs, 12345, QStringLiteral("A"), {}},
        GoldenCase{SheetRenderer::Sheet::YksPart1, ExamFamily::Yks, 905, QStringLiteral("B"),
                   QStringLiteral("1")},
        GoldenCase{SheetRenderer::Sheet::YksPart2, ExamFamily::Yks, 44444, QStringLiteral("A"),
                   QStringLiteral("2")}));

// At webcam size solid marks are grown for the 9 x 9 count and painted one flat grey. The
// bubbles' darkness, which the sheet's levels and the gate rest on, must still be that of the
// marks as drawn: a firm and a light mark differ, so an erasure is judged against the
// student's own marks, not against the paint.
TEST(SheetReader, BubbleDarknessIsThatOfTheMarksAsDrawn) {
    const SheetRenderer renderer(SheetRenderer::Sheet::Ktt100);
    const double pixelsPerUnit = 2.0;
    QImage image = renderer.render(pixelsPerUnit).convertToFormat(QImage::Format_RGB32);
    const QPointF corner = renderer.frameRectInImage(pixelsPerUnit).topLeft();
    const double radius = renderer.bubbleDiameter() * pixelsPerUnit * 0.48;
    const QString field = QStringLiteral("answers1");
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const int tones[] = {20, 120};
        for (int item = 0; item < 2; ++item) {
            painter.setBrush(QColor(tones[item], tones[item], tones[item]));
            painter.drawEllipse(corner + renderer.bubbleCentre(field, item, item) * pixelsPerUnit,
                                radius, radius);
        }
    }
    // Sizes at which this sheet's marks are grown (its bubbles 13 to 15 px across).
    for (const cv::Size size : {cv::Size(1000, 588), cv::Size(1020, 600)}) {
        const SheetReadResult r = readerFor(ExamFamily::Ktt).read(photograph(image, size, 1.0));
        ASSERT_TRUE(r.recognised()) << size.width << ": " << r.sheet.reason.toStdString();
        ASSERT_FALSE(r.sheet.natural.empty()) << size.width << ": no marks were grown";
        double firm = -1, light = -1;
        for (const DecodedSheet::Bubble& b : r.decoded->bubbles) {
            if (b.field == field && b.item == 0 && b.choice == 0)
                firm = b.darkness;
            if (b.field == field && b.item == 1 && b.choice == 1)
                light = b.darkness;
        }
        EXPECT_GT(firm - light, 30.0) << size.width;
        EXPECT_EQ(r.decoded->answers.value(0).left(2), QStringLiteral("AB")) << size.width;
    }
}

// Marks drawn off the table's places: a third of a pitch is how far a photocopy or a print
// shop moves a grid, and the fitted grid reads the sheet; seven tenths of a pitch to the left
// would put the marks of B to E on the lines of A to D, and the marks of A, left beyond the
// first column, refuse the read instead of a sheet read one letter off. Without the fit the
// table is sampled as it is, and half a pitch is too far for it.
TEST(SheetDecoder, FollowsAGridMovedByLessThanHalfAPitchAndRefusesMore) {
    const SheetLayout& layout = SheetLayout::forKind(SheetKind::Ktt25);
    cv::Mat work(820, 380, CV_8UC3, cv::Scalar::all(255));
    const LayoutField& answers = layout.field(QStringLiteral("answers1"));
    const std::vector<int> xs = SheetLayout::toPixels(work.cols, answers.xs, 0);
    const std::vector<int> ys = SheetLayout::toPixels(work.rows, answers.ys, 0);
    const int pitch = ys[1] - ys[0];
    struct Case {
        int dx;
        int dy;
        bool fit;
        bool confident;
    };
    for (const Case c :
         {Case{0, 0, true, true}, Case{0, pitch / 3, true, true}, Case{-pitch / 3, 0, true, true},
          Case{-pitch * 7 / 10, 0, true, false}, Case{0, pitch / 2 + 2, false, false}}) {
        cv::Mat w = work.clone();
        for (int r = 0; r < 25; ++r)
            cv::circle(w,
                       {xs[static_cast<std::size_t>(r % 5)] + c.dx,
                        ys[static_cast<std::size_t>(r)] + c.dy},
                       pitch * 2 / 5, cv::Scalar::all(20), cv::FILLED);
        SheetDecoder::GateOptions gate;
        gate.fitGrid = c.fit;
        const DecodedSheet d =
            SheetDecoder::decode(SheetKind::Ktt25, w, nullptr, ReadSettings{}, gate);
        EXPECT_EQ(d.confident, c.confident) << c.dx << " " << c.dy << " " << d.refusal.toStdString();
        if (c.confident)
            EXPECT_EQ(d.answers.at(0), QStringLiteral("ABCDEABCDEABCDEABCDEABCDE")) << c.dx << c.dy;
        else
            EXPECT_FALSE(d.refusal.isEmpty()) << c.dx << " " << c.dy;
    }
}

// A blank bubble whose sampling square catches a strip of dark pixels at its edge (a
// neighbour's mark or the frame line) stays blank: the bubble's inside is judged against the
// sheet's own filled bubbles, not the 9 x 9 count alone. A dark square over a third of a large
// bubble's inside is a small mark, read like the whole bubble filled.
struct ChoiceCase {
    const char* name;
    int darkRows;     // rows of the 9 x 9 square darkened from its bottom edge
    bool wholeBubble; // the bubble filled like the others instead
    bool confident;
    QChar read; // letter read for the question when confident
};

class SheetDecoderChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SheetDecoderChoice, JudgesABubbleByItsInsideAgainstTheSheet) {
    const ChoiceCase& c = GetParam();
    const SheetLayout& layout = SheetLayout::forKind(SheetKind::Ktt25);
    cv::Mat work(820, 380, CV_8UC3, cv::Scalar::all(255));
    const LayoutField& answers = layout.field(QStringLiteral("answers1"));
    const std::vector<int> xs = SheetLayout::toPixels(work.cols, answers.xs, 0);
    const std::vector<int> ys = SheetLayout::toPixels(work.rows, answers.ys, 0);
    const int pitch = ys[1] - ys[0];
    for (int r = 0; r < 25; ++r) {
        if (r == 7)
            continue;
        cv::circle(work, {xs[static_cast<std::size_t>(r % 5)], ys[static_cast<std::size_t>(r)]},
                   pitch * 2 / 5, cv::Scalar::all(20), cv::FILLED);
    }
    const int x = xs[2];
    const int y = ys[7];
    if (c.wholeBubble)
        cv::circle(work, {x, y}, pitch * 2 / 5, cv::Scalar::all(20), cv::FILLED);
    else if (c.darkRows > 0)
        work(cv::Rect(x - 4, y + 5 - c.darkRows, 9, c.darkRows)).setTo(cv::Scalar::all(20));
    const DecodedSheet d = SheetDecoder::decode(SheetKind::Ktt25, work, nullptr, ReadSettings{},
                                                SheetDecoder::GateOptions{});
    EXPECT_EQ(d.confident, c.confident) << c.name;
    if (c.confident) {
        EXPECT_EQ(d.answers.at(0).at(7), c.read) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetDecoderChoice,
    ::testing::Values(ChoiceCase{"speck", 1, false, true, QLatin1Char(' ')},
                      ChoiceCase{"strip", 2, false, true, QLatin1Char(' ')},
                      ChoiceCase{"whole square", 9, false, true, QLatin1Char('C')},
                      ChoiceCase{"whole bubble", 0, true, true, QLatin1Char('C')}));

// The settings keep their meaning on the sheet's own scale. Question 8 of a sheet of firm
// marks (grey 20) holds a lighter mark on C and perhaps a second mark on E: a mark well above
// the sheet's midpoint is read at the default minimum and left blank when the operator asks
// for darker marks; two marks both clearly darker than the midpoint are a double mark however
// their darkness differs; a second mark near the midpoint refuses the read.
struct ThresholdCase {
    const char* name;
    int greyC; // tone of the mark on C (255: none)
    int greyE; // tone of a second mark on E (255: none)
    int minimum;
    bool confident;
    QChar read;
};

class SheetDecoderThresholds : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(SheetDecoderThresholds, ApplyOnTheSheetsOwnScale) {
    const ThresholdCase& c = GetParam();
    const SheetLayout& layout = SheetLayout::forKind(SheetKind::Ktt25);
    cv::Mat work(820, 380, CV_8UC3, cv::Scalar::all(255));
    const LayoutField& answers = layout.field(QStringLiteral("answers1"));
    const std::vector<int> xs = SheetLayout::toPixels(work.cols, answers.xs, 0);
    const std::vector<int> ys = SheetLayout::toPixels(work.rows, answers.ys, 0);
    const int pitch = ys[1] - ys[0];
    for (int r = 0; r < 25; ++r)
        if (r != 7)
            cv::circle(work, {xs[static_cast<std::size_t>(r % 5)], ys[static_cast<std::size_t>(r)]},
                       pitch * 2 / 5, cv::Scalar::all(20), cv::FILLED);
    for (const auto& [column, grey] : {std::pair{2, c.greyC}, std::pair{4, c.greyE}})
        if (grey < 255)
            cv::circle(work, {xs[static_cast<std::size_t>(column)], ys[7]}, pitch * 2 / 5,
                       cv::Scalar::all(grey), cv::FILLED);
    ReadSettings settings;
    settings.minimum = c.minimum;
    const DecodedSheet d = SheetDecoder::decode(SheetKind::Ktt25, work, nullptr, settings,
                                                SheetDecoder::GateOptions{});
    EXPECT_EQ(d.confident, c.confident) << c.name;
    if (c.confident) {
        EXPECT_EQ(d.answers.at(0).at(7), c.read) << c.name;
    }
}

// Fill of a mark of grey g on this sheet: (255 - g) / 235. Grey 121 is fill 0.57 (count 60).
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetDecoderThresholds,
    ::testing::Values(
        ThresholdCase{"light mark, default minimum", 121, 255, 10, true, QLatin1Char('C')},
        ThresholdCase{"light mark, minimum 50", 121, 255, 50, true, QLatin1Char('C')},
        ThresholdCase{"light mark, minimum 70", 121, 255, 70, true, QLatin1Char(' ')},
        ThresholdCase{"two marks of different darkness", 20, 80, 10, true, QLatin1Char('*')},
        ThresholdCase{"second mark at the midpoint", 20, 137, 10, false, QChar()},
        ThresholdCase{"faint erasure beside a mark", 20, 200, 10, true, QLatin1Char('C')}));

// What lies around a bubble of question 8 (marked on C) besides its own mark. A question
// number that a photocopy thickened into a blob beside the first bubble is not that bubble's
// mark; graphite over the ring of E that leaves its inside clean is a mark made in haste or a
// rubber's smudge, and the read is refused rather than stored either way; a dark mark centred
// on C's ring, half outside it, is C's.
struct AroundCase {
    const char* name;
    double dx; // centre of the drawn shape off the bubble's centre, in bubble diameters
    int column;
    double radius; // in bubble diameters; 0: a ring of 0.08 of a diameter at the bubble's edge
    bool square;
    bool confident;
    QChar read;
};

// A Ktt25 answer block drawn straight at the given size, every question but the 8th firmly
// marked in the given tone, for the cases about what lies near question 8's bubbles.
struct OpenRowSheet {
    cv::Mat work;
    std::vector<int> xs, ys;
    double d = 0; // bubble diameter in pixels
};

OpenRowSheet sheetWithQuestion8Open(int width, int height, int tone) {
    const SheetLayout& layout = SheetLayout::forKind(SheetKind::Ktt25);
    OpenRowSheet s;
    s.work = cv::Mat(height, width, CV_8UC3, cv::Scalar::all(255));
    const LayoutField& answers = layout.field(QStringLiteral("answers1"));
    s.xs = SheetLayout::toPixels(s.work.cols, answers.xs, 0);
    s.ys = SheetLayout::toPixels(s.work.rows, answers.ys, 0);
    const int pitch = s.ys[1] - s.ys[0];
    s.d = layout.bubbleShareOfWidth() * s.work.cols;
    for (int r = 0; r < 25; ++r)
        if (r != 7)
            cv::circle(s.work,
                       {s.xs[static_cast<std::size_t>(r % 5)], s.ys[static_cast<std::size_t>(r)]},
                       pitch * 2 / 5, cv::Scalar::all(tone), cv::FILLED);
    return s;
}

class SheetDecoderAround : public ::testing::TestWithParam<AroundCase> {};

TEST_P(SheetDecoderAround, CountsOnlyWhatLiesOnTheBubble) {
    const AroundCase& c = GetParam();
    OpenRowSheet drawn = sheetWithQuestion8Open(380, 820, 20);
    cv::Mat& work = drawn.work;
    const std::vector<int>& xs = drawn.xs;
    const std::vector<int>& ys = drawn.ys;
    const int pitch = ys[1] - ys[0];
    const double d = drawn.d;
    cv::circle(work, {xs[2], ys[7]}, pitch * 2 / 5, cv::Scalar::all(20), cv::FILLED);
    const cv::Point centre(xs[static_cast<std::size_t>(c.column)] +
                               static_cast<int>(std::lround(c.dx * d)),
                           ys[7]);
    const int r = static_cast<int>(std::lround(c.radius * d));
    if (c.radius == 0)
        cv::circle(work, centre, static_cast<int>(std::lround(0.46 * d)), cv::Scalar::all(40),
                   static_cast<int>(std::lround(0.08 * d)));
    else if (c.square)
        work(cv::Rect(centre.x - r, centre.y - r, 2 * r + 1, 2 * r + 1)).setTo(cv::Scalar::all(20));
    else
        cv::circle(work, centre, r, cv::Scalar::all(20), cv::FILLED);
    const DecodedSheet d8 = SheetDecoder::decode(SheetKind::Ktt25, work, nullptr, ReadSettings{},
                                                 SheetDecoder::GateOptions{});
    EXPECT_EQ(d8.confident, c.confident) << c.name << " " << d8.refusal.toStdString();
    if (c.confident) {
        EXPECT_EQ(d8.answers.at(0).at(7), c.read) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetDecoderAround,
    ::testing::Values(AroundCase{"question number beside A", -0.75, 0, 0.25, true, true,
                                 QLatin1Char('C')},
                      AroundCase{"graphite over the ring of E", 0, 4, 0, false, false, QChar()},
                      AroundCase{"a second mark on E's ring, half outside", 0.45, 4, 0.3, false,
                                 true, QLatin1Char('*')}));

// Question 8 holds no clear mark, only what a hurried hand or a rubber left near D; every
// other question holds a firm mark. A small dark mark beside D's ring, which the eye reads as
// D, refuses the read rather than storing a blank; so does an erasure that left specks of
// graphite in a grey cloud over D and its ring, whose darkness alone would read D. A light
// grey film (an erasure well done) and a speck of dirt on the ring stay blank.
struct BlankRowCase {
    const char* name;
    double dx;      // centre of the drawn shape off D's centre, in bubble diameters (both axes)
    double radius;  // in bubble diameters
    int grey;       // tone of the shape
    int speckEvery; // 0: solid; n: a dark graphite speck on every n-th pixel inside the bubble
                    // and every other pixel beyond it, the rest grey
    bool confident;
};

class SheetDecoderBlankRow : public ::testing::TestWithParam<BlankRowCase> {};

TEST_P(SheetDecoderBlankRow, SeesPencilNearAnEmptyQuestionsBubbles) {
    const BlankRowCase& c = GetParam();
    // A small picture, as a webcam at 640 x 480 sees the sheet: a bubble is seven pixels across.
    OpenRowSheet drawn = sheetWithQuestion8Open(190, 410, 40);
    cv::Mat& work = drawn.work;
    const std::vector<int>& xs = drawn.xs;
    const std::vector<int>& ys = drawn.ys;
    const double d = drawn.d;
    const cv::Point2d centre(xs[3] + c.dx * d, ys[7] + c.dx * d);
    const double reach = c.radius * d;
    for (int y = static_cast<int>(centre.y - reach) - 1; y <= centre.y + reach + 1; ++y)
        for (int x = static_cast<int>(centre.x - reach) - 1; x <= centre.x + reach + 1; ++x) {
            const double r = std::hypot(x - centre.x, y - centre.y);
            if (r > reach)
                continue;
            const int every = r < 0.34 * d ? c.speckEvery : 2;
            const bool speck = c.speckEvery == 0 || (x * 7 + y * 3) % every == 0;
            work.at<cv::Vec3b>(y, x) = cv::Vec3b::all(speck && c.speckEvery ? 20 : c.grey);
        }
    cv::GaussianBlur(work, work, cv::Size(3, 3), 0.6);
    const DecodedSheet sheet = SheetDecoder::decode(SheetKind::Ktt25, work, nullptr, ReadSettings{},
                                                    SheetDecoder::GateOptions{});
    std::string fills;
    for (const DecodedSheet::Bubble& b : sheet.bubbles)
        if (b.field == QLatin1String("answers1") && b.item == 7)
            fills += " " + std::to_string(b.fill) + "/" + std::to_string(b.cover) + "/" +
                     std::to_string(b.touch);
    EXPECT_EQ(sheet.confident, c.confident)
        << c.name << " " << sheet.refusal.toStdString() << fills;
    if (c.confident) {
        EXPECT_EQ(sheet.answers.at(0).at(7), QLatin1Char(' ')) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetDecoderBlankRow,
    ::testing::Values(BlankRowCase{"small mark half a bubble off D", 0.4, 0.25, 60, 0, false},
                      BlankRowCase{"speckled erasure clouding D", 0, 0.65, 190, 3, false},
                      BlankRowCase{"light film of an erasure", 0, 0.55, 215, 0, true},
                      BlankRowCase{"speck of dirt on D's ring", 0.45, 0.07, 60, 0, true}));

// Question 8 holds a mark made in haste on D, or a rubber's grey beside a firm answer; the
// other questions are firmly marked. A mark pushed half outside its ring, or covering only its
// side, touching no other ring, is D as a teacher reads it; a mark across the gap between D
// and E, or a hasty second mark beside a firm one, is never read as one letter; grey left by a
// rubber beside a firm answer is not a second mark.
struct HastyCase {
    const char* name;
    double dx, dy;  // centre of the drawn disc off D's centre, in bubble diameters
    double radius;  // in bubble diameters
    int grey;       // tone of the disc
    int firmColumn; // a firm mark on this column of question 8 as well (-1: none)
    bool confident;
    QChar read; // when confident
};

class SheetDecoderHasty : public ::testing::TestWithParam<HastyCase> {};

TEST_P(SheetDecoderHasty, ReadsAMarkBesideItsRingAsTheTeacherDoes) {
    const HastyCase& c = GetParam();
    // As a webcam at 640 x 480 sees the sheet: a bubble is seven pixels across.
    OpenRowSheet drawn = sheetWithQuestion8Open(190, 410, 40);
    cv::Mat& work = drawn.work;
    const int pitch = drawn.ys[1] - drawn.ys[0];
    const double d = drawn.d;
    if (c.firmColumn >= 0)
        cv::circle(work, {drawn.xs[static_cast<std::size_t>(c.firmColumn)], drawn.ys[7]},
                   pitch * 2 / 5, cv::Scalar::all(40), cv::FILLED);
    const cv::Point centre(drawn.xs[3] + static_cast<int>(std::lround(c.dx * d)),
                           drawn.ys[7] + static_cast<int>(std::lround(c.dy * d)));
    cv::circle(work, centre, static_cast<int>(std::lround(c.radius * d)), cv::Scalar::all(c.grey),
               cv::FILLED);
    cv::GaussianBlur(work, work, cv::Size(3, 3), 0.6);
    const DecodedSheet sheet = SheetDecoder::decode(SheetKind::Ktt25, work, nullptr, ReadSettings{},
                                                    SheetDecoder::GateOptions{});
    std::string fills;
    for (const DecodedSheet::Bubble& b : sheet.bubbles)
        if (b.field == QLatin1String("answers1") && b.item == 7)
            fills += " " + std::to_string(b.fill) + "/" + std::to_string(b.cover) + "/" +
                     std::to_string(b.touch);
    EXPECT_EQ(sheet.confident, c.confident)
        << c.name << " " << sheet.refusal.toStdString() << fills;
    if (sheet.confident) {
        EXPECT_EQ(sheet.answers.at(0).at(7), c.read) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetDecoderHasty,
    ::testing::Values(
        HastyCase{"mark pushed half outside D's ring", 0, -0.55, 0.33, 20, -1, true,
                  QLatin1Char('D')},
        HastyCase{"small mark over D's side", 0.4, -0.4, 0.28, 20, -1, true, QLatin1Char('D')},
        HastyCase{"mark across the gap between D and E", 0.6, 0, 0.4, 20, -1, false, QChar()},
        HastyCase{"hasty second mark beside a firm B", 0, -0.55, 0.33, 20, 1, true,
                  QLatin1Char('*')},
        HastyCase{"rubber's grey beside a firm B", 0, -0.45, 0.3, 130, 1, true,
                  QLatin1Char('B')}));

// A printed line (the frame's edge, moved over the top row by a photocopy's shift, or a rule)
// crossing the ring of the last digit's 0 darkens that ring as graphite would, beside no other
// touched ring of its column. A teacher sees print, not a mark: the digit must never be read as
// 0; a refusal is the safe answer.
TEST(SheetDecoderHasty, PrintedLineAcrossARingIsNotAMark) {
    for (const cv::Size size : {cv::Size(190, 410), cv::Size(380, 820)}) {
        OpenRowSheet drawn = sheetWithQuestion8Open(size.width, size.height, 40);
        cv::Mat& work = drawn.work;
        // Question 8 marked firmly, so that only the number is in question.
        cv::circle(work, {drawn.xs[3], drawn.ys[7]}, (drawn.ys[1] - drawn.ys[0]) * 2 / 5,
                   cv::Scalar::all(40), cv::FILLED);
        const LayoutField& number =
            SheetLayout::forKind(SheetKind::Ktt25).field(QStringLiteral("number"));
        const std::vector<int> xs = SheetLayout::toPixels(work.cols, number.xs, 0);
        const std::vector<int> ys = SheetLayout::toPixels(work.rows, number.ys, 0);
        const int y = ys[0] - static_cast<int>(std::lround(0.45 * drawn.d));
        const int from = (xs[2] + xs[3]) / 2;
        cv::line(work, {from, y}, {work.cols - 1, y}, cv::Scalar::all(20),
                 std::max(2, static_cast<int>(std::lround(0.15 * drawn.d))));
        cv::GaussianBlur(work, work, cv::Size(3, 3), 0.6);
        const DecodedSheet sheet = SheetDecoder::decode(
            SheetKind::Ktt25, work, nullptr, ReadSettings{}, SheetDecoder::GateOptions{});
        if (sheet.confident) {
            EXPECT_EQ(sheet.numberDigits, QStringLiteral("    ")) << size.width;
        }
    }
}

TEST(SheetReader, ShiftedGridIsRefusedRatherThanMisread) {
    const GoldenCase c{
        SheetRenderer::Sheet::Ktt100, ExamFamily::Ktt, 12345, QStringLiteral("A"), {}};
    const SheetRenderer renderer(c.sheet);
    DecodedSheet expected;
    const cv::Mat frame =
        photograph(renderer.render(2.0, fill(renderer, c, expected)), cv::Size(640, 480), 0);
    SheetReader::Options o;
    o.normaliser.family = ExamFamily::Ktt;
    for (int shift : {-5, -4, 4, 5}) {
        o.settings.dx = shift;
        const SheetReadResult r = SheetReader(o).read(frame);
        if (r.recognised()) {
            EXPECT_EQ(r.decoded->answers, expected.answers) << shift;
            EXPECT_EQ(r.decoded->number, expected.number) << shift;
        }
    }
}

} // namespace
