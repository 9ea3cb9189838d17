/*
 * Tests the student register window, the student import window, the answer-key import window and
 * the main window's registry entry, working against a data folder in a temporary directory. Before
 * each test, init builds a fresh fixture with four students and a fresh ScriptedDialogService, and
 * cleanup tears them down again. The tests act as a user would: they click buttons found by object
 * name, type text as key events and fill boxes. They then check the table's state and listed
 * count, the database rows, and the messages recorded by the dialog service. Data-driven tests
 * repeat one body over both spreadsheet formats, over the two import windows, or over several
 * scripted answers.
 */
#include "AnswerKeyImporter.h"
#include "DialogService.h"
#include "PictureView.h"
#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"
#include "SheetGridModel.h"
#include "SpreadsheetReader.h"
#include "StudentImporter.h"
#include "StudentsFixture.h"
#include "TExcelToOgr.h"
#include "TExcelToSnv.h"
#include "TOgrFrm.h"
#include "WindowCatalog.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

using Box = StudentSearch::Box;

// Types text key by key as a user would; QTest::keyClicks knows only ASCII letters.
static void typeText(QWidget* widget, const QString& text) {
    // Each character goes out as a press and a release whose key code is Key_unknown, so only the
    // event text carries the letter. Line edits insert that text, so letters such as ş and ı
    // arrive as typed.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        // The release follows each press so the widget sees a whole keystroke and not only a key
        // held down.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

// QtTest runs every private slot as a test function, except init and cleanup. A slot ending in
// _data supplies rows to the test of the same name, and that test then runs once per row.
class TestStudentWindows : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test function and before every data row, and calls cleanup
    // after it, so no test sees another test's students, messages or window.
    void init();
    void cleanup();

    void titlesOpenTheirSearchBoxesOnly();
    void oneSearchBoxFiltersAtATime();
    void leavingAnEmptySearchBoxLiftsTheFilter();
    void editsTurnLettersIntoTurkishCapitals();
    void saveRefusesAnEmptyNumber();
    void saveRefusesADuplicateNumberForNewStudentsOnly();
    // Runs the delete twice: once answered yes and once answered no.
    void deleteOneAsksAndRemovesTheResults_data();
    void deleteOneAsksAndRemovesTheResults();
    void deleteOneOnAnEmptyListDoesNothing();
    void deleteListedRemovesOnlyTheListedStudents();
    void photoFromAPngIsStoredAsJpeg();
    void clearedPhotoComesBackOnCancel();
    void unreadablePictureChangesNothingSilently();
    void closingCancelsAPendingChange();

    void importWindowStoresTheClassList_data();
    void importWindowStoresTheClassList();
    void importWindowAsksForAFile();
    void importWindowNamesAndColoursTheMappedColumns();
    void anotherWorkbookReplacesTheGrid();
    void importWindowStopsOnANumberThatIsNotWhole();
    void importWindowReportsABrokenFile();

    void changingTheSheetShowsItAndSaysWhenItIsEmpty_data();
    void changingTheSheetShowsItAndSaysWhenItIsEmpty();
    void enterInTheFileBoxLoadsAndNeverImports_data();
    void enterInTheFileBoxLoadsAndNeverImports();
    void titleRowIsMappedAndTheMappingRemembered();
    void repeatedQuestionOffersAnswersForAll_data();
    void repeatedQuestionOffersAnswersForAll();
    void keyImportCanBeLeftWithoutImporting();

    void keyImportChecksInOrder_data();
    void keyImportChecksInOrder();
    void keyImportCreatesTheExams();

    void mainWindowOpensTheRegisterForEveryFamily();

private:
    // Builds a register window over the fixture's data module, shows it, and keeps it in m_form so
    // that cleanup can delete it.
    TOgrFrm* openRegister();
    // Presses a button found anywhere below parent by its object name.
    void click(QWidget* parent, const char* buttonName);
    // The number of rows the students table currently lists, which goes down when a search box
    // filters it.
    int listedCount();

    // Owns the temporary data folder, the data module and the helpers that put rows in and count
    // them.
    std::unique_ptr<StudentsFixture> m_data;
    // Records every message and question the windows show, and gives back the answers and file
    // names the tests queue.
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    // A QPointer becomes null when its window is deleted, so it stays correct even when a window
    // frees itself on closing.
    QPointer<TOgrFrm> m_form;
};

// Four students, numbered 1 to 4, in classes "9", "10", "10A" and "9" with branches A, A, B and Ş.
void TestStudentWindows::init() {
    failOnUnexpectedQtWarnings();
    m_data = std::make_unique<StudentsFixture>();
    m_dialogs = std::make_unique<ScriptedDialogService>();
    // With these classes, the class filter "10" lists students 2 and 3, "9" lists 1 and 4, and the
    // branch "ş" lists only student 4.
    m_data->addStudent(1, QStringLiteral("ALİ"), QStringLiteral("YILMAZ"), QStringLiteral("9"),
                       QStringLiteral("A"));
    m_data->addStudent(2, QStringLiteral("AYŞE"), QStringLiteral("KAYA"), QStringLiteral("10"),
                       QStringLiteral("A"));
    m_data->addStudent(3, QStringLiteral("CAN"), QStringLiteral("ŞEN"), QStringLiteral("10A"),
                       QStringLiteral("B"));
    m_data->addStudent(4, QStringLiteral("DENİZ"), QStringLiteral("IŞIK"), QStringLiteral("9"),
                       QStringLiteral("Ş"));
    // Puts the cursor on a known row before the test starts.
    m_data->students()->first();
}

// Deletes the window first, because it was built over the data module that the fixture owns. Next
// it drops the dialogs, and last the fixture, whose QTemporaryDir removes the folder when it is
// destroyed.
void TestStudentWindows::cleanup() {
    // If the window has already freed itself, m_form is null and deleting it does nothing.
    delete m_form;
    m_dialogs.reset();
    m_data.reset();
}

TOgrFrm* TestStudentWindows::openRegister() {
    m_form = new TOgrFrm(m_data->dm());
    m_form->show();
    return m_form;
}

// When no button has that name, QVERIFY2 records the failure under that name and returns from this
// helper only; it does not return from the calling test.
void TestStudentWindows::click(QWidget* parent, const char* buttonName) {
    // findChild searches every descendant, so buttons inside pages and panels are found as well.
    auto* button = parent->findChild<QAbstractButton*>(QString::fromLatin1(buttonName));
    QVERIFY2(button, buttonName);
    button->click();
}

