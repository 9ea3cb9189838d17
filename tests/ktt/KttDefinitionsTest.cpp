// The KTT exam definitions window and the lesson list, driven through their buttons on the
// offscreen platform with scripted dialogs and a data folder of their own.

#include "Database.h"
#include "DateEdit.h"
#include "DersTan.h"
#include "KTTSNVFRM.h"
#include "KttKeyValidator.h"
#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"
#include "TDM.h"
#include "Table.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Lesson names with a quote and Turkish letters: the statements must bind them.
const QString kChem = QStringLiteral("KİMYA'DA TEST");
const QString kPhys = QStringLiteral("FİZİK TEST");

const QString kLessonMissing = QStringLiteral("Lütfen Ders Seçin");
const QString kCodeMissing = QStringLiteral("Öncelikle Sınav Kodu Girmelisiniz.");
const QString kKeyMissing = QStringLiteral("Lütfen Sınav Cevap Anahtarını Giriniz");

// Builds the expected duplicate-code message by putting the lesson and code into the fixed
// wording. For lesson kChem and code "7" it gives the chemistry name, the fixed middle, "7", then
// the two-line tail. It has to match the window's text character for character.
QString duplicateMessage(const QString& lesson, const QString& code) {
    return lesson + QStringLiteral(" Dersi İçin ") + code +
           QStringLiteral(" Kodlu Başka Bir Sınav Tanımlanmış\n"
                          "Lütfen Bu Sınava Başka Bir Kod Vermeyi Deneyin");
}

// Types text as key presses carrying the characters (QTest::keyClicks takes ASCII only).
void typeText(QWidget* widget, const QString& text) {
    // Each character goes out as a press and release pair with Key_unknown, carrying the character
    // as its text. Validators and upper-casing therefore see real typing, which setText would
    // bypass. Keys that act by key code, such as Delete, Backspace and Return, are sent with
    // QTest::keyClick instead.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace

// QtTest calls init before each test function and each data row, and cleanup after each one. Every
// case therefore starts from a fresh temporary data folder that holds only the two seeded lessons.
class KttDefinitionsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveRefusesAnIncompleteExam_data();
    void saveRefusesAnIncompleteExam();
    void duplicateCodesAreRefusedPerLesson_data();
    void duplicateCodesAreRefusedPerLesson();
    void editingOntoAnotherExamsCodeIsRefused();
    void maxPuanZeroIsStoredAs100_data();
    void maxPuanZeroIsStoredAs100();
    void examDateMayStayEmpty();
    void typedDatesAreUnderstoodOrRefused_data();
    void typedDatesAreUnderstoodOrRefused();
    void deleteRemovesExactlyThatExamsResults();
    void deleteAnsweredNoKeepsEverything();
    void keyValidatorRaisesAndRefuses_data();
    void keyValidatorRaisesAndRefuses();
    void typingIntoAKeyKeepsOnlyKeyLetters();
    void storedKeyWithStrayCharacterCanBeCorrected();
    void lessonFilterShowsOneLessonAndClears();
    void cancelAndCloseDropThePendingExam();
    void lessonWindowAddsAndDeletesLessons();
    void importButtonOpensTheKeyImportModally();

private:
    void addLesson(const QString& name);
    void addExam(const QString& lesson, const QString& code,
                 const QString& keyA = QStringLiteral("ABCDE"));
    void addResult(const QString& lesson, const QString& code, int ogrNo);
    int count(const QString& sql, const QVariantList& values = {}) const;
    void openWindow();
    void fillDetail(const QString& lesson, const QString& code, const QString& keyA);
    // Looks up a named widget inside the window and stops the whole run with qFatal when it is
    // missing. A renamed objectName in the form then shows up at once, instead of as a null
    // pointer crash later.
    template <typename T> T* child(const QString& name) const {
        T* w = m_window->findChild<T*>(name);
        if (!w)
            qFatal("no child %s", qPrintable(name));
        return w;
    }
    // QPushButton::click emits clicked synchronously. The slot, any scripted dialog and the table
    // changes have all finished when this returns.
    void click(const QString& button) { child<QPushButton>(button)->click(); }
    // Moves the current record of the shared TSnvTanim table. btnDegistir and btnSil act on that
    // record, so it must be called before them.
    bool locateExam(const QString& lesson, const QString& code);

    // Owns the temporary folder that holds the Data directory. It is reset last in cleanup, so the
    // files are only removed after the database has closed.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    // Records every message and question the code under test shows, and hands out answers queued
    // with queueAnswer. messages() lists the texts in the order they were shown.
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    // Created on the first openWindow of a test and reused by later calls. Resetting it destroys
    // the sub-windows and the exam windows inside them.
    std::unique_ptr<QMdiArea> m_host;
    // A QPointer, because the sub-window deletes the exam window when it closes; the pointer then
    // reads null, which tests wait for with QTRY_VERIFY.
    QPointer<TKTTSNVFRM> m_window;
};

