// The picture kept with a KTT result: what was read is framed around its bubbles, and the
// batch reader keeps it (or not) as the settings and omr-read's switch say.

#include "DataError.h"
#include "KeepPicturesOption.h"
#include "KttBatchReader.h"
#include "KttSheetReader.h"
#include "KttTestData.h"
#include "SheetPicturePainter.h"
#include "SheetPictureStore.h"
#include "TestEngine.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

using namespace ktttest;

namespace {

// Counts separate areas drawn in exactly this colour: inRange with equal bounds keeps only exact
// matches. connectedComponents with 8-connectivity labels the background as 0, which the minus one
// removes. Each frame is one closed ring, so frames that touch would count as one.
int framesOf(const cv::Mat& painted, const cv::Scalar& colour) {
    cv::Mat mask;
    cv::inRange(painted, colour, colour, mask);
    cv::Mat labels;
    return cv::connectedComponents(mask, labels, 8) - 1;
}

// Each case pairs a sheet with its number of questions and the number of digits in its student
// number.
struct PaintCase {
    SheetRenderer::Sheet sheet;
    int questions;
    int digits;
};

TEST(KttSheetPicture, EveryReadMarkDoubleMarkAndBlankQuestionIsFramed) {
    for (const PaintCase& c : {PaintCase{SheetRenderer::Sheet::Ktt25, 25, 4},
                               PaintCase{SheetRenderer::Sheet::Ktt100, 100, 5}}) {
        SCOPED_TRACE(c.questions);
        // Two double marks, three blank questions, the rest one mark each.
        QString answers;
        for (int q = 0; q < c.questions; ++q)
            answers += QStringLiteral("ABCDE").at(q % 5);
        // For 25 questions the double marks are at indices 3 and 23, and the blanks at 5, 6 and
        // 24. Both sizes therefore have two doubles and three blanks.
        answers[3] = answers[c.questions - 2] = QLatin1Char('*');
        answers[5] = answers[6] = answers[c.questions - 1] = QLatin1Char(' ');
        const KttSheetRead read = KttSheetReader::read(
            photograph(c.sheet, {1234, QLatin1Char('B'), answers}), ReadSettings{});
        ASSERT_EQ(read.status, KttSheetRead::Status::Sheet) << read.reason.toStdString();
        ASSERT_EQ(read.answers(), answers);

        const cv::Mat painted = read.evidence.picture();
        ASSERT_FALSE(painted.empty());
        // Digits, booklet and every single mark in red; both marks of a double in blue; every
        // bubble of a blank question in yellow.
        EXPECT_EQ(framesOf(painted, SheetPicturePainter::readMarkColour()),
                  c.digits + 1 + c.questions - 5);
        // Two double marks with two frames each, and three blank questions with five bubble frames
        // each.
        EXPECT_EQ(framesOf(painted, SheetPicturePainter::doubleMarkColour()), 2 * 2);
        EXPECT_EQ(framesOf(painted, SheetPicturePainter::blankColour()), 3 * 5);
        // Grey everywhere else: the sheet as the camera saw it.
        std::vector<cv::Mat> bgr;
        cv::split(painted, bgr);
        cv::Mat coloured;
        // Grey pixels have equal blue and red channels, so any difference marks a coloured pixel.
        // Frames must cover less than an eighth of the picture.
        cv::absdiff(bgr[0], bgr[2], coloured);
        EXPECT_LT(cv::countNonZero(coloured > 0), int(painted.total() / 8));
        // For looking at the picture: PELMORA_KEEP_SHEET_PICTURE=/tmp/sheet- writes it.
        if (qEnvironmentVariableIsSet("PELMORA_KEEP_SHEET_PICTURE")) {
            // The environment variable gives a path prefix; the question count and ".jpg" are
            // appended to it.
            QFile out(qEnvironmentVariable("PELMORA_KEEP_SHEET_PICTURE") +
                      QString::number(c.questions) + QStringLiteral(".jpg"));
            if (out.open(QIODevice::WriteOnly))
                out.write(read.evidence.jpeg());
        }

        // Kept as a JPEG of the same picture.
        const QImage kept = QImage::fromData(read.evidence.jpeg(), "JPG");
        // The JPEG keeps the painted picture's size.
        EXPECT_EQ(kept.width(), painted.cols);
        EXPECT_EQ(kept.height(), painted.rows);
    }
}

class KttBatchPictures : public ::testing::Test {
protected:
    // The data folder is prepared first; a failed or skipped preparation stops SetUp before
    // anything is stored. The TDM is scoped, so the data is closed before the test runs the batch
    // reader.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        TestEngine::prepareDataFolder(dataDir());
        if (HasFatalFailure() || IsSkipped())
            return;
        TDM dm(dataDir());
        addStudent(dm, {42, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("Ayşe"),
                        QStringLiteral("Yılmaz")});
        addExam(dm, QStringLiteral("FİZİK"), QStringLiteral("KTT1"),
                QStringLiteral("ABCDEABCDEABCDEABCDEABCDE"));
    }
    // The choice made by the switch applies to the whole process, so it is reset even when a test
    // stops early.
    void TearDown() override { SheetPictureStore::setProcessChoice(std::nullopt); }
    QString dataDir() const { return m_dir.path() + QStringLiteral("/Data"); }

