/*
 * Tests the student register, its search filters and the two spreadsheet imports against a
 * database set up by StudentsFixture. StudentSearch turns a search box and its text into a filter
 * string; the StudentTable tests apply it to the student table and list the numbers left visible,
 * and StudentRegister deletes the current or listed students with their results. StudentImporter
 * and AnswerKeyImporter run over a SpreadsheetReader with a callback that records each "already
 * exists" question and returns a fixed answer. The last tests cover title-row detection and what
 * ImportMemory keeps in the data folder.
 */
#include "AnswerKeyImporter.h"
#include "ImportError.h"
#include "ImportMemory.h"
#include "SpreadsheetReader.h"
#include "StudentHeaderRow.h"
#include "StudentImporter.h"
#include "StudentRegister.h"
#include "StudentSearch.h"
#include "StudentsFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Box = StudentSearch::Box;

// A search box, the text typed into it and the filter string expected.
struct FilterCase {
    Box box;
    const char* text;
    const char* filter; // nullptr: no filter
};

class SearchFilterTexts : public testing::TestWithParam<FilterCase> {};

// filterFor gives an empty optional when the text cannot make a filter; if one is built anyway,
// the message prints it.
TEST_P(SearchFilterTexts, EachBoxBuildsItsFilter) {
    const FilterCase c = GetParam();
    const std::optional<QString> filter =
        StudentSearch::filterFor(c.box, QString::fromUtf8(c.text));
    if (!c.filter)
        EXPECT_FALSE(filter.has_value()) << qPrintable(filter.value_or(QString()));
    else
        EXPECT_EQ(filter.value_or(QString()), QString::fromUtf8(c.filter));
}

// A quote in a branch is doubled ("O'N" gives 'O''N'); the number box takes only whole digits, so
// "12a", "" and "1 OR 1=1" build no filter; class, name and surname add % for a prefix match,
// while branch compares with =.
INSTANTIATE_TEST_SUITE_P(Cases, SearchFilterTexts,
                         testing::Values(FilterCase{Box::Sinif, "10", "Sinif like '10%'"},
                                         FilterCase{Box::Sube, "a", "Sube='a'"},
                                         FilterCase{Box::Sube, "O'N", "Sube='O''N'"},
                                         FilterCase{Box::OgrNo, "125", "OgrNo=125"},
                                         FilterCase{Box::OgrNo, "12a", nullptr},
                                         FilterCase{Box::OgrNo, "", nullptr},
                                         FilterCase{Box::OgrNo, "1 OR 1=1", nullptr},
                                         FilterCase{Box::Ad, "ŞE", "Ad Like 'ŞE%'"},
                                         FilterCase{Box::Soyad, "YIL", "SoyAd Like 'YIL%'"}));

// Field names match case by case: "sinif" opens no box, and an unsearchable field such as
// "TCkimlik" opens none either.
TEST(StudentSearch, OnlyTheFiveSearchableTitlesOpenABox) {
    EXPECT_EQ(StudentSearch::boxForField(QStringLiteral("Sinif")), Box::Sinif);
    EXPECT_EQ(StudentSearch::boxForField(QStringLiteral("Soyad")), Box::Soyad);
    EXPECT_FALSE(StudentSearch::boxForField(QStringLiteral("sinif")).has_value());
    EXPECT_FALSE(StudentSearch::boxForField(QStringLiteral("TCkimlik")).has_value());
}

class StudentTable : public testing::Test, public StudentsFixture {
protected:
    void SetUp() override {
        addStudent(1, QStringLiteral("ALİ"), QStringLiteral("YILMAZ"), QStringLiteral("9"),
                   QStringLiteral("A"));
        addStudent(2, QStringLiteral("AYŞE"), QStringLiteral("KAYA"), QStringLiteral("10"),
                   QStringLiteral("A"));
        addStudent(3, QStringLiteral("CAN"), QStringLiteral("ŞEN"), QStringLiteral("10A"),
                   QStringLiteral("B"));
        addStudent(4, QStringLiteral("DENİZ"), QStringLiteral("IŞIK"), QStringLiteral("11"),
                   QStringLiteral("Ş"));
        addStudent(5, QStringLiteral("EMRE"), QStringLiteral("İNCE"), QStringLiteral("12"),
                   QStringLiteral("İ"));
        addStudent(6, QStringLiteral("FATMA"), QStringLiteral("AK"), QStringLiteral("9"),
                   QStringLiteral("I"));
    }