// Warnings from Qt fail the test. The database is created under "Data" in the temporary folder,
// and any startup error stops the case before lessons are added.
void KttDefinitionsTest::init() {
    failOnUnexpectedQtWarnings();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_dm = std::make_unique<TDM>(m_dir->filePath(QStringLiteral("Data")));
    QVERIFY2(m_dm->startupError().isEmpty(), qPrintable(m_dm->startupError()));
    // Two lessons are stored so that exam codes can be checked for uniqueness within one lesson
    // while being free in the other.
    addLesson(kChem);
    addLesson(kPhys);
}

// The host goes first, so the exam window, which holds a reference to *m_dm, is gone before TDM is
// destroyed. The folder goes last, after the database is closed.
void KttDefinitionsTest::cleanup() {
    m_host.reset();
    m_dm.reset();
    m_dialogs.reset();
    m_dir.reset();
}

// Writes straight into the lessons table through append, setValue and post, without any window, as
// seed data.
void KttDefinitionsTest::addLesson(const QString& name) {
    Table& t = *m_dm->TDersler();
    t.append();
    t.setValue(QStringLiteral("DersAdi"), name);
    t.post();
}

// Stores a complete exam directly. Its name is the code plus " DENEME", for example "7 DENEME",
// and MaxPuan is 100. The key defaults to "ABCDE" unless a test needs another one.
void KttDefinitionsTest::addExam(const QString& lesson, const QString& code, const QString& keyA) {
    Table& t = *m_dm->TSnvTanim();
    t.append();
    t.setValue(QStringLiteral("Ders"), lesson);
    t.setValue(QStringLiteral("SinavKd"), code);
    t.setValue(QStringLiteral("SinavAdi"), code + QStringLiteral(" DENEME"));
    t.setValue(QStringLiteral("CevapA"), keyA);
    t.setValue(QStringLiteral("MaxPuan"), 100);
    t.setValue(QStringLiteral("DY"), 4);
    t.post();
}

// A result row with only lesson, code and student number set. That is enough for the delete tests,
// which match results on Ders and SinavKd.
void KttDefinitionsTest::addResult(const QString& lesson, const QString& code, int ogrNo) {
    Table& t = *m_dm->TSnvSonuc();
    t.append();
    t.setValue(QStringLiteral("Ders"), lesson);
    t.setValue(QStringLiteral("SinavKd"), code);
    t.setValue(QStringLiteral("OgrNo"), ogrNo);
    t.post();
}

// Runs a scalar query against the database and returns it as int. The values are bound in order to
// the "?" placeholders, so lesson names with quotes need no escaping.
int KttDefinitionsTest::count(const QString& sql, const QVariantList& values) const {
    return m_dm->database()->scalar(sql, values).toInt();
}