    QTemporaryDir m_dir;
};

TEST_F(KttBatchPictures, AStoredSheetKeepsItsPictureUnlessTheSettingOrTheSwitchSaysNo) {
    // Student 42 with booklet A answers the first 24 questions, and the last one is left blank.
    const QString sheet =
        writeSheet(m_dir.path(), QStringLiteral("a.png"), SheetRenderer::Sheet::Ktt25,
                   {42, QLatin1Char('A'), QStringLiteral("ABCDEABCDEABCDEABCDEABCD ")});
    struct Case {
        const char* setting;
        QStringList option;
        bool kept;
    };
    // The same sheet read again each time: a re-read without a picture leaves none behind.
    const Case cases[] = {
        {"True", {}, true},
        {"True", {QStringLiteral("--keep-pictures"), QStringLiteral("off")}, false},
        {"False", {}, false},
        {"False", {QStringLiteral("--keep-pictures"), QStringLiteral("on")}, true},
    };
    // The setting is written through a short-lived TDM that closes before the batch reader opens
    // the same data.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting + c.option.join(' ').toStdString());
        {
            TDM dm(dataDir());
            Table& ayar = *dm.TAyar();
            ayar.first();
            ayar.edit();
            ayar.setValue(SheetPictureStore::settingField(), QString::fromLatin1(c.setting));
            ayar.post();
        }
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        const QStringList args = KeepPicturesOption::apply(
            QStringList{QStringLiteral("--data"), dataDir(), QStringLiteral("--ktt"),
                        QStringLiteral("FİZİK"), QStringLiteral("KTT1")} +
            c.option + QStringList{sheet});
        ASSERT_EQ(KttBatchReader::main(args, out, err), 0) << errText.toStdString();
        // Reset after each run, so a switch from one case does not carry over into the next case
        // without one.
        SheetPictureStore::setProcessChoice(std::nullopt);

        TDM dm(dataDir());
        // Looked up with the exam, lesson and student 42 that the batch was given.
        const auto kept = dm.pictures()->pictures(
            {QStringLiteral("KTT"), QStringLiteral("KTT1"), QStringLiteral("FİZİK"), 0, 42, 1});
        ASSERT_EQ(kept.size(), c.kept ? 1 : 0) << outText.toStdString();
        if (c.kept) {
            EXPECT_FALSE(QImage::fromData(kept[0].jpeg, "JPG").isNull());
            // The picture's time is taken at reading, so it lies within a minute of now.
            EXPECT_LT(qAbs(kept[0].readAt.secsTo(QDateTime::currentDateTime())), 60);
        }
    }
    // An unknown value and a missing value for the switch are both refused with DataError.
    EXPECT_THROW(
        KeepPicturesOption::apply({QStringLiteral("--keep-pictures"), QStringLiteral("belki")}),
        DataError);
    EXPECT_THROW(KeepPicturesOption::apply({QStringLiteral("--keep-pictures")}), DataError);
}

} // namespace
