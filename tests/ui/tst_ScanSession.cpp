// The reading windows' camera session on its own: a folder of pictures as the device, start
// refused by the window's check, one frame per tick to the family's handler, an error a tick
// may outlive shown in the status line while scanning goes on, any other error stopping the
// scan, and ticks held while a loop over the results runs.

#include "DataError.h"
#include "FolderSummaryDialog.h"
#include "QtWarningGuard.h"
#include "ScanSession.h"
#include "ScriptedDialogService.h"
#include "StatusLamp.h"
#include "TDM.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Thrown by a tick that meets a database another station holds for a moment.
class BusyError : public DataError {
public:
    // Carries a locked-database text. The tick error filters below tell it apart from other
    // DataErrors by its type.
    BusyError() : DataError(QStringLiteral("database is locked")) {}
};

} // namespace

// Tests ScanSession with a folder of pictures as its device. init makes a fresh data manager,
// dialog service and parent window for each test. The start handler returns m_allowStart, so a
// test can refuse a start.
class TestScanSession : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ticksReachTheHandlerOnceStarted();
    void aPassingErrorShowsItsLineAndScanningGoesOn();
    void otherErrorsReachTheGeneralHandlerAndStopTheScan();
    void noTickRunsInsideALoopOverTheResults();
    void choosingTheFolderEntryAsksForTheFolderAtOnce();
    void everyPictureOfAFolderIsAccountedFor();
    void lampAndCaptionKeepTheirStateOnAZeroHeightFrame();
    void cameraOffSetsTheStartButtonToBasla();
    void aPictureTheHandlerLeftIsReadAgain();

private:
    void startFolder();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<QWidget> m_window;
    // Has m_window as its Qt parent, so it is deleted together with the window.
    ScanSession* m_session = nullptr;
    int m_ticks = 0;
    // Read by the start handler at each start attempt; true lets the scan begin.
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

// The window goes first and takes the session with it, before the data manager and folder the
// session was given.
void TestScanSession::cleanup() {
    m_window.reset();
    m_dialogs.reset();
    m_dm.reset();
    m_dir.reset();
}

// Makes a forms folder with two white 64 x 48 pictures, 1.png and 2.png, and selects the folder
// entry in the device list. It then queues that folder as the answer to a directory dialog and
// clicks the scan button. Afterwards tests expect the session to be scanning unless the start
// handler refused.
void TestScanSession::startFolder() {
    const QString folder = m_dir->path() + QStringLiteral("/forms");
    QVERIFY(QDir().mkpath(folder));
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    QVERIFY(img.save(folder + QStringLiteral("/1.png")));
    QVERIFY(img.save(folder + QStringLiteral("/2.png")));
    // refreshDevices fills the device list, which must hold the folder entry before findText can
    // select it.
    m_session->refreshDevices();
    QComboBox* devices = m_session->devices();
    devices->setCurrentIndex(devices->findText(ScanSession::folderEntryText()));
    m_dialogs->queueFileName(folder);
    m_session->scanButton()->click();
}

// A refused start leaves both scanning and the camera off. Once starting is allowed, each scanTick
// passes one frame to the handler, and the 64 x 48 picture arrives as cv::Size(64, 48), width
// first.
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
    // A fresh folder answer is queued for the second start attempt.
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

// The filter turns BusyError into a status text. Returning a text passes the error over for this
// tick, so scanning continues and no dialog appears.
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

// The filter returns nullopt for this DataError, so it reaches the general handling instead. One
// dialog carries the error text, and the scan stops.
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
    // The timer named scanTimer drives real ticks, and an interval of 1 ms lets QTRY_VERIFY see
    // the stop quickly.
    timer->setInterval(1);
    QTRY_VERIFY(!m_session->isScanning());
    QVERIFY(m_dialogs->lastMessage().contains(QStringLiteral("disk I/O error")));
}