// Each call adds a new exam window as a maximized sub-window of the same host.
void KttDefinitionsTest::openWindow() {
    // Inside an MDI area as in the program (a top-level window with a layout would make
    // the offscreen platform warn about size hints).
    if (!m_host) {
        m_host = std::make_unique<QMdiArea>();
        m_host->resize(1200, 800);
        m_host->show();
        m_host->activateWindow();
        // The host must be the active window, otherwise QApplication::focusWidget stays null and
        // the focus checks in the tests cannot pass.
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    }
    // The sub-window takes ownership of the window in addSubWindow. WA_DeleteOnClose makes
    // btnCikis delete both of them.
    m_window = new TKTTSNVFRM(*m_dm);
    QMdiSubWindow* sub = m_host->addSubWindow(m_window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    m_host->setActiveSubWindow(sub);
    QCOMPARE(m_window->objectName(), QStringLiteral("KTTSNVFRM"));
    // Every window opens on its list page; btnYeni and btnDegistir switch it to the detail page.
    QCOMPARE(m_window->currentPage(), int(TKTTSNVFRM::kListPage));
}

void KttDefinitionsTest::fillDetail(const QString& lesson, const QString& code,
                                    const QString& keyA) {
    auto* combo = child<QComboBox>(QStringLiteral("Ders"));
    // findText returns -1 for a lesson not in the list, and setCurrentIndex(-1) leaves the combo
    // empty. An empty lesson therefore gives a detail with no lesson chosen.
    combo->setCurrentIndex(combo->findText(lesson));
    // Guards the helper itself: a named lesson must have been found, and an empty one must have
    // left no choice.
    QCOMPARE(combo->currentIndex() >= 0, !lesson.isEmpty());
    child<QLineEdit>(QStringLiteral("SinavKd"))->setText(code);
    child<QLineEdit>(QStringLiteral("SinavAdi"))->setText(QStringLiteral("DENEME"));
    child<QLineEdit>(QStringLiteral("CevapA"))->setText(keyA);
}

bool KttDefinitionsTest::locateExam(const QString& lesson, const QString& code) {
    // The field list is separated by semicolons and matched against the values in the same order.
    // The result tells whether such an exam exists and was made current.
    return m_dm->TSnvTanim()->locate(QStringLiteral("Ders;SinavKd"), {lesson, code});
}

// The rows follow the order in which saving checks the fields: lesson, then code, then key, then
// duplicate code. Each row leaves the earliest failing check as the only message, together with
// the field that should get focus.
void KttDefinitionsTest::saveRefusesAnIncompleteExam_data() {
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("keyA");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // An exam "7" of the chemistry lesson exists, so the duplicate check has a match.
    QTest::newRow("everything empty: lesson first")
        << QString() << QString() << QString() << kLessonMissing << "Ders";
    // Code "7" would clash with the seeded exam, yet the missing lesson is reported. The lesson
    // check therefore runs before the duplicate check.
    QTest::newRow("no lesson, rest a duplicate") << QString() << "7"
                                                 << "ABC" << kLessonMissing << "Ders";
    QTest::newRow("no code, no key: code next")
        << kChem << QString() << QString() << kCodeMissing << "SinavKd";
    // A code made only of blanks counts as missing, so the code is judged after blanks are
    // removed.
    QTest::newRow("code of blanks") << kChem << "   "
                                    << "ABC" << kCodeMissing << "SinavKd";
    // A duplicate with no key reports the missing key, so the key check comes before the duplicate
    // check.
    QTest::newRow("duplicate without key: key next")
        << kChem << "7" << QString() << kKeyMissing << "CevapA";
    // With every field filled, the duplicate is reported and focus returns to the code box for a
    // new code.
    QTest::newRow("duplicate last") << kChem << "7"
                                    << "ABC" << duplicateMessage(kChem, "7") << "SinavKd";
}

// A refused save must leave no new row, keep the table in Insert, stay on the detail page and
// focus the faulty field. The same pending record must then save once it has been corrected.
void KttDefinitionsTest::saveRefusesAnIncompleteExam() {
    QFETCH(QString, lesson);
    QFETCH(QString, code);
    QFETCH(QString, keyA);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    addExam(kChem, QStringLiteral("7"));
    openWindow();
    // Counted after the seed exam exists, so the comparisons below only see rows added by the
    // window.
    const int before = count(QStringLiteral("select count(*) from SnvTanim"));

    click(QStringLiteral("btnYeni"));
    QCOMPARE(m_window->currentPage(), int(TKTTSNVFRM::kDetailPage));
    fillDetail(lesson, code, keyA);
    click(QStringLiteral("btnKaydet"));

    // Exactly one message is expected, so saving stops at the first failing check and reports
    // nothing more.
    QCOMPARE(m_dialogs->messages(), QStringList{message});
    QCOMPARE(count(QStringLiteral("select count(*) from SnvTanim")), before);
    QCOMPARE(m_dm->TSnvTanim()->state(), Table::State::Insert);
    QCOMPARE(m_window->currentPage(), int(TKTTSNVFRM::kDetailPage));
    // Focus moves through the event loop, so the check waits for it before the widget's name is
    // read.
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);

    // Mending the fault and saving again stores the exam.
    m_dialogs->clearShown();
    // Physics with code "8" clashes with nothing in any row, so this save must succeed and return
    // to the list.
    fillDetail(kPhys, QStringLiteral("8"), QStringLiteral("ABCDE"));
    click(QStringLiteral("btnKaydet"));
    QCOMPARE(m_dialogs->messages(), QStringList());
    QCOMPARE(m_window->currentPage(), int(TKTTSNVFRM::kListPage));
    QCOMPARE(count(QStringLiteral("select count(*) from SnvTanim")), before + 1);
}

// The last row proves that codes are compared exactly, quote included, and that a quote in the
// code does not break the lookup.
void KttDefinitionsTest::duplicateCodesAreRefusedPerLesson_data() {
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("stored");

    QTest::newRow("same code, same lesson") << kChem << "5" << false;
    QTest::newRow("same code, other lesson") << kPhys << "5" << true;
    QTest::newRow("other code, same lesson") << kChem << "6" << true;
    QTest::newRow("code differing in a quote") << kChem << "5'" << true;
}

