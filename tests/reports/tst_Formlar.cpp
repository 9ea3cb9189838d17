/*
 * Drives the TFormlar answer-sheet window over a temporary database of ten students. init() builds
 * that database through TDM, opens the ordered student query and shows a fresh window. Tests then
 * type into the class and branch boxes, press the list and print buttons and pick a sheet kind
 * with the radio buttons. They check the rows shown, the AnswerSheetDocument in the preview, the
 * page margins and the dialogs recorded by ScriptedDialogService. The window is given a file
 * opener that only records paths, and TMain is used to open the window from the main window.
 */
#include "AnswerSheetDocument.h"
#include "Database.h"
#include "QtWarningGuard.h"
#include "Query.h"
#include "ReportPreviewWindow.h"
#include "ScriptedDialogService.h"
#include "TDM.h"
#include "TFormlar.h"
#include "TMain.h"
#include "Table.h"
#include "UpperCaseValidator.h"
#include "WindowCatalog.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Each test gets a new database, query and window from init(), and cleanup() removes them.
class TestFormlar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void choicesAndStartingChoice();
    void listNarrowsByClassAndBranch_data();
    void listNarrowsByClassAndBranch();
    void precodedFormsPreviewOneSheetPerListedStudent();
    void numbersTooLongAreListedAfterPrinting();
    void blankFormsPrintOnePage_data();
    void blankFormsPrintOnePage();
    void ygsOpensTheShippedFileOrNothing();
    void closeClosesTheStudentList();
    void mainWindowOpensItWithTheWholeList();
    void longestValuesShowWholeAt1366x768();
    void pageSetupShowsTheMarginsTheSheetsArePrintedWith_data();
    void pageSetupShowsTheMarginsTheSheetsArePrintedWith();

private:
    void addStudent(int number, const QString& sinif, const QString& sube);
    int gridRows() const;

    // Made first and reset last; tests read from it the dialogs shown and the last message.
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    // QPointer because the window deletes itself when closed; it then reads as null, and delete on
    // null in cleanup() does nothing.
    QPointer<TFormlar> m_window;
    // Paths passed to the window's file opener, in order.
    QStringList m_opened;
};

void TestFormlar::init() {
    failOnUnexpectedQtWarnings();
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dm = std::make_unique<TDM>(m_dir->filePath(QStringLiteral("Data")));
    // A database that failed to start would fail every check below, so its message is printed
    // here.
    QVERIFY2(m_dm->startupError().isEmpty(), qPrintable(m_dm->startupError()));
    // Ten students: 101 to 108 in 9/A, 201 in 9/B and 301 in 10/A. That is 9 in class 9, 9 in
    // branch A and 8 in 9/A, the counts the filter tests expect.
    for (int i = 1; i <= 8; ++i)
        addStudent(100 + i, QStringLiteral("9"), QStringLiteral("A"));
    addStudent(201, QStringLiteral("9"), QStringLiteral("B"));
    addStudent(301, QStringLiteral("10"), QStringLiteral("A"));
    // Ordered by class, branch and number, so 9/A lists 101 to 108 in that order.
    m_dm->QOgrenci()->setText(QStringLiteral("Select * From Ogrenci Order By Sinif,Sube,OgrNo"));
    m_dm->QOgrenci()->open();
    m_opened.clear();
    // The path ends in a slash; the YGS file is looked for in its form folder.
    m_window = new TFormlar(*m_dm, m_dir->path() + QLatin1Char('/'));
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    // Records the path and reports success instead of opening a file.
    m_window->setFileOpener([this](const QString& path) {
        m_opened << path;
        return true;
    });
    m_window->show();
}

// The window goes before the TDM it was built on, and the TDM before the folder holding its
// database files.
void TestFormlar::cleanup() {
    delete m_window;
    m_dm.reset();
    m_dir.reset();
    m_dialogs.reset();
}

// Names every student "Öğrenci" with the number as surname, so a search for the number finds one
// student.
void TestFormlar::addStudent(int number, const QString& sinif, const QString& sube) {
    Table* t = m_dm->TOgrenci();
    t->append();
    t->setValue(QStringLiteral("OgrNo"), number);
    t->setAsString(QStringLiteral("Ad"), QStringLiteral("Öğrenci"));
    t->setAsString(QStringLiteral("Soyad"), QString::number(number));
    t->setAsString(QStringLiteral("Sinif"), sinif);
    t->setAsString(QStringLiteral("Sube"), sube);
    t->post();
}

// Returns -1 when there is not exactly one table view, so a second list would fail any row-count
// comparison.
int TestFormlar::gridRows() const {
    // One list: the window shows its students once.
    if (m_window->findChildren<QTableView*>().size() != 1)
        return -1;
    return m_window->grid()->model()->rowCount();
}

