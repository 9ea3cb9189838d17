/*
 * Tests the building of answer-sheet pages. It covers the pre-coded number grid and labels, the
 * placement of sheets on A4 paper, the student list read from a data folder, and the sheet print
 * command's parsing and run. A PDF round trip through pdftoppm and the sheet reader is also
 * checked. The helpers paint a page into a grayscale image at `kScale` and sample each bubble
 * centre of the "number" field to see which digits are filled. Grid tests compare that painted
 * result with the renderer's labels and the builder's list of sheets it could not code.
 */
#include "AnswerSheetPages.h"

#include "Database.h"
#include "FileFrameSource.h"
#include "GuiTestEnvironment.h"
#include "Query.h"
#include "ReadingOutcome.h"
#include "SheetPrintCommand.h"
#include "StudentListQuery.h"
#include "TDM.h"
#include "Table.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

using Student = SheetRenderer::Student;

// Builds a student with a number and optional name, class and branch; most tests only vary the
// number.
Student student(int number, const QString& name = QStringLiteral("Ada Yılmaz"),
                const QString& sinif = QStringLiteral("9"),
                const QString& sube = QStringLiteral("A")) {
    return Student{number, name, sinif, sube};
}

// Px per report unit at which the prepared pages are painted for inspection.
constexpr double kScale = 2.0;