// recordCount counts only the rows the current filter lets through: typing "10" into the class box
// makes it 2.
int TestStudentWindows::listedCount() {
    return m_data->students()->recordCount();
}

// Emitting sectionClicked acts as a click on a column title without any mouse events. The column
// index comes from the field's position in listFields, so the header sections are taken to follow
// that order.
void TestStudentWindows::titlesOpenTheirSearchBoxesOnly() {
    TOgrFrm* form = openRegister();
    QHeaderView* header = form->grid()->horizontalHeader();
    const QStringList fields = TOgrFrm::listFields();
    // A click on the TCkimlik title must open none of the five search boxes.
    emit header->sectionClicked(int(fields.indexOf(QStringLiteral("TCkimlik"))));
    for (const Box box : {Box::Sinif, Box::Sube, Box::OgrNo, Box::Ad, Box::Soyad})
        QVERIFY(!form->searchBox(box)->isVisible());
    emit header->sectionClicked(int(fields.indexOf(QStringLiteral("Sube"))));
    QVERIFY(form->searchBox(Box::Sube)->isVisible());
    // The object name is checked so that the box can still be found by that name.
    QCOMPARE(form->searchBox(Box::Sube)->objectName(), QStringLiteral("subeara"));
    // The box lies over the title of its column.
    QCOMPARE(form->searchBox(Box::Sube)->geometry().x(),
             header->sectionViewportPosition(int(fields.indexOf(QStringLiteral("Sube")))));
}

// Each step traces the filter against the four students of init. Class "10" lists 2 and 3. Branch
// "ş" lists 1, and that student is number 4, whose class is 9. So the class filter must have been
// dropped, or no student would be listed.
void TestStudentWindows::oneSearchBoxFiltersAtATime() {
    TOgrFrm* form = openRegister();
    form->titleClicked(QStringLiteral("Sinif"));
    typeText(form->searchBox(Box::Sinif), QStringLiteral("10"));
    QCOMPARE(listedCount(), 2);
    form->titleClicked(QStringLiteral("Sube"));
    typeText(form->searchBox(Box::Sube), QStringLiteral("ş"));
    QCOMPARE(listedCount(), 1);
    QCOMPARE(m_data->students()->asInteger(QStringLiteral("OgrNo")), 4);
    form->titleClicked(QStringLiteral("Ad"));
    // "a" lists ALİ and AYŞE but not CAN, so the name filter matches from the first letter, not
    // anywhere in the name.
    typeText(form->searchBox(Box::Ad), QStringLiteral("a"));
    QCOMPARE(listedCount(), 2); // ALİ, AYŞE: the name filter replaced the branch filter
    form->titleClicked(QStringLiteral("Soyad"));
    // In the same way, "k" lists KAYA and not IŞIK, whose K is the last letter.
    typeText(form->searchBox(Box::Soyad), QStringLiteral("k"));
    QCOMPARE(listedCount(), 1);
    QCOMPARE(m_data->students()->asString(QStringLiteral("Ad")), QStringLiteral("AYŞE"));
    form->titleClicked(QStringLiteral("OgrNo"));
    // "12a" is not a whole number; with it, all four students stay listed and no message is shown.
    typeText(form->searchBox(Box::OgrNo), QStringLiteral("12a"));
    QCOMPARE(listedCount(), 4);
    QVERIFY(m_dialogs->messages().isEmpty());
}

// Class "9" lists students 1 and 4. A FocusOut event is sent straight to the box, so it leaves
// without focus having to move to another widget.
void TestStudentWindows::leavingAnEmptySearchBoxLiftsTheFilter() {
    TOgrFrm* form = openRegister();
    form->titleClicked(QStringLiteral("Sinif"));
    QLineEdit* box = form->searchBox(Box::Sinif);
    typeText(box, QStringLiteral("9"));
    QCOMPARE(listedCount(), 2);
    QFocusEvent leave(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &leave);
    QVERIFY(box->isVisible()); // a box with text stays, and so does its filter
    QCOMPARE(listedCount(), 2);
    // Only when the box is emptied and then left does it hide and the table lose its filter,
    // bringing all four students back.
    box->clear();
    QCoreApplication::sendEvent(box, &leave);
    QVERIFY(!box->isVisible());
    QVERIFY(!m_data->students()->filtered());
    QCOMPARE(listedCount(), 4);
}

// SpeedButton1 starts a new student and turns to page 1, where the edit boxes are. Typing
// lowercase "şirin ılgaz" must give the Turkish capitals: i becomes İ and ı becomes I, which a
// plain toUpper does not do.
void TestStudentWindows::editsTurnLettersIntoTurkishCapitals() {
    TOgrFrm* form = openRegister();
    click(form, "SpeedButton1");
    QCOMPARE(form->pages()->currentIndex(), 1);
    typeText(form->fieldEdit(QStringLiteral("Ad")), QStringLiteral("şirin ılgaz"));
    QCOMPARE(form->fieldEdit(QStringLiteral("Ad"))->text(), QStringLiteral("ŞİRİN ILGAZ"));
    // The field of the current row already holds the capitals while the row is being edited,
    // before any save.
    QCOMPARE(m_data->students()->asString(QStringLiteral("Ad")), QStringLiteral("ŞİRİN ILGAZ"));
}

// A new student with a name but no number. RzBitBtn1 saves in these tests.
void TestStudentWindows::saveRefusesAnEmptyNumber() {
    TOgrFrm* form = openRegister();
    click(form, "SpeedButton1");
    typeText(form->fieldEdit(QStringLiteral("Ad")), QStringLiteral("yeni"));
    click(form, "RzBitBtn1");
    QCOMPARE(m_dialogs->lastMessage(), QStringLiteral("Lütfen Öğrenci Numarası Giriniz"));
    // After the refusal the row stays in Insert state and on page 1, so the user can add the
    // number; nothing reaches the database, which still counts 4.
    QCOMPARE(m_data->students()->state(), Table::State::Insert);
    QCOMPARE(form->pages()->currentIndex(), 1);
    QCOMPARE(m_data->studentCount(), 4);
}