// The window opens on the 100-question coded kind, with six columns and all ten students listed.
void TestFormlar::choicesAndStartingChoice() {
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Formlar"));
    QCOMPARE(m_window->objectName(), QStringLiteral("Formlar"));
    QCOMPARE(m_window->chosenKind(), AnswerSheetKind::Kodlu100);
    QVERIFY(m_window->radio(AnswerSheetKind::Kodlu100)->isChecked());
    const QStringList expected = {QStringLiteral("25 Soru ABCDE (Kodlanmamış)"),
                                  QStringLiteral("25 Soru ABCDE (Kodlanmış)"),
                                  QStringLiteral("100 Soru ABCDE (Kodlanmamış)"),
                                  QStringLiteral("100 Soru ABCDE (Kodlanmış)"),
                                  QStringLiteral("YKS I.Oturum"),
                                  QStringLiteral("YKS II.Oturum"),
                                  QStringLiteral("YGS (Kodlanmamış)")};
    QStringList captions;
    // Captions in the order AnswerSheetKinds::all() gives, which must match the expected list.
    for (AnswerSheetKind kind : AnswerSheetKinds::all())
        captions << m_window->radio(kind)->text();
    QCOMPARE(captions, expected);
    QCOMPARE(m_window->listButton()->text(), QStringLiteral("Listele"));
    QCOMPARE(m_window->printButton()->text(), QStringLiteral("Formu Yazdır"));
    QCOMPARE(m_window->closeButton()->text(), QStringLiteral("Kapat"));
    const QStringList titles = {QStringLiteral("Numara"), QStringLiteral("Sınıf"),
                                QStringLiteral("Şube"),   QStringLiteral("Ad"),
                                QStringLiteral("Soyad"),  QStringLiteral("Veli Tel")};
    QCOMPARE(m_window->grid()->model()->columnCount(), int(titles.size()));
    for (int c = 0; c < titles.size(); ++c)
        QCOMPARE(m_window->grid()->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
    QCOMPARE(gridRows(), 10);
}

void TestFormlar::listNarrowsByClassAndBranch_data() {
    QTest::addColumn<QString>("sinif");
    QTest::addColumn<QString>("sube");
    QTest::addColumn<int>("rows");
    // Empty boxes mean no filter: all 10 students.
    QTest::newRow("all") << QString() << QString() << 10;
    QTest::newRow("class") << QStringLiteral("9") << QString() << 9;
    QTest::newRow("class and branch") << QStringLiteral("9") << QStringLiteral("A") << 8;
    QTest::newRow("branch") << QString() << QStringLiteral("A") << 9;
    // The branch box turns "a" into "A", so the result is the same 8 students as "9" and "A".
    QTest::newRow("branch in small letters") << QStringLiteral("9") << QStringLiteral("a") << 8;
    // Text with quotes or a second statement matches no class or branch and lists nobody.
    QTest::newRow("quote in class") << QStringLiteral("9' Or '1'='1") << QString() << 0;
    QTest::newRow("statement in branch")
        << QStringLiteral("9") << QStringLiteral("A'; Drop Table Ogrenci; --") << 0;
}

void TestFormlar::listNarrowsByClassAndBranch() {
    QFETCH(QString, sinif);
    QFETCH(QString, sube);
    QFETCH(int, rows);
    // Typed as a user types: the boxes turn letters into capitals the Turkish way.
    m_window->classBox()->clear();
    m_window->branchBox()->clear();
    // keyClicks passes through the box's validator as typed input does.
    QTest::keyClicks(m_window->classBox(), sinif);
    QTest::keyClicks(m_window->branchBox(), sube);
    QCOMPARE(m_window->branchBox()->text(), UpperCaseValidator::toUpper(sube));
    QTest::mouseClick(m_window->listButton(), Qt::LeftButton);
    // A filter that finds nobody still shows no dialog when listing.
    QCOMPARE(m_dialogs->shown().size(), 0);
    QCOMPARE(gridRows(), rows);
    // The table keeps its 10 students whatever was typed.
    QCOMPARE(m_dm->database()->scalar(QStringLiteral("Select count(*) From Ogrenci")).toInt(), 10);
}

// 9/A lists 8 students; the 25-question coded sheet fits 6 on a page, so the preview has 6 on page
// one and 2 on page two, the last being 108.
void TestFormlar::precodedFormsPreviewOneSheetPerListedStudent() {
    m_window->classBox()->setText(QStringLiteral("9"));
    m_window->branchBox()->setText(QStringLiteral("A"));
    QTest::mouseClick(m_window->listButton(), Qt::LeftButton);
    m_window->radio(AnswerSheetKind::Kodlu25)->click();
    QTest::mouseClick(m_window->printButton(), Qt::LeftButton);
    QVERIFY(m_window->preview());
    const auto* doc = dynamic_cast<const AnswerSheetDocument*>(m_window->preview()->document());
    QVERIFY(doc);
    QCOMPARE(doc->pageCount(), 2);
    QCOMPARE(doc->pages().pages().at(0).sheets.size(), 6);
    QCOMPARE(doc->pages().pages().at(1).sheets.size(), 2);
    QCOMPARE(doc->pages().pages().at(1).sheets.at(1).content.student->number, 108);
    // The student texts are found in the preview.
    QCOMPARE(doc->find(1, QStringLiteral("öğrenci 108")).size(), 1);
    QCOMPARE(m_dialogs->shown().size(), 0);

    // An empty list prints nothing and says so.
    m_window->classBox()->setText(QStringLiteral("12"));
    QTest::mouseClick(m_window->listButton(), Qt::LeftButton);
    // Remembered so the check below shows no new preview was made.
    QPointer<ReportPreviewWindow> before = m_window->preview();
    QTest::mouseClick(m_window->printButton(), Qt::LeftButton);
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Information), 1);
    QCOMPARE(m_window->preview(), before.data());
}