    // Any earlier filter is dropped first, so text that builds no filter lists every student;
    // numbers are sorted because table order is not what is checked.
    QList<int> listed(Box box, const QString& text) {
        Table* t = students();
        t->setFiltered(false);
        if (const auto filter = StudentSearch::filterFor(box, text)) {
            t->setFilter(*filter);
            t->setFiltered(true);
        }
        QList<int> numbers;
        for (t->first(); !t->eof(); t->next())
            numbers << t->asInteger(QStringLiteral("OgrNo"));
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
};

// "10" finds class 10 and class 10A but not 11 or 12; "9" finds students 1 and 6.
TEST_F(StudentTable, ClassSearchIsAPrefixMatch) {
    EXPECT_EQ(listed(Box::Sinif, QStringLiteral("10")), (QList<int>{2, 3}));
    EXPECT_EQ(listed(Box::Sinif, QStringLiteral("9")), (QList<int>{1, 6}));
}

// Lower case finds upper case by Turkish rules: "ş" finds Ş, "i" pairs with İ, "ı" with I, and "s"
// finds nothing.
TEST_F(StudentTable, BranchSearchIsExactAndIgnoresCaseTheTurkishWay) {
    EXPECT_EQ(listed(Box::Sube, QStringLiteral("a")), (QList<int>{1, 2}));
    EXPECT_EQ(listed(Box::Sube, QStringLiteral("ş")), (QList<int>{4}));
    EXPECT_EQ(listed(Box::Sube, QStringLiteral("i")), (QList<int>{5})); // i/İ, not I
    EXPECT_EQ(listed(Box::Sube, QStringLiteral("ı")), (QList<int>{6})); // ı/I, not İ
    EXPECT_EQ(listed(Box::Sube, QStringLiteral("s")), (QList<int>{}));
}

// Text that is not a whole number builds no filter, so all six students are listed rather than
// none.
TEST_F(StudentTable, NumberSearchNeedsAWholeNumber) {
    EXPECT_EQ(listed(Box::OgrNo, QStringLiteral("3")), (QList<int>{3}));
    EXPECT_EQ(listed(Box::OgrNo, QStringLiteral("12a")), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(listed(Box::OgrNo, QString()), (QList<int>{1, 2, 3, 4, 5, 6}));
}

// "ay" finds AYŞE, "ı" finds IŞIK, and the quoted text finds nobody, so its quotes stay inside the
// searched surname.
TEST_F(StudentTable, NameAndSurnameSearchesArePrefixMatches) {
    EXPECT_EQ(listed(Box::Ad, QStringLiteral("ay")), (QList<int>{2}));
    EXPECT_EQ(listed(Box::Soyad, QStringLiteral("ı")), (QList<int>{4}));
    EXPECT_EQ(listed(Box::Soyad, QStringLiteral("x' OR '1'='1")), (QList<int>{}));
}

// A class-12 filter hides student 1, yet numberTaken still finds his number; "1 or 1=1" is
// reported as not taken.
TEST_F(StudentTable, DuplicateNumberTestSeesFilteredOutStudents) {
    listed(Box::Sinif, QStringLiteral("12"));
    StudentRegister reg(dm());
    EXPECT_TRUE(reg.numberTaken(QStringLiteral("1")));
    EXPECT_FALSE(reg.numberTaken(QStringLiteral("99")));
    EXPECT_FALSE(reg.numberTaken(QStringLiteral("1 or 1=1")));
}

// addResults gives a student one row in each of the three result tables; deleting student 2
// removes his rows and leaves student 3's.
TEST_F(StudentTable, DeletingOneStudentRemovesHisResultsOnly) {
    addResults(2);
    addResults(3);
    ASSERT_TRUE(students()->locate(QStringLiteral("OgrNo"), {2}));
    StudentRegister(dm()).deleteCurrent();
    EXPECT_EQ(studentCount(), 5);
    for (const char* table : {"SnvSonuc", "YGSSONUC", "YKSSONUC"}) {
        EXPECT_EQ(resultCount(QString::fromLatin1(table), 2), 0) << table;
        EXPECT_EQ(resultCount(QString::fromLatin1(table), 3), 1) << table;
    }
}

// The class-9 filter leaves students 1 and 6 listed; deleteListed removes those two with their
// results and returns 2, while student 2's results stay.
TEST_F(StudentTable, DeletingTheListedStudentsKeepsTheOthers) {
    for (int n = 1; n <= 6; ++n)
        addResults(n);
    listed(Box::Sinif, QStringLiteral("9"));
    EXPECT_EQ(StudentRegister(dm()).deleteListed(), 2);
    students()->setFiltered(false);
    EXPECT_EQ(studentCount(), 4);
    for (const char* table : {"SnvSonuc", "YGSSONUC", "YKSSONUC"}) {
        EXPECT_EQ(resultCount(QString::fromLatin1(table), 1), 0) << table;
        EXPECT_EQ(resultCount(QString::fromLatin1(table), 6), 0) << table;
        EXPECT_EQ(resultCount(QString::fromLatin1(table), 2), 1) << table;
    }
}

// With no filter all six students are listed, so all six and their results are deleted.
TEST_F(StudentTable, DeletingEveryoneWithoutASearch) {
    addResults(4);
    students()->setFiltered(false);
    EXPECT_EQ(StudentRegister(dm()).deleteListed(), 6);
    EXPECT_EQ(studentCount(), 0);
    EXPECT_EQ(resultCount(QStringLiteral("YKSSONUC"), 4), 0);
}

// --- student import -------------------------------------------------------------------

StudentImportMapping classListMapping() {
    // Sheet "1", columns 1 to 5 for number, name, surname, class and branch, and "0" leaves the
    // parent phone unmapped.
    StudentImportMapping m;
    m.sheet = QStringLiteral("1");
    m.firstRow = QStringLiteral("2");
    m.lastRow = QStringLiteral("31");
    m.number = QStringLiteral("1");
    m.name = QStringLiteral("2");
    m.surname = QStringLiteral("3");
    m.className = QStringLiteral("4");
    m.branch = QStringLiteral("5");
    m.parentPhone = QStringLiteral("0");
    return m;
}

class StudentImport : public testing::Test, public StudentsFixture {
protected:
    // Opens the file with a Turkish-locale reader; every question is recorded in m_questions and
    // answered with answer, which defaults to No.
    StudentImporter::Result import(const QString& path, const StudentImportMapping& mapping,
                                   bool answer = false) {
        SpreadsheetReader reader(QLocale(QLocale::Turkish, QLocale::Turkey));
        reader.open(path);
        return StudentImporter(students()).run(reader, mapping, [this, answer](const QString& q) {
            m_questions << q;
            return answer;
        });
    }

    // Reads one column of a student straight from the database; the column name is put into the
    // SQL text and the number is bound as a parameter.
    QString field(int number, const QString& name) {
        return dm()
            ->database()
            ->scalar(QStringLiteral("Select %1 From Ogrenci Where OgrNo = ?").arg(name), {number})
            .toString();
    }

    QStringList m_questions;
};

class ClassListImport : public StudentImport, public testing::WithParamInterface<const char*> {};

// All 30 rows are new, so no question is asked; student 1030's 24-letter surname is stored as its
// first 20 letters.
TEST_P(ClassListImport, ThirtyStudentsAreStoredWithAnEmptyParentPhone) {
    const auto result = import(fixture(QString::fromLatin1(GetParam())), classListMapping());
    EXPECT_EQ(result.added, 30);
    EXPECT_EQ(studentCount(), 30);
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_EQ(field(1003, QStringLiteral("Ad")), QStringLiteral("ŞEYMA"));
    EXPECT_EQ(field(1003, QStringLiteral("Soyad")), QStringLiteral("ÇELİK"));
    EXPECT_EQ(field(1006, QStringLiteral("Sinif")), QStringLiteral("10"));
    EXPECT_EQ(field(1006, QStringLiteral("Sube")), QStringLiteral("A"));
    EXPECT_EQ(field(1006, QStringLiteral("VeliTel")), QString());
    // Text longer than the field is cut at the field's size.
    EXPECT_EQ(field(1030, QStringLiteral("Soyad")), QStringLiteral("KARAMANOĞLUGİLLERDEN"));
    EXPECT_EQ(field(1030, QStringLiteral("Ad")), QStringLiteral("MUSTAFA KEMAL"));
    // The import leaves the table browsing, with no edit or insert still open.
    EXPECT_EQ(students()->state(), Table::State::Browse);
}

// Only the .xlsx and .xls class lists are imported here.
INSTANTIATE_TEST_SUITE_P(Formats, ClassListImport,
                         testing::Values("ogrenciler.xlsx", "ogrenciler.xls"));

// The class list as the national school system exports it: a BIFF8 .xls with merged caption
// rows over the titles, numbers stored as numbers (one typed as text), a T.C. number column
// and a footer under the list. The titles map the columns; the footer stores nothing.
TEST_F(StudentImport, NationalSchoolSystemClassListIsMappedByItsTitlesAndStored) {
    // Title rows count from 1: titles on row 6 give data from row 7, and the column numbers come
    // from the titles, not from fixed places.
    SpreadsheetReader reader(QLocale(QLocale::Turkish, QLocale::Turkey));
    reader.open(fixture(QStringLiteral("eokul_sinif_listesi.xls")));
    const std::optional<StudentHeaderRow::Found> header =
        StudentHeaderRow::find(reader.dataSheet(0));
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->row, 6);
    const StudentImportMapping& m = header->mapping;
    EXPECT_EQ(m.firstRow, QStringLiteral("7"));
    EXPECT_EQ(m.number, QStringLiteral("2")); // not "S.No", not the T.C. number
    EXPECT_EQ(m.name, QStringLiteral("4"));
    EXPECT_EQ(m.surname, QStringLiteral("5"));
    EXPECT_EQ(m.className, QStringLiteral("7"));
    EXPECT_EQ(m.branch, QStringLiteral("8"));
    EXPECT_EQ(m.parentPhone, QStringLiteral("9"));

    // The footer under the list stores nothing, so five students are added.
    const auto result = import(fixture(QStringLiteral("eokul_sinif_listesi.xls")), m);
    EXPECT_EQ(result.added, 5);
    EXPECT_EQ(studentCount(), 5);
    struct Row {
        int number;
        const char* name;
        const char* surname;
        const char* phone;
    };
    const Row rows[] = {{101, "ALİ", "KAYA", "5321110001"},
                        {102, "AYŞE GÜL", "ŞAHİN", "5321110002"},
                        {115, "İSMAİL", "ÖZDEMİR", ""},
                        {1203, "ÇAĞLA", "IŞIK", "5321110004"}, // number typed as text
                        {1207, "ĞÜLŞEN", "YILDIRIMOĞULLARINDAN", "5321110005"}}; // cut at 20
    for (const Row& r : rows) {
        SCOPED_TRACE(r.number);
        EXPECT_EQ(field(r.number, QStringLiteral("Ad")), QString::fromUtf8(r.name));
        EXPECT_EQ(field(r.number, QStringLiteral("Soyad")), QString::fromUtf8(r.surname));
        EXPECT_EQ(field(r.number, QStringLiteral("Sinif")), QStringLiteral("9"));
        EXPECT_EQ(field(r.number, QStringLiteral("Sube")), QStringLiteral("A"));
        EXPECT_EQ(field(r.number, QStringLiteral("VeliTel")), QString::fromUtf8(r.phone));
    }
}

// Student 1001 already exists, with an ID number that no mapped column touches.
TEST_F(StudentImport, ExistingStudentAnsweredNoStaysUnchangedAndYesIsUpdated) {
    addStudent(1001, QStringLiteral("ESKİ"), QStringLiteral("AD"), QStringLiteral("12"),
               QStringLiteral("C"));
    Table* t = students();
    ASSERT_TRUE(t->locate(QStringLiteral("OgrNo"), {1001}));
    t->edit();
    t->setAsString(QStringLiteral("TCkimlik"), QStringLiteral("12345678901"));
    t->post();

    StudentImportMapping m = classListMapping();
    m.parentPhone = QStringLiteral("6");
    auto result = import(fixture(QStringLiteral("ogrenciler.xlsx")), m, false);
    // Of 30 rows, 1001 asks one question; answered No it is kept unchanged and the other 29 are
    // added.
    EXPECT_EQ(result.kept, 1);
    EXPECT_EQ(result.added, 29);
    ASSERT_EQ(m_questions.size(), 1);
    EXPECT_EQ(
        m_questions.first(),
        QStringLiteral("1001 Nolu Öğrenci Zaten Mevcut\nBu Kaydı Degiştirmek İstiyormusunuz ?"));
    EXPECT_EQ(field(1001, QStringLiteral("Ad")), QStringLiteral("ESKİ"));
    EXPECT_EQ(field(1001, QStringLiteral("Sinif")), QStringLiteral("12"));

    // A second import asks once per existing student; Yes changes the mapped fields only.
    m_questions.clear();
    // Now all 30 numbers exist, so there are 30 questions and 30 updates; the ID number survives
    // because it is not mapped.
    result = import(fixture(QStringLiteral("ogrenciler.xlsx")), m, true);
    EXPECT_EQ(m_questions.size(), 30);
    EXPECT_EQ(result.updated, 30);
    EXPECT_EQ(studentCount(), 30);
    EXPECT_EQ(field(1001, QStringLiteral("Ad")), QStringLiteral("AYŞE"));
    EXPECT_EQ(field(1001, QStringLiteral("VeliTel")), QStringLiteral("5321234500"));
    EXPECT_EQ(field(1001, QStringLiteral("TCkimlik")), QStringLiteral("12345678901"));
}

// Rows whose number is empty or only spaces are skipped, not errors: 2 added, 2 skipped, and a
// lastRow of 100 past the data is no error.
TEST_F(StudentImport, BlankNumberRowsAreSkipped) {
    const QString path =
        writeCsv(QStringLiteral("liste.csv"), "No;Ad\n5;ALİ\n;BOŞ\n  ;BOŞLUK\n7;VELİ\n");
    StudentImportMapping m;
    m.firstRow = QStringLiteral("2");
    m.lastRow = QStringLiteral("100");
    m.number = QStringLiteral("1");
    m.name = QStringLiteral("2");
    const auto result = import(path, m);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.skipped, 2);
    EXPECT_EQ(studentCount(), 2);
    EXPECT_EQ(field(7, QStringLiteral("Ad")), QStringLiteral("VELİ"));
    EXPECT_EQ(field(7, QStringLiteral("Soyad")), QString()); // unmapped
}