// The first part takes number 3, which student CAN already has, for a new student and expects the
// refusal. The second part retries with 35 on the same record.
void TestStudentWindows::saveRefusesADuplicateNumberForNewStudentsOnly() {
    TOgrFrm* form = openRegister();
    click(form, "SpeedButton1");
    QLineEdit* number = form->fieldEdit(QStringLiteral("OgrNo"));
    typeText(number, QStringLiteral("3"));
    typeText(form->fieldEdit(QStringLiteral("Ad")), QStringLiteral("yeni"));
    click(form, "RzBitBtn1");
    QCOMPARE(m_dialogs->lastMessage(),
             QStringLiteral("3 Numarası İle Daha Önce Öğrenci Kaydı Yapılmış\n"
                            "Lütfen Numarayı Kontrol Edip Tekrar Deneyin"));
    QCOMPARE(m_data->students()->state(), Table::State::Insert);
    QCOMPARE(m_data->studentCount(), 4);

    // The same edit box is cleared and typed into again, and saving now adds a fifth student and
    // returns to Browse and page 0.
    number->clear();
    typeText(number, QStringLiteral("35"));
    click(form, "RzBitBtn1");
    QCOMPARE(m_data->studentCount(), 5);
    QCOMPARE(m_data->students()->state(), Table::State::Browse);
    QCOMPARE(form->pages()->currentIndex(), 0);

    // Changing an existing student to a number in use is not refused here.
    m_dialogs->clearShown();
    // Moves the cursor to the student just added; SpeedButton2 then opens that student for
    // editing.
    QVERIFY(m_data->students()->locate(QStringLiteral("OgrNo"), {35}));
    click(form, "SpeedButton2");
    // Selecting all first makes the typed "2" replace "35" instead of being added to it.
    number->selectAll();
    typeText(number, QStringLiteral("2"));
    click(form, "RzBitBtn1");
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(m_data->students()->state(), Table::State::Browse);
}

void TestStudentWindows::deleteOneAsksAndRemovesTheResults_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Students 2 and 3 each get one row in each of the three result tables. Student 2 is then deleted,
// while student 3 shows that other students' results are left alone.
void TestStudentWindows::deleteOneAsksAndRemovesTheResults() {
    QFETCH(bool, yes);
    m_data->addResults(2);
    m_data->addResults(3);
    TOgrFrm* form = openRegister();
    QVERIFY(m_data->students()->locate(QStringLiteral("OgrNo"), {2}));
    // Queued before the click, so the confirmation question the delete asks takes this answer.
    m_dialogs->queueAnswer(yes);
    click(form, "SpeedButton3");
    QCOMPARE(m_dialogs->lastMessage(),
             QStringLiteral("Öğrenci Kaydı ve Sonuçları Silinecek Onaylıyormusunuz"));
    // Whatever the answer, the window stays on its list page.
    QCOMPARE(form->pages()->currentIndex(), 0);
    QCOMPARE(m_data->studentCount(), yes ? 3 : 4);
    for (const char* table : {"SnvSonuc", "YGSSONUC", "YKSSONUC"}) {
        QCOMPARE(m_data->resultCount(QString::fromLatin1(table), 2), yes ? 0 : 1);
        // Whatever the answer, student 3's results stay at one row per table.
        QCOMPARE(m_data->resultCount(QString::fromLatin1(table), 3), 1);
    }
}

// The name filter "zzz" matches none of the four students, so the list is empty.
void TestStudentWindows::deleteOneOnAnEmptyListDoesNothing() {
    TOgrFrm* form = openRegister();
    form->titleClicked(QStringLiteral("Ad"));
    typeText(form->searchBox(Box::Ad), QStringLiteral("zzz"));
    QCOMPARE(listedCount(), 0);
    // Deleting one student with nothing listed asks no question and shows no message.
    click(form, "SpeedButton3");
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(form->pages()->currentIndex(), 0);
    // Deleting the listed students shows the single message "Öğrenci Kaydı Yok" and no question,
    // which is why no answer is queued here.
    click(form, "SpeedButton5");
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Öğrenci Kaydı Yok")});
    QCOMPARE(m_data->studentCount(), 4);
}

// Every student gets results. Class "9" lists students 1 and 4, so the delete of the listed
// students must remove those two and their results, and keep 2 and 3.
void TestStudentWindows::deleteListedRemovesOnlyTheListedStudents() {
    for (int n = 1; n <= 4; ++n)
        m_data->addResults(n);
    TOgrFrm* form = openRegister();
    form->titleClicked(QStringLiteral("Sinif"));
    typeText(form->searchBox(Box::Sinif), QStringLiteral("9"));
    m_dialogs->queueAnswer(true);
    click(form, "SpeedButton5");
    QCOMPARE(m_dialogs->lastMessage(),
             QStringLiteral("Listelenen Tüm Öğrenciler ve Sonuçları Silinecek.\n"
                            "Onaylıyor musunuz? ......"));
    // 4 students minus the 2 listed leaves 2.
    QCOMPARE(m_data->studentCount(), 2);
    for (const char* table : {"SnvSonuc", "YGSSONUC", "YKSSONUC"}) {
        QCOMPARE(m_data->resultCount(QString::fromLatin1(table), 1), 0);
        QCOMPARE(m_data->resultCount(QString::fromLatin1(table), 4), 0);
        QCOMPARE(m_data->resultCount(QString::fromLatin1(table), 2), 1);
        QCOMPARE(m_data->resultCount(QString::fromLatin1(table), 3), 1);
    }
}

// A 60x80 PNG filled with one red is written into the temporary folder. SpeedButton2 edits student
// 2, SpeedButton7 takes a picture from the queued file name, and RzBitBtn1 saves.
void TestStudentWindows::photoFromAPngIsStoredAsJpeg() {
    const QString png = m_data->dir() + QStringLiteral("/resim.png");
    QImage image(60, 80, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40));
    QVERIFY(image.save(png, "PNG"));

    TOgrFrm* form = openRegister();
    QVERIFY(m_data->students()->locate(QStringLiteral("OgrNo"), {2}));
    click(form, "SpeedButton2");
    m_dialogs->queueFileName(png);
    click(form, "SpeedButton7");
    QVERIFY(form->photo()->hasPicture());
    click(form, "RzBitBtn1");
    QCOMPARE(m_data->students()->state(), Table::State::Browse);
    const QByteArray stored = m_data->dm()
                                  ->database()
                                  ->scalar(QStringLiteral("Select RESIMJPG From Ogrenci Where "
                                                          "OgrNo = 2"))
                                  .toByteArray();
    // FF D8 FF is the JPEG start-of-image marker, so the stored bytes are a JPEG and not the PNG
    // copied as it was.
    QVERIFY(stored.startsWith(QByteArray("\xFF\xD8\xFF", 3)));
    QImage decoded;
    QVERIFY(decoded.loadFromData(stored, "JPEG"));
    QCOMPARE(decoded.size(), QSize(60, 80));
    QVERIFY(form->listPhoto()->hasPicture());
    // The list's photo fills its box: the 60x80 picture is enlarged, not left small.
    const QImage shown = form->listPhoto()->grab().toImage();
    // JPEG compression shifts the fill of (200, 40, 40) a little, so the pixel is checked against
    // bounds rather than for that exact colour.
    const QColor nearEdge = shown.pixelColor(20, shown.height() / 2);
    QVERIFY2(nearEdge.red() > 150 && nearEdge.green() < 100, qPrintable(nearEdge.name()));
    QVERIFY(m_dialogs->messages().isEmpty());
}