void KttDefinitionsTest::duplicateCodesAreRefusedPerLesson() {
    QFETCH(QString, lesson);
    QFETCH(QString, code);
    QFETCH(bool, stored);

    addExam(kChem, QStringLiteral("5"));
    openWindow();
    click(QStringLiteral("btnYeni"));
    fillDetail(lesson, code, QStringLiteral("ACE"));
    click(QStringLiteral("btnKaydet"));

    const QString sql = QStringLiteral("select count(*) from SnvTanim where Ders=? and SinavKd=?");
    // One matching row whatever the outcome: a refused save leaves only the seeded exam, and an
    // accepted one adds a row for the new lesson and code.
    QCOMPARE(count(sql, {lesson, code}), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from SnvTanim")), stored ? 2 : 1);
    // A save that is accepted shows nothing at all, and a refused one shows only the duplicate
    // message for that lesson and code.
    QCOMPARE(m_dialogs->messages(),
             stored ? QStringList() : QStringList{duplicateMessage(lesson, code)});
}

void KttDefinitionsTest::editingOntoAnotherExamsCodeIsRefused() {
    addExam(kChem, QStringLiteral("1"));
    addExam(kChem, QStringLiteral("2"));
    openWindow();

    // Saving an exam unchanged is no duplicate of itself.
    QVERIFY(locateExam(kChem, QStringLiteral("2")));
    // Opens the located exam 2 in the detail page; its code is shown in the code box.
    click(QStringLiteral("btnDegistir"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("SinavKd"))->text(), QStringLiteral("2"));
    click(QStringLiteral("btnKaydet"));
    QCOMPARE(m_dialogs->messages(), QStringList());

    // Renaming it to the code of exam 1 would give the two exams one set of results.
    QVERIFY(locateExam(kChem, QStringLiteral("2")));
    // Exam 2 is located again before editing, so the edit targets it whichever record the earlier
    // save left current.
    click(QStringLiteral("btnDegistir"));
    child<QLineEdit>(QStringLiteral("SinavKd"))->setText(QStringLiteral("1"));
    click(QStringLiteral("btnKaydet"));
    QCOMPARE(m_dialogs->messages(), QStringList{duplicateMessage(kChem, QStringLiteral("1"))});
    // A refused edit keeps the record in Edit so the user can correct it. btnVazgec then drops the
    // change, and exam 2 keeps its code.
    QCOMPARE(m_dm->TSnvTanim()->state(), Table::State::Edit);
    click(QStringLiteral("btnVazgec"));
    QCOMPARE(count(QStringLiteral("select count(*) from SnvTanim where SinavKd='2'")), 1);
}

// A typed zero must be stored as 100, and any other value is stored as typed, fraction included.
void KttDefinitionsTest::maxPuanZeroIsStoredAs100_data() {
    QTest::addColumn<double>("typed");
    QTest::addColumn<double>("stored");
    QTest::newRow("zero") << 0.0 << 100.0;
    QTest::newRow("other value kept") << 85.5 << 85.5;
}

// The spin box value is written to the table as typed. Zero is replaced by 100 only when saving.
void KttDefinitionsTest::maxPuanZeroIsStoredAs100() {
    QFETCH(double, typed);
    QFETCH(double, stored);

    openWindow();
    click(QStringLiteral("btnYeni"));
    // A new exam starts with the full mark 100 and the net rule 4.
    QCOMPARE(child<QDoubleSpinBox>(QStringLiteral("MaxPuan"))->value(), 100.0);
    fillDetail(kChem, QStringLiteral("9"), QStringLiteral("ABCDEABCDE"));
    child<QDoubleSpinBox>(QStringLiteral("MaxPuan"))->setValue(typed);
    click(QStringLiteral("btnKaydet"));

    // No message is shown for either value, so a zero is not treated as an error to report.
    QCOMPARE(m_dialogs->messages(), QStringList());
    QCOMPARE(m_dm->database()
                 ->scalar(QStringLiteral("select MaxPuan from SnvTanim where SinavKd='9'"))
                 .toDouble(),
             stored);
    // The DY value the new exam starts with is stored even though the test never sets it.
    QCOMPARE(m_dm->database()
                 ->scalar(QStringLiteral("select DY from SnvTanim where SinavKd='9'"))
                 .toInt(),
             4);
}

// The same DateEdit instance is used again across edits, so the detail page keeps its widgets
// between records.
void KttDefinitionsTest::examDateMayStayEmpty() {
    openWindow();
    const QString dateSql = QStringLiteral("select SinavTar from SnvTanim where SinavKd='9'");
    click(QStringLiteral("btnYeni"));
    fillDetail(kChem, QStringLiteral("9"), QStringLiteral("ABC"));
    click(QStringLiteral("btnKaydet"));
    // An exam saved without a date stores NULL, not some default or invalid date.
    QVERIFY(m_dm->database()->scalar(dateSql).isNull());

    QVERIFY(locateExam(kChem, QStringLiteral("9")));
    click(QStringLiteral("btnDegistir"));
    auto* date = child<DateEdit>(QStringLiteral("SinavTar"));
    date->setDate(QDate(2026, 12, 15));
    click(QStringLiteral("btnKaydet"));
    // Read through the table rather than SQL, so the value the window posted is what the table
    // returns.
    QCOMPARE(m_dm->TSnvTanim()->asDate(QStringLiteral("SinavTar")), QDate(2026, 12, 15));

    // The Delete key empties the date again.
    click(QStringLiteral("btnDegistir"));
    date->setFocus();
    // With focus in the box, the Delete key clears the date. The following save then stores NULL
    // again.
    QTest::keyClick(date, Qt::Key_Delete);
    click(QStringLiteral("btnKaydet"));
    QVERIFY(m_dm->database()->scalar(dateSql).isNull());
}

// An invalid date in the stored column marks a row that must be refused with a message.
void KttDefinitionsTest::typedDatesAreUnderstoodOrRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored"); // invalid: refused
    QTest::newRow("dotted") << QStringLiteral("13.12.2026") << QDate(2026, 12, 13);
    QTest::newRow("digits only") << QStringLiteral("13122026") << QDate(2026, 12, 13);
    QTest::newRow("slashes") << QStringLiteral("13/12/2026") << QDate(2026, 12, 13);
    // The day comes before the month, and a two-digit year is placed in the 2000s, as the expected
    // value shows.
    QTest::newRow("short year") << QStringLiteral("1-2-27") << QDate(2027, 2, 1);
    QTest::newRow("no such day") << QStringLiteral("31.02.2026") << QDate();
    QTest::newRow("words") << QStringLiteral("yarın") << QDate();
    // A digits-only entry one digit short is refused rather than read some other way.
    QTest::newRow("seven digits") << QStringLiteral("1312202") << QDate();
}