// Class 11 gets 12345, five digits, and 7; the 25-question sheet takes one page and an information
// dialog names the long number.
void TestFormlar::numbersTooLongAreListedAfterPrinting() {
    addStudent(12345, QStringLiteral("11"), QStringLiteral("C"));
    addStudent(7, QStringLiteral("11"), QStringLiteral("C"));
    m_window->classBox()->setText(QStringLiteral("11"));
    QTest::mouseClick(m_window->listButton(), Qt::LeftButton);
    m_window->radio(AnswerSheetKind::Kodlu25)->click();
    QTest::mouseClick(m_window->printButton(), Qt::LeftButton);
    QVERIFY(m_window->preview());
    QCOMPARE(m_window->preview()->pageCount(), 1);
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Information), 1);
    const QString message = m_dialogs->lastMessage();
    QVERIFY2(message.contains(QStringLiteral("12345")), qPrintable(message));
    // No line of the message starts with 7 and a space, so the short number is not listed.
    QVERIFY2(!message.contains(QStringLiteral("\n7 ")), qPrintable(message));

    // The 100-question sheet has a column for the fifth digit: nothing to report.
    m_dialogs->clearShown();
    m_window->radio(AnswerSheetKind::Kodlu100)->click();
    QTest::mouseClick(m_window->printButton(), Qt::LeftButton);
    QCOMPARE(m_dialogs->shown().size(), 0);
}

// Blank sheets per A4 page: 6 of the 25-question kind, 2 of each other kind.
void TestFormlar::blankFormsPrintOnePage_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("sheets");
    QTest::newRow("kodsuz25") << int(AnswerSheetKind::Kodsuz25) << 6;
    QTest::newRow("kodsuz100") << int(AnswerSheetKind::Kodsuz100) << 2;
    QTest::newRow("yks1") << int(AnswerSheetKind::Yks1) << 2;
    QTest::newRow("yks2") << int(AnswerSheetKind::Yks2) << 2;
}

void TestFormlar::blankFormsPrintOnePage() {
    QFETCH(int, kind);
    QFETCH(int, sheets);
    m_window->radio(AnswerSheetKind(kind))->click();
    QTest::mouseClick(m_window->printButton(), Qt::LeftButton);
    QVERIFY(m_window->preview());
    const auto* doc = dynamic_cast<const AnswerSheetDocument*>(m_window->preview()->document());
    QVERIFY(doc);
    QCOMPARE(doc->pageCount(), 1);
    QCOMPARE(doc->pages().pages().at(0).sheets.size(), sheets);
    // No student on a blank sheet.
    QVERIFY(!doc->pages().pages().at(0).sheets.at(0).content.student);
}