// A 20x20 blue JPEG is made in memory and stored straight into student 1's RESIMJPG field, without
// going through the window.
void TestStudentWindows::clearedPhotoComesBackOnCancel() {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpeg;
    {
        // The inner scope destroys the buffer, and with it the device writing to jpeg, before the
        // bytes are used.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
    }
    Table* t = m_data->students();
    QVERIFY(t->locate(QStringLiteral("OgrNo"), {1}));
    t->edit();
    t->setAsBlob(QStringLiteral("RESIMJPG"), jpeg);
    t->post();

    TOgrFrm* form = openRegister();
    // The cursor is set on student 1 again once the window is open, so that the edit acts on that
    // student.
    QVERIFY(t->locate(QStringLiteral("OgrNo"), {1}));
    click(form, "SpeedButton2");
    // SpeedButton11 clears the photo: the field becomes null and the picture view goes empty.
    click(form, "SpeedButton11");
    QVERIFY(t->isNull(QStringLiteral("RESIMJPG")));
    QVERIFY(!form->photo()->hasPicture());
    // RzBitBtn2 cancels the edit, and afterwards the field must hold the same bytes as before and
    // the picture must show again.
    click(form, "RzBitBtn2");
    QCOMPARE(t->state(), Table::State::Browse);
    QCOMPARE(t->asBlob(QStringLiteral("RESIMJPG")), jpeg);
    QVERIFY(form->photo()->hasPicture());
}

// writeCsv writes the given bytes under any name, so here it makes a file named .jpg that holds
// only text.
void TestStudentWindows::unreadablePictureChangesNothingSilently() {
    const QString path = m_data->writeCsv(QStringLiteral("resim.jpg"), "bu bir resim değil");
    TOgrFrm* form = openRegister();
    m_dialogs->queueFileName(path);
    // The window is still in Browse when the picture is chosen. No message appears and the table
    // does not go into Edit state.
    click(form, "SpeedButton7");
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(m_data->students()->state(), Table::State::Browse);
}

// A filtered list with a pending change to student 1's surname: the table is in Edit state when
// RzToolButton5 closes the window.
void TestStudentWindows::closingCancelsAPendingChange() {
    TOgrFrm* form = openRegister();
    form->titleClicked(QStringLiteral("Sinif"));
    typeText(form->searchBox(Box::Sinif), QStringLiteral("9"));
    QVERIFY(m_data->students()->locate(QStringLiteral("OgrNo"), {1}));
    click(form, "SpeedButton2");
    typeText(form->fieldEdit(QStringLiteral("Soyad")), QStringLiteral("X"));
    QCOMPARE(m_data->students()->state(), Table::State::Edit);
    click(form, "RzToolButton5");
    // QTRY_VERIFY keeps processing events until its check holds or it times out, so a deletion
    // queued on the event loop gets to run.
    QTRY_VERIFY(m_form.isNull()); // the window frees itself
    QCOMPARE(m_data->students()->state(), Table::State::Browse);
    QVERIFY(!m_data->students()->filtered());
    // The typed X never reaches the database: the surname read from it is still YILMAZ.
    QCOMPARE(m_data->dm()
                 ->database()
                 ->scalar(QStringLiteral("Select Soyad From Ogrenci Where OgrNo = 1"))
                 .toString(),
             QStringLiteral("YILMAZ"));
}

// --- student import window ------------------------------------------------------------

static void setBox(QDialog& window, const char* name, const QString& text) {
    // setText emits textChanged but not editingFinished. Tests that need the behaviour of leaving
    // a box emit editingFinished themselves.
    auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(name));
    QVERIFY2(edit, name);
    edit->setText(text);
}

void TestStudentWindows::importWindowStoresTheClassList_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("xlsx") << QStringLiteral("ogrenciler.xlsx");
    QTest::newRow("xls") << QStringLiteral("ogrenciler.xls");
}

// The boxes count from 1, while gridModel cells count from 0. Rows 2 to 31 therefore import 30
// students, and cell (1, 1) is the second column of the second row.
void TestStudentWindows::importWindowStoresTheClassList() {
    QFETCH(QString, file);
    Table* t = m_data->students();
    // A student of the list who is already registered: answered No, he stays as he was.
    m_data->addStudent(1002, QStringLiteral("ESKİ"), QStringLiteral("KAYIT"), QStringLiteral("12"),
                       QStringLiteral("C"));
    // Declared after the extra student is added, so the import finds number 1002 already in the
    // table.
    TExcelToOgr window(m_data->dm());
    window.show();
    setBox(window, "Filename", StudentsFixture::fixture(file));
    // Loads the named file into the grid straight away, without the file dialog.
    window.loadWorkbook();
    QCOMPARE(window.gridModel()->cellText(1, 1), QStringLiteral("AYŞE"));
    setBox(window, "BasSatir", QStringLiteral("2"));
    setBox(window, "SonSatir", QStringLiteral("31"));
    setBox(window, "OgrNo", QStringLiteral("1"));
    setBox(window, "OgrAd", QStringLiteral("2"));
    setBox(window, "OgrSoyad", QStringLiteral("3"));
    setBox(window, "Sinif", QStringLiteral("4"));
    setBox(window, "Sube", QStringLiteral("5"));
    setBox(window, "VeliTel", QStringLiteral("0")); // the title row mapped it; unmapped here
    // One queued No answers the question about 1002; the other 29 numbers are new and raise no
    // question.
    m_dialogs->queueAnswer(false);
    click(&window, "RzBitBtn1");
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // The expected summary is built by the same function the window uses, with 29 added and 1
    // kept.
    StudentImporter::Result done;
    done.added = 29;
    done.kept = 1;
    QCOMPARE(m_dialogs->messages(),
             (QStringList{QStringLiteral("1002 Nolu Öğrenci Zaten Mevcut\nBu Kaydı Degiştirmek "
                                         "İstiyormusunuz ?"),
                          TExcelToOgr::summary(done)}));
    // 4 students from init, plus 1002 added above, plus the 29 imported gives 4 + 1 + 29 = 34.
    QCOMPARE(m_data->studentCount(), 4 + 30);
    QCOMPARE(t->state(), Table::State::Browse);
    // Reads one column of the student with the given number. The column name is placed into the
    // SQL text, and the number is passed as a bound value.
    auto field = [this](int no, const char* name) {
        return m_data->dm()
            ->database()
            ->scalar(QStringLiteral("Select %1 From Ogrenci Where OgrNo = ?")
                         .arg(QString::fromLatin1(name)),
                     {no})
            .toString();
    };
    QCOMPARE(field(1002, "Ad"), QStringLiteral("ESKİ"));
    QCOMPARE(field(1004, "Ad"), QStringLiteral("İSMAİL"));
    QCOMPARE(field(1030, "Soyad"), QStringLiteral("KARAMANOĞLUGİLLERDEN"));
    // VeliTel was set to column 0, so it is not imported and the field reads back as an empty
    // string.
    QCOMPARE(field(1029, "VeliTel"), QString());
}

