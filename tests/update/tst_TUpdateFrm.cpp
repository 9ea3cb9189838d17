/*
 * GUI tests of TUpdateFrm, started from a shown main window against a published release. The three
 * cases are an offered update that installs and restarts, a check that finds nothing new, and a
 * download that fails verification. Each test waits for the form's done or checkFinished signal,
 * inspects what the form showed at that moment, then waits for it to delete itself. Quitting is
 * replaced by a counter, and dialogs are captured by ScriptedDialogService.
 */
#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"
#include "TUpdateFrm.h"
#include "UpdateRelease.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// Upper bound for one signal wait, not an expected duration.
constexpr int kWaitMs = 20000;

// The form's state captured when done fires, before the form closes. A value of -1 marks a bar
// that was never read.
struct Seen {
    bool visible = false;
    bool modal = false;
    QString status;
    QString file;
    int overall = -1;
    int overallMax = -1;
    int fileBar = -1;
};
} // namespace

class TestTUpdateFrm : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test, so any unexpected Qt warning fails it.
    void init() { failOnUnexpectedQtWarnings(); }
    void offeredUpdateShowsTheWindowInstallsAndRestarts();
    void windowStaysHiddenWhenNothingIsOffered();
    void downloadErrorShowsItsMessageClosesAndTheProgramRunsOn();
};

void TestTUpdateFrm::offeredUpdateShowsTheWindowInstallsAndRestarts() {
    UpdateRelease r;
    QVERIFY(r.publish(2));
    QMainWindow main;
    main.show();
    int quits = 0;
    QPointer<TUpdateFrm> frm = TUpdateFrm::startCheck(&main, r.config(1));
    // The quit callback is replaced by a counter, so the test keeps running and can count quits.
    frm->setQuit([&] { ++quits; });
    QVERIFY(!frm->isVisible()); // the check runs after the main window is up, without it
    QCOMPARE(frm->windowTitle(), QStringLiteral("Yeni Sürüm Kontrol"));
    QCOMPARE(frm->statusLabel()->text(), QStringLiteral(" Güncellemeler Kontrol Ediliyor..."));
    QVERIFY(!frm->findChild<QPushButton*>(QStringLiteral("BtnYukle"))->isVisible());
    QVERIFY(!(frm->windowFlags() & Qt::WindowCloseButtonHint));

    Seen seen;
    // Connected before the spy exists, so the state is read while the form is still alive at the
    // signal.
    connect(frm, &TUpdateFrm::done, this, [&] {
        seen.visible = frm->isVisible();
        seen.modal = frm->isModal();
        seen.status = frm->statusLabel()->text();
        seen.file = frm->fileLabel()->text();
        seen.overall = frm->overallBar()->value();
        seen.overallMax = frm->overallBar()->maximum();
        seen.fileBar = frm->fileBar()->value();
    });
    QSignalSpy done(frm.data(), &TUpdateFrm::done);
    QVERIFY(done.wait(kWaitMs));
    QVERIFY(seen.visible);
    QVERIFY(seen.modal);
    QCOMPARE(seen.status, UpdateSession::mainProgramText());
    QCOMPARE(seen.file, QStringLiteral("pelmoralise"));
    QCOMPARE(seen.overallMax, 4); // three files and the main program
    QCOMPARE(seen.overall, 4);
    // The per-file bar ends at the main program's byte size, because the main program is the last
    // file handled.
    QCOMPARE(seen.fileBar, int(QByteArray("yeni program").size()));
    QCOMPARE(r.launched(), QStringList{r.executable()});
    QCOMPARE(quits, 1);
    QTRY_VERIFY(frm.isNull()); // closed and freed
    QCOMPARE(UpdateRelease::read(r.executable()), QByteArray("yeni program"));
}

void TestTUpdateFrm::windowStaysHiddenWhenNothingIsOffered() {
    UpdateRelease r;
    QVERIFY(r.publish(2));
    QMainWindow main;
    main.show();
    // Installed build 2 equals the published version, so nothing is offered.
    QPointer<TUpdateFrm> frm = TUpdateFrm::startCheck(&main, r.config(2));
    QSignalSpy checked(frm.data(), &TUpdateFrm::checkFinished);
    QVERIFY(checked.wait(kWaitMs));
    // checkFinished carries false when nothing is offered, and the form deletes itself without
    // ever being shown.
    QCOMPARE(checked.first().first().toBool(), false);
    QVERIFY(!frm->isVisible());
    QTRY_VERIFY(frm.isNull());
    QVERIFY(main.isVisible());
}

void TestTUpdateFrm::downloadErrorShowsItsMessageClosesAndTheProgramRunsOn() {
    ScriptedDialogService dialogs;
    UpdateRelease r;
    QVERIFY(r.publish(2));
    // Overwriting a published file after its hash went into the manifest makes that download fail
    // verification.
    UpdateRelease::write(r.siteDir() + "/v2/ses/iyi.wav", "başka bir ses");
    const auto before = UpdateRelease::snapshot(r.programDir());
    QMainWindow main;
    main.show();
    int quits = 0;
    QPointer<TUpdateFrm> frm = TUpdateFrm::startCheck(&main, r.config(1));
    frm->setQuit([&] { ++quits; });
    QSignalSpy done(frm.data(), &TUpdateFrm::done);
    QVERIFY(done.wait(kWaitMs));
    // Exactly one error dialog appears, titled with the form's caption, and its message begins
    // with the quoted failing path.
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 1);
    QCOMPARE(dialogs.shown().first().title, TUpdateFrm::caption());
    QVERIFY(dialogs.lastMessage().startsWith(QStringLiteral("\"ses/iyi.wav\" doğrulanamadı")));
    QTRY_VERIFY(frm.isNull());
    QCOMPARE(quits, 0);
    QVERIFY(r.launched().isEmpty());
    QVERIFY(main.isVisible());
    // The folder snapshot is identical, so the failed update left the program folder exactly as it
    // was.
    QCOMPARE(UpdateRelease::snapshot(r.programDir()), before);
}

QTEST_MAIN(TestTUpdateFrm)
#include "tst_TUpdateFrm.moc"
