#include "SheetRenderer.h"

#include "CaptureSimulator.h"
#include "FrameSource.h"
#include "GuiTestEnvironment.h"
#include "SheetLayout.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <utility>
#include <vector>

namespace {

using Sheet = SheetRenderer::Sheet;

const Sheet kAllSheets[] = {Sheet::Ktt25, Sheet::Ktt100, Sheet::YksPart1, Sheet::YksPart2,
                            Sheet::Ygs};

std::string sheetParamName(const ::testing::TestParamInfo<Sheet>& info) {
    return SheetRenderer::sheetName(info.param).toStdString();
}

// Every printed bubble filled solid black.
SheetRenderer::Content everyBubbleFilled(const SheetRenderer& renderer) {
    SheetRenderer::Content content;
    for (const SheetLayout::Bubble& b : renderer.layout().bubbles()) {
        if (b.field == QLatin1String("mark"))
            continue;
        SheetRenderer::Mark m;
        m.field = b.field;
        m.item = b.item;
        m.choice = b.choice;
        content.marks << m;
    }
    return content;
}

// The two runs of a profile at >= 95 % of its maximum: the frame's two thick lines.
std::pair<std::pair<int, int>, std::pair<int, int>> lineRuns(const std::vector<int>& profile) {
    const int peak = *std::max_element(profile.begin(), profile.end());
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < static_cast<int>(profile.size()); ++i) {
        if (profile[i] < peak * 0.95)
            continue;
        if (!runs.empty() && runs.back().second == i - 1)
            runs.back().second = i;
        else
            runs.push_back({i, i});
    }
    EXPECT_EQ(runs.size(), 2u);
    if (runs.size() < 2)
        return {{0, 0}, {0, 0}};
    return {runs.front(), runs.back()};
}

class SheetGeometryTest : public ::testing::TestWithParam<Sheet> {};