// Saving with no file named shows one message, and the window stays open.
void TestStudentWindows::importWindowAsksForAFile() {
    TExcelToOgr window(m_data->dm());
    window.show();
    click(&window, "RzBitBtn1");
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Lütfen Dosya Seçiniz")});
    QVERIFY(window.isVisible());
}

// The file button loads the class list from the queued name. setMapping then starts from an empty
// mapping, so the grid shows no names until boxes are filled.
void TestStudentWindows::importWindowNamesAndColoursTheMappedColumns() {
    TExcelToOgr window(m_data->dm());
    window.show();
    m_dialogs->queueFileName(StudentsFixture::fixture(QStringLiteral("ogrenciler.xlsx")));
    click(&window, "FilenameButton");
    // The list's title row mapped every column; start here from an unmapped grid.
    window.setMapping(StudentImportMapping{}, true);
    SheetGridModel* grid = window.gridModel();
    QCOMPARE(grid->cellText(0, 0), QStringLiteral("Numara"));
    // The grid has a fixed number of rows, GridRows, whatever the sheet's size.
    QCOMPARE(grid->rowCount(), TExcelToOgr::GridRows);
    // An unmapped column title shows its number counted from 1, so section 2 reads "3"; row titles
    // work the same way, so section 4 reads "5".
    QCOMPARE(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("3"));
    QCOMPARE(grid->headerData(4, Qt::Vertical).toString(), QStringLiteral("5"));
    setBox(window, "BasSatir", QStringLiteral("2"));
    setBox(window, "SonSatir", QStringLiteral("31"));
    setBox(window, "OgrSoyad", QStringLiteral("3"));
    // Once surname is set to column 3, section 2 reads "Soyad". Its cells in the imported rows 2
    // to 31, which are grid rows 1 to 30, take the surname colour.
    QCOMPARE(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Soyad"));
    QCOMPARE(grid->cellColour(1, 2), QColor(255, 128, 192));
    QCOMPARE(grid->cellColour(30, 2), QColor(255, 128, 192));
    QVERIFY(!grid->cellColour(0, 2).isValid());  // row 1 is not imported
    QVERIFY(!grid->cellColour(31, 2).isValid()); // nor row 32
    QVERIFY(!grid->cellColour(1, 1).isValid());  // column 2 is not mapped
    setBox(window, "OgrNo", QStringLiteral("1"));
    QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("No"));
    // The number column gets its own name, "No", and its own colour.
    QCOMPARE(grid->cellColour(5, 0), QColor(255, 181, 106));
    // Moving the surname to another column gives column 3 its number back.
    setBox(window, "OgrSoyad", QStringLiteral("4"));
    QCOMPARE(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("3"));
    QCOMPARE(grid->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Soyad"));
    // An emptied first-name box reads 0 once left.
    QLineEdit* name = window.findChild<QLineEdit*>(QStringLiteral("OgrAd"));
    name->clear();
    // clear() does not count as leaving the box, so editingFinished is emitted by hand.
    emit name->editingFinished();
    QCOMPARE(name->text(), QStringLiteral("0"));
}

void TestStudentWindows::anotherWorkbookReplacesTheGrid() {
    // The class list is longer than the key sheet: nothing of it may stay in the grid.
    TExcelToOgr window(m_data->dm());
    window.show();
    m_dialogs->queueFileName(StudentsFixture::fixture(QStringLiteral("ogrenciler.xlsx")));
    click(&window, "FilenameButton");
    const QString keys = StudentsFixture::fixture(QStringLiteral("anahtarlar.xlsx"));
    m_dialogs->queueFileName(keys);
    click(&window, "FilenameButton");
    // The key sheet is read on its own, so the expected cell texts come from the file itself and
    // are not written into the test.
    SpreadsheetReader reader;
    reader.open(keys);
    const SheetContents& sheet = reader.sheet(0);
    // Forty rows by ten columns reach past the end of the key sheet and over the class list's rows
    // 2 to 31, so any left-over cell of the list would make a comparison fail.
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 10; ++c)
            QCOMPARE(window.gridModel()->cellText(r, c), sheet.cellText(r, c));
}

// The first row of the list is its title row, whose number cell reads Numara. Starting the import
// at row 1 makes that cell be read as a student number.
void TestStudentWindows::importWindowStopsOnANumberThatIsNotWhole() {
    TExcelToOgr window(m_data->dm());
    window.show();
    setBox(window, "Filename", StudentsFixture::fixture(QStringLiteral("ogrenciler.xlsx")));
    // Only the file box is filled and no workbook is loaded first, so the transfer reads the file
    // named in the box.
    setBox(window, "BasSatir", QStringLiteral("1"));
    setBox(window, "SonSatir", QStringLiteral("31"));
    setBox(window, "OgrNo", QStringLiteral("1"));
    click(&window, "RzBitBtn1");
    // One error message names the bad cell. The window stays open with result 0, no student is
    // added, and the table is back in Browse.
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Error), 1);
    QVERIFY(m_dialogs->lastMessage().contains(QStringLiteral("'Numara'")));
    QVERIFY(window.isVisible());
    QCOMPARE(window.result(), 0);
    QCOMPARE(m_data->studentCount(), 4);
    QCOMPARE(m_data->students()->state(), Table::State::Browse);
}

