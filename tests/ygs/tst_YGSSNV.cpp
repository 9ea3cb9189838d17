// The YGS definition windows: the list filtered by class, a new exam through the detail
// window with the class defaults, the formula grid and its maxima, the save checks in
// order, editing an exam, closing without saving, deleting an exam with its results.

#include "DefinitionsWindowFixture.h"
#include "FieldNotice.h"
#include "QtWarningGuard.h"
#include "TYGSSNV.h"
#include "TYGSSNVALT.h"
#include "YgsTestData.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

using namespace ygstest;

// The fixture supplies the list window, the data module, the scripted dialogs and the helpers that
// find and click the list's and the detail window's widgets.
class TestYGSSNV : public QObject, DefinitionsWindowFixture<TYGSSNV> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newExamWithClassDefaultsAndMaxima();
    void saveChecksInOrder();
    void editingLoadsTheGridAndKeepsItsBases();
    void closingDropsTheEdits();
    void deleteAsksAndTakesResultsAndFormulas();

private:
    // Reads the first value of `sql` as a number, 0 when the query gives no rows.
    int count(const QString& sql) { return firstNumber(*m_dm, sql); }
};

void TestYGSSNV::init() {
    failOnUnexpectedQtWarnings();
    openList();
}

void TestYGSSNV::cleanup() {
    closeList();
}

void TestYGSSNV::newExamWithClassDefaultsAndMaxima() {
    listButton("btnYeni")->click();
    TYGSSNVALT* w = m_list->detailWindow();
    QVERIFY(w);
    // On a new exam the code field is editable; when an existing exam is opened it is disabled.
    QVERIFY(detail<QLineEdit>("SinavKd")->isEnabled());
    chooseClass(detail<QComboBox>("SinifCombo"), 10);
    QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
    // The class defaults' counts replace the exam's.
    QCOMPARE(detail<QSpinBox>("TarihSS")->value(), 15);
    QCOMPARE(detail<QSpinBox>("DinSS")->value(), 5);
    QTest::keyClicks(detail<QLineEdit>("SinavKd"), QStringLiteral("ygs1"));
    // The code and the keys are stored in upper case whatever case is typed.
    QCOMPARE(detail<QLineEdit>("SinavKd")->text(), QStringLiteral("YGS1"));
    QTest::keyClicks(detail<QLineEdit>("TACevap"), pattern(0).toLower());
    QCOMPARE(detail<QLineEdit>("TACevap")->text(), pattern(0));

    detailButton("btnFormuller")->click();
    QCOMPARE(w->currentPage(), int(TYGSSNVALT::kFormulaPage));
    // Class 10's defaults: base 100, Türkçe coefficient 1.6 in row 1, Fen coefficient 4.0 in row
    // 2.
    QCOMPARE(w->cell(0, 0), 100.0);
    QCOMPARE(w->cell(0, 1), 1.6);
    QCOMPARE(w->cell(1, 4), 4.0);
    // The maximum column is base plus each coefficient times its key's length: only the 40-letter
    // Türkçe key counts, so 100 + 1.6 × 40 = 164.
    QCOMPARE(w->cell(0, 5), 100 + 1.6 * 40); // only the Türkçe key is filled

    // A typed maximum is recomputed at once; keys count with their lengths.
    w->setCell(0, 1, 3.5);
    w->setCell(0, 2, 0);
    w->setCell(0, 3, 0);
    w->setCell(0, 4, 0);
    // With only Türkçe at 3.5: 100 + 3.5 × 40 = 240.
    QCOMPARE(w->cell(0, 5), 240.0);
    detail<QDoubleSpinBox>("max1")->setValue(7);
    // A maximum typed into its field is overwritten by the computed 240.
    QCOMPARE(w->cell(0, 5), 240.0);
    // Typed as an office types: "3.3" and "3,3" are both three point three; a number with a
    // thousands separator is refused and the cell keeps its value.
    auto* turkce = detail<QDoubleSpinBox>("P1Tur");
    auto* edit = turkce->findChild<QLineEdit*>();
    for (const QString& typed : {QStringLiteral("3.3"), QStringLiteral("3,3")}) {
        turkce->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(turkce, Qt::Key_Return);
        // Both separators give 3.3, so the maximum is 100 + 3.3 × 40 = 232, shown with a comma and
        // three decimals.
        QCOMPARE(w->cell(0, 1), 3.3);
        QCOMPARE(w->cell(0, 5), 100 + 3.3 * 40); // only Türkçe's 40 letters count
        QCOMPARE(turkce->text(), QStringLiteral("3,300"));
    }
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1.234,5"));
    QTest::keyClick(turkce, Qt::Key_Return);
    QCOMPARE(w->cell(0, 1), 3.3);
    // The refused text leaves 3.3 in the cell and shows a notice next to the field; QTRY_VERIFY
    // waits for it to become visible.
    QTRY_VERIFY(FieldNotice::label(turkce) && FieldNotice::label(turkce)->isVisible());
    w->setCell(0, 1, 3.5);
    QCOMPARE(w->cell(0, 5), 240.0);
    // Editing a key alone leaves the maxima until a cell changes.
    detail<QLineEdit>("TACevap")->selectAll();
    // The 20-letter key reaches the table at once (checked next), yet the maximum keeps its 240
    // until a cell changes.
    QTest::keyClicks(detail<QLineEdit>("TACevap"), pattern(0, 20));
    QCOMPARE(m_dm->TYGSSNV()->asString(QStringLiteral("TACevap")), pattern(0, 20));
    QCOMPARE(w->cell(0, 5), 240.0);
    w->setCell(0, 2, 0.5);
    // Setting Sosyal to 0.5 and back to zero triggers the recomputation: 100 + 3.5 × 20 = 170.
    w->setCell(0, 2, 0);
    QCOMPARE(w->cell(0, 5), 170.0);

    // Saving closes the detail window and writes the exam with its six formula rows; each formula
    // row also carries the sub-subject counts (Din 5) and the stored maximum 170.
    detailButton("btnKaydet")->click();
    QTRY_VERIFY(m_list->detailWindow() == nullptr);
    QCOMPARE(
        count(QStringLiteral("Select count(*) From YGSSNV Where SinavKD = 'YGS1' And Sinif = 10")),
        1);
    QCOMPARE(count(QStringLiteral("Select count(*) From YGSSNVFORMUL Where Sinavkd = 'YGS1'")), 6);
    QCOMPARE(count(QStringLiteral(
                 "Select MaxPuan From YGSSNVFORMUL Where Sinavkd = 'YGS1' And sira = 1")),
             170);
    QCOMPARE(
        count(QStringLiteral("Select DinSS From YGSSNVFORMUL Where Sinavkd = 'YGS1' And sira = 6")),
        5);
    // DY holds 4, the value addExam stores by default.
    QCOMPARE(count(QStringLiteral("Select DY From YGSSNV Where SinavKD = 'YGS1'")), 4);
}