// A known date is stored first through the table, so a refused entry can be shown to leave it
// untouched. Each typed form is then checked twice: when the box is left, and again when saving.
void KttDefinitionsTest::typedDatesAreUnderstoodOrRefused() {
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    addExam(kChem, QStringLiteral("9"), QStringLiteral("ABC"));
    const QDate before(2026, 1, 5);
    m_dm->TSnvTanim()->edit();
    m_dm->TSnvTanim()->setValue(QStringLiteral("SinavTar"), before);
    m_dm->TSnvTanim()->post();
    openWindow();
    QVERIFY(locateExam(kChem, QStringLiteral("9")));
    click(QStringLiteral("btnDegistir"));
    auto* date = child<DateEdit>(QStringLiteral("SinavTar"));
    // The stored date is shown as dd.MM.yyyy with leading zeros.
    QCOMPARE(date->text(), QStringLiteral("05.01.2026"));
    date->setFocus();
    date->selectAll();
    // selectAll followed by Backspace empties the box, so typeText starts from an empty text.
    QTest::keyClick(date, Qt::Key_Backspace);
    typeText(date, typed);
    QTest::keyClick(date, Qt::Key_Return); // as leaving the box
    if (stored.isValid()) {
        QCOMPARE(date->text(), stored.toString(QStringLiteral("dd.MM.yyyy")));
        QVERIFY(m_dialogs->messages().isEmpty());
    } else {
        // The refusal message is built by DateEdit from the typed text itself. The text stays in
        // the box so it can be corrected.
        QCOMPARE(m_dialogs->messages(), QStringList{DateEdit::notADateMessage(typed)});
        QCOMPARE(date->text(), typed); // kept for correcting
    }
    // Cleared so that only the messages from saving are compared below.
    m_dialogs->clearShown();
    click(QStringLiteral("btnKaydet"));
    const QDate inTable = m_dm->database()
                              ->scalar(QStringLiteral("select SinavTar from SnvTanim where "
                                                      "SinavKd='9'"))
                              .toDate();
    if (stored.isValid()) {
        QCOMPARE(inTable, stored);
        QVERIFY(m_dialogs->messages().isEmpty());
        // A successful save leaves the table in Browse; a refused one keeps it in Edit on the
        // detail page.
        QCOMPARE(m_dm->TSnvTanim()->state(), Table::State::Browse);
    } else {
        // Refused at saving too: the stored date stays, the record waits for a correction.
        QCOMPARE(m_dialogs->messages(), QStringList{DateEdit::notADateMessage(typed)});
        QCOMPARE(inTable, before);
        QCOMPARE(m_dm->TSnvTanim()->state(), Table::State::Edit);
        QCOMPARE(m_window->currentPage(), int(TKTTSNVFRM::kDetailPage));
    }
}