void TestStudentWindows::importWindowReportsABrokenFile() {
    // Bytes that no reader can open as a workbook, written under an .xlsx name.
    const QString path = m_data->writeCsv(QStringLiteral("bozuk.xlsx"), "PK\x03\x04 yarım");
    TExcelToOgr window(m_data->dm());
    window.show();
    m_dialogs->queueFileName(path);
    click(&window, "FilenameButton");
    // Loading reports one error, and its text starts with the file name.
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Error), 1);
    QVERIFY(m_dialogs->lastMessage().startsWith(QStringLiteral("bozuk.xlsx bozuk ya da eksik")));
    // A transfer tried on the same file reports a second error and adds no student.
    setBox(window, "OgrNo", QStringLiteral("1"));
    setBox(window, "SonSatir", QStringLiteral("5"));
    click(&window, "RzBitBtn1");
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Error), 2);
    QCOMPARE(m_data->studentCount(), 4);
}

// --- both import windows ---------------------------------------------------------------

namespace {
// The two import windows behind one face, for the behaviours they share.
struct ImportWindow {
    // Owns the window; the four pointers below point into it and are valid only while it lives.
    std::unique_ptr<QDialog> window;
    // The box holding the workbook's path.
    QLineEdit* file = nullptr;
    // The box holding the number of the sheet to show and import.
    QLineEdit* sheet = nullptr;
    // The model behind the preview grid.
    SheetGridModel* grid = nullptr;
    // The label where the window writes its notes about the loaded sheet.
    QLabel* note = nullptr;
};

// "students" builds the student import window and any other kind builds the answer-key window. The
// student window finds its sheet box by the name "Sayfa", while the key window hands it out
// directly.
ImportWindow makeImportWindow(const QString& kind, TDM* dm) {
    ImportWindow w;
    if (kind == QLatin1String("students")) {
        auto* window = new TExcelToOgr(dm);
        w.window.reset(window);
        w.file = window->fileNameBox();
        w.sheet = window->box(QStringLiteral("Sayfa"));
        w.grid = window->gridModel();
        w.note = window->noteLabel();
    } else {
        auto* window = new TExcelToSnv(dm);
        w.window.reset(window);
        w.file = window->fileNameBox();
        w.sheet = window->sheetBox();
        w.grid = window->gridModel();
        w.note = window->noteLabel();
    }
    return w;
}
} // namespace

void TestStudentWindows::changingTheSheetShowsItAndSaysWhenItIsEmpty_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("students") << QStringLiteral("students");
    QTest::newRow("answer keys") << QStringLiteral("keys");
}

// hucreler.xlsx has three sheets, and the reader confirms that count before the windows are tried
// with it.
void TestStudentWindows::changingTheSheetShowsItAndSaysWhenItIsEmpty() {
    QFETCH(QString, kind);
    ImportWindow w = makeImportWindow(kind, m_data->dm());
    w.window->show();
    const QString path = StudentsFixture::fixture(QStringLiteral("hucreler.xlsx"));
    SpreadsheetReader reader;
    reader.open(path);
    // The preview starts on sheet 1: the grid's top-left cell equals that of sheet 0 in the
    // reader, and no message is shown.
    QCOMPARE(reader.sheetCount(), 3);
    m_dialogs->queueFileName(path);
    click(w.window.get(), "FilenameButton");
    QCOMPARE(w.grid->cellText(0, 0), reader.sheet(0).cellText(0, 0));
    QVERIFY(m_dialogs->messages().isEmpty());

    w.sheet->setText(QStringLiteral("2")); // the preview follows at once
    const CellRange second = reader.sheet(1).usedRange();
    // Compares at the first used cell of sheet 2, so the check holds wherever that sheet's data
    // begins. The next line makes sure the grid no longer shows sheet 1.
    QCOMPARE(w.grid->cellText(second.firstRow, second.firstColumn),
             reader.sheet(1).cellText(second.firstRow, second.firstColumn));
    QVERIFY(w.grid->cellText(0, 0) != reader.sheet(0).cellText(0, 0));
    QVERIFY(m_dialogs->messages().isEmpty());

    // Sheet 3 is empty. Choosing it shows one message and a note at once, and blanks the grid; the
    // 5x5 corner is checked.
    w.sheet->setText(QStringLiteral("3")); // empty: said now, not only at the transfer
    QCOMPARE(m_dialogs->messages(),
             QStringList{QStringLiteral("3. çalışma sayfası boş; aktarılacak bilgi yok.")});
    QCOMPARE(w.note->text(), QStringLiteral("3. çalışma sayfası boş."));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            QVERIFY(w.grid->cellText(r, c).isEmpty());

    // A sheet the workbook lacks is named when the box is left.
    w.sheet->setText(QStringLiteral("7"));
    // Sheet 7 does not exist. The message comes only once the box is left, and it names how many
    // sheets the file has.
    emit w.sheet->editingFinished();
    QVERIFY(m_dialogs->lastMessage().startsWith(QStringLiteral("Dosyada 3 çalışma sayfası var")));
}

void TestStudentWindows::enterInTheFileBoxLoadsAndNeverImports_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("students") << QStringLiteral("students");
    QTest::newRow("answer keys") << QStringLiteral("keys");
}

// A lesson is added so that the key window has one to choose. Index 0 then selects it, and rows 2
// to 3 complete the fields a transfer needs.
void TestStudentWindows::enterInTheFileBoxLoadsAndNeverImports() {
    QFETCH(QString, kind);
    Table* lessons = m_data->dm()->TDersler();
    lessons->append();
    lessons->setAsString(QStringLiteral("DersAdi"), QStringLiteral("FİZİK"));
    lessons->post();
    ImportWindow w = makeImportWindow(kind, m_data->dm());
    if (auto* keys = qobject_cast<TExcelToSnv*>(w.window.get())) {
        // Everything a transfer needs is filled in: only Enter could start one.
        keys->lessonBox()->setCurrentIndex(0);
        keys->firstRowBox()->setValue(2);
        keys->lastRowBox()->setValue(3);
    }
    w.window->show();
    // Waits until the window is active, so that the focus and the Return key reach the file box.
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.file->setFocus();
    w.file->setText(StudentsFixture::fixture(QStringLiteral("ogrenciler.xlsx")));
    // In a QDialog, Return can press a default or auto-default button. The checks that follow show
    // it only loads the file: the grid shows AYŞE at (1, 1), the window stays open with result 0,
    // no message is shown, and nothing is stored.
    QTest::keyClick(w.file, Qt::Key_Return);
    QCOMPARE(w.grid->cellText(1, 1), QStringLiteral("AYŞE"));
    QVERIFY(w.window->isVisible());
    QCOMPARE(w.window->result(), 0);
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(m_data->studentCount(), 4);
    // No exam is created, and the student count stays at 4.
    QCOMPARE(m_data->dm()->TSnvTanim()->recordCount(), 0);
}