// Row 3 holds "7X"; the ImportError names the row as "3. satır" and the text, rows 1 and 2 stay
// stored, and the table is left browsing with no pending change.
TEST_F(StudentImport, NumberThatIsNotWholeStopsAfterTheRowsBefore) {
    const QString path =
        writeCsv(QStringLiteral("liste.csv"), "5;ALİ\n6;AYŞE\n7X;HATALI\n8;SONRAKİ\n");
    StudentImportMapping m;
    m.firstRow = QStringLiteral("1");
    m.lastRow = QStringLiteral("4");
    m.number = QStringLiteral("1");
    m.name = QStringLiteral("2");
    try {
        import(path, m);
        FAIL() << "the import went on past 7X";
    } catch (const ImportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("7X"))) << e.what();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("3. satır"))) << e.what();
    }
    EXPECT_EQ(studentCount(), 2);
    EXPECT_EQ(students()->state(), Table::State::Browse);
    EXPECT_FALSE(students()->isModified());
}

// A case name and a function that spoils one box of the class-list mapping.
struct BadBox {
    const char* name;
    void (*set)(StudentImportMapping&);
};

class BadMappingBox : public StudentImport, public testing::WithParamInterface<BadBox> {};

// Each spoiled box must throw ImportError before any student is stored, and leave the table
// browsing.
TEST_P(BadMappingBox, StopsBeforeAnythingIsStored) {
    StudentImportMapping m = classListMapping();
    GetParam().set(m);
    EXPECT_THROW(import(fixture(QStringLiteral("ogrenciler.xlsx")), m), ImportError);
    EXPECT_EQ(studentCount(), 0);
    EXPECT_EQ(students()->state(), Table::State::Browse);
}