// Five results are seeded. Deleting chemistry exam "1" must remove only its two results and keep
// three: chemistry "2", physics "1", and chemistry "1 " with a trailing blank. The codes are
// therefore matched exactly, per lesson.
void KttDefinitionsTest::deleteRemovesExactlyThatExamsResults() {
    addExam(kChem, QStringLiteral("1"));
    addExam(kChem, QStringLiteral("2"));
    addExam(kPhys, QStringLiteral("1"));
    addResult(kChem, QStringLiteral("1"), 101);
    addResult(kChem, QStringLiteral("1"), 102);
    addResult(kChem, QStringLiteral("2"), 101);
    addResult(kPhys, QStringLiteral("1"), 101);
    addResult(kChem, QStringLiteral("1 "), 103);
    openWindow();

    QVERIFY(locateExam(kChem, QStringLiteral("1")));
    // The answer must be queued before the click, because the question is asked and answered while
    // the click runs.
    m_dialogs->queueAnswer(true);
    click(QStringLiteral("btnSil"));

    // The question text is recorded among the messages, and it is counted once as a Question.
    QCOMPARE(m_dialogs->messages(),
             QStringList{QStringLiteral("Kaydı Silinecek Onaylıyormusunuz")});
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Question), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from SnvTanim where Ders=? and SinavKd='1'"),
                   {kChem}),
             0);
    QCOMPARE(count(QStringLiteral("select count(*) from SnvTanim")), 2);
    QCOMPARE(count(QStringLiteral("select count(*) from SnvSonuc where Ders=? and SinavKd='1'"),
                   {kChem}),
             0);
    QCOMPARE(count(QStringLiteral("select count(*) from SnvSonuc")), 3);
    // The in-memory results table also holds three records, so it is refreshed after the delete,
    // not just the database.
    QCOMPARE(m_dm->TSnvSonuc()->recordCount(), 3);
}

void KttDefinitionsTest::deleteAnsweredNoKeepsEverything() {
    addExam(kChem, QStringLiteral("1"));
    addResult(kChem, QStringLiteral("1"), 101);
    openWindow();

    // Answering no keeps both the exam and its result.
    m_dialogs->queueAnswer(false);
    click(QStringLiteral("btnSil"));
    QCOMPARE(count(QStringLiteral("select count(*) from SnvTanim")), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from SnvSonuc")), 1);

    // With the list filtered down to nothing there is nothing to delete and nothing asked.
    m_dialogs->clearShown();
    auto* filter = child<QComboBox>(QStringLiteral("DersFiltre"));
    filter->setCurrentIndex(filter->findText(kPhys));
    // setCurrentIndex does not emit activated, so the filter is applied by calling the window
    // directly.
    m_window->applyLessonFilter(kPhys);
    QCOMPARE(m_dm->TSnvTanim()->recordCount(), 0);
    // The queued yes is never used: with no current record, btnSil asks nothing and deletes
    // nothing.
    m_dialogs->queueAnswer(true);
    click(QStringLiteral("btnSil"));
    QCOMPARE(m_dialogs->messages(), QStringList());
    QCOMPARE(count(QStringLiteral("select count(*) from SnvTanim")), 1);
}

// Only the letters A to E and '*' are accepted, and lower-case letters are raised in place. Any
// other character makes the whole text Invalid and leaves it unchanged, lower-case letters
// included, so "abf" stays "abf".
void KttDefinitionsTest::keyValidatorRaisesAndRefuses_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("result");

    QTest::newRow("upper letters") << "ABCDE*" << int(QValidator::Acceptable) << "ABCDE*";
    QTest::newRow("lower raised") << "abcde*" << int(QValidator::Acceptable) << "ABCDE*";
    QTest::newRow("empty") << "" << int(QValidator::Acceptable) << "";
    QTest::newRow("F refused") << "ABF" << int(QValidator::Invalid) << "ABF";
    QTest::newRow("lower f refused") << "abf" << int(QValidator::Invalid) << "abf";
    QTest::newRow("blank refused") << "A C" << int(QValidator::Invalid) << "A C";
    QTest::newRow("digit refused") << "A1" << int(QValidator::Invalid) << "A1";
    QTest::newRow("dotless i refused")
        << QStringLiteral("Aı") << int(QValidator::Invalid) << QStringLiteral("Aı");
}

void KttDefinitionsTest::keyValidatorRaisesAndRefuses() {
    QFETCH(QString, input);
    QFETCH(int, state);
    QFETCH(QString, result);
    KttKeyValidator validator;
    // The cursor is placed at the end of the input, as after typing. validate takes the text by
    // reference and may rewrite it.
    int pos = int(input.size());
    QCOMPARE(int(validator.validate(input, pos)), state);
    QCOMPARE(input, result);
}

