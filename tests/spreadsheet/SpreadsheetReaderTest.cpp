/*
 * Checks the workbook reader and its cell formatting against fixture files. Parameterised suites
 * open the same class list or typed-cell workbook in each file kind and compare sheet names, used
 * ranges and cell texts under a Turkish locale. Other suites write damaged or foreign bytes into a
 * temporary directory and expect a SpreadsheetError of a set kind with a Turkish message, after
 * which the reader holds no workbook. The last suites call CellTextFormatter and NumberFormatKind
 * directly to pin how numbers, dates and format codes become text.
 */
#include "SpreadsheetReader.h"

#include "CellTextFormatter.h"
#include "NumberFormatKind.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Joins the compile-time data directory with a fixture name, so "ogrenciler.xlsx" becomes that
// file under the spreadsheets folder.
QString fixture(const QString& name) {
    return QStringLiteral(PELMORA_TEST_DATA_DIR "/spreadsheets/") + name;
}

// An unreadable fixture gives an empty array rather than an error here, so the failure shows up in
// the expectations of the test that used it.
QByteArray fixtureBytes(const QString& name) {
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Shared Turkish locale: fractions use a comma, so 12.5 reads "12,5", while QLocale::c() in other
// tests gives "12.5".
const QLocale turkish(QLocale::Turkish, QLocale::Turkey);

// Each parameter is a fixture name; the same class list saved in four formats must read the same
// in every one.
class ClassListFormats : public testing::TestWithParam<const char*> {};

TEST_P(ClassListFormats, ReadsThirtyStudentsWithTurkishLettersAndPlainNumbers) {
    SpreadsheetReader reader(turkish);
    reader.open(fixture(QString::fromLatin1(GetParam())));
    ASSERT_EQ(reader.sheetCount(), 1);
    // A title row plus 30 student rows give rows 0 to 30, and six columns give columns 0 to 5.
    EXPECT_EQ(reader.usedRange(0), (CellRange{0, 30, 0, 5}));
    // cellText takes sheet, column, row in that order, so (0, 4, 0) is the fifth column's title
    // "Şube" and (0, 0, 1) the first student's number.
    EXPECT_EQ(reader.cellText(0, 0, 0), QStringLiteral("Numara"));
    EXPECT_EQ(reader.cellText(0, 4, 0), QStringLiteral("Şube"));
    EXPECT_EQ(reader.cellText(0, 0, 1), QStringLiteral("1001"));
    EXPECT_EQ(reader.cellText(0, 1, 3), QStringLiteral("ŞEYMA"));
    EXPECT_EQ(reader.cellText(0, 2, 4), QStringLiteral("KARAĞAÇ"));
    EXPECT_EQ(reader.cellText(0, 1, 5), QStringLiteral("IŞIL"));
    EXPECT_EQ(reader.cellText(0, 3, 6), QStringLiteral("10"));
    // A ten-digit phone value must come back as plain digits, with no exponent or decimals.
    EXPECT_EQ(reader.cellText(0, 5, 1), QStringLiteral("5321234500"));
    EXPECT_EQ(reader.cellText(0, 0, 30), QStringLiteral("1030"));
    EXPECT_EQ(reader.cellText(0, 2, 30), QStringLiteral("KARAMANOĞLUGİLLERDENOĞLU"));
    // A cell past the used range reads as an empty string rather than throwing.
    EXPECT_EQ(reader.cellText(0, 6, 1), QString()); // beyond the used range
}

// The default name generator numbers the cases, so the .csv run is reported as
// Formats/ClassListFormats.ReadsThirtyStudentsWithTurkishLettersAndPlainNumbers/3.
INSTANTIATE_TEST_SUITE_P(Formats, ClassListFormats,
                         testing::Values("ogrenciler.xlsx", "ogrenciler.xls", "ogrenciler.ods",
                                         "ogrenciler.csv"));

class TypedCellFormats : public testing::TestWithParam<const char*> {};

// The workbook has three sheets, the last empty; the checks cover whole numbers without decimals,
// the locale's decimal comma, dates in day.month.year and a text cell that keeps its leading zero.
TEST_P(TypedCellFormats, ShowsCellsAsTheSpreadsheetProgramDoes) {
    SpreadsheetReader reader(turkish);
    reader.open(fixture(QString::fromLatin1(GetParam())));
    ASSERT_EQ(reader.sheetCount(), 3);
    EXPECT_EQ(reader.sheetNames(), (QStringList{QStringLiteral("Sayılar"), QStringLiteral("İkinci"),
                                                QStringLiteral("Boş")}));
    EXPECT_EQ(reader.cellText(0, 0, 0), QStringLiteral("1234"));
    EXPECT_EQ(reader.cellText(0, 1, 0), QStringLiteral("12,5"));
    EXPECT_EQ(reader.cellText(0, 2, 0), QStringLiteral("Ağrı Dağı İĞÜŞÖÇ ığüşöç"));
    EXPECT_EQ(reader.cellText(0, 3, 0), QStringLiteral("01.09.2010")); // a date, not 40422
    EXPECT_EQ(reader.cellText(0, 0, 1), QStringLiteral("-7"));
    EXPECT_EQ(reader.cellText(0, 1, 1), QStringLiteral("0,1"));
    EXPECT_EQ(reader.cellText(0, 2, 1), QStringLiteral("0123")); // a text cell keeps its zero
    // Rows 0 to 2 and columns 0 to 8: the lone "son" cell at column 8, row 2 sets both far edges
    // of the range.
    EXPECT_EQ(reader.usedRange(0), (CellRange{0, 2, 0, 8}));
    EXPECT_EQ(reader.cellText(0, 8, 2), QStringLiteral("son"));
    EXPECT_EQ(reader.cellText(1, 0, 0), QStringLiteral("B1 hücresi"));
    // The third sheet, "Boş", has an empty range; asking for it as data throws, as the test at 151
    // shows.
    EXPECT_TRUE(reader.usedRange(2).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, TypedCellFormats,
                         testing::Values("hucreler.xlsx", "hucreler.xls", "hucreler.ods"));

// The same small class list as three other writers save it (see the fixtures' README):
// openpyxl (absolute part names, inline strings), Excel (shared strings with rich-text and
// phonetic runs, a formula's cached text) and libxlsxwriter's constant-memory mode (inline
// strings, one of them rich text). Dates typed as dates and as text, numbers typed as text.
class WriterFormats : public testing::TestWithParam<const char*> {};

// The expected texts cover what each writer stores differently: row 2 keeps the lower-case "a" and
// the leading zero of "05321234501", and the birth dates read the same whether typed as dates or
// as text.
TEST_P(WriterFormats, ReadsEveryCellAsTheSpreadsheetProgramShowsIt) {
    SpreadsheetReader reader(turkish);
    reader.open(fixture(QString::fromLatin1(GetParam())));
    ASSERT_EQ(reader.sheetCount(), 1);
    EXPECT_EQ(reader.sheetNames(), QStringList{QStringLiteral("Sınıf Listesi")});
    EXPECT_EQ(reader.usedRange(0), (CellRange{0, 3, 0, 6}));
    const QList<QStringList> rows = {
        {"Numara", "Ad", "Soyad", "Sınıf", "Şube", "Veli Tel", "Doğum Tarihi"},
        {"1001", "AYŞE", "YILMAZ", "10", "A", "5321234500", "05.09.2008"},
        {"1002", "IŞIL", "KARAĞAÇ", "10", "a", "05321234501", "05.09.2008"},
        {"1003", "ŞEYMA", "ÖZTÜRK", "10", "B", "5321234502", "06.09.2008"},
    };
    // Four rows of seven columns give 28 checks; the row and column in the message pick out the
    // one cell that differs.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            EXPECT_EQ(reader.cellText(0, c, r), rows[r][c]) << "row " << r << " column " << c;
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterFormats,
                         testing::Values("ogrenciler_openpyxl.xlsx", "ogrenciler_zengin.xlsx",
                                         "ogrenciler_xlsxwriter.xlsx"));

// Column 4 of the first row holds a formula; both the .xlsx and the .ods copy must show "2468" for
// it.
TEST(SpreadsheetReader, FormulaCellsShowTheirSavedResult) {
    for (const char* name : {"hucreler.xlsx", "hucreler.ods"}) {
        SpreadsheetReader reader(turkish);
        reader.open(fixture(QString::fromLatin1(name)));
        EXPECT_EQ(reader.cellText(0, 4, 0), QStringLiteral("2468")) << name;
    }
}

// The same cell that reads "12,5" under the Turkish locale reads "12.5" under QLocale::c().
TEST(SpreadsheetReader, FractionsFollowTheGivenLocale) {
    SpreadsheetReader reader(QLocale::c());
    reader.open(fixture(QStringLiteral("hucreler.xlsx")));
    EXPECT_EQ(reader.cellText(0, 1, 0), QStringLiteral("12.5"));
}

// Indices count from zero but messages from one: index 3 is reported as "4. çalışma sayfası yok"
// and index 2, the empty sheet, as "3. çalışma sayfası boş".
TEST(SpreadsheetReader, SheetBeyondTheWorkbookAndEmptySheetAreReported) {
    SpreadsheetReader reader(turkish);
    reader.open(fixture(QStringLiteral("hucreler.xlsx")));
    try {
        reader.sheet(3);
        FAIL() << "sheet 4 of 3 was given";
    } catch (const SpreadsheetError& e) {
        EXPECT_EQ(e.kind(), SpreadsheetError::Kind::SheetOutOfRange);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("4. çalışma sayfası yok"))) << e.what();
    }
    // A negative index throws too; its kind is not checked here.
    EXPECT_THROW(reader.sheet(-1), SpreadsheetError);
    try {
        reader.dataSheet(2);
        FAIL() << "the empty sheet was given as data";
    } catch (const SpreadsheetError& e) {
        EXPECT_EQ(e.kind(), SpreadsheetError::Kind::EmptySheet);
        EXPECT_EQ(e.message(), QStringLiteral("3. çalışma sayfası boş; aktarılacak bilgi yok."));
    }
    // dataSheet succeeds on a filled sheet, so the EmptySheet error above comes from the third
    // sheet's contents.
    EXPECT_NO_THROW(reader.dataSheet(0));
}