// Paints the whole page at `kScale` onto a white grayscale image, so a filled bubble is any pixel
// darker than the background.
QImage paintPage(const AnswerSheetPages& pages, int page) {
    const QSizeF paper = AnswerSheetPages::paperSize() * kScale;
    QImage image(paper.toSize(), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.paintPage(painter, page, QRectF(QPointF(0, 0), paper));
    return image;
}

// The digits of one number column whose bubble is filled on the painted page.
QString filledDigits(const QImage& image, const AnswerSheetPages& pages, int page, int sheet,
                     int column) {
    const AnswerSheetPages::PlacedSheet& placed = pages.pages().at(page).sheets.at(sheet);
    const SheetRenderer renderer(pages.sheet());
    QString digits;
    for (int d = 0; d < 10; ++d) {
        const QPointF c =
            (placed.frameTopLeft + renderer.bubbleCentre(QStringLiteral("number"), column, d)) *
            kScale;
        if (qGray(image.pixel(c.toPoint())) < 100)
            digits += QString::number(d);
    }
    return digits;
}

// Gives one string per column of the "number" field, left to right, e.g. {"", "", "3", "0", "5"}
// for 305 on a five-column grid.
QStringList filledColumns(const AnswerSheetPages& pages, int page, int sheet) {
    const QImage image = paintPage(pages, page);
    const int columns = SheetRenderer(pages.sheet()).layout().field(QStringLiteral("number")).count;
    QStringList out;
    for (int c = 0; c < columns; ++c)
        out << filledDigits(image, pages, page, sheet, c);
    return out;
}

// Dereferences the sheet's student, so it only works on sheets that carry one, as pre-coded sheets
// here do.
QStringList labelsOf(const AnswerSheetPages& pages, int page, int sheet) {
    const auto& content = pages.pages().at(page).sheets.at(sheet).content;
    return SheetRenderer(pages.sheet()).precodeLabels(content.student->number);
}

// `filled` and `labels` hold the expected string per number column. `uncoded` says whether the
// student of the looked-at sheet must appear in the builder's uncoded list.
struct PrecodeCase {
    const char* name;
    AnswerSheetKind kind;
    QList<int> numbers;
    int sheet; // which printed sheet is looked at
    QStringList filled;
    QStringList labels;
    bool uncoded;
};

class PrecodedSheetTest : public ::testing::TestWithParam<PrecodeCase> {};

// The number grid of a pre-coded sheet shows exactly the student's digits: leading columns
// without a digit stay empty, the units column always shows its digit, a previous student's
// digits never carry over, and a number too long for the grid leaves the grid blank.
TEST_P(PrecodedSheetTest, NumberGridAndLabels) {
    const PrecodeCase& c = GetParam();
    QList<Student> students;
    for (int n : c.numbers)
        students << student(n);
    const AnswerSheetPages pages = AnswerSheetPages::build(c.kind, students);
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(filledColumns(pages, 0, c.sheet), c.filled);
    EXPECT_EQ(labelsOf(pages, 0, c.sheet), c.labels);
    // `c.sheet` indexes both the students and the sheets, since sheets are placed in list order.
    const int number = c.numbers.at(c.sheet);
    bool listed = false;
    for (const Student& s : pages.uncoded())
        listed = listed || s.number == number;
    EXPECT_EQ(listed, c.uncoded);
    // The texts are printed whether or not the grid could be filled.
    bool written = false;
    // Passes if any text on the page ends with "/ " followed by the student's number.
    for (const auto& t : pages.texts(0))
        written = written || t.text.endsWith(QStringLiteral("/ ") + QString::number(number));
    EXPECT_TRUE(written);
}

// Kodlu100 grids have five columns and Kodlu25 grids four. A number is right-aligned, e.g. 305
// gives {"", "", "3", "0", "5"} and {"", "3", "0", "5"}. Five digits on a four-column grid, or six
// on a five-column grid, leave the grid blank and the student uncoded. The next sheet, 7, then
// shows only its units digit.
INSTANTIATE_TEST_SUITE_P(Cases, PrecodedSheetTest,
                         ::testing::Values(PrecodeCase{"student305",
                                                       AnswerSheetKind::Kodlu100,
                                                       {305},
                                                       0,
                                                       {"", "", "3", "0", "5"},
                                                       {"", "", "3", "0", "5"},
                                                       false},
                                           PrecodeCase{"first12345",
                                                       AnswerSheetKind::Kodlu100,
                                                       {12345, 7},
                                                       0,
                                                       {"1", "2", "3", "4", "5"},
                                                       {"1", "2", "3", "4", "5"},
                                                       false},
                                           PrecodeCase{"then7",
                                                       AnswerSheetKind::Kodlu100,
                                                       {12345, 7},
                                                       1,
                                                       {"", "", "", "", "7"},
                                                       {"", "", "", "", "7"},
                                                       false},
                                           PrecodeCase{"zero",
                                                       AnswerSheetKind::Kodlu100,
                                                       {0},
                                                       0,
                                                       {"", "", "", "", "0"},
                                                       {"", "", "", "", "0"},
                                                       false},
                                           PrecodeCase{"short305",
                                                       AnswerSheetKind::Kodlu25,
                                                       {305},
                                                       0,
                                                       {"", "3", "0", "5"},
                                                       {"", "3", "0", "5"},
                                                       false},
                                           PrecodeCase{"tooLongFor25",
                                                       AnswerSheetKind::Kodlu25,
                                                       {12345, 7},
                                                       0,
                                                       {"", "", "", ""},
                                                       {"", "", "", ""},
                                                       true},
                                           PrecodeCase{"after12345On25",
                                                       AnswerSheetKind::Kodlu25,
                                                       {12345, 7},
                                                       1,
                                                       {"", "", "", "7"},
                                                       {"", "", "", "7"},
                                                       false},
                                           PrecodeCase{"tooLongFor100",
                                                       AnswerSheetKind::Kodlu100,
                                                       {123456},
                                                       0,
                                                       {"", "", "", "", ""},
                                                       {"", "", "", "", ""},
                                                       true}),
                         [](const ::testing::TestParamInfo<PrecodeCase>& info) {
                             // The case name becomes the test name suffix, so it must be a valid
                             // gtest name.
                             return std::string(info.param.name);
                         });

// Eight students on pre-coded 25-question sheets: two rows of three on the first page, the
// last two on the second page in the first row, in list order.
TEST(AnswerSheetPagesTest, EightStudentsFillTwoRowsOfThreeThenContinue) {
    QList<Student> students;
    for (int i = 1; i <= 8; ++i)
        students << student(100 + i);
    // Kodlu25 places six sheets a page, so eight students give six on the first page and two on
    // the second.
    const AnswerSheetPages pages = AnswerSheetPages::build(AnswerSheetKind::Kodlu25, students);
    ASSERT_EQ(pages.pageCount(), 2);
    ASSERT_EQ(pages.pages().at(0).sheets.size(), 6);
    ASSERT_EQ(pages.pages().at(1).sheets.size(), 2);
    const auto& first = pages.pages().at(0).sheets;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(first.at(i).content.student->number, 101 + i);
        // A sheet lines up with the sheet in the same column of the first row; i % 3 gives the
        // column.
        EXPECT_NEAR(first.at(i).frameTopLeft.x() - first.at(i % 3).frameTopLeft.x(), 0, 1e-9);
        // The second row lies 500.79 report units below the first, checked to 1e-6.
        EXPECT_NEAR(first.at(i).frameTopLeft.y() - first.at(0).frameTopLeft.y(), i < 3 ? 0 : 500.79,
                    1e-6);
        if (i % 3) {
            // Neighbouring columns are 245.67 units apart.
            EXPECT_NEAR(first.at(i).frameTopLeft.x() - first.at(i - 1).frameTopLeft.x(), 245.67,
                        1e-6);
        }
    }
    const auto& second = pages.pages().at(1).sheets;
    EXPECT_EQ(second.at(0).content.student->number, 107);
    EXPECT_EQ(second.at(1).content.student->number, 108);
    // The second page reuses the first page's slots from the top left, so sheet 7 sits where sheet
    // 1 did.
    EXPECT_EQ(second.at(0).frameTopLeft, first.at(0).frameTopLeft);
    EXPECT_EQ(second.at(1).frameTopLeft, first.at(1).frameTopLeft);
}