// The inner scope destroys the first window before the next one is built, so the mapping the
// second window starts from is not held by a live window.
void TestStudentWindows::titleRowIsMappedAndTheMappingRemembered() {
    {
        TExcelToOgr window(m_data->dm());
        window.show();
        m_dialogs->queueFileName(StudentsFixture::fixture(QStringLiteral("ogrenciler.xlsx")));
        click(&window, "FilenameButton");
        // Read from the title row: rows 2 to 31, and columns 1 to 6 for number, name, surname,
        // class, branch and parent phone.
        const StudentImportMapping m = window.mapping();
        QCOMPARE((QStringList{m.firstRow, m.lastRow, m.number, m.name, m.surname, m.className,
                              m.branch, m.parentPhone}),
                 (QStringList{"2", "31", "1", "2", "3", "4", "5", "6"}));
        QVERIFY(window.noteLabel()->text().startsWith(QStringLiteral("1. satırdaki başlıklara")));
        QCOMPARE(window.gridModel()->headerData(5, Qt::Horizontal).toString(),
                 QStringLiteral("Veli Tel"));
        // Unmapping the parent phone before the import also makes column 0 the value the next
        // window starts from.
        window.box(QStringLiteral("VeliTel"))->setText(QStringLiteral("0"));
        click(&window, "RzBitBtn1");
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(m_data->studentCount(), 4 + 30);
    }
    // The next window starts from that import's columns, also for a list without titles.
    TExcelToOgr next(m_data->dm());
    const StudentImportMapping m = next.mapping();
    QCOMPARE((QStringList{m.firstRow, m.lastRow, m.number, m.name, m.surname, m.parentPhone}),
             (QStringList{"2", "0", "1", "2", "3", "0"}));
    QCOMPARE(next.gridModel()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Soyad"));
    // A headerless list separated by semicolons. Loading it keeps the remembered number and
    // surname columns.
    const QString untitled = m_data->writeCsv(QStringLiteral("basliksiz.csv"),
                                              "5001;ALİ;VELİ;11;C\n5002;EMRE;SU;11;C\n");
    m_dialogs->queueFileName(untitled);
    next.show();
    click(&next, "FilenameButton");
    QCOMPARE(next.mapping().number, QStringLiteral("1"));
    QCOMPARE(next.mapping().surname, QStringLiteral("3"));
}

void TestStudentWindows::repeatedQuestionOffersAnswersForAll_data() {
    using A = DialogService::Answer;
    QTest::addColumn<QList<int>>("answers"); // DialogService::Answer values
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("changed");
    // YesToAll on the first question changes all 30 students, so only 1 question is asked.
    QTest::newRow("Tümüne Evet at once") << QList<int>{int(A::YesToAll)} << 1 << 30;
    // No keeps the first student and NoToAll keeps the other 29: 2 questions and 0 changes.
    QTest::newRow("Hayır, then Tümüne Hayır") << QList<int>{int(A::No), int(A::NoToAll)} << 2 << 0;
    // Yes changes 1 student, No keeps 1, and YesToAll changes the other 28: 3 questions and 1 + 28
    // = 29 changes.
    QTest::newRow("Evet, Hayır, then Tümüne Evet")
        << QList<int>{int(A::Yes), int(A::No), int(A::YesToAll)} << 3 << 29;
}

// The first import adds the 30 listed students. After every name is overwritten, the second import
// meets 30 students who differ from the list and asks questions according to the queued answers.
void TestStudentWindows::repeatedQuestionOffersAnswersForAll() {
    QFETCH(QList<int>, answers);
    QFETCH(int, asked);
    QFETCH(int, changed);
    const QString list = StudentsFixture::fixture(QStringLiteral("ogrenciler.xlsx"));
    // Each call builds its own window, loads the list through the file button with the queued
    // name, and imports; the title row supplies the mapping.
    auto import = [&] {
        TExcelToOgr window(m_data->dm());
        window.show();
        m_dialogs->queueFileName(list);
        click(&window, "FilenameButton");
        click(&window, "RzBitBtn1");
        QCOMPARE(window.result(), int(QDialog::Accepted));
    };
    import();
    QCOMPARE(m_data->studentCount(), 4 + 30);
    // Every stored student is changed by hand; the second import asks about each one.
    m_data->dm()->database()->exec(QStringLiteral("Update Ogrenci Set Ad = 'ELLE'"));
    m_data->students()->refresh();
    // Drops the messages of the first import, so the counts and the last message cover only the
    // second one.
    m_dialogs->clearShown();
    for (const int a : answers)
        m_dialogs->queueAnswerForAll(DialogService::Answer(a));
    import();
    // The number of questions asked equals the number of answers queued for each row.
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Question), asked);
    StudentImporter::Result done;
    done.updated = changed;
    done.kept = 30 - changed;
    QCOMPARE(m_dialogs->lastMessage(), TExcelToOgr::summary(done));
    // Every changed student has its name back from the list, so the count of names other than ELLE
    // equals changed.
    QCOMPARE(m_data->dm()
                 ->database()
                 ->scalar(QStringLiteral("Select count(*) From Ogrenci Where Ad <> 'ELLE'"))
                 .toInt(),
             changed);
}

// The key window loads a sheet and is left through btnCikis. The result is Rejected, the window
// hides, and no exam is created.
void TestStudentWindows::keyImportCanBeLeftWithoutImporting() {
    TExcelToSnv window(m_data->dm());
    window.show();
    m_dialogs->queueFileName(StudentsFixture::fixture(QStringLiteral("anahtarlar.xlsx")));
    click(&window, "FilenameButton");
    click(&window, "btnCikis");
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QVERIFY(!window.isVisible());
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(m_data->dm()->TSnvTanim()->recordCount(), 0);
}

// --- answer-key import window ---------------------------------------------------------