// runExclusive holds ticks while its work runs: the progress bar is shown, the scan button is
// disabled, and a scanTick inside the work does not reach the handler. Afterwards the bar is
// hidden, the button is enabled, isBusy is false, and the next tick runs.
void TestScanSession::noTickRunsInsideALoopOverTheResults() {
    m_session->setTickHandler([&](const cv::Mat&) { ++m_ticks; });
    startFolder();
    QProgressBar bar(m_window.get());
    bar.hide();
    bool barShown = false;
    bool startDisabled = false;
    m_session->runExclusive({}, &bar, [&](const ScanSession::Progress& progress) {
        progress(1, 2);
        // m_window is never shown, so isVisible stays false; !isHidden tells whether the bar
        // itself was shown.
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

// Activating the folder entry opens the directory dialog at once. With nothing queued, no folder
// comes back and the camera stays off. With a folder queued, the camera is on and reading that
// folder, but scanning waits for the start button.
void TestScanSession::choosingTheFolderEntryAsksForTheFolderAtOnce() {
    const QString folder = m_dir->path() + QStringLiteral("/forms");
    QVERIFY(QDir().mkpath(folder));
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    QVERIFY(img.save(folder + QStringLiteral("/1.png")));
    m_session->refreshDevices();
    QComboBox* devices = m_session->devices();
    const int entry = devices->findText(ScanSession::folderEntryText());
    // Cancelled: nothing is switched on.
    devices->setCurrentIndex(entry);
    emit devices->activated(entry);
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Directory), 1);
    QVERIFY(!m_session->isCameraOn());
    // Chosen: the folder is open at once, before any "Başla".
    m_dialogs->queueFileName(folder);
    emit devices->activated(entry);
    QVERIFY(m_session->isCameraOn());
    QVERIFY(m_session->isReadingFolder());
    QVERIFY(!m_session->isScanning());
    QCOMPARE(m_session->cameraButton()->text(), QStringLiteral("Kamerayı KAPAT"));
}

void TestScanSession::everyPictureOfAFolderIsAccountedFor() {
    // The handler tells the pictures apart by their width.
    const QString folder = m_dir->path() + QStringLiteral("/forms");
    QVERIFY(QDir().mkpath(folder));
    // c.png holds bytes that are no picture, so it never reaches the handler; its width of 0 only
    // marks it in this list.
    const QList<QPair<QString, int>> pictures = {
        {QStringLiteral("a.png"), 100}, // stored
        {QStringLiteral("b.png"), 101}, // marks unclear
        {QStringLiteral("c.png"), 0},   // not a picture at all
        {QStringLiteral("d.png"), 102}, // student not in the register
        {QStringLiteral("e.png"), 103}, // busy once, then stored
        {QStringLiteral("f.png"), 104}, // no sheet in it
    };
    for (const auto& p : pictures) {
        if (p.second == 0) {
            QFile f(folder + QLatin1Char('/') + p.first);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("broken");
            continue;
        }
        QImage img(p.second, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QVERIFY(img.save(folder + QLatin1Char('/') + p.first));
    }
    QList<int> seen;
    bool busyOnce = true;
    m_session->setTickHandler([&](const cv::Mat& frame) {
        seen << frame.cols;
        switch (frame.cols) {
        case 100:
            m_session->showSheet(frame);
            break;
        case 101:
            m_session->showUncertain(frame);
            break;
        case 102:
            m_session->showNotStored(QStringLiteral("77 Nolu Öğrenci Bulunamadı"), frame);
            break;
        case 103:
            // std::exchange returns true on the first call and leaves false behind. e.png
            // therefore throws BusyError once and is stored on its second read.
            if (std::exchange(busyOnce, false))
                throw BusyError();
            m_session->showSheet(frame);
            m_session->showNote(QStringLiteral("B kitapçığının cevap anahtarı yok"));
            break;
        default:
            m_session->showNoSheet();
        }
    });
    m_session->setTickErrorFilter([](const std::exception& e) -> std::optional<QString> {
        if (dynamic_cast<const BusyError*>(&e))
            return QStringLiteral("meşgul");
        return std::nullopt;
    });
    m_session->refreshDevices();
    QComboBox* devices = m_session->devices();
    // The folder answer is queued before activation, so activated opens the folder at once and the
    // click only starts scanning.
    m_dialogs->queueFileName(folder);
    devices->setCurrentIndex(devices->findText(ScanSession::folderEntryText()));
    emit devices->activated(devices->currentIndex());
    QSignalSpy finished(m_session, &ScanSession::folderFinished);
    m_session->scanButton()->click();

    // Seven ticks cover six pictures. The busy tick shows only the filter's text, and e.png is
    // read again on the next tick. Each line is what the status line shows after that tick.
    const QStringList lines = {
        QStringLiteral("a.png: kaydedildi"),
        QStringLiteral("b.png: okunamadı: işaretler belirsiz"),
        QStringLiteral("c.png: okunamadı: resim dosyası açılamadı"),
        QStringLiteral("d.png: kaydedilmedi: 77 Nolu Öğrenci Bulunamadı"),
        QStringLiteral("meşgul"),
        QStringLiteral("e.png: kaydedildi; B kitapçığının cevap anahtarı yok"),
        QStringLiteral("f.png: okunamadı: form bulunamadı"),
    };
    for (const QString& line : lines) {
        QVERIFY2(m_session->isScanning(), qPrintable(line));
        m_session->scanTick();
        QCOMPARE(m_session->statusLine()->text(), line);
    }
    // Each picture reached the handler once (the busy one twice), the broken one never: no
    // picture is read as the one before it.
    QCOMPARE(seen, (QList<int>{100, 101, 102, 103, 103, 104}));
    // Reading the last picture ends the folder: folderFinished fires once and scanning stops.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!m_session->isScanning());
    const FolderTally& tally = m_session->folderTally();
    // a.png and e.png are stored, and b, c, d and f are refused, so the summary counts 2 + 4 = 6
    // forms.
    QCOMPARE(tally.storedCount(), 2);
    QCOMPARE(tally.refusedCount(), 4);
    QCOMPARE(tally.summaryText(), QStringLiteral("6 form okundu: 2 kaydedildi, 4 kaydedilmedi."));
    FolderSummaryDialog* summary = m_session->folderSummary();
    QVERIFY(summary && summary->isVisible());
    // The summary lists only the four refused pictures in folder order, so item 3 is f.png.
    QCOMPARE(summary->list()->count(), 4);
    QCOMPARE(summary->list()->item(3)->text(), lines.at(6));
    // The picture without a sheet is shown as it is.
    m_session->sheetView()->clear();
    // showRefusedFile(3) puts that refused picture in the sheet view and its line in the status
    // line.
    m_session->showRefusedFile(3);
    QVERIFY(!m_session->sheetView()->pixmap().isNull());
    QCOMPARE(m_session->statusLine()->text(), lines.at(6));
    // A further tick does nothing; "Başla" reads the folder again from the start.
    m_session->scanTick();
    QCOMPARE(seen.size(), 6);
    // A new start resets the tally to zero and reads again from a.png, the picture of width 100.
    m_session->scanButton()->click();
    QVERIFY(m_session->isScanning());
    QCOMPARE(m_session->folderTally().total(), 0);
    m_session->scanTick();
    QCOMPARE(seen.last(), 100);
}

// Together with 1.png and 2.png from startFolder the folder holds six pictures, so four ticks stay
// inside it. Before each tick the caption is reset to "önceki". A sheet lights the lamp and a
// missing sheet darkens it; both write an elapsed time of the form digits:digits.digits into the
// window title. A zero-height frame leaves both the lamp and the caption as they were.
void TestScanSession::lampAndCaptionKeepTheirStateOnAZeroHeightFrame() {
    enum class Seen { Sheet, NoSheet, ZeroHeight };
    Seen next = Seen::Sheet;
    m_session->setTickHandler([&](const cv::Mat& frame) {
        if (next == Seen::Sheet)
            m_session->showSheet(frame);
        else if (next == Seen::NoSheet)
            m_session->showNoSheet();
        else
            m_session->showZeroHeight();
    });
    // More pictures than steps: the end of the folder (which stops the scan and darkens the
    // lamp) is not reached.
    const QString folder = m_dir->path() + QStringLiteral("/forms");
    QVERIFY(QDir().mkpath(folder));
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int i = 3; i <= 6; ++i)
        QVERIFY(img.save(folder + QStringLiteral("/%1.png").arg(i)));
    startFolder();
    const QRegularExpression elapsed(QStringLiteral("^\\d+:\\d+\\.\\d+$"));
    struct Step {
        Seen seen;
        bool lit;
        bool captionChanges;
    };
    const Step steps[] = {{Seen::Sheet, true, true},
                          {Seen::ZeroHeight, true, false},
                          {Seen::NoSheet, false, true},
                          {Seen::ZeroHeight, false, false}};
    for (const Step& step : steps) {
        next = step.seen;
        m_window->setWindowTitle(QStringLiteral("önceki"));
        m_session->scanTick();
        QCOMPARE(m_session->lamp()->isLit(), step.lit);
        QCOMPARE(elapsed.match(m_window->windowTitle()).hasMatch(), step.captionChanges);
    }
}

// Custom captions are shown while scanning. Switching the camera off stops the scan, turns the
// camera off, darkens the lamp and sets the button text to Başla, not to the custom start caption.
void TestScanSession::cameraOffSetsTheStartButtonToBasla() {
    m_session->setScanCaptions(QStringLiteral("TARAMAYI BAŞLAT"),
                               QStringLiteral("TARAMAYI DURDUR"));
    m_session->setTickHandler([](const cv::Mat&) {});
    startFolder();
    QCOMPARE(m_session->scanButton()->text(), QStringLiteral("TARAMAYI DURDUR"));
    m_session->cameraButton()->click();
    QVERIFY(!m_session->isScanning());
    QVERIFY(!m_session->isCameraOn());
    QCOMPARE(m_session->scanButton()->text(), QStringLiteral("Başla"));
    QVERIFY(!m_session->lamp()->isLit());
}

void TestScanSession::aPictureTheHandlerLeftIsReadAgain() {
    // The window's handler may have nothing to do with a picture (its exam was just cleared):
    // the picture is read again by the next tick, not passed over unnamed.
    int calls = 0;
    m_session->setTickHandler([&](const cv::Mat& frame) {
        if (++calls > 1)
            m_session->showSheet(frame);
    });
    startFolder();
    m_session->scanTick();
    // The handler showed nothing on the first tick, so the picture was not counted and 1.png is
    // read again by the next tick.
    QCOMPARE(m_session->folderTally().total(), 0);
    m_session->scanTick();
    QCOMPARE(m_session->statusLine()->text(), QStringLiteral("1.png: kaydedildi"));
    m_session->scanTick();
    QCOMPARE(m_session->statusLine()->text(), QStringLiteral("2.png: kaydedildi"));
    QCOMPARE(m_session->folderTally().storedCount(), 2);
}

QTEST_MAIN(TestScanSession)
#include "tst_ScanSession.moc"
