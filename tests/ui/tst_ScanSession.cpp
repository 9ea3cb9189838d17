// The reading windows' camera session on its own: a folder of pictures as the device, start
// refused by the window's check, one frame per tick to the family's handler, an error a tick
// may outlive shown in the status line while scanning goes on, any other error stopping the
// scan, and ticks held while a loop over the results runs.

#include "DataError.h"
#include "QtWarningGuard.h"
#include "ScanSession.h"
#include "ScriptedDialogService.h"
#include "TDM.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Thrown by a tick that meets a database another station holds for a moment.
class BusyError : public DataError {
public:
    BusyError() : DataError(QStringLiteral("database is locked")) {}
};

} // namespace

class TestScanSession : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ticksReachTheHandlerOnceStarted();
    void aPassingErrorShowsItsLineAndScanningGoesOn();
    void otherErrorsReachTheGeneralHandlerAndStopTheScan();
    void noTickRunsInsideALoopOverTheResults();

private:
    void startFolder();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<QWidget> m_window;
    ScanSession* m_session = nullptr;
    int m_ticks = 0;
    bool m_allowStart = true;
};

void TestScanSession::init() {
    failOnUnexpectedQtWarnings();
    m_dir = std::make_unique<QTemporaryDir>();
    m_dm = std::make_unique<TDM>(m_dir->path() + QStringLiteral("/Data"));
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_window = std::make_unique<QWidget>();
    m_session = new ScanSession(*m_dm, m_window.get());
    m_session->setStartHandler([this] { return m_allowStart; });
    m_ticks = 0;
    m_allowStart = true;
}

void TestScanSession::cleanup() {
    m_window.reset();
    m_dialogs.reset();
    m_dm.reset();
    m_dir.reset();
}

void TestScanSession::startFolder() {
    const QString folder = m_dir->path() + QStringLiteral("/forms");
    QVERIFY(QDir().mkpath(folder));
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    QVERIFY(img.save(folder + QStringLiteral("/1.png")));
    m_session->refreshDevices();
    QComboBox* devices = m_session->devices();
    devices->setCurrentIndex(devices->findText(ScanSession::folderEntryText()));
    m_dialogs->queueFileName(folder);
    m_session->scanButton()->click();
}

void TestScanSession::ticksReachTheHandlerOnceStarted() {
    cv::Size seen;
    m_session->setTickHandler([&](const cv::Mat& frame) {
        ++m_ticks;
        seen = frame.size();
    });
    m_allowStart = false;
    startFolder();
    QVERIFY(!m_session->isScanning());
    QVERIFY(!m_session->isCameraOn()); // refused before the device was touched
    m_allowStart = true;
    m_dialogs->queueFileName(m_dir->path() + QStringLiteral("/forms"));
    m_session->scanButton()->click();
    QVERIFY(m_session->isScanning());
    QCOMPARE(m_session->scanButton()->text(), QStringLiteral("Durdur"));
    m_session->scanTick();
    QCOMPARE(m_ticks, 1);
    QCOMPARE(seen, cv::Size(64, 48));
    m_session->scanButton()->click();
    QVERIFY(!m_session->isScanning());
    QCOMPARE(m_session->scanButton()->text(), QStringLiteral("Başla"));
}

void TestScanSession::aPassingErrorShowsItsLineAndScanningGoesOn() {
    m_session->setTickHandler([&](const cv::Mat&) {
        ++m_ticks;
        throw BusyError();
    });
    m_session->setTickErrorFilter([](const std::exception& e) -> std::optional<QString> {
        if (dynamic_cast<const BusyError*>(&e))
            return QStringLiteral("Veritabanı meşgul, tekrar deneniyor…");
        return std::nullopt;
    });
    startFolder();
    m_session->scanTick();
    QCOMPARE(m_session->statusLine()->text(),
             QStringLiteral("Veritabanı meşgul, tekrar deneniyor…"));
    QVERIFY(m_session->isScanning());
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestScanSession::otherErrorsReachTheGeneralHandlerAndStopTheScan() {
    m_session->setTickHandler(
        [](const cv::Mat&) { throw DataError(QStringLiteral("disk I/O error")); });
    m_session->setTickErrorFilter([](const std::exception& e) -> std::optional<QString> {
        if (dynamic_cast<const BusyError*>(&e))
            return QStringLiteral("meşgul");
        return std::nullopt;
    });
    startFolder();
    QVERIFY(m_session->isScanning());
    // The scan timer's own tick: the error is shown once and the scan stops.
    auto* timer = m_session->findChild<QTimer*>(QStringLiteral("scanTimer"));
    QVERIFY(timer);
    timer->setInterval(1);
    QTRY_VERIFY(!m_session->isScanning());
    QVERIFY(m_dialogs->lastMessage().contains(QStringLiteral("disk I/O error")));
}

void TestScanSession::noTickRunsInsideALoopOverTheResults() {
    m_session->setTickHandler([&](const cv::Mat&) { ++m_ticks; });
    startFolder();
    QProgressBar bar(m_window.get());
    bar.hide();
    bool barShown = false;
    bool startDisabled = false;
    m_session->runExclusive({}, &bar, [&](const ScanSession::Progress& progress) {
        progress(1, 2);
        barShown = bar.isVisible() || !bar.isHidden();
        startDisabled = !m_session->scanButton()->isEnabled();
        m_session->scanTick();
        progress(2, 2);
    });
    QCOMPARE(m_ticks, 0);
    QVERIFY(barShown);
    QVERIFY(startDisabled);
    QVERIFY(bar.isHidden());
    QVERIFY(m_session->scanButton()->isEnabled());
    QVERIFY(!m_session->isBusy());
    m_session->scanTick();
    QCOMPARE(m_ticks, 1);
}

QTEST_MAIN(TestScanSession)
#include "tst_ScanSession.moc"
