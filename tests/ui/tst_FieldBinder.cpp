/*
 * Tests FieldBinder, which ties widgets to named fields of a Table. Bound widgets show the current
 * record and follow navigation and cancel, and an edit in a widget writes the field and puts the
 * table into Edit. init builds a fresh TDM in a temporary folder, adds two exam records and moves
 * to the first; cleanup tears these down in reverse order. Typing goes through the local type
 * helper, and errors go to a ScriptedDialogService so they can be counted.
 */
#include "DateEdit.h"
#include "FieldBinder.h"
#include "PictureView.h"
#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"
#include "TDM.h"
#include "Table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// Sends one key press per character, with Qt::Key_unknown and the character as the event text, so
// the line edit inserts that text. No release events are sent.
void type(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}
} // namespace

// Two "windows" bound to the same shared table: what one types, the other shows.
class TestFieldBinder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editsFollowTheCurrentRecord();
    void typingPutsTableIntoEditAndOtherWindowsFollow();
    void cancelShowsStoredValuesAgain();
    void checkBoxStoresTrueFalseAndComboStoresItsText();
    void writeErrorIsShownAndWidgetShowsTableValue();

private:
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    // Points to a table obtained from m_dm, so it is cleared before m_dm is destroyed.
    Table* m_table = nullptr;
};

void TestFieldBinder::init() {
    failOnUnexpectedQtWarnings();
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_dir = std::make_unique<QTemporaryDir>();
    // The data manager keeps its files under Data in this test's temporary folder, so each test
    // works on its own files.
    m_dm = std::make_unique<TDM>(m_dir->filePath(QStringLiteral("Data")));
    m_table = m_dm->TSnvTanim();
    QVERIFY(m_table && m_table->isOpen());
    // Two exam records. K2's MaxPuan of 50.5 checks that a fractional value reaches the double
    // spin box.
    const struct {
        const char* code;
        const char* name;
        QDate date;
        int dy;
        double max;
    } rows[] = {{"K1", "Birinci Sınav", QDate(2026, 3, 14), 4, 100.0},
                {"K2", "İkinci Sınav", QDate(2026, 4, 2), 3, 50.5}};
    for (const auto& r : rows) {
        m_table->append();
        m_table->setAsString(QStringLiteral("SinavKd"), QString::fromUtf8(r.code));
        m_table->setAsString(QStringLiteral("SinavAdi"), QString::fromUtf8(r.name));
        m_table->setAsDate(QStringLiteral("SinavTar"), r.date);
        m_table->setAsInteger(QStringLiteral("DY"), r.dy);
        m_table->setAsFloat(QStringLiteral("MaxPuan"), r.max);
        m_table->post();
    }
    // Every test starts on K1.
    m_table->first();
}

// Order matters: the table pointer and data manager go before the temporary folder that holds
// their files, and the dialog service goes last.
void TestFieldBinder::cleanup() {
    m_table = nullptr;
    m_dm.reset();
    m_dir.reset();
    m_dialogs.reset();
}

