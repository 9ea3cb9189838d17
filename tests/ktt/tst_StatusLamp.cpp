// The reading windows' status lamp follows each scan tick, except a tick whose frame has
// height zero: that tick gives no verdict and the lamp keeps its state.

#include "QtWarningGuard.h"
#include "StatusLamp.h"

#include <QtTest>

class TestStatusLamp : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnUnexpectedQtWarnings(); }
    void followsTheTicksAndKeepsItsStateOnAZeroHeightFrame_data();
    void followsTheTicksAndKeepsItsStateOnAZeroHeightFrame();
};

using Frame = StatusLamp::Frame;
Q_DECLARE_METATYPE(StatusLamp::Frame)

void TestStatusLamp::followsTheTicksAndKeepsItsStateOnAZeroHeightFrame_data() {
    QTest::addColumn<bool>("litBefore");
    QTest::addColumn<StatusLamp::Frame>("frame");
    QTest::addColumn<bool>("litAfter");
    QTest::newRow("sheet lights") << false << Frame::Sheet << true;
    QTest::newRow("no sheet darkens") << true << Frame::NoSheet << false;
    QTest::newRow("zero height keeps lit") << true << Frame::ZeroHeight << true;
    QTest::newRow("zero height keeps dark") << false << Frame::ZeroHeight << false;
}

void TestStatusLamp::followsTheTicksAndKeepsItsStateOnAZeroHeightFrame() {
    QFETCH(bool, litBefore);
    QFETCH(StatusLamp::Frame, frame);
    QFETCH(bool, litAfter);
    StatusLamp lamp;
    lamp.setLit(litBefore);
    lamp.showFrame(frame);
    QCOMPARE(lamp.isLit(), litAfter);
}

QTEST_MAIN(TestStatusLamp)
#include "tst_StatusLamp.moc"