// The name generator uses each case's own name, so a failure is reported as, for example,
// Boxes/BadMappingBox.StopsBeforeAnythingIsStored/unmappedNumber.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BadMappingBox,
    testing::Values(
        BadBox{"sheet", [](StudentImportMapping& m) { m.sheet = QStringLiteral("x"); }},
        BadBox{"first", [](StudentImportMapping& m) { m.firstRow = QString(); }},
        BadBox{"last", [](StudentImportMapping& m) { m.lastRow = QStringLiteral("3a"); }},
        BadBox{"number", [](StudentImportMapping& m) { m.number = QStringLiteral("A"); }},
        BadBox{"unmappedNumber", [](StudentImportMapping& m) { m.number = QStringLiteral("0"); }}),
    [](const testing::TestParamInfo<BadBox>& info) { return std::string(info.param.name); });

// Sheet "2" of a one-sheet workbook and sheet "3", the empty one in hucreler.xlsx, throw
// SpreadsheetError rather than ImportError, and nothing is stored.
TEST_F(StudentImport, SheetBeyondTheWorkbookOrEmptySheetStoresNothing) {
    StudentImportMapping m = classListMapping();
    m.sheet = QStringLiteral("2");
    EXPECT_THROW(import(fixture(QStringLiteral("ogrenciler.xlsx")), m), SpreadsheetError);
    m.sheet = QStringLiteral("3");
    EXPECT_THROW(import(fixture(QStringLiteral("hucreler.xlsx")), m), SpreadsheetError);
    EXPECT_EQ(studentCount(), 0);
}

