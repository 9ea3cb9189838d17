#include "CaptureSimulator.h"
#include "FileFrameSource.h"
#include "GuiTestEnvironment.h"
#include "PrintedSheetCache.h"
#include "ReadingOutcome.h"
#include "ReadingTally.h"
#include "SheetRenderer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>

namespace {

using Sheet = SheetRenderer::Sheet;

const Sheet kAllSheets[] = {Sheet::Ktt25, Sheet::Ktt100, Sheet::YksPart1, Sheet::YksPart2,
                            Sheet::Ygs};

std::string describeFailure(const CaptureSimulator::Sample& s, const ReadingOutcome& o) {
    return (QStringLiteral("\n expected %1\n read     %2\n reason   %3")
                .arg(CaptureSimulator::describe(s.expected), CaptureSimulator::describe(o.decoded),
                     o.reason))
        .toStdString();
}

struct NominalCase {
    Sheet sheet;
    const char* condition;
    bool precoded;
};

std::string nominalName(const ::testing::TestParamInfo<NominalCase>& info) {
    QString name = SheetRenderer::sheetName(info.param.sheet) + QLatin1Char('_') +
                   QString::fromLatin1(info.param.condition).remove(QLatin1Char('-'));
    if (info.param.precoded)
        name += QStringLiteral("_precoded");
    return name.toStdString();
}

class NominalReadingTest : public ::testing::TestWithParam<NominalCase> {};

// Under nominal webcam conditions every sheet kind is read: number, booklet, the YKS sheet-type
// mark and every answer, blanks included, exactly. A double mark may come out as one of its two
// letters: the reader lets the darker mark win when the two counts differ by the double-mark
// difference (3 of 81) or more, and two 9 x 9 squares on bubbles of 10 pixels seldom count
// alike. The pictures go through a folder of files, as a school's scans would.
TEST_P(NominalReadingTest, EverySheetIsReadExactly) {
    const NominalCase& c = GetParam();
    cv::setNumThreads(1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CaptureSimulator simulator(1000 + static_cast<unsigned>(c.sheet) * 31 + (c.precoded ? 7 : 0));
    CaptureSimulator::Filling filling;
    filling.precoded = c.precoded;
    const CaptureSimulator::Conditions conditions =
        CaptureSimulator::conditions(QString::fromLatin1(c.condition));
    // At 640 x 480 two marks of one double mark seldom count alike in their 9 x 9 squares, and
    // the reader may refuse such a sheet rather than guess; double marks at that size are
    // measured with the harsher conditions (never misread), not required here.
    if (conditions.width <= 640)
        filling.doubleShare = 0;
    std::vector<CaptureSimulator::Sample> samples;
    for (int i = 0; i < 3; ++i) {
        CaptureSimulator::Sample s = simulator.fill(c.sheet, filling);
        simulator.capture(s, conditions);
        ASSERT_TRUE(cv::imwrite(dir.filePath(QStringLiteral("kagit-%1.png").arg(i)).toStdString(),
                                s.frame));
        samples.push_back(std::move(s));
    }

    FileFrameSource source;
    ASSERT_TRUE(source.open(dir.path()));
    for (const CaptureSimulator::Sample& s : samples) {
        ASSERT_TRUE(source.next());
        const ReadingOutcome o = ReadingOutcome::read(source.latestFrame(), c.sheet, s.content);
        EXPECT_TRUE(o.verdict == ReadingOutcome::Verdict::Exact ||
                    o.verdict == ReadingOutcome::Verdict::DoubleResolved)
            << source.currentName().toStdString() << describeFailure(s, o);
    }
}

// Nominal: a 1280 x 720 webcam for every sheet, and 640 x 480 for the KTT sheets. At 640 x 480
// the bubbles of the wide YGS/YKS sheets are under 10 pixels across, smaller than the 9 x 9
// sampled square's diagonal, so there they belong to the harsher conditions below.
std::vector<NominalCase> nominalCases() {
    std::vector<NominalCase> cases;
    for (Sheet sheet : kAllSheets)
        cases.push_back({sheet, "nominal-1280", false});
    cases.push_back({Sheet::Ktt25, "nominal-640", false});
    cases.push_back({Sheet::Ktt100, "nominal-640", false});
    cases.push_back({Sheet::Ktt25, "nominal-640", true});
    cases.push_back({Sheet::Ktt100, "nominal-1280", true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sheets, NominalReadingTest, ::testing::ValuesIn(nominalCases()),
                         nominalName);

class HarshReadingTest : public ::testing::TestWithParam<const char*> {};

// Under harsher conditions a sheet is either read exactly or refused ("no sheet"); a silent
// misread would store a wrong result. The rates are printed for the record.
TEST_P(HarshReadingTest, NeverMisreads) {
    cv::setNumThreads(1);
    const QString name = QString::fromLatin1(GetParam());
    const CaptureSimulator::Conditions conditions = CaptureSimulator::conditions(name);
    CaptureSimulator simulator(CaptureSimulator::seedOf(name));
    ReadingTally all;
    constexpr int perSheet = 4;
    for (Sheet sheet : kAllSheets) {
        ReadingTally tally;
        for (int i = 0; i < perSheet; ++i) {
            const CaptureSimulator::Sample s = simulator.make(sheet, conditions);
            const ReadingOutcome o = ReadingOutcome::read(s.frame, sheet, s.content);
            tally.add(o);
            all.add(o);
            EXPECT_NE(o.verdict, ReadingOutcome::Verdict::Misread)
                << name.toStdString() << " " << SheetRenderer::sheetName(sheet).toStdString()
                << " #" << i << describeFailure(s, o);
        }
        std::cout << "[ rates    ] " << name.leftJustified(12).toStdString() << " "
                  << SheetRenderer::sheetName(sheet).leftJustified(7).toStdString()
                  << tally.rates().toStdString() << "\n";
    }
    std::cout << "[ rates    ] " << name.leftJustified(12).toStdString() << " all     "
              << all.rates().toStdString() << std::endl;
    EXPECT_EQ(all.misread, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, HarshReadingTest,
    ::testing::Values("nominal-640", "rotated", "perspective", "blur", "noise", "light", "jpeg",
                      "harsh-640", "harsh-1280"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        return QString::fromLatin1(info.param).remove(QLatin1Char('-')).toStdString();
    });

struct PencilCase {
    const char* condition;
    CaptureSimulator::Drawing drawing;
    double doubles; // share of answers marked twice
    bool allExact;  // every sheet must be read (else: read exactly or refused)
};

class PencilReadingTest : public ::testing::TestWithParam<PencilCase> {};

// Sheets filled as students fill them (marks of every darkness and size, ovals off centre,
// erasures, stray dots and lines), drawn by the renderer or printed through poppler, one of
// each kind. At nominal conditions each is read exactly; a double mark is never read as one
// of its letters, also at 640 x 480 where its two marks seldom count alike.
TEST_P(PencilReadingTest, ReadsPencilWorkAndNeverGuessesADoubleMark) {
    const PencilCase& c = GetParam();
    if (c.drawing == CaptureSimulator::Drawing::Printed && !PrintedSheetCache::available())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    cv::setNumThreads(1);
    const QString name = QString::fromLatin1(c.condition);
    CaptureSimulator simulator(CaptureSimulator::seedOf(name) + 17 +
                               static_cast<unsigned>(c.drawing) * 101 +
                               static_cast<unsigned>(c.doubles * 1000));
    PencilFiller::Options options;
    options.doubleShare = c.doubles;
    const CaptureSimulator::Conditions conditions = CaptureSimulator::conditions(name);
    for (Sheet sheet : kAllSheets) {
        CaptureSimulator::Sample s = simulator.fillPencil(sheet, options, c.drawing);
        simulator.capture(s, conditions);
        const ReadingOutcome o = ReadingOutcome::read(s.frame, sheet, s.content);
        EXPECT_NE(o.verdict, ReadingOutcome::Verdict::Misread)
            << SheetRenderer::sheetName(sheet).toStdString() << describeFailure(s, o);
        EXPECT_NE(o.verdict, ReadingOutcome::Verdict::DoubleResolved)
            << SheetRenderer::sheetName(sheet).toStdString() << describeFailure(s, o);
        if (c.allExact) {
            EXPECT_EQ(o.verdict, ReadingOutcome::Verdict::Exact)
                << SheetRenderer::sheetName(sheet).toStdString() << describeFailure(s, o);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, PencilReadingTest,
    ::testing::Values(
        PencilCase{"pencil-nominal-640", CaptureSimulator::Drawing::Renderer, 0.03, true},
        PencilCase{"pencil-nominal-640", CaptureSimulator::Drawing::Printed, 0.03, true},
        PencilCase{"pencil-nominal-640", CaptureSimulator::Drawing::Printed, 0.25, false},
        PencilCase{"pencil-mild-1280", CaptureSimulator::Drawing::Printed, 0.03, false},
        PencilCase{"pencil-harsh-640", CaptureSimulator::Drawing::Renderer, 0.03, false}),
    [](const ::testing::TestParamInfo<PencilCase>& info) {
        return (QString::fromLatin1(info.param.condition).remove(QLatin1Char('-')) +
                (info.param.drawing == CaptureSimulator::Drawing::Printed
                     ? QStringLiteral("_printed")
                     : QStringLiteral("_renderer")) +
                (info.param.doubles > 0.1 ? QStringLiteral("_doubles") : QString()))
            .toStdString();
    });

// A sheet seen at a steep slant (harsh light, a 6 % perspective), where the four fitted frame
// lines and the rectangle of the profile peaks lie far apart: the rectangle's proportions
// still matched the sheet, but its grid lay across the bubbles and the read was refused. The
// frame's outline is then looked for as well, and the sheet is read exactly. (The picture is
// the thirteenth of a seeded run, as `reading-rates --seed 31 --conditions pencil-harsh-1280
// --set perspective=0.06` draws it.)
TEST(SteepSlantReadingTest, LinesFarFromThePeaksAreCheckedAgainstTheOutline) {
    if (!PrintedSheetCache::available())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    cv::setNumThreads(1);
    const QString name = QStringLiteral("pencil-harsh-1280");
    const Sheet sheet = Sheet::YksPart1;
    CaptureSimulator simulator(31 + CaptureSimulator::seedOf(name) +
                               static_cast<unsigned>(sheet) * 7919);
    CaptureSimulator::Conditions conditions = CaptureSimulator::conditions(name);
    conditions.perspective = 0.06;
    CaptureSimulator::Sample s;
    for (int i = 0; i <= 12; ++i) {
        s = simulator.fillPencil(sheet, PencilFiller::Options{},
                                 i % 2 == 1 ? CaptureSimulator::Drawing::Printed
                                            : CaptureSimulator::Drawing::Renderer);
        simulator.capture(s, conditions);
    }
    const ReadingOutcome o = ReadingOutcome::read(s.frame, sheet, s.content);
    EXPECT_EQ(o.verdict, ReadingOutcome::Verdict::Exact) << describeFailure(s, o);
}

class PrintedSheetTest : public ::testing::TestWithParam<Sheet> {};

// A sheet printed to PDF and rasterised by poppler at 150 dpi (a flatbed scan of the printed
// page, one sheet on it) is read exactly: the PDF keeps the geometry of the raster drawing.
TEST_P(PrintedSheetTest, PdfRasterisedByPopplerIsReadExactly) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const Sheet sheet = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CaptureSimulator simulator(77 + static_cast<unsigned>(sheet));
    CaptureSimulator::Filling filling;
    filling.precoded = sheet == Sheet::Ktt100;
    const CaptureSimulator::Sample s = simulator.fill(sheet, filling);
    const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
    ASSERT_TRUE(SheetRenderer::writePdf(pdf, sheet, {s.content}));

    QProcess process;
    process.start(pdftoppm,
                  {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    FileFrameSource source;
    ASSERT_TRUE(source.open(dir.filePath(QStringLiteral("page.png"))));
    ASSERT_TRUE(source.next());
    const ReadingOutcome o = ReadingOutcome::read(source.latestFrame(), sheet, s.content);
    EXPECT_EQ(o.verdict, ReadingOutcome::Verdict::Exact) << describeFailure(s, o);
}

INSTANTIATE_TEST_SUITE_P(AllSheets, PrintedSheetTest, ::testing::ValuesIn(kAllSheets),
                         [](const ::testing::TestParamInfo<Sheet>& info) {
                             return SheetRenderer::sheetName(info.param).toStdString();
                         });

} // namespace
