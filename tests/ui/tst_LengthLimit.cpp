// A text longer than its field is refused where it is typed, with a note, not cut silently.

#include "FieldBinder.h"
#include "FieldNotice.h"
#include "LengthLimit.h"
#include "QtWarningGuard.h"
#include "TDM.h"
#include "Table.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TestLengthLimit : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnUnexpectedQtWarnings(); }
    void typingOrPastingPastTheFieldSaysSoAtTheEdit_data();
    void typingOrPastingPastTheFieldSaysSoAtTheEdit();
    void boundEditsTakeTheirFieldsSize();
};

void TestLengthLimit::typingOrPastingPastTheFieldSaysSoAtTheEdit_data() {
    QTest::addColumn<bool>("paste");
    QTest::newRow("typed") << false;
    QTest::newRow("pasted") << true;
}

void TestLengthLimit::typingOrPastingPastTheFieldSaysSoAtTheEdit() {
    QFETCH(bool, paste);
    QLineEdit edit;
    LengthLimit::apply(&edit, 5);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, QStringLiteral("ABCD"));
    QVERIFY(!FieldNotice::label(&edit)); // within the limit: no note
    if (paste) {
        QApplication::clipboard()->setText(QStringLiteral("EFGH"));
        edit.paste();
    } else {
        QTest::keyClicks(&edit, QStringLiteral("EF"));
    }
    QCOMPARE(edit.text(), QStringLiteral("ABCDE"));
    // The note is drawn in the window and lets clicks through (no tooltip window that
    // swallows the next click).
    QLabel* note = FieldNotice::label(&edit);
    QVERIFY(note && note->isVisible());
    QVERIFY(note->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(note->text(), LengthLimit::message(5));
}

void TestLengthLimit::boundEditsTakeTheirFieldsSize() {
    QTemporaryDir dir;
    TDM dm(dir.filePath(QStringLiteral("Data")));
    FieldBinder binder(dm.TSnvTanim());
    QLineEdit code;
    binder.bind(&code, QStringLiteral("SinavKd"));
    QCOMPARE(code.maxLength(), 30);
}

QTEST_MAIN(TestLengthLimit)
#include "tst_LengthLimit.moc"