// Every kind puts its sheets wholly on the A4 paper and never one over another.
TEST(AnswerSheetPagesTest, SheetsStayOnThePaperApart) {
    // `sheets` is the number of sheets per page for each kind. Twenty students fill the first page
    // of every kind listed.
    const struct {
        AnswerSheetKind kind;
        int sheets;
    } cases[] = {{AnswerSheetKind::Kodsuz25, 6},  {AnswerSheetKind::Kodlu25, 6},
                 {AnswerSheetKind::Kodsuz100, 2}, {AnswerSheetKind::Kodlu100, 2},
                 {AnswerSheetKind::Yks1, 2},      {AnswerSheetKind::Yks2, 2},
                 {AnswerSheetKind::Ygs, 2}};
    const QRectF paper(QPointF(0, 0), AnswerSheetPages::paperSize());
    for (const auto& c : cases) {
        QList<Student> students;
        for (int i = 0; i < 20; ++i)
            students << student(i + 1);
        const AnswerSheetPages pages = AnswerSheetPages::build(c.kind, students);
        const QString name = AnswerSheetKinds::name(c.kind);
        ASSERT_GE(pages.pageCount(), 1) << name.toStdString();
        ASSERT_EQ(pages.pages().at(0).sheets.size(), c.sheets) << name.toStdString();
        const SheetRenderer renderer(pages.sheet());
        const QMarginsF m = renderer.paperMargins();
        QList<QRectF> taken;
        for (const auto& placed : pages.pages().at(0).sheets) {
            const QRectF frame(placed.frameTopLeft, renderer.frameSize());
            // A frame grown by 4 units on each side must still lie inside the paper.
            EXPECT_TRUE(paper.contains(frame.marginsAdded(QMarginsF(4, 4, 4, 4))))
                << name.toStdString();
            for (const QRectF& other : taken)
                EXPECT_FALSE(frame.marginsAdded(m / 4).intersects(other)) << name.toStdString();
            taken << frame;
        }
    }
}

// A fresh data folder with a few students.
class StudentListTest : public ::testing::Test {
protected:
    // Four students: 12 and 5 in 9-A, 7 in 9-B and 3 in 10-A, added in an order different from the
    // expected list order.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_dm = std::make_unique<TDM>(m_dir.filePath(QStringLiteral("Data")));
        add(12, "Can", "Ak", "9", "A");
        add(5, "Ece", "Bal", "9", "A");
        add(7, "Ali", "Cem", "9", "B");
        add(3, "Oya", "Dal", "10", "A");
    }
    // Appends one row to the student table and commits it with `post`; the name fields are
    // converted from UTF-8.
    void add(int number, const char* name, const char* surname, const char* sinif,
             const char* sube) {
        Table* t = m_dm->TOgrenci();
        t->append();
        t->setValue(QStringLiteral("OgrNo"), number);
        t->setAsString(QStringLiteral("Ad"), QString::fromUtf8(name));
        t->setAsString(QStringLiteral("Soyad"), QString::fromUtf8(surname));
        t->setAsString(QStringLiteral("Sinif"), QString::fromUtf8(sinif));
        t->setAsString(QStringLiteral("Sube"), QString::fromUtf8(sube));
        t->post();
    }
    // Runs the list on the shared student query with the given class and branch, then reads the
    // numbers in the order `studentsFrom` returns them.
    QList<int> listed(const QString& sinif, const QString& sube) {
        Query& q = *m_dm->QOgrenci();
        StudentListQuery::list(q, sinif, sube);
        QList<int> numbers;
        for (const Student& s : AnswerSheetPages::studentsFrom(q))
            numbers << s.number;
        return numbers;
    }
    // Counts rows straight from the database, apart from the query under test.
    int studentCount() {
        return m_dm->database()->scalar(QStringLiteral("Select count(*) From Ogrenci")).toInt();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
};