// A class-9 filter hides student 1001; the import still finds and asks about him once, and the
// same filter is switched back on afterwards.
TEST_F(StudentImport, AStudentHiddenByASearchIsFoundAndTheSearchComesBack) {
    addStudent(1001, QStringLiteral("ESKİ"), QStringLiteral("AD"), QStringLiteral("12"),
               QStringLiteral("C"));
    students()->setFilter(QStringLiteral("Sinif like '9%'"));
    students()->setFiltered(true);
    import(fixture(QStringLiteral("ogrenciler.xlsx")), classListMapping(), false);
    EXPECT_EQ(m_questions.size(), 1);
    EXPECT_EQ(studentCount(), 30);
    EXPECT_TRUE(students()->filtered());
    EXPECT_EQ(students()->filter(), QStringLiteral("Sinif like '9%'"));
}

// --- answer-key import ----------------------------------------------------------------

class KeyImport : public testing::Test, public StudentsFixture {
protected:
    // Rows are given as numbers and the key column as text from m_keyColumn, "3" unless a test
    // changes it; questions are recorded and answered with answer.
    AnswerKeyImporter::Result import(int first, int last, bool answer = false,
                                     const QString& lesson = QStringLiteral("MATEMATİK"),
                                     const QString& file = QStringLiteral("anahtarlar.xlsx")) {
        SpreadsheetReader reader;
        reader.open(fixture(file));
        AnswerKeyImportSettings s;
        s.lesson = lesson;
        s.firstRow = first;
        s.lastRow = last;
        s.keyColumn = m_keyColumn;
        return AnswerKeyImporter(dm()->TSnvTanim())
            .run(reader, s, [this, answer](const QString& q) {
                m_questions << q;
                return answer;
            });
    }