// A stored lower-case key is shown in upper case, and saving it unchanged writes the upper-case
// form back.
void KttDefinitionsTest::typingIntoAKeyKeepsOnlyKeyLetters() {
    // A key brought in from a spreadsheet in lower case is shown (and kept) upper case.
    addExam(kChem, QStringLiteral("4"), QStringLiteral("abc*e"));
    openWindow();
    QVERIFY(locateExam(kChem, QStringLiteral("4")));
    click(QStringLiteral("btnDegistir"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("CevapA"))->text(), QStringLiteral("ABC*E"));
    click(QStringLiteral("btnKaydet"));
    QCOMPARE(m_dialogs->messages(), QStringList());
    // Only one exam exists, so the scalar query reads that exam's key.
    QCOMPARE(m_dm->database()->scalar(QStringLiteral("select CevapA from SnvTanim")).toString(),
             QStringLiteral("ABC*E"));

    click(QStringLiteral("btnYeni"));
    auto* key = child<QLineEdit>(QStringLiteral("CevapB"));
    key->setFocus();
    // Traced: a→A, b→B, f dropped, blank dropped, c→C, 1 dropped, * kept, E kept, e→E, ı dropped,
    // D kept. That gives "ABC*EED".
    typeText(key, QStringLiteral("abf c1*EeıD"));
    QCOMPARE(key->text(), QStringLiteral("ABC*EED"));
    QCOMPARE(key->maxLength(), 100);
    // Lower-case codes and names are kept upper case, Turkish i included.
    auto* code = child<QLineEdit>(QStringLiteral("SinavKd"));
    // The code box upper-cases with Turkish rules: i becomes dotted İ, where a locale-free toUpper
    // would give plain I.
    typeText(code, QStringLiteral("deneme-i"));
    QCOMPARE(code->text(), QStringLiteral("DENEME-İ"));
}

// The stored key "AFB" loads with its F. Typing "cx" at the end adds C and drops x, giving "AFBC".
// Backspace after F removes it, giving "ABC". A typed f is then still refused.
void KttDefinitionsTest::storedKeyWithStrayCharacterCanBeCorrected() {
    // A key stored earlier (from a spreadsheet, say) with a stray character can be corrected
    // around it and the stray one removed, but no new one added.
    addExam(kPhys, QStringLiteral("5"), QStringLiteral("AFB"));
    openWindow();
    QVERIFY(locateExam(kPhys, QStringLiteral("5")));
    click(QStringLiteral("btnDegistir"));
    auto* key = child<QLineEdit>(QStringLiteral("CevapA"));
    key->setFocus();
    key->end(false);
    typeText(key, QStringLiteral("cx"));
    QCOMPARE(key->text(), QStringLiteral("AFBC"));
    key->setCursorPosition(2);
    QTest::keyClick(key, Qt::Key_Backspace);
    QCOMPARE(key->text(), QStringLiteral("ABC"));
    typeText(key, QStringLiteral("f"));
    QCOMPARE(key->text(), QStringLiteral("ABC"));
}

void KttDefinitionsTest::lessonFilterShowsOneLessonAndClears() {
    addExam(kChem, QStringLiteral("1"));
    addExam(kChem, QStringLiteral("2"));
    addExam(kPhys, QStringLiteral("1"));
    openWindow();
    Table& exams = *m_dm->TSnvTanim();
    QCOMPARE(exams.recordCount(), 3);

    auto* filter = child<QComboBox>(QStringLiteral("DersFiltre"));
    const int index = filter->findText(kChem);
    QVERIFY(index >= 0);
    filter->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a mouse choice
    // would emit it.
    emit filter->activated(index);
    QVERIFY(exams.filtered());
    // The quote in the lesson name is doubled inside the filter text, so the name with its quote
    // stays one literal.
    QCOMPARE(exams.filter(), QStringLiteral("Ders = 'KİMYA''DA TEST'"));
    QCOMPARE(exams.recordCount(), 2);

    // The filter stays on the shared table; a new window shows which lesson it is.
    click(QStringLiteral("btnCikis"));
    // Closing deletes the window later, through the event loop, so the test waits until the
    // QPointer reads null.
    QTRY_VERIFY(m_window.isNull());
    openWindow();
    // The new window reads the filter from the shared table and shows its lesson in the box.
    QCOMPARE(child<QComboBox>(QStringLiteral("DersFiltre"))->currentText(), kChem);
    QCOMPARE(exams.recordCount(), 2);

    filter = child<QComboBox>(QStringLiteral("DersFiltre"));
    filter->setFocus();
    // The Delete key empties the box and switches the table's filter off, so all three exams show
    // again.
    QTest::keyClick(filter, Qt::Key_Delete);
    QCOMPARE(filter->currentIndex(), -1);
    QVERIFY(!exams.filtered());
    QCOMPARE(exams.recordCount(), 3);

    // A lesson chosen with the keyboard is applied when the box is left.
    filter->setCurrentIndex(filter->findText(kPhys));
    // Moving focus to the grid leaves the box, and the chosen lesson is applied then. The wait
    // lets the focus change be processed.
    child<QWidget>(QStringLiteral("Grid"))->setFocus();
    QTRY_VERIFY(exams.filtered());
    // This way of applying the filter writes the filter with no blanks around "=", unlike the
    // activated path above.
    QCOMPARE(exams.filter(), QStringLiteral("Ders='FİZİK TEST'"));
    QCOMPARE(exams.recordCount(), 1);

    // Another window switching the shared filter off empties the box.
    exams.setFiltered(false);
    // The window follows the table: when another caller switches the filter off, its box is
    // emptied.
    QCOMPARE(filter->currentIndex(), -1);
}

