/*
 * Checks that ActionGuard::run and ActionGuard::wrap catch an error thrown by an action, show its
 * text once through the dialog service, and let later actions run. It also checks that a
 * ScriptedDialogService stands as DialogService::instance() for as long as it lives. Each test
 * makes one on the stack; it records each dialog that is asked for and answers from queued values.
 * init makes any unexpected Qt warning fail the test, and the data rows choose what kind of value
 * the action throws.
 */
#include "ActionGuard.h"
#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"

#include <QPushButton>
#include <QTest>
#include <stdexcept>

class TestActionGuard : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnUnexpectedQtWarnings(); }
    void errorTextIsShownAndProgramGoesOn_data();
    void errorTextIsShownAndProgramGoesOn();
    void actionWithoutErrorShowsNothing();
    void wrappedSlotOnButtonCatchesError();
    void scriptedAnswersComeInOrderThenDefault();
    void scriptedServiceRestoresPreviousOnDestruction();
};

// Kinds 0 and 1 throw standard exceptions that carry the expected text. Kind 2 throws an int, for
// which the guard shows its own fixed Turkish text.
void TestActionGuard::errorTextIsShownAndProgramGoesOn_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("runtime_error") << 0 << QStringLiteral("Tablo kilitli: SnvSonuc");
    QTest::newRow("logic_error") << 1 << QStringLiteral("Geçersiz işlem");
    QTest::newRow("not an exception") << 2 << QStringLiteral("Beklenmeyen bir hata oluştu.");
}

void TestActionGuard::errorTextIsShownAndProgramGoesOn() {
    QFETCH(int, kind);
    QFETCH(QString, expected);
    ScriptedDialogService dialogs;
    bool reachedAfterError = false;
    // run returns false when the action threw and true when it finished. The parent widget may be
    // null here.
    const bool ok = ActionGuard::run(nullptr, [&] {
        if (kind == 0)
            throw std::runtime_error(expected.toStdString());
        if (kind == 1)
            throw std::logic_error(expected.toStdString());
        throw 42;
        reachedAfterError = true;
    });
    QVERIFY(!ok);
    QVERIFY(!reachedAfterError);
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 1);
    QCOMPARE(dialogs.lastMessage(), expected);
    // The next action runs normally.
    QVERIFY(ActionGuard::run(nullptr, [] {}));
    // The successful second run added no dialog, so the list still holds only the error from the
    // first run.
    QCOMPARE(dialogs.shown().size(), 1);
}

void TestActionGuard::actionWithoutErrorShowsNothing() {
    ScriptedDialogService dialogs;
    int calls = 0;
    QVERIFY(ActionGuard::run(nullptr, [&] { ++calls; }));
    QCOMPARE(calls, 1);
    QVERIFY(dialogs.shown().isEmpty());
}

// wrap turns the action into a slot for connect. Each click throws and each throw is caught, so
// the message is recorded twice and the button keeps working.
void TestActionGuard::wrappedSlotOnButtonCatchesError() {
    ScriptedDialogService dialogs;
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, &button,
                     ActionGuard::wrap(&button, [] { throw std::runtime_error("kayıt yok"); }));
    button.click();
    button.click();
    QCOMPARE(dialogs.messages(),
             QStringList({QStringLiteral("kayıt yok"), QStringLiteral("kayıt yok")}));
}

// Answers are taken in queue order across confirm and question alike: true for "bir" and false for
// "iki". The queue is then empty, so "üç" gets the default answer, false here, until
// setDefaultAnswer(true) makes "dört" true.
void TestActionGuard::scriptedAnswersComeInOrderThenDefault() {
    ScriptedDialogService dialogs;
    dialogs.queueAnswer(true);
    dialogs.queueAnswer(false);
    dialogs.queueFileName(QStringLiteral("/tmp/a.zip"));
    QVERIFY(DialogService::instance().confirm(nullptr, {}, QStringLiteral("bir")));
    QVERIFY(!DialogService::instance().question(nullptr, {}, QStringLiteral("iki")));
    QVERIFY(!DialogService::instance().confirm(nullptr, {}, QStringLiteral("üç")));
    dialogs.setDefaultAnswer(true);
    QVERIFY(DialogService::instance().question(nullptr, {}, QStringLiteral("dört")));
    // The single queued file name answers saveFileName. openFileName then finds the queue empty
    // and gets an empty text.
    QCOMPARE(DialogService::instance().saveFileName(nullptr, {}, {}, QStringLiteral("Zip (*.zip)"),
                                                    QStringLiteral("zip")),
             QStringLiteral("/tmp/a.zip"));
    QVERIFY(DialogService::instance().openFileName(nullptr, {}, {}, {}).isEmpty());
    QCOMPARE(dialogs.messages(), QStringList({QStringLiteral("bir"), QStringLiteral("iki"),
                                              QStringLiteral("üç"), QStringLiteral("dört")}));
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::SaveFile), 1);
    // Entry 4 is the save dialog, recorded after the four questions, and its text field holds the
    // filter.
    QCOMPARE(dialogs.shown().at(4).text, QStringLiteral("Zip (*.zip)"));
}

// Each ScriptedDialogService installs itself as the instance and, when destroyed, puts back the
// one it replaced. Nested services therefore unwind like a stack back to the original.
void TestActionGuard::scriptedServiceRestoresPreviousOnDestruction() {
    DialogService* before = &DialogService::instance();
    {
        ScriptedDialogService outer;
        {
            ScriptedDialogService inner;
            QCOMPARE(&DialogService::instance(), static_cast<DialogService*>(&inner));
        }
        QCOMPARE(&DialogService::instance(), static_cast<DialogService*>(&outer));
    }
    QCOMPARE(&DialogService::instance(), before);
}

QTEST_MAIN(TestActionGuard)
#include "tst_ActionGuard.moc"
