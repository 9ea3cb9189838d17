// Decimal boxes read "3,3" and "3.3" alike; anything else is refused beside the box and the
// value stays. Notes at a field never take the click meant for the next one.

#include "DecimalSpinBox.h"
#include "FieldNotice.h"
#include "ProgramLocale.h"
#include "QtWarningGuard.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class TestDecimalSpinBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ProgramLocale::install(); }
    void init() { failOnUnexpectedQtWarnings(); }
    void typedTextsBecomeTheirNumberOrAreRefused_data();
    void typedTextsBecomeTheirNumberOrAreRefused();
    void valuesAreShownWithTheTurkishComma();
    void aNoteLetsTheNextClickThrough();
};

void TestDecimalSpinBox::typedTextsBecomeTheirNumberOrAreRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "3,3" << true << 3.3;
    QTest::newRow("dot") << "3.3" << true << 3.3;
    QTest::newRow("three decimals, dot") << "0.125" << true << 0.125;
    QTest::newRow("whole") << "40" << true << 40.0;
    QTest::newRow("negative with comma") << "-0,5" << true << -0.5;
    QTest::newRow("leading separator") << ",75" << true << 0.75;
    QTest::newRow("thousands and decimals") << "1.234,5" << false << 7.0;
    QTest::newRow("two dots") << "1.2.3" << false << 7.0;
    QTest::newRow("letters") << "3,3a" << false << 7.0;
    QTest::newRow("exponent") << "1e3" << false << 7.0;
    QTest::newRow("more decimals than kept") << "1,2345" << false << 7.0;
    QTest::newRow("out of range") << "20000000" << false << 7.0;
}

void TestDecimalSpinBox::typedTextsBecomeTheirNumberOrAreRefused() {
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(double, value);
    QWidget window; // no layout: the offscreen platform warns about a top level's size hints
    auto* box = new DecimalSpinBox(&window);
    box->setGeometry(10, 10, 150, 28);
    box->setDecimals(3);
    box->setRange(-1e7, 1e7);
    box->setValue(7);
    auto* next = new QLineEdit(&window);
    next->setGeometry(10, 50, 150, 28);
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList refused;
    connect(box, &DecimalSpinBox::refused, this, [&](const QString& t) { refused << t; });

    box->setFocus();
    box->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(box->findChild<QLineEdit*>(), typed);
    QCOMPARE(box->findChild<QLineEdit*>()->text(), typed); // nothing swallowed while typing
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->value(), value);
    if (taken) {
        QVERIFY(refused.isEmpty());
        return;
    }
    QTRY_COMPARE(refused, QStringList{typed});
    QLabel* note = FieldNotice::label(box);
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), DecimalSpinBox::refusalMessage(typed));
    QCOMPARE(box->findChild<QLineEdit*>()->text(),
             QStringLiteral("7,000")); // the old value, unchanged
}

void TestDecimalSpinBox::valuesAreShownWithTheTurkishComma() {
    DecimalSpinBox box;
    box.setDecimals(3);
    box.setRange(-1e7, 1e7);
    box.setValue(1756);
    QCOMPARE(box.text(), QStringLiteral("1756,000")); // no grouping: it reads back the same
    box.setValue(-0.5);
    QCOMPARE(box.text(), QStringLiteral("-0,500"));
}

void TestDecimalSpinBox::aNoteLetsTheNextClickThrough() {
    QWidget window;
    auto* first = new QLineEdit(&window);
    first->setGeometry(10, 10, 200, 28);
    auto* next = new QLineEdit(&window);
    next->setGeometry(10, 40, 200, 28);
    window.resize(220, 120); // no room beside the field: the note covers the next one
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    FieldNotice::show(first, QStringLiteral("Bu alana en fazla 30 karakter yazılabilir."));
    QLabel* note = FieldNotice::label(first);
    QVERIFY(note->isVisible());
    // A click where the note lies, over the next field, reaches that field.
    const QPoint at = note->geometry().center();
    QVERIFY(next->geometry().contains(at));
    first->setFocus();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(next->hasFocus());
    QTest::keyClicks(next, QStringLiteral("abc"));
    QCOMPARE(next->text(), QStringLiteral("abc"));
    QCOMPARE(first->text(), QString());
}

QTEST_MAIN(TestDecimalSpinBox)
#include "tst_DecimalSpinBox.moc"
