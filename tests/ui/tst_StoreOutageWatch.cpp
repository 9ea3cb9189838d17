/*
 * Checks how a folder scan reacts when storing a sheet throws. A ServerUnreachableError stops
 * scanning and pauses the session's StoreOutageWatch, which then retries a reconnect callback.
 * Other errors do not pause it. The outage is controlled by a tick handler that throws until a
 * flag is set and by a reconnect callback returning that same flag. scanTick and probe are called
 * directly, so the test does not wait on any timer.
 */
#include "DataError.h"
#include "QtWarningGuard.h"
#include "ScanSession.h"
#include "ScriptedDialogService.h"
#include "ServerUnreachableError.h"
#include "StoreOutageWatch.h"
#include "TDM.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

// The scan of a reading window when the database server goes away while a sheet is stored:
// it pauses with its sentence instead of a box a second, the sheet is not counted, and once
// the server answers again the scan resumes and stores the same picture.
class TestStoreOutageWatch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aLostServerPausesTheScanAndItsReturnResumesIt();
    void onlyAnUnreachableServerPauses_data();
    void onlyAnUnreachableServerPauses();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<QWidget> m_window;
    ScanSession* m_session = nullptr;
};

// The session is parented to a window owned by the test, so resetting the window in cleanup
// deletes it; the start handler always agrees to start.
void TestStoreOutageWatch::init() {
    failOnUnexpectedQtWarnings();
    m_dir = std::make_unique<QTemporaryDir>();
    m_dm = std::make_unique<TDM>(m_dir->path() + QStringLiteral("/Data"));
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_window = std::make_unique<QWidget>();
    m_session = new ScanSession(*m_dm, m_window.get());
    m_session->setStartHandler([] { return true; });
}

// The window and the session it owns go first, because the session holds a reference to the data
// module released after it.
void TestStoreOutageWatch::cleanup() {
    m_window.reset();
    m_dialogs.reset();
    m_dm.reset();
    m_dir.reset();
}

void TestStoreOutageWatch::aLostServerPausesTheScanAndItsReturnResumesIt() {
    const QString folder = m_dir->path() + QStringLiteral("/forms");
    QVERIFY(QDir().mkpath(folder));
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    QVERIFY(img.save(folder + QStringLiteral("/1.png")));
    QVERIFY(img.save(folder + QStringLiteral("/2.png")));
    bool serverUp = false;
    int calls = 0;
    // Until serverUp is set the handler throws, otherwise it shows the frame as a sheet; calls
    // counts every attempt, failed ones included.
    m_session->setTickHandler([&](const cv::Mat& frame) {
        ++calls;
        if (!serverUp)
            throw ServerUnreachableError(QStringLiteral("bağlantı koptu"));
        m_session->showSheet(frame);
    });
    StoreOutageWatch* watch = m_session->outageWatch();
    watch->setReconnect([&] { return serverUp; });
    m_session->refreshDevices();
    QComboBox* devices = m_session->devices();
    // Choosing the folder entry makes the scan button ask for a folder, which the queued file name
    // answers.
    devices->setCurrentIndex(devices->findText(ScanSession::folderEntryText()));
    m_dialogs->queueFileName(folder);
    m_session->scanButton()->click();
    QVERIFY(m_session->isScanning());

    // The first tick throws: scanning stops, the watch pauses, the paused text replaces any
    // message box, and the tally stays at zero so 1.png is tried again.
    m_session->scanTick();
    QVERIFY(!m_session->isScanning());
    QVERIFY(watch->isPaused());
    QCOMPARE(m_session->statusLine()->text(), StoreOutageWatch::pausedText());
    QCOMPARE(m_session->folderTally().total(), 0); // the picture was not passed over
    QVERIFY(m_dialogs->messages().isEmpty());
    auto* probeTimer = watch->findChild<QTimer*>(QStringLiteral("outageProbeTimer"));
    // While paused, the watch keeps a named probe timer running.
    QVERIFY(probeTimer && probeTimer->isActive());

    // Still down: the scan stays paused.
    QVERIFY(!watch->probe());
    QVERIFY(!m_session->isScanning());

    serverUp = true;
    // Once the reconnect callback returns true, a probe resumes scanning and stops the probe
    // timer.
    QVERIFY(watch->probe());
    QVERIFY(!watch->isPaused());
    QVERIFY(!probeTimer->isActive());
    QVERIFY(m_session->isScanning());
    QCOMPARE(m_session->statusLine()->text(), StoreOutageWatch::resumedText());
    m_session->scanTick();
    QCOMPARE(m_session->statusLine()->text(), QStringLiteral("1.png: kaydedildi"));
    m_session->scanTick();
    QCOMPARE(m_session->statusLine()->text(), QStringLiteral("2.png: kaydedildi"));
    QCOMPARE(m_session->folderTally().storedCount(), 2);
    // Three calls means one failed attempt at 1.png, then 1.png and 2.png stored.
    QCOMPARE(calls, 3);
}

void TestStoreOutageWatch::onlyAnUnreachableServerPauses_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("pauses");
    QTest::newRow("server unreachable") << 0 << true;
    QTest::newRow("other database error") << 1 << false;
    QTest::newRow("other error") << 2 << false;
}

void TestStoreOutageWatch::onlyAnUnreachableServerPauses() {
    QFETCH(int, kind);
    QFETCH(bool, pauses);
    // kind indexes the three errors below, so only row 0 passes a ServerUnreachableError, and
    // DataError and a plain runtime_error must return false and leave the watch unpaused.
    StoreOutageWatch watch(*m_dm->database());
    watch.setReconnect([] { return false; });
    const ServerUnreachableError lost(QStringLiteral("koptu"));
    const DataError other(QStringLiteral("başka"));
    const std::runtime_error plain("düz");
    const std::exception* errors[] = {&lost, &other, &plain};
    QCOMPARE(watch.pauseFor(*errors[kind]), pauses);
    QCOMPARE(watch.isPaused(), pauses);
    // The user stops it: no resuming later.
    watch.cancel();
    QVERIFY(!watch.isPaused());
    // After cancel, probe returns false even though the reconnect callback is set.
    QVERIFY(!watch.probe());
}

QTEST_MAIN(TestStoreOutageWatch)
#include "tst_StoreOutageWatch.moc"
