// The program's date box: typed forms, the refusal of text that is no date, and a
// Turkish calendar that opens where the user expects it.

#include "DateEdit.h"
#include "DateText.h"
#include "ProgramLocale.h"
#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"

#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

// Runs the date box tests under the program's locale, which initTestCase installs once. init makes
// unexpected Qt warnings fail each test.
class TestDateEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ProgramLocale::install(); }
    void init() { failOnUnexpectedQtWarnings(); }

    void parsesTheFormsPeopleType_data();
    void parsesTheFormsPeopleType();
    void leavingTheBoxShowsTheDateOrSaysWhy();
    void calendarIsTurkishAndOpensAtTodayOrTheDate();
    void pickingADayFillsTheBox();
};

// Each row gives the typed text and the expected date, or an invalid QDate for text that is
// refused. Short and missing years are read against the reference date of 1 June 2026, so "131226"
// and "13.12" both give 13 December 2026. "01.01.1900" counts as no date, like empty text.
void TestDateEdit::parsesTheFormsPeopleType_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: not a date
    const QDate none;
    QTest::newRow("dotted") << "13.12.2026" << QDate(2026, 12, 13);
    QTest::newRow("one-digit parts") << "1.2.2026" << QDate(2026, 2, 1);
    QTest::newRow("digits only") << "13122026" << QDate(2026, 12, 13);
    QTest::newRow("six digits") << "131226" << QDate(2026, 12, 13);
    QTest::newRow("slashes") << "13/12/2026" << QDate(2026, 12, 13);
    QTest::newRow("dashes, short year") << "13-12-26" << QDate(2026, 12, 13);
    QTest::newRow("spaces around") << "  05.01.2027 " << QDate(2027, 1, 5);
    QTest::newRow("no year: this year") << "13.12" << QDate(2026, 12, 13);
    QTest::newRow("empty") << "" << none;
    QTest::newRow("31 February") << "31.02.2026" << none;
    QTest::newRow("month 13") << "01.13.2026" << none;
    QTest::newRow("the old empty marker") << "01.01.1900" << none;
    QTest::newRow("letters") << "13.Ara.2026" << none;
    QTest::newRow("seven digits") << "1312202" << none;
    QTest::newRow("year first") << "2026.12.13" << none;
    QTest::newRow("three-digit year") << "13.12.202" << none;
}

void TestDateEdit::parsesTheFormsPeopleType() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // The reference date is passed in, so the rows do not depend on today's date.
    QCOMPARE(DateText::parse(text, QDate(2026, 6, 1)), date);
}

// Eight typed digits followed by Return are reformatted as dd.MM.yyyy and emit dateChanged once,
// with no dialog.
void TestDateEdit::leavingTheBoxShowsTheDateOrSaysWhy() {
    ScriptedDialogService dialogs;
    DateEdit edit;
    QSignalSpy changed(&edit, &DateEdit::dateChanged);
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("13122026"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.text(), QStringLiteral("13.12.2026"));
    QCOMPARE(edit.date(), QDate(2026, 12, 13));
    QCOMPARE(changed.size(), 1);
    QVERIFY(dialogs.messages().isEmpty());

    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("32.12.2026"));
    QTest::keyClick(&edit, Qt::Key_Return);
    // An impossible day shows notADateMessage with the typed text as the only dialog and leaves
    // the date invalid.
    QCOMPARE(dialogs.messages(), QStringList{DateEdit::notADateMessage("32.12.2026")});
    QVERIFY(!edit.hasValidDate());
    QVERIFY(!edit.date().isValid());
    QCOMPARE(changed.size(), 1); // a non-date is no change to "unset"
    // Said once: pressing Enter again on the same text does not repeat it, check() does.
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(dialogs.messages().size(), 1);
    // check() repeats the message and returns false while the box holds a non-date.
    QVERIFY(!edit.check());
    QCOMPARE(dialogs.messages().size(), 2);

    QTest::keyClick(&edit, Qt::Key_Delete); // empties the box: the date is unset
    QVERIFY(edit.isEmpty());
    // An empty box is an accepted state: check() passes and dateChanged is emitted with an invalid
    // date.
    QVERIFY(edit.check());
    QCOMPARE(changed.size(), 2);
    QVERIFY(!changed.last().at(0).toDate().isValid());
}

// The popup calendar starts its weeks on Monday and takes Turkish month and day names from the
// installed locale.
void TestDateEdit::calendarIsTurkishAndOpensAtTodayOrTheDate() {
    DateEdit edit;
    edit.show();
    QCalendarWidget* calendar = edit.calendar();
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
    QCOMPARE(calendar->locale().monthName(12), QStringLiteral("Aralık"));
    QCOMPARE(calendar->locale().dayName(1, QLocale::ShortFormat), QStringLiteral("Pzt"));

    edit.openCalendar(); // empty box: today, not 1900
    const QDate today = QDate::currentDate();
    QCOMPARE(calendar->yearShown(), today.year());
    QCOMPARE(calendar->monthShown(), today.month());
    QVERIFY(calendar->isVisible());
    // Hiding the popup's window closes it, so the next openCalendar starts from a closed calendar.
    calendar->window()->hide();

    // With a date set, the calendar opens on that month and selects that day.
    edit.setDate(QDate(2024, 3, 9));
    edit.openCalendar();
    QCOMPARE(calendar->yearShown(), 2024);
    QCOMPARE(calendar->monthShown(), 3);
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 9));
    calendar->window()->hide();
}

// A click on a day in the open calendar closes the popup, writes the date as dd.MM.yyyy and emits
// dateChanged once.
void TestDateEdit::pickingADayFillsTheBox() {
    DateEdit edit;
    QSignalSpy changed(&edit, &DateEdit::dateChanged);
    edit.show();
    edit.openCalendar();
    emit edit.calendar()->clicked(QDate(2026, 12, 13));
    QVERIFY(!edit.calendar()->isVisible());
    QCOMPARE(edit.text(), QStringLiteral("13.12.2026"));
    QCOMPARE(changed.size(), 1);
}

QTEST_MAIN(TestDateEdit)
#include "tst_DateEdit.moc"