void TestYGSSNV::saveChecksInOrder() {
    // VAR already exists in class 10, so typing it later hits the duplicate check.
    addExam(*m_dm, 10, QStringLiteral("VAR"), {pattern(0)});
    listButton("btnYeni")->click();
    TYGSSNVALT* w = m_list->detailWindow();
    const QString fillFirst =
        QStringLiteral("Lütfen Öncelikle Sinif ve Sınav Bilgilerinizi Doldurunuz.");
    // 1. No class, no code (the formula page asks the same).
    detailButton("btnKaydet")->click();
    QCOMPARE(m_dialogs->lastMessage(), fillFirst);
    detailButton("btnFormuller")->click();
    QCOMPARE(m_dialogs->lastMessage(), fillFirst);
    // Refused, the formula button leaves the window on the keys page.
    QCOMPARE(w->currentPage(), int(TYGSSNVALT::kKeysPage));
    chooseClass(detail<QComboBox>("SinifCombo"), 10);
    detailButton("btnKaydet")->click();
    QCOMPARE(m_dialogs->lastMessage(), fillFirst);
    // 2. A code of the same class.
    QTest::keyClicks(detail<QLineEdit>("SinavKd"), QStringLiteral("VAR"));
    detailButton("btnKaydet")->click();
    QCOMPARE(m_dialogs->lastMessage(), QStringLiteral("Bu Sınav Kodu Daha Önce Kullanılmıştır.\n"
                                                      "Lütfen Sınav Kodunu Degiştirip Tekrar "
                                                      "Deneyiniz."));
    // The duplicate is refused before anything is written; the exam table stays in insert mode so
    // the operator can change the code.
    QCOMPARE(m_dm->TYGSSNV()->state(), Table::State::Insert);
    // 3. Bases of zero (the grid starts at zero).
    detail<QLineEdit>("SinavKd")->clear();
    QTest::keyClicks(detail<QLineEdit>("SinavKd"), QStringLiteral("YENI"));
    detailButton("btnKaydet")->click();
    QCOMPARE(m_dialogs->lastMessage(),
             QStringLiteral("YGS Puanları Kat Sayıları Tanımlanmamış Lütfen Tanımlayın..."));
    // Only the earlier VAR exam exists and no formula rows were written, since the zero bases stop
    // the save.
    QCOMPARE(count(QStringLiteral("Select count(*) From YGSSNV")), 1);
    QCOMPARE(count(QStringLiteral("Select count(*) From YGSSNVFORMUL")), 0);
    // The same code in another class is allowed.
    chooseClass(detail<QComboBox>("SinifCombo"), 11);
    detail<QLineEdit>("SinavKd")->clear();
    QTest::keyClicks(detail<QLineEdit>("SinavKd"), QStringLiteral("VAR"));
    // Opening the formula page fills the zero bases with the class defaults, so this save passes
    // and class 11 gets its own VAR.
    detailButton("btnFormuller")->click();
    detailButton("btnKaydet")->click();
    QTRY_VERIFY(m_list->detailWindow() == nullptr);
    QCOMPARE(count(QStringLiteral("Select count(*) From YGSSNV Where SinavKD = 'VAR'")), 2);
}