// Class and branch narrow the list, ordered by class, branch and number; whatever is typed
// into the boxes is compared as a value and never changes the statement.
TEST_F(StudentListTest, ClassAndBranchAreValues) {
    // An empty class or branch means no filter. The order by class puts "10" before "9", so the
    // full list is 3, 5, 12, 7. Texts containing quotes or statement fragments match no student,
    // and the count check after the loop confirms all four rows remain.
    const struct {
        const char* sinif;
        const char* sube;
        QList<int> numbers;
    } cases[] = {
        {"", "", {3, 5, 12, 7}},
        {"9", "", {5, 12, 7}},
        {"9", "A", {5, 12}},
        {"", "A", {3, 5, 12}},
        {"9' Or '1'='1", "", {}},
        {"9", "A' Or 1=1 --", {}},
        {"9", "A'; Delete From Ogrenci; --", {}},
        {"9\") Or (\"1\"=\"1", "A", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listed(QString::fromUtf8(c.sinif), QString::fromUtf8(c.sube)), c.numbers)
            << c.sinif << " / " << c.sube;
    EXPECT_EQ(studentCount(), 4);
}

TEST_F(StudentListTest, StudentsCarryNameClassAndBranch) {
    Query& q = *m_dm->QOgrenci();
    StudentListQuery::list(q, QStringLiteral("9"), QStringLiteral("B"));
    const QList<Student> s = AnswerSheetPages::studentsFrom(q);
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s.at(0).number, 7);
    // The name is the first name and surname joined by one space.
    EXPECT_EQ(s.at(0).name, QStringLiteral("Ali Cem"));
    EXPECT_EQ(s.at(0).sinif, QStringLiteral("9"));
    EXPECT_EQ(s.at(0).sube, QStringLiteral("B"));
}

// print-report --sheets lists the students as the window does and writes the pages; a
// missing data folder is refused, not created.
TEST_F(StudentListTest, PrintReportWritesTheListedStudents) {
    // Class 9 holds three students, and Kodlu25 places up to six a page, so the command must
    // report one page with three forms. The file must begin with the PDF header.
    const QString pdf = m_dir.filePath(QStringLiteral("forms.pdf"));
    QString error;
    const auto options = SheetPrintCommand::parse(
        {QStringLiteral("--data"), m_dir.filePath(QStringLiteral("Data")),
         QStringLiteral("--sheets"), QStringLiteral("kodlu25"), QStringLiteral("--class"),
         QStringLiteral("9"), QStringLiteral("--out"), pdf},
        &error);
    ASSERT_TRUE(options) << error.toStdString();
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    EXPECT_EQ(SheetPrintCommand::run(*options, out, err), 0) << errText.toStdString();
    EXPECT_TRUE(outText.contains(QStringLiteral("1 sayfa, 3 form"))) << outText.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));

    // A copy of the parsed options with a data folder that does not exist must end with exit code
    // 2 and leave no such folder behind.
    SheetPrintCommand::Options missing = *options;
    missing.dataDir = m_dir.filePath(QStringLiteral("Yok"));
    EXPECT_EQ(SheetPrintCommand::run(missing, out, err), 2);
    EXPECT_FALSE(QDir(missing.dataDir).exists());
}

// Accepted cases show that a data folder is needed only for pre-coded kinds and that kind names
// are matched regardless of case. Refused cases cover an unknown kind, a missing --out or
// --sheets, --class with no value and an unknown option.
TEST(SheetPrintCommandTest, ArgumentMistakesAreRefused) {
    const struct {
        QStringList args;
        bool ok;
    } cases[] = {
        {{"--sheets", "kodsuz25", "--out", "a.pdf"}, true},
        {{"--data", "D", "--sheets", "KODLU100", "--out", "a.pdf"}, true},
        {{"--sheets", "kodlu25", "--out", "a.pdf"}, false}, // pre-coded without data
        {{"--data", "D", "--sheets", "kodlu50", "--out", "a.pdf"}, false},
        {{"--data", "D", "--sheets", "ygs"}, false},
        {{"--data", "D", "--out", "a.pdf"}, false},
        {{"--data", "D", "--sheets", "yks1", "--out", "a.pdf", "--class"}, false},
        {{"--sheets", "yks2", "--out", "a.pdf", "--fast"}, false},
    };
    for (const auto& c : cases) {
        QString error;
        // Only whether a value is returned is checked; the error text is printed to help when a
        // case fails.
        EXPECT_EQ(SheetPrintCommand::parse(c.args, &error).has_value(), c.ok)
            << c.args.join(' ').toStdString() << ": " << error.toStdString();
    }
}