    // coalesce turns an empty code into "", so the exam from a row without a code is found with
    // code "".
    QVariant exam(const QString& code, const QString& field,
                  const QString& lesson = QStringLiteral("MATEMATİK")) {
        return dm()->database()->scalar(
            QStringLiteral("Select %1 From SnvTanim Where Ders = ? And coalesce(SinavKd, '') = ?")
                .arg(field),
            {lesson, code});
    }

    int examCount() {
        return dm()->database()->scalar(QStringLiteral("Select count(*) From SnvTanim")).toInt();
    }

    QStringList m_questions;
    QString m_keyColumn = QStringLiteral("3");
};

class KeyFormats : public KeyImport, public testing::WithParamInterface<const char*> {};

TEST_P(KeyFormats, RowsBecomeExamsWithKeyDeductionRuleAndMaximum) {
    const auto result =
        import(2, 5, false, QStringLiteral("MATEMATİK"), QString::fromLatin1(GetParam()));
    // Rows 2 to 5 give four exams in both the .xlsx and the .xls file.
    EXPECT_EQ(result.added, 4);
    EXPECT_EQ(exam(QStringLiteral("5"), QStringLiteral("CevapA")).toString(),
              QStringLiteral("ACBDE"));
    EXPECT_EQ(exam(QStringLiteral("5"), QStringLiteral("SinavAdi")).toString(),
              QStringLiteral("DENEME 5"));
    EXPECT_EQ(exam(QStringLiteral("5"), QStringLiteral("MaxPuan")).toDouble(), 100.0);
    EXPECT_EQ(exam(QStringLiteral("5"), QStringLiteral("DY")).toInt(), 0);
    // Only the first 46 of 55 key cells.
    EXPECT_EQ(exam(QStringLiteral("6"), QStringLiteral("CevapA")).toString(),
              QStringLiteral("ABCDE").repeated(10).left(46));
    EXPECT_EQ(exam(QStringLiteral("6"), QStringLiteral("SinavAdi")).toString().trimmed(),
              QStringLiteral("UZUN ANAHTAR"));
    // Runs of letters are appended whole; the key ends at the first empty cell.
    EXPECT_EQ(exam(QStringLiteral("7"), QStringLiteral("CevapA")).toString(),
              QStringLiteral("ABCDEFG"));
    // A row without a code still stores an exam, with an empty code.
    EXPECT_EQ(exam(QStringLiteral(""), QStringLiteral("CevapA")).toString(), QStringLiteral("AB"));
}