// The reader finds the frame lines as density peaks and samples at layout percentages of the
// rectangle inside them. Measured on the drawn picture alone (not on the renderer's own
// numbers), every bubble must sit on that point.
TEST_P(SheetGeometryTest, BubblesSitOnLayoutPositionsInsideTheFoundFrame) {
    const SheetRenderer renderer(GetParam());
    const double ppu = 3.0;
    const cv::Mat bgr = FrameSource::toMat(renderer.render(ppu, everyBubbleFilled(renderer)));
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    const cv::Mat dark = grey < 128;

    std::vector<int> rows(dark.rows), columns(dark.cols);
    for (int y = 0; y < dark.rows; ++y)
        for (int x = 0; x < dark.cols; ++x)
            if (dark.at<uchar>(y, x)) {
                ++rows[y];
                ++columns[x];
            }
    const auto [top, bottom] = lineRuns(rows);
    const auto [left, right] = lineRuns(columns);
    // Line width as drawn agrees with the form.
    EXPECT_NEAR(top.second - top.first + 1, renderer.frameLineWidth() * ppu, 1.5);
    EXPECT_NEAR(left.second - left.first + 1, renderer.frameLineWidth() * ppu, 1.5);
    const double x1 = left.second + 1;
    const double x2 = right.first;
    const double y1 = top.second + 1;
    const double y2 = bottom.first;
    const double radius = renderer.bubbleDiameter() * ppu / 2;

    // The frame's ratio selects this sheet kind.
    const SheetLayout& layout = renderer.layout();
    EXPECT_EQ(SheetLayout::kindForFrame(layout.family(), int(x2 - x1), int(y2 - y1)),
              renderer.kind());

    int checked = 0;
    for (const SheetLayout::Bubble& b : layout.bubbles()) {
        const bool printedMark = b.field == QLatin1String("mark");
        if (printedMark) {
            const QChar part = GetParam() == Sheet::YksPart1 ? QLatin1Char('1') : QLatin1Char('2');
            if (b.symbol != part)
                continue;
        }
        const double ex = x1 + (x2 - x1) * b.xPercent / 100;
        const double ey = y1 + (y2 - y1) * b.yPercent / 100;
        const int half = static_cast<int>(radius * 1.15);
        double sx = 0, sy = 0, n = 0;
        for (int y = int(ey) - half; y <= int(ey) + half; ++y)
            for (int x = int(ex) - half; x <= int(ex) + half; ++x)
                if (dark.at<uchar>(y, x) &&
                    std::hypot(x + 0.5 - ex, y + 0.5 - ey) < radius * 1.15) {
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++n;
                }
        ASSERT_GT(n, 0) << b.field.toStdString() << " " << b.item << "/" << b.choice;
        // The filled area equals a bubble, and its centre is the layout point.
        EXPECT_NEAR(n, 3.14159 * radius * radius, 0.12 * 3.14159 * radius * radius)
            << b.field.toStdString() << " " << b.item << "/" << b.choice;
        EXPECT_NEAR(sx / n, ex, 0.1 * radius)
            << b.field.toStdString() << " " << b.item << "/" << b.choice;
        EXPECT_NEAR(sy / n, ey, 0.1 * radius)
            << b.field.toStdString() << " " << b.item << "/" << b.choice;
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

// The image and the frame scale with the resolution; the frame keeps the form's size.
TEST_P(SheetGeometryTest, RendersAtAnyResolution) {
    const SheetRenderer renderer(GetParam());
    for (double ppu : {0.8, 1.5625, 4.0}) {
        const QImage image = renderer.render(ppu);
        EXPECT_EQ(image.width(), std::ceil(renderer.paperSize().width() * ppu));
        EXPECT_EQ(image.height(), std::ceil(renderer.paperSize().height() * ppu));
        const QRectF frame = renderer.frameRectInImage(ppu);
        EXPECT_NEAR(frame.width(), renderer.frameSize().width() * ppu, 1e-9);
        EXPECT_TRUE(QRectF(image.rect()).contains(frame));
    }
}

INSTANTIATE_TEST_SUITE_P(AllSheets, SheetGeometryTest, ::testing::ValuesIn(kAllSheets),
                         sheetParamName);

TEST(SheetRendererTest, FormSizes) {
    EXPECT_EQ(SheetRenderer(Sheet::Ktt25).frameSize(), QSizeF(190.87, 411.97));
    EXPECT_EQ(SheetRenderer(Sheet::Ktt100).frameSize(), QSizeF(371.34, 321.90));
    EXPECT_EQ(SheetRenderer(Sheet::YksPart1).frameSize(), QSizeF(506.46, 370.39));
    EXPECT_DOUBLE_EQ(SheetRenderer(Sheet::Ktt25).bubbleDiameter(), 12.85);
    EXPECT_DOUBLE_EQ(SheetRenderer(Sheet::Ktt100).bubbleDiameter(), 10.58);
    EXPECT_DOUBLE_EQ(SheetRenderer(Sheet::Ktt100).frameLineWidth(), 3.5);
    EXPECT_DOUBLE_EQ(SheetRenderer(Sheet::Ktt100).precodeDiameter(), 9.45);
    EXPECT_DOUBLE_EQ(SheetRenderer(Sheet::Ktt25).precodeDiameter(), 12.85);
}

struct PrecodeCase {
    Sheet sheet;
    int number;
    QStringList labels;
};

class PrecodeTest : public ::testing::TestWithParam<PrecodeCase> {};

// Columns without a digit of the number stay empty; the units column always shows its digit;
// the 25-question sheet has four columns.
TEST_P(PrecodeTest, FillsOneCircleForEachDigitShown) {
    const PrecodeCase& c = GetParam();
    const SheetRenderer renderer(c.sheet);
    EXPECT_EQ(renderer.precodeLabels(c.number), c.labels);
    const QList<SheetRenderer::Mark> marks = renderer.precodeMarks(c.number);
    QStringList fromMarks(c.labels.size());
    for (const SheetRenderer::Mark& m : marks) {
        EXPECT_EQ(m.field, QStringLiteral("number"));
        fromMarks[m.item] = QString::number(m.choice);
        EXPECT_DOUBLE_EQ(m.size * renderer.bubbleDiameter(), renderer.precodeDiameter());
    }
    EXPECT_EQ(fromMarks, c.labels);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, PrecodeTest,
    ::testing::Values(PrecodeCase{Sheet::Ktt100, 305, {"", "", "3", "0", "5"}},
                      PrecodeCase{Sheet::Ktt100, 12345, {"1", "2", "3", "4", "5"}},
                      PrecodeCase{Sheet::Ktt100, 7, {"", "", "", "", "7"}},
                      PrecodeCase{Sheet::Ktt100, 0, {"", "", "", "", "0"}},
                      PrecodeCase{Sheet::Ktt100, 10000, {"1", "0", "0", "0", "0"}},
                      PrecodeCase{Sheet::Ktt25, 305, {"", "3", "0", "5"}},
                      PrecodeCase{Sheet::Ktt25, 9999, {"9", "9", "9", "9"}},
                      // Too long for the grid: printing 2345 would store another student's
                      // result, so the grid is left blank for the student to fill.
                      PrecodeCase{Sheet::Ktt25, 12345, {"", "", "", ""}},
                      PrecodeCase{Sheet::Ktt100, 123456, {"", "", "", "", ""}},
                      PrecodeCase{Sheet::Ktt100, -5, {"", "", "", "", ""}}));

// Pages of the print templates: six blank 25-question sheets on a page, pre-coded ones three
// across and two down, so eight students take two pages.
TEST(SheetRendererTest, PdfPagesFollowTheTemplates) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto pages = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        return static_cast<int>(QString::fromLatin1(bytes).count(
            QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    };
    EXPECT_EQ(SheetRenderer::sheetsPerPage(Sheet::Ktt25, false), 6);
    EXPECT_EQ(SheetRenderer::sheetsPerPage(Sheet::Ktt25, true), 6);
    EXPECT_EQ(SheetRenderer::sheetsPerPage(Sheet::Ktt100, true), 2);
    EXPECT_EQ(SheetRenderer::sheetsPerPage(Sheet::YksPart2, false), 2);

    const QString blank = dir.filePath(QStringLiteral("bos.pdf"));
    ASSERT_TRUE(SheetRenderer::writePdf(blank, Sheet::Ktt25, QList<SheetRenderer::Content>(6)));
    EXPECT_EQ(pages(blank), 1);

    QList<SheetRenderer::Content> students;
    for (int i = 0; i < 8; ++i) {
        SheetRenderer::Content c;
        c.student = SheetRenderer::Student{100 + i, QStringLiteral("Öğrenci %1").arg(i),
                                           QStringLiteral("9"), QStringLiteral("A")};
        students << c;
    }
    const QString coded = dir.filePath(QStringLiteral("kodlu.pdf"));
    ASSERT_TRUE(SheetRenderer::writePdf(coded, Sheet::Ktt25, students));
    EXPECT_EQ(pages(coded), 2);

    // Every slot of every template lies on the A4 page with the frame inside it.
    const QSizeF a4(210 * 96 / 25.4, 297 * 96 / 25.4);
    for (Sheet sheet : kAllSheets)
        for (bool precoded : {false, true}) {
            const QSizeF frame = SheetRenderer(sheet).frameSize();
            for (const QPointF& slot : SheetRenderer::pageSlots(sheet, precoded)) {
                EXPECT_GE(slot.x(), 0);
                EXPECT_LE(slot.x() + frame.width(), a4.width());
                EXPECT_LE(slot.y() + frame.height(), a4.height());
            }
        }
}

} // namespace

namespace {

// The simulator is the ground truth of the reading tests: the same seed must give the same
// picture, and its expected decoding must follow the marks (blank, single, double).
TEST(CaptureSimulatorTest, SameSeedSamePictureAndDecodingFollowsTheMarks) {
    CaptureSimulator a(99);
    CaptureSimulator b(99);
    const CaptureSimulator::Conditions harsh =
        CaptureSimulator::conditions(QStringLiteral("harsh-640"));
    const CaptureSimulator::Sample sa = a.make(Sheet::Ktt100, harsh);
    const CaptureSimulator::Sample sb = b.make(Sheet::Ktt100, harsh);
    ASSERT_EQ(sa.frame.size(), cv::Size(640, 480));
    EXPECT_EQ(cv::norm(sa.frame, sb.frame, cv::NORM_INF), 0);
    EXPECT_TRUE(CaptureSimulator::sameReading(sa.expected, sb.expected));

    SheetRenderer::Content content;
    auto mark = [&](const char* field, int item, int choice) {
        SheetRenderer::Mark m;
        m.field = QString::fromLatin1(field);
        m.item = item;
        m.choice = choice;
        content.marks << m;
    };
    mark("number", 1, 3); // column 0 left blank
    mark("number", 2, 0);
    mark("number", 3, 4);
    mark("booklet", 0, 1);
    mark("booklet", 0, 2); // booklet marked twice
    mark("answers1", 0, 4);
    mark("answers1", 2, 0);
    mark("answers1", 2, 1); // question 3 marked twice
    const DecodedSheet d = CaptureSimulator::expectedDecoding(Sheet::Ktt25, content);
    EXPECT_EQ(d.numberDigits, QStringLiteral(" 304"));
    EXPECT_EQ(d.number, QStringLiteral("304"));
    EXPECT_EQ(d.booklet, QStringLiteral("*"));
    EXPECT_EQ(d.answers, QStringList{QStringLiteral("E *") + QString(22, QLatin1Char(' '))});

    // The printed YKS sheet-type mark is part of every YKS reading.
    EXPECT_EQ(CaptureSimulator::expectedDecoding(Sheet::YksPart1, {}).mark, QStringLiteral("1"));
    EXPECT_EQ(CaptureSimulator::expectedDecoding(Sheet::YksPart2, {}).mark, QStringLiteral("2"));
    EXPECT_EQ(CaptureSimulator::expectedDecoding(Sheet::YksPart2, {}).number, QStringLiteral("0"));

    // A double mark read as one of its own letters is told apart from a misread.
    DecodedSheet read = d;
    read.answers[0][2] = QLatin1Char('B');
    EXPECT_EQ(CaptureSimulator::compare(Sheet::Ktt25, content, read),
              CaptureSimulator::Match::DoubleResolved);
    read.answers[0][2] = QLatin1Char('C');
    EXPECT_EQ(CaptureSimulator::compare(Sheet::Ktt25, content, read),
              CaptureSimulator::Match::Different);
    EXPECT_EQ(CaptureSimulator::compare(Sheet::Ktt25, content, d), CaptureSimulator::Match::Same);
}

} // namespace