struct RoundTripCase {
    AnswerSheetKind kind;
    int dpi;
};

class PrintedFormRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// A printed form, written to PDF, rasterised by poppler and one sheet cut out of the page,
// is read back with the pre-coded number (or the blank grid) and no marks.
TEST_P(PrintedFormRoundTripTest, ReadsBackThePrecodedNumberAndNoMarks) {
    // The round trip depends on the external poppler rasteriser, so the test is skipped where it
    // cannot be found.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const RoundTripCase c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnswerSheetPages pages =
        AnswerSheetPages::build(c.kind, {student(305), student(4172), student(90861)});
    const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
    // An empty string from `writePdf` means the PDF was written.
    ASSERT_EQ(pages.writePdf(pdf), QString());

    QProcess process;
    // Renders only page 1, in gray, at the case's resolution, to a single file named page.png in
    // the temporary folder.
    process.start(pdftoppm,
                  {QStringLiteral("-r"), QString::number(c.dpi), QStringLiteral("-gray"),
                   QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"),
                   QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                   dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());

    const SheetRenderer renderer(pages.sheet());
    // Report units are converted to pixels at the case's resolution; at 150 dpi the factor is
    // 150/96 = 1.5625.
    const double scale = c.dpi / 96.0;
    const auto& sheets = pages.pages().at(0).sheets;
    // The first sheet and, where the page holds more, the second one: cut out with a strip
    // of paper round the frame, as a teacher cuts the printed page.
    for (int i = 0; i < std::min<qsizetype>(2, sheets.size()); ++i) {
        const QRectF frame(sheets.at(i).frameTopLeft, renderer.frameSize());
        // The cut keeps 18 units of paper around the frame, scaled like the frame, and is clipped
        // to the image so sheets near the paper edge still give a valid rectangle.
        const QRect cut = QRectF(frame.topLeft() * scale, frame.size() * scale)
                              .marginsAdded(QMarginsF(18, 18, 18, 18) * scale)
                              .toAlignedRect()
                              .intersected(page.rect());
        const QString file = dir.filePath(QStringLiteral("sheet%1.png").arg(i));
        ASSERT_TRUE(page.copy(cut).save(file));
        FileFrameSource source;
        ASSERT_TRUE(source.open(file));
        ASSERT_TRUE(source.next());
        const SheetRenderer::Content& content = sheets.at(i).content;
        // The cut-out is read against the sheet definition and the content it was printed with; a
        // blank printed form must read as Exact, with no marks.
        const ReadingOutcome o = ReadingOutcome::read(source.latestFrame(), pages.sheet(), content);
        EXPECT_EQ(o.verdict, ReadingOutcome::Verdict::Exact)
            << AnswerSheetKinds::name(c.kind).toStdString() << " sheet " << i << " "
            << o.reason.toStdString() << " number " << o.decoded.numberDigits.toStdString();
        // Only sheets printed for a student are checked for the decoded number; sheets without one
        // need only the Exact verdict.
        if (content.student) {
            EXPECT_EQ(o.decoded.number, QString::number(content.student->number));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, PrintedFormRoundTripTest,
                         ::testing::Values(RoundTripCase{AnswerSheetKind::Kodsuz25, 150},
                                           RoundTripCase{AnswerSheetKind::Kodlu25, 150},
                                           RoundTripCase{AnswerSheetKind::Kodsuz100, 150},
                                           RoundTripCase{AnswerSheetKind::Kodlu100, 150},
                                           RoundTripCase{AnswerSheetKind::Kodlu100, 300},
                                           RoundTripCase{AnswerSheetKind::Yks1, 150},
                                           RoundTripCase{AnswerSheetKind::Yks2, 150},
                                           RoundTripCase{AnswerSheetKind::Ygs, 150}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             // Appends the resolution to the kind's name, so the two Kodlu100
                             // cases get distinct test names.
                             return AnswerSheetKinds::name(info.param.kind).toStdString() +
                                    std::to_string(info.param.dpi);
                         });

} // namespace