INSTANTIATE_TEST_SUITE_P(Formats, KeyFormats, testing::Values("anahtarlar.xlsx", "anahtarlar.xls"));

// Exam 5 is stored and then changed by hand; No keeps the hand-made name and DY 4, and Yes
// rebuilds it from the row, back to "DENEME 5" and DY 0, still as a single exam.
TEST_F(KeyImport, ReimportAnsweredYesRebuildsTheKeyAndNoKeepsTheExam) {
    import(2, 2);
    Table* t = dm()->TSnvTanim();
    ASSERT_TRUE(t->locate(QStringLiteral("Ders;SinavKd"),
                          {QStringLiteral("MATEMATİK"), QStringLiteral("5")}));
    t->edit();
    t->setAsString(QStringLiteral("SinavAdi"), QStringLiteral("ELLE DEĞİŞTİ"));
    t->setValue(QStringLiteral("DY"), 4);
    t->post();

    import(2, 2, false);
    ASSERT_EQ(m_questions.size(), 1);
    EXPECT_EQ(
        m_questions.first(),
        QStringLiteral("5 Nolu Sinav Kaydı Zaten Mevcut\nBu Kaydı Degiştirmek İstiyormusunuz ?"));
    EXPECT_EQ(exam(QStringLiteral("5"), QStringLiteral("SinavAdi")).toString(),
              QStringLiteral("ELLE DEĞİŞTİ"));
    EXPECT_EQ(exam(QStringLiteral("5"), QStringLiteral("DY")).toInt(), 4);

    import(2, 2, true);
    EXPECT_EQ(examCount(), 1);
    EXPECT_EQ(exam(QStringLiteral("5"), QStringLiteral("CevapA")).toString(),
              QStringLiteral("ACBDE"));
    EXPECT_EQ(exam(QStringLiteral("5"), QStringLiteral("SinavAdi")).toString(),
              QStringLiteral("DENEME 5"));
    EXPECT_EQ(exam(QStringLiteral("5"), QStringLiteral("DY")).toInt(), 0);
}

// Exams are told apart by lesson and code, so code 5 under FİZİK is a new exam and no question is
// asked.
TEST_F(KeyImport, TheSameCodeInAnotherLessonIsAnotherExam) {
    import(2, 2);
    import(2, 2, false, QStringLiteral("FİZİK"));
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_EQ(examCount(), 2);
}

// A letter is not a column number, so "C" stops the import before any exam is stored.
TEST_F(KeyImport, AColumnBoxThatIsNotANumberStopsBeforeAnythingIsStored) {
    m_keyColumn = QStringLiteral("C");
    EXPECT_THROW(import(2, 5), ImportError);
    EXPECT_EQ(examCount(), 0);
    EXPECT_EQ(dm()->TSnvTanim()->state(), Table::State::Browse);
}

// A last row of 500, far past the filled rows, still adds only four exams and asks nothing.
TEST_F(KeyImport, RowsPastTheFilledOnesAreNotStored) {
    const auto result = import(2, 500);
    EXPECT_EQ(result.added, 4);
    EXPECT_TRUE(m_questions.isEmpty());
}

} // namespace

namespace {

// A title text and the field it should map to.
struct TitleCase {
    const char* title;
    const char* field; // "" for no field
};

class TitleWords : public testing::TestWithParam<TitleCase> {};

// fieldOf gives the field a title names, or an empty string when it names none.
TEST_P(TitleWords, UsualTitlesNameTheirField) {
    EXPECT_EQ(StudentHeaderRow::fieldOf(QString::fromUtf8(GetParam().title)),
              QString::fromUtf8(GetParam().field));
}

// Case and a trailing colon do not matter ("ÖĞRENCİ NO:", "sınıfı"), while "Sıra No", "Adı Soyadı"
// and "Telefon" map to no field.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleWords,
    testing::Values(TitleCase{"No", "OgrNo"}, TitleCase{"ÖĞRENCİ NO:", "OgrNo"},
                    TitleCase{"Okul Numarası", "OgrNo"}, TitleCase{"Sıra No", ""},
                    TitleCase{"ADI", "OgrAd"}, TitleCase{"Adı Soyadı", ""},
                    TitleCase{"SOYADI", "OgrSoyad"}, TitleCase{"sınıfı", "Sinif"},
                    TitleCase{"ŞUBE", "Sube"}, TitleCase{"Veli Tel", "VeliTel"},
                    TitleCase{"VELİ TELEFONU", "VeliTel"}, TitleCase{"Telefon", ""},
                    TitleCase{"", ""}));