void KttDefinitionsTest::cancelAndCloseDropThePendingExam() {
    openWindow();
    click(QStringLiteral("btnYeni"));
    fillDetail(kChem, QStringLiteral("3"), QStringLiteral("AB"));
    // Cancelling drops the pending insert, returns to the list and leaves the table in Browse with
    // no row stored.
    click(QStringLiteral("btnVazgec"));
    QCOMPARE(m_window->currentPage(), int(TKTTSNVFRM::kListPage));
    QCOMPARE(m_dm->TSnvTanim()->state(), Table::State::Browse);
    QCOMPARE(count(QStringLiteral("select count(*) from SnvTanim")), 0);

    click(QStringLiteral("btnYeni"));
    fillDetail(kChem, QStringLiteral("3"), QStringLiteral("AB"));
    // Closing with an insert still pending cancels it too, rather than saving it.
    click(QStringLiteral("btnCikis"));
    QTRY_VERIFY(m_window.isNull());
    QCOMPARE(m_dm->TSnvTanim()->state(), Table::State::Browse);
    QCOMPARE(count(QStringLiteral("select count(*) from SnvTanim")), 0);
}

void KttDefinitionsTest::lessonWindowAddsAndDeletesLessons() {
    // The lesson window is used without an MDI host; its Insert, Post, Cancel and Delete actions
    // are triggered by name.
    TDersTan window(*m_dm);
    Table& lessons = *m_dm->TDersler();
    // The count includes the two seeded lessons, and the steps below come back to it: one lesson
    // added, one deleted.
    const int before = count(QStringLiteral("select count(*) from Dersler"));
    auto* name = window.findChild<QLineEdit*>(QStringLiteral("DersAdi"));
    QVERIFY(name);

    window.action(QStringLiteral("Insert"))->trigger();
    QCOMPARE(lessons.state(), Table::State::Insert);
    typeText(name, QStringLiteral("BİYOLOJİ TEST"));
    window.action(QStringLiteral("Post"))->trigger();
    QCOMPARE(lessons.state(), Table::State::Browse);
    QCOMPARE(count(QStringLiteral("select count(*) from Dersler where DersAdi='BİYOLOJİ TEST'")),
             1);

    window.action(QStringLiteral("Insert"))->trigger();
    typeText(name, QStringLiteral("YARIM"));
    // Cancel drops the half-typed lesson, so only the added lesson has raised the count.
    window.action(QStringLiteral("Cancel"))->trigger();
    QCOMPARE(count(QStringLiteral("select count(*) from Dersler")), before + 1);

    // Deleting asks nothing and leaves exams of the lesson alone.
    addExam(kPhys, QStringLiteral("1"));
    // The physics lesson is made current so that Delete removes it. Its exam was added just
    // before, to show that exams are not removed with it.
    QVERIFY(lessons.locate(QStringLiteral("DersAdi"), {kPhys}));
    window.action(QStringLiteral("Delete"))->trigger();
    QCOMPARE(m_dialogs->messages(), QStringList());
    QCOMPARE(count(QStringLiteral("select count(*) from Dersler where DersAdi=?"), {kPhys}), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from SnvTanim where Ders=?"), {kPhys}), 1);

    // Closing drops a half-typed lesson.
    window.action(QStringLiteral("Insert"))->trigger();
    typeText(name, QStringLiteral("YARIM"));
    // reject closes the window and cancels the pending insert. The count is back to before: plus
    // one added, minus one deleted.
    window.reject();
    QCOMPARE(lessons.state(), Table::State::Browse);
    QCOMPARE(count(QStringLiteral("select count(*) from Dersler")), before);
}

void KttDefinitionsTest::importButtonOpensTheKeyImportModally() {
    openWindow();
    QString opened;
    // The modal window is closed from inside its own event loop as soon as it runs.
    QTimer::singleShot(0, this, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = modal->objectName();
            modal->close();
        }
    });
    click(QStringLiteral("btnExcel"));
    QCOMPARE(opened, QStringLiteral("ExcelToSnv"));
    QVERIFY(!m_window.isNull());
    // After the import window closes, the exam window is still open and back on its list page.
    QCOMPARE(m_window->currentPage(), int(TKTTSNVFRM::kListPage));
}

// QTEST_MAIN creates the application. The moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(KttDefinitionsTest)
#include "KttDefinitionsTest.moc"