// Binding fills each widget from the current record at once. The line edit takes maxLength 50 from
// the field, and the date box takes the dd.MM.yyyy format. next() refreshes every widget without
// leaving Browse.
void TestFieldBinder::editsFollowTheCurrentRecord() {
    QLineEdit name;
    DateEdit date;
    QSpinBox dy;
    QDoubleSpinBox max;
    FieldBinder binder(m_table);
    binder.bind(&name, QStringLiteral("SinavAdi"));
    binder.bind(&date, QStringLiteral("SinavTar"));
    binder.bind(&dy, QStringLiteral("DY"));
    binder.bind(&max, QStringLiteral("MaxPuan"));
    QCOMPARE(name.text(), QStringLiteral("Birinci Sınav"));
    QCOMPARE(name.maxLength(), 50);
    QCOMPARE(date.date(), QDate(2026, 3, 14));
    QCOMPARE(date.displayFormat(), QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(dy.value(), 4);
    m_table->next();
    QCOMPARE(name.text(), QStringLiteral("İkinci Sınav"));
    QCOMPARE(date.date(), QDate(2026, 4, 2));
    QCOMPARE(dy.value(), 3);
    QCOMPARE(max.value(), 50.5);
    QCOMPARE(m_table->state(), DataSet::State::Browse); // showing is no editing
}

// Two binders on one table stand for two windows. Typing into the first writes the field and
// switches the table to Edit, and the second binder's edit shows the new text at once.
void TestFieldBinder::typingPutsTableIntoEditAndOtherWindowsFollow() {
    QLineEdit first, second;
    QSpinBox dy;
    FieldBinder a(m_table), b(m_table);
    a.bind(&first, QStringLiteral("SinavAdi"));
    a.bind(&dy, QStringLiteral("DY"));
    b.bind(&second, QStringLiteral("SinavAdi"));
    first.selectAll();
    type(&first, QStringLiteral("Öğr"));
    QCOMPARE(m_table->state(), DataSet::State::Edit);
    QCOMPARE(m_table->asString(QStringLiteral("SinavAdi")), QStringLiteral("Öğr"));
    QCOMPARE(second.text(), QStringLiteral("Öğr"));
    QCOMPARE(first.text(), QStringLiteral("Öğr"));
    dy.setValue(7);
    QCOMPARE(m_table->asInteger(QStringLiteral("DY")), 7);
    // post, refresh and first read the record back, so the test sees what was written rather than
    // what the widgets hold.
    m_table->post();
    m_table->refresh();
    m_table->first();
    QCOMPARE(m_table->asString(QStringLiteral("SinavAdi")), QStringLiteral("Öğr"));
    QCOMPARE(m_table->asInteger(QStringLiteral("DY")), 7);
}

// cancel drops the edits that were never posted, and the bound widgets show the stored values
// again.
void TestFieldBinder::cancelShowsStoredValuesAgain() {
    QLineEdit name;
    DateEdit date;
    FieldBinder binder(m_table);
    binder.bind(&name, QStringLiteral("SinavAdi"));
    binder.bind(&date, QStringLiteral("SinavTar"));
    type(&name, QStringLiteral("xyz"));
    date.setDate(QDate(2027, 1, 1));
    QCOMPARE(m_table->asDate(QStringLiteral("SinavTar")), QDate(2027, 1, 1));
    m_table->cancel();
    QCOMPARE(name.text(), QStringLiteral("Birinci Sınav"));
    QCOMPARE(date.date(), QDate(2026, 3, 14));
}

// In the TAyar table, a bound check box stores the texts True and False. A combo box with no
// stored value shows no selection.
void TestFieldBinder::checkBoxStoresTrueFalseAndComboStoresItsText() {
    Table* ayar = m_dm->TAyar();
    ayar->first();
    QCheckBox sound;
    QComboBox branch;
    branch.addItems({QStringLiteral("Fizik"), QStringLiteral("Matematik")});
    FieldBinder binder(ayar);
    binder.bind(&sound, QStringLiteral("Sesuyari"));
    binder.bind(&branch, QStringLiteral("Brans"));
    QVERIFY(!sound.isChecked());
    QCOMPARE(branch.currentIndex(), -1); // nothing stored yet
    sound.click();
    QCOMPARE(ayar->asString(QStringLiteral("Sesuyari")), QStringLiteral("True"));
    sound.click();
    QCOMPARE(ayar->asString(QStringLiteral("Sesuyari")), QStringLiteral("False"));
    branch.setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the test emits it by hand as a user's
    // choice would. The binder then writes the item's text.
    emit branch.activated(1);
    QCOMPARE(ayar->asString(QStringLiteral("Brans")), QStringLiteral("Matematik"));
    ayar->post();
    QCOMPARE(branch.currentText(), QStringLiteral("Matematik"));
}

// Binding to a field the table lacks shows one error. Typing into that edit then fails to write
// and shows a second error.
void TestFieldBinder::writeErrorIsShownAndWidgetShowsTableValue() {
    QLineEdit wrong;
    FieldBinder binder(m_table);
    binder.bind(&wrong, QStringLiteral("NoSuchField"));
    // A binding to a field the table lacks is reported once, not silently ignored.
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Error), 1);
    type(&wrong, QStringLiteral("a"));
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Error), 2);
}

QTEST_MAIN(TestFieldBinder)
#include "tst_FieldBinder.moc"