// The outer list is rows and each inner list their columns; an empty inner list leaves that row
// blank.
SheetContents sheetOf(const std::vector<std::vector<const char*>>& rows) {
    SheetContents sheet(QStringLiteral("Liste"));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[r].size()); ++c)
            sheet.setCell(r, c, QString::fromUtf8(rows[r][c]));
    return sheet;
}

// Titles on the third row give row 3, data from row 4 and last row 5; columns count from 1, so
// "Öğrenci No" is "2" and "Şube" is "7", while "Cinsiyet" maps to nothing.
TEST(StudentHeaderRow, TitlesUnderACaptionMapColumnsAndRows) {
    // A caption row, an empty row, then the titles; "Sıra No" is not the student number.
    const SheetContents sheet =
        sheetOf({{"9-A SINIF LİSTESİ"},
                 {},
                 {"Sıra No", "Öğrenci No", "Adı", "Soyadı", "Cinsiyet", "Veli Telefonu", "Şube"},
                 {"1", "101", "ALİ", "KAYA", "E", "5320000000", "A"},
                 {"2", "102", "ECE", "ŞEN", "K", "5320000001", "A"}});
    const std::optional<StudentHeaderRow::Found> found = StudentHeaderRow::find(sheet);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->row, 3);
    const StudentImportMapping& m = found->mapping;
    EXPECT_EQ(m.firstRow, QStringLiteral("4"));
    EXPECT_EQ(m.lastRow, QStringLiteral("5"));
    EXPECT_EQ(m.number, QStringLiteral("2"));
    EXPECT_EQ(m.name, QStringLiteral("3"));
    EXPECT_EQ(m.surname, QStringLiteral("4"));
    EXPECT_EQ(m.className, QStringLiteral("0")); // no class column: left unmapped
    EXPECT_EQ(m.branch, QStringLiteral("7"));
    EXPECT_EQ(m.parentPhone, QStringLiteral("6"));
}

// Titles without a number title, a "No" under the data and an empty sheet all give no title row.
TEST(StudentHeaderRow, NoNumberTitleMeansNoTitleRow) {
    EXPECT_FALSE(StudentHeaderRow::find(sheetOf({{"Adı", "Soyadı", "Sınıf"}, {"ALİ", "KAYA", "9"}}))
                     .has_value());
    EXPECT_FALSE(StudentHeaderRow::find(sheetOf({{"101", "ALİ"}, {"No"}})).has_value());
    EXPECT_FALSE(StudentHeaderRow::find(SheetContents()).has_value());
}

// What one ImportMemory remembers, a second one on the same folder reads back, from a file under
// ImportMemory::fileName().
TEST(ImportMemory, RemembersTheLastColumnsInTheDataFolder) {
    QTemporaryDir dir;
    ImportMemory memory(dir.path());
    EXPECT_FALSE(memory.students().has_value());
    EXPECT_FALSE(memory.answerKeys().has_value());
    StudentImportMapping m;
    m.sheet = QStringLiteral("2");
    m.firstRow = QStringLiteral("3");
    m.lastRow = QStringLiteral("40");
    m.number = QStringLiteral("2");
    m.parentPhone = QStringLiteral("7");
    memory.rememberStudents(m);
    AnswerKeyImportSettings k;
    k.keyColumn = QStringLiteral("5");
    k.firstRow = 2;
    k.lastRow = 9;
    memory.rememberAnswerKeys(k);

    const ImportMemory again(dir.path());
    const std::optional<StudentImportMapping> s = again.students();
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->sheet, QStringLiteral("2"));
    EXPECT_EQ(s->firstRow, QStringLiteral("3"));
    EXPECT_EQ(s->lastRow, QStringLiteral("0")); // belongs to one file
    EXPECT_EQ(s->number, QStringLiteral("2"));
    EXPECT_EQ(s->parentPhone, QStringLiteral("7"));
    const std::optional<AnswerKeyImportSettings> keys = again.answerKeys();
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(keys->keyColumn, QStringLiteral("5"));
    EXPECT_EQ(keys->firstRow, 2);
    // As with the student rows, the last row of the answer keys is not kept and comes back as 0.
    EXPECT_EQ(keys->lastRow, 0);
    EXPECT_TRUE(QFile::exists(dir.filePath(ImportMemory::fileName())));
}

} // namespace