void TestYGSSNV::editingLoadsTheGridAndKeepsItsBases() {
    addExam(*m_dm, 10, QStringLiteral("ESKİ"), {pattern(0), pattern(0)});
    addFormulas(*m_dm, 10, QStringLiteral("ESKİ"),
                {{150, 1, 1, 1, 1},
                 {120, 2, 2, 2, 2},
                 {100, 3, 3, 3, 3},
                 {100, 4, 4, 4, 4},
                 {100, 5, 5, 5, 5},
                 {100, 6, 6, 6, 6}});
    chooseClass(m_list->findChild<QComboBox*>(QStringLiteral("SinifCombo")), 10);
    QCOMPARE(m_dm->TYGSSNV()->recordCount(), 1);
    listButton("btnIncele")->click();
    TYGSSNVALT* w = m_list->detailWindow();
    QVERIFY(w);
    // An opened exam keeps its code and class locked; only new exams choose them.
    QVERIFY(!detail<QLineEdit>("SinavKd")->isEnabled());
    QVERIFY(!detail<QComboBox>("SinifCombo")->isEnabled());
    QCOMPARE(w->cell(0, 0), 150.0);
    QCOMPARE(w->cell(5, 4), 6.0);
    // The maximum counts the 40-letter Türkçe and Sosyal keys: 150 + 1 × 40 + 1 × 40 = 230.
    QCOMPARE(w->cell(0, 5), 150.0 + 1 * 40 + 1 * 40);
    // Only a row whose base is zero takes the class default.
    w->setCell(1, 0, 0);
    detailButton("btnFormuller")->click();
    QCOMPARE(w->cell(0, 0), 150.0);
    QCOMPARE(w->cell(1, 0), 100.0);
    // A row whose base is zero takes the whole default row, coefficients included: its Matematik
    // becomes the class default 3.6 instead of 2.
    QCOMPARE(w->cell(1, 3), 3.6);
    detailButton("btnKaydet")->click();
    QTRY_VERIFY(m_list->detailWindow() == nullptr);
    // After the save the six rows are still there, and row 1 keeps its base of 150.
    QCOMPARE(count(QStringLiteral("Select count(*) From YGSSNVFORMUL Where Sinavkd = 'ESKİ'")), 6);
    QCOMPARE(
        count(QStringLiteral("Select Taban From YGSSNVFORMUL Where Sinavkd = 'ESKİ' And sira = 1")),
        150);
}

void TestYGSSNV::closingDropsTheEdits() {
    addExam(*m_dm, 10, QStringLiteral("ESKİ"), {pattern(0)});
    listButton("btnIncele")->click();
    detail<QLineEdit>("TACevap")->clear();
    // The key is changed to "ABC" and the window is then closed without saving.
    QTest::keyClicks(detail<QLineEdit>("TACevap"), QStringLiteral("ABC"));
    detailButton("btnKapat")->click();
    QTRY_VERIFY(m_list->detailWindow() == nullptr);
    // Closing cancels the edit: the table is back in browse mode and the key is the stored one.
    QCOMPARE(m_dm->TYGSSNV()->state(), Table::State::Browse);
    QCOMPARE(m_dm->TYGSSNV()->asString(QStringLiteral("TACevap")), pattern(0));
}

void TestYGSSNV::deleteAsksAndTakesResultsAndFormulas() {
    addExam(*m_dm, 10, QStringLiteral("SİL"), {pattern(0)});
    addFormulas(*m_dm, 10, QStringLiteral("SİL"), {{100, 1, 1, 1, 1}});
    addExam(*m_dm, 11, QStringLiteral("SİL"), {pattern(0)});
    Query q(m_dm->database());
    // One result row per class, so the test can show that only the chosen class's rows go.
    q.add(QStringLiteral("Insert Into YGSSONUC (SinavKd, Sinif, OgrNo) Values ('SİL', 10, 1), "
                         "('SİL', 11, 2)"));
    q.execute();
    chooseClass(m_list->findChild<QComboBox*>(QStringLiteral("SinifCombo")), 10);
    // The first confirmation is answered no, so nothing is deleted.
    m_dialogs->queueAnswer(false);
    listButton("btnSil")->click();
    QCOMPARE(m_dialogs->lastMessage(),
             QStringLiteral("Sınav ile İlgili Tüm Kayıtlar Silinecek Onaylıyormusunuz.?"));
    QCOMPARE(count(QStringLiteral("Select count(*) From YGSSNV")), 2);
    m_dialogs->queueAnswer(true);
    listButton("btnSil")->click();
    // Confirmed, the class 10 exam, its result row and its formula rows are removed; the class 11
    // exam and its result stay.
    QCOMPARE(count(QStringLiteral("Select count(*) From YGSSNV")), 1);
    QCOMPARE(count(QStringLiteral("Select count(*) From YGSSONUC")), 1);
    QCOMPARE(count(QStringLiteral("Select Sinif From YGSSONUC")), 11);
    QCOMPARE(count(QStringLiteral("Select count(*) From YGSSNVFORMUL")), 0);
}

QTEST_MAIN(TestYGSSNV)
#include "tst_YGSSNV.moc"