// One damaged-file case: the file name, whose extension and text appear in the outcome, a function
// that builds the bytes when the test runs, and the error kind expected.
struct BadFile {
    const char* name;
    QByteArray (*contents)();
    SpreadsheetError::Kind kind;
};

// Keeps the first half of a fixture; a 10000-byte file gives its first 5000 bytes, which the
// "yarim" cases expect to be reported as Corrupt.
QByteArray truncated(const char* name) {
    const QByteArray all = fixtureBytes(QString::fromLatin1(name));
    return all.left(all.size() / 2);
}

class BadFiles : public testing::TestWithParam<BadFile> {};

// The bytes are written under the case's own name in a fresh temporary directory, because the
// error message must contain that name.
TEST_P(BadFiles, GiveATurkishErrorAndLeaveTheReaderClosed) {
    const BadFile bad = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // path keeps the case's name as the file name, so its extension reaches the reader.
    const QString path = dir.filePath(QString::fromLatin1(bad.name));
    {
        // The QFile closes at the end of this block, so every byte is on disk before the reader
        // opens the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bad.contents());
    }
    SpreadsheetReader reader(turkish);
    try {
        reader.open(path);
        FAIL() << "opened " << bad.name;
    } catch (const SpreadsheetError& e) {
        EXPECT_EQ(e.kind(), bad.kind) << qPrintable(e.message());
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_TRUE(e.message().contains(QString::fromLatin1(bad.name))) << qPrintable(e.message());
    }
    // After a failed open the reader holds nothing: isOpen is false and sheetCount is 0.
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(reader.sheetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    testing::Values(
        BadFile{"bos.xlsx", [] { return QByteArray(); }, SpreadsheetError::Kind::NotSpreadsheet},
        BadFile{"resim.xlsx", [] { return QByteArray("\x89PNG\r\n\x1a\n0000IHDR", 16); },
                SpreadsheetError::Kind::NotSpreadsheet},
        BadFile{"yazi.xls", [] { return QByteArray("Numara;Ad\n1;ALİ\n"); },
                SpreadsheetError::Kind::NotSpreadsheet},
        BadFile{"yarim.xlsx", [] { return truncated("ogrenciler.xlsx"); },
                SpreadsheetError::Kind::Corrupt},
        BadFile{"yarim.ods", [] { return truncated("ogrenciler.ods"); },
                SpreadsheetError::Kind::Corrupt},
        BadFile{"yarim.xls", [] { return truncated("ogrenciler.xls"); },
                SpreadsheetError::Kind::Corrupt},
        BadFile{"bozuk.xlsx",
                [] {
                    // Flips bits in every seventh byte from offset 200 up to 200 bytes before the
                    // end; the head and tail stay as they were, and the result must be reported as
                    // Corrupt, not as NotSpreadsheet.
                    QByteArray data = fixtureBytes(QStringLiteral("ogrenciler.xlsx"));
                    for (qsizetype i = 200; i < data.size() - 200; i += 7)
                        data[i] = char(data[i] ^ 0x5a);
                    return data;
                },
                SpreadsheetError::Kind::Corrupt},
        BadFile{"sifreli.xls", [] { return fixtureBytes(QStringLiteral("sifreli.xls")); },
                SpreadsheetError::Kind::PasswordProtected},
        BadFile{"sifreli.xlsx",
                [] {
                    // The head of a compound file naming an encrypted package stream.
                    QByteArray data("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
                    // Eight signature bytes plus 504 zero bytes make a 512-byte head; each
                    // character of the stream name is then appended followed by a zero byte.
                    data.append(QByteArray(504, '\0'));
                    for (const char c : QByteArrayLiteral("EncryptedPackage"))
                        data.append(c).append('\0');
                    return data;
                },
                SpreadsheetError::Kind::PasswordProtected},
        BadFile{"arsiv.zip",
                [] {
                    // An empty zip archive: a container, but not a workbook.
                    return QByteArray("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);
                },
                SpreadsheetError::Kind::NotSpreadsheet}),
    [](const testing::TestParamInfo<BadFile>& info) {
        // Test names may not contain '.', so "bozuk.xlsx" is reported as "bozuk_xlsx".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '.')
                c = '_';
        return name;
    });

TEST(SpreadsheetReader, MissingFileIsReported) {
    SpreadsheetReader reader(turkish);
    try {
        // The path lies in directories that do not exist, so the reader must report FileNotFound
        // with a message starting "Dosya bulunamadı".
        reader.open(QStringLiteral("/yok/boyle/bir/dosya.xlsx"));
        FAIL();
    } catch (const SpreadsheetError& e) {
        EXPECT_EQ(e.kind(), SpreadsheetError::Kind::FileNotFound);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Dosya bulunamadı")));
    }
}

// A failed openData drops the workbook opened before it: isOpen turns false and reading a cell
// throws instead of returning the old file's text.
TEST(SpreadsheetReader, ReopeningAfterAFailureForgetsTheOldWorkbook) {
    SpreadsheetReader reader(turkish);
    reader.open(fixture(QStringLiteral("ogrenciler.xlsx")));
    EXPECT_THROW(reader.openData(QByteArray("xyz"), QStringLiteral("a.xlsx")), SpreadsheetError);
    EXPECT_FALSE(reader.isOpen());
    EXPECT_THROW(reader.cellText(0, 0, 0), SpreadsheetError);
}

// A text-file case: the name, whose extension reaches the reader, the raw bytes, and the texts
// expected in the first row.
struct CsvCase {
    const char* name;
    QByteArray contents;
    QStringList firstRow;
};

class CsvFiles : public testing::TestWithParam<CsvCase> {};

// The first row is read across columns 0 to the used range's last column and compared as a whole,
// so an extra or missing column also fails.
TEST_P(CsvFiles, SeparatorAndEncodingAreRecognised) {
    SpreadsheetReader reader(turkish);
    reader.openData(GetParam().contents, QString::fromLatin1(GetParam().name));
    const CellRange range = reader.usedRange(0);
    QStringList row;
    for (int column = 0; column <= range.lastColumn; ++column)
        row << reader.cellText(0, column, 0);
    EXPECT_EQ(row, GetParam().firstRow);
}

// The cases cover semicolons, commas with quoted fields holding the other separator, tabs in a
// .txt file and a single-byte code page; the names contain dots, so the cases are numbered 0 to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFiles,
    testing::Values(CsvCase{"noktalivirgul.csv",
                            QByteArray("12;\xc5\x9e\x45N;9\n"),
                            {QStringLiteral("12"), QStringLiteral("ŞEN"), QStringLiteral("9")}},
                    CsvCase{"virgul.csv",
                            QByteArray("12,\"A;B\",\"x,y\"\n"),
                            {QStringLiteral("12"), QStringLiteral("A;B"), QStringLiteral("x,y")}},
                    CsvCase{"sekme.txt",
                            QByteArray("1\t2\t3\n"),
                            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
                    // Windows-1254: 0xDE is Ş, 0xDD is İ, 0xF0 is ğ.
                    CsvCase{
                        "turkce.csv",
                        QByteArray("\xde\x45N;\xdd\x44R\xdd\x53;a\xf0\x61\n"),
                        {QStringLiteral("ŞEN"), QStringLiteral("İDRİS"), QStringLiteral("ağa")}}),
    [](const testing::TestParamInfo<CsvCase>& info) { return std::to_string(info.index); });

// One value and the text expected for it under the Turkish and the C locale.
struct NumberCase {
    double value;
    const char* turkish;
    const char* c;
};

class NumberTexts : public testing::TestWithParam<NumberCase> {};

// Each value is formatted by two formatters, one per locale, so only the decimal separator may
// differ.
TEST_P(NumberTexts, WholeNumbersHaveNoDecimalsAndFractionsTheLocaleSeparator) {
    EXPECT_EQ(CellTextFormatter(turkish).number(GetParam().value),
              QString::fromUtf8(GetParam().turkish));
    EXPECT_EQ(CellTextFormatter(QLocale::c()).number(GetParam().value),
              QString::fromUtf8(GetParam().c));
}

// Ten-digit whole numbers show no decimals, -0.0 shows as "0" with no sign, and 0.1 + 0.2, which
// is not exactly 0.3 as a double, must still read "0,3" and "0.3".
INSTANTIATE_TEST_SUITE_P(Cases, NumberTexts,
                         testing::Values(NumberCase{1234, "1234", "1234"},
                                         NumberCase{5321234567.0, "5321234567", "5321234567"},
                                         NumberCase{-0.0, "0", "0"},
                                         NumberCase{12.5, "12,5", "12.5"},
                                         NumberCase{0.1 + 0.2, "0,3", "0.3"},
                                         NumberCase{-3.25, "-3,25", "-3.25"}));

// A format code and the kind of display expected for it.
struct FormatCodeCase {
    const char* code;
    NumberFormatKind::Shown shown;
};

class NumberFormatCodes : public testing::TestWithParam<FormatCodeCase> {};

TEST_P(NumberFormatCodes, DateAndTimeFormatsAreRecognised) {
    EXPECT_EQ(NumberFormatKind::ofCode(QString::fromUtf8(GetParam().code)), GetParam().shown)
        << GetParam().code;
}

// Quoted text such as "TL" keeps a code a number, a bracketed locale prefix still gives a date,
// and "[Red]0.00;[Blue]dd" is expected to be a number although its second section holds dd.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormatCodes,
    testing::Values(FormatCodeCase{"General", NumberFormatKind::Shown::Number},
                    FormatCodeCase{"0.00", NumberFormatKind::Shown::Number},
                    FormatCodeCase{"#,##0 \"TL\"", NumberFormatKind::Shown::Number},
                    FormatCodeCase{"\"Gün\" 0", NumberFormatKind::Shown::Number},
                    FormatCodeCase{"DD.MM.YYYY", NumberFormatKind::Shown::Date},
                    FormatCodeCase{"[$-41F]d mmmm yyyy", NumberFormatKind::Shown::Date},
                    FormatCodeCase{"mmm", NumberFormatKind::Shown::Date},
                    FormatCodeCase{"hh:mm", NumberFormatKind::Shown::Time},
                    FormatCodeCase{"[h]:mm:ss", NumberFormatKind::Shown::Time},
                    FormatCodeCase{"dd.mm.yyyy hh:mm", NumberFormatKind::Shown::DateTime},
                    FormatCodeCase{"[Red]0.00;[Blue]dd", NumberFormatKind::Shown::Number}));

// dateTime takes year, month, day and gives dd.MM.yyyy; isoDateTime rewrites an ISO text, and
// "2010-13-01", with month 13, comes back unchanged.
TEST(CellTextFormatter, DatesUseTheProgramsDayMonthYearForm) {
    const CellTextFormatter formatter(turkish);
    EXPECT_EQ(formatter.dateTime(2010, 9, 1), QStringLiteral("01.09.2010"));
    EXPECT_EQ(formatter.isoDateTime(QStringLiteral("2010-09-01 08:30:00")),
              QStringLiteral("01.09.2010 08:30:00"));
    EXPECT_EQ(formatter.isoDateTime(QStringLiteral("2010-13-01")), QStringLiteral("2010-13-01"));
}

} // namespace