// Without form/YGS.pdf under the window's folder, printing YGS opens nothing, shows no dialog and
// makes no preview.
void TestFormlar::ygsOpensTheShippedFileOrNothing() {
    m_window->radio(AnswerSheetKind::Ygs)->click();
    QTest::mouseClick(m_window->printButton(), Qt::LeftButton);
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(m_dialogs->shown().size(), 0);
    QVERIFY(!m_window->preview());

    // Only a PDF header line: the opener is given the path and never reads the file.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("form")));
    QFile file(m_dir->filePath(QStringLiteral("form/YGS.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    QTest::mouseClick(m_window->printButton(), Qt::LeftButton);
    QCOMPARE(m_opened, QStringList{m_dir->filePath(QStringLiteral("form/YGS.pdf"))});
    QVERIFY(!m_window->preview());
}

// The close button closes the window, which is deleted on close; the query and the preview must go
// with it.
void TestFormlar::closeClosesTheStudentList() {
    m_window->radio(AnswerSheetKind::Kodlu100)->click();
    QTest::mouseClick(m_window->printButton(), Qt::LeftButton);
    QPointer<ReportPreviewWindow> preview = m_window->preview();
    QVERIFY(preview);
    QTest::mouseClick(m_window->closeButton(), Qt::LeftButton);
    // Delete-on-close deletes later, so pending deletions are run before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_window);
    QVERIFY(!m_dm->QOgrenci()->isOpen());
    QVERIFY(!preview);
}

// The test's window is deleted and the query closed, so the checks below show what the main window
// does on its own.
void TestFormlar::mainWindowOpensItWithTheWholeList() {
    delete m_window;
    m_dm->QOgrenci()->close();
    WindowRegistry registry;
    WindowCatalog::fill(registry);
    TMain main(m_dm.get(), registry, m_dir->path() + QLatin1Char('/'));
    main.show();
    // The main window opens the forms window, with the query open and all 10 students listed.
    QWidget* opened = main.openWindow(MainButton::AnswerForms);
    auto* forms = qobject_cast<TFormlar*>(opened);
    QVERIFY(forms);
    QCOMPARE(forms->objectName(), QStringLiteral("Formlar"));
    QVERIFY(m_dm->QOgrenci()->isOpen());
    QCOMPARE(m_dm->QOgrenci()->recordCount(), 10);
    QCOMPARE(forms->grid()->model()->rowCount(), 10);
    // Opening it a second time gives back the same window.
    QCOMPARE(main.openWindow(MainButton::AnswerForms), opened);
}

// A student with the longest name and parent's number the register holds: after "Listele"
// every column is as wide as its longest text and the list fits the window at 1366x768.
void TestFormlar::longestValuesShowWholeAt1366x768() {
    Table* t = m_dm->TOgrenci();
    t->append();
    t->setValue(QStringLiteral("OgrNo"), 99999);
    t->setAsString(QStringLiteral("Ad"), QStringLiteral("MÜŞERREFĞÜLŞEN WMMÖZ"));
    t->setAsString(QStringLiteral("Soyad"), QStringLiteral("ÇAVUŞOĞLUMEMMEDOĞLUW"));
    t->setAsString(QStringLiteral("Sinif"), QStringLiteral("12"));
    t->setAsString(QStringLiteral("Sube"), QStringLiteral("A"));
    t->setAsString(QStringLiteral("VeliTel"), QStringLiteral("0532 111 22 07"));
    t->post();
    // 1366 wide; 700 high leaves room for the taskbar of a 768-high screen.
    m_window->resize(1366, 700);
    QTest::mouseClick(m_window->listButton(), Qt::LeftButton);
    QTableView* grid = m_window->grid();
    // match() starts at row 0, column 0; with no match, value(0) is an invalid index whose row is
    // -1.
    const int row =
        int(grid->model()
                ->match(grid->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("99999"))
                .value(0)
                .row());
    QVERIFY(row >= 0);
    int total = 0;
    // Each column must be at least as wide as the grid font needs for that student's text.
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString text = grid->model()->index(row, c).data().toString();
        const int needed = grid->fontMetrics().horizontalAdvance(text);
        QVERIFY2(grid->columnWidth(c) >= needed, qPrintable(text));
        total += grid->columnWidth(c);
    }
    // The columns together fit the visible width, with no sideways scrolling.
    QVERIFY(total <= grid->viewport()->width());
    // Column 5 is the parent's phone, shown in full.
    QCOMPARE(grid->model()->index(row, 5).data().toString(), QStringLiteral("0532 111 22 07"));
}

// Top margin in millimetres per kind; left and right are 10 mm for all.
void TestFormlar::pageSetupShowsTheMarginsTheSheetsArePrintedWith_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("top");
    QTest::newRow("25 soru") << int(AnswerSheetKind::Kodsuz25) << 15.0;
    QTest::newRow("100 soru") << int(AnswerSheetKind::Kodsuz100) << 10.0;
    QTest::newRow("YKS") << int(AnswerSheetKind::Yks1) << 10.0;
}

void TestFormlar::pageSetupShowsTheMarginsTheSheetsArePrintedWith() {
    QFETCH(int, kind);
    QFETCH(double, top);
    QTest::mouseClick(m_window->radio(AnswerSheetKind(kind)), Qt::LeftButton);
    QTest::mouseClick(m_window->printButton(), Qt::LeftButton);
    QVERIFY(m_window->preview());
    // Margins read in millimetres from the layout the preview prints with.
    const QMarginsF margins = m_window->preview()->pageLayout().margins(QPageLayout::Millimeter);
    QCOMPARE(margins.left(), 10.0);
    QCOMPARE(margins.right(), 10.0);
    QCOMPARE(margins.top(), top);
}

QTEST_MAIN(TestFormlar)
#include "tst_Formlar.moc"