void TestStudentWindows::keyImportChecksInOrder_data() {
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("lesson");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each row breaks one rule with the earlier ones met, so each single message shows which check
    // comes first. With no file, even a chosen lesson and rows 2 to 5 give only the file message.
    QTest::newRow("no file") << false << true << 2 << 5 << QStringLiteral("Lütfen Dosya Seçiniz")
                             << QString();
    // Both rows are still 0 here, yet only the lesson message appears, so the lesson is checked
    // before the rows.
    QTest::newRow("no lesson") << true << false << 0 << 0
                               << QStringLiteral("Lütfen Sınavları Oluşturacagımız Dersi Seçiniz.")
                               << QString();
    // An empty focus column means focus is not checked. Here the first-row box must take the
    // focus.
    QTest::newRow("no first row") << true << true << 0 << 0
                                  << QStringLiteral("Lütfen Trasfere Başlayacagımız Satırı Seçiniz")
                                  << QStringLiteral("BasSatir");
    // The last-row check shows the same text as the first-row check; only the box that gets the
    // focus tells the two apart.
    QTest::newRow("no last row") << true << true << 2 << 0
                                 << QStringLiteral("Lütfen Trasfere Başlayacagımız Satırı Seçiniz")
                                 << QStringLiteral("BitSatir");
}

// A lesson named MATEMATİK is added first, so the lesson box has an entry to choose by its text.
void TestStudentWindows::keyImportChecksInOrder() {
    QFETCH(bool, file);
    QFETCH(bool, lesson);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Table* lessons = m_data->dm()->TDersler();
    lessons->append();
    lessons->setAsString(QStringLiteral("DersAdi"), QStringLiteral("MATEMATİK"));
    lessons->post();

    TExcelToSnv window(m_data->dm());
    window.show();
    // Waiting for the window to be active makes the focus check below meaningful.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (file)
        window.fileNameBox()->setText(StudentsFixture::fixture(QStringLiteral("anahtarlar.xlsx")));
    if (lesson)
        window.lessonBox()->setCurrentIndex(
            window.lessonBox()->findText(QStringLiteral("MATEMATİK")));
    window.firstRowBox()->setValue(first);
    window.lastRowBox()->setValue(last);
    // RzBitBtn6 starts the transfer in the key window.
    click(&window, "RzBitBtn6");
    QCOMPARE(m_dialogs->messages(), QStringList{message});
    if (!focus.isEmpty()) {
        // A QSpinBox keeps a line edit inside it, so the focus may rest on that child rather than
        // on the box itself.
        auto* box = window.findChild<QSpinBox*>(focus);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && (focused == box || box->isAncestorOf(focused)));
    }
    window.lessonBox()->hidePopup();
    QVERIFY(window.isVisible());
    QCOMPARE(m_data->dm()->TSnvTanim()->recordCount(), 0);
}

// The key window is checked for its title, for no lesson chosen, and for its default columns. It
// then loads the .xls keys, imports rows 2 and 3 for FİZİK, and expects two exams.
void TestStudentWindows::keyImportCreatesTheExams() {
    Table* lessons = m_data->dm()->TDersler();
    lessons->append();
    lessons->setAsString(QStringLiteral("DersAdi"), QStringLiteral("FİZİK"));
    lessons->post();
    TExcelToSnv window(m_data->dm());
    window.show();
    QCOMPARE(window.windowTitle(),
             QStringLiteral("Excel'den Sınav Paremetrelerinin Oluşturulması"));
    // No lesson is selected when the window opens, so the user has to choose one.
    QCOMPARE(window.lessonBox()->currentIndex(), -1);
    // The code, name and key columns start at 1, 2 and 3.
    QCOMPARE(window.codeColumnBox()->text(), QStringLiteral("1"));
    QCOMPARE(window.nameColumnBox()->text(), QStringLiteral("2"));
    QCOMPARE(window.keyColumnBox()->text(), QStringLiteral("3"));
    m_dialogs->queueFileName(StudentsFixture::fixture(QStringLiteral("anahtarlar.xls")));
    click(&window, "FilenameButton");
    QCOMPARE(window.gridModel()->cellText(1, 1), QStringLiteral("DENEME 5"));
    QCOMPARE(window.gridModel()->rowCount(), TExcelToSnv::GridRows);
    window.lessonBox()->setCurrentIndex(window.lessonBox()->findText(QStringLiteral("FİZİK")));
    window.firstRowBox()->setValue(2);
    window.lastRowBox()->setValue(3);
    // Rows 2 to 3 give 2 added exams, and the one message shown is the summary built from that
    // count.
    click(&window, "RzBitBtn6");
    QCOMPARE(window.result(), int(QDialog::Accepted));
    AnswerKeyImporter::Result done;
    done.added = 2;
    QCOMPARE(m_dialogs->messages(), QStringList{TExcelToSnv::summary(done)});
    // The exam with code "5" under FİZİK holds the answers ACBDE in CevapA.
    QCOMPARE(
        m_data->dm()
            ->database()
            ->scalar(QStringLiteral("Select CevapA From SnvTanim Where Ders = ? And SinavKd = ?"),
                     {QStringLiteral("FİZİK"), QStringLiteral("5")})
            .toString(),
        QStringLiteral("ACBDE"));
    QCOMPARE(
        m_data->dm()->database()->scalar(QStringLiteral("Select count(*) From SnvTanim")).toInt(),
        2);
}

// Every family the students button serves must map to the same window name and a maximised child
// placement.
void TestStudentWindows::mainWindowOpensTheRegisterForEveryFamily() {
    WindowRegistry registry;
    WindowCatalog::fill(registry);
    for (const WindowFamily family : {WindowFamily::Ktt, WindowFamily::Ygs, WindowFamily::Yks}) {
        const WindowEntry* entry = registry.find(MainButton::Students, family);
        QVERIFY(entry);
        QCOMPARE(entry->objectName, QStringLiteral("OgrFrm"));
        QCOMPARE(entry->placement, WindowPlacement::MaximisedChild);
    }
    // The factory builds the window from the data module passed in the context.
    WindowContext context;
    context.dm = m_data->dm();
    // The unique_ptr owns the window the factory returns and deletes it at the end of the test.
    std::unique_ptr<QWidget> window(
        registry.find(MainButton::Students, WindowFamily::Any)->factory(context));
    QVERIFY(qobject_cast<TOgrFrm*>(window.get()));
    QCOMPARE(window->objectName(), QStringLiteral("OgrFrm"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Öğrenci Bilgileri"));
}

QTEST_MAIN(TestStudentWindows)
#include "tst_StudentWindows.moc"
