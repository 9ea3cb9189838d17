#pragma once

#include "FolderTally.h"
#include "ReadSettings.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>

class CameraFrameSource;
class FileFrameSource;
class FolderSummaryDialog;
class FrameSource;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;
class QWidget;
class SoundPlayer;
class StatusLamp;
class StoreOutageWatch;
class TDM;

// The camera session of a reading window, the same for every exam family: the device list
// (cameras, then the folder of scanned sheets), switching the camera on and off, its
// settings, start and stop, the 1000 ms scan timer and the 100 ms preview timer, the status
// lamp, the preview and the painted sheet view, the status line, the reading-settings panel
// and the guard that keeps ticks out of a long loop over the results.
//
// The session makes its controls; the window places them where its layout wants them and
// adds its own selectors, scoring and result panels. The family's part of a tick is a
// handler that receives the frame and reports what it found through showNoPicture(),
// showNoSheet(), showZeroHeight(), showUncertain(), showRefused(), showNotStored() and
// showSheet() (plus showNote() for a remark about a stored sheet).
//
// Reading a folder of scanned sheets, every picture is accounted for: stored, or named in the
// status line with the reason it was not, and at the end of the folder a summary lists the
// files that were not stored and can show each one's painted sheet again.
//
// Its code is in three files: ScanSessionControls.cpp builds the controls and the settings
// panel, ScanSessionDevices.cpp switches cameras and folders on and off, ScanSession.cpp runs
// the ticks and reports their outcomes.
class ScanSession : public QObject {
    Q_OBJECT
public:
    // `window` is the reading window: the parent of every control and of the message boxes.
    ScanSession(TDM& dm, QWidget* window);
    ~ScanSession() override;

    // Text of the device list's entry that reads scanned sheet images from a folder.
    static QString folderEntryText();

    // Captions of the start button while idle and while scanning.
    void setScanCaptions(const QString& idle, const QString& scanning);
    // Called on a click on the idle start button: checks the window's choices and sets the
    // filters the tick relies on; false leaves the session idle.
    void setStartHandler(std::function<bool()> handler) { m_startHandler = std::move(handler); }
    // The family's part of a tick, given the latest frame (possibly empty).
    void setTickHandler(std::function<void(const cv::Mat&)> handler) {
        m_tickHandler = std::move(handler);
    }
    // Errors a tick may meet and outlive (a database another station holds for a moment):
    // returns the status line to show while scanning goes on, or nothing for an error that
    // stops the scan and reaches the general handler.
    void setTickErrorFilter(std::function<std::optional<QString>(const std::exception&)> filter) {
        m_tickErrorFilter = std::move(filter);
    }

    // Controls, owned by the window once placed in its layout.
    QComboBox* devices() const { return m_devices; }
    QPushButton* cameraButton() const { return m_cameraBtn; }
    QPushButton* cameraSettingsButton() const { return m_cameraSettingsBtn; }
    StatusLamp* lamp() const { return m_lamp; }
    // Pauses the scan while the database server cannot be reached and resumes it after.
    StoreOutageWatch* outageWatch() const { return m_outage; }
    QPushButton* scanButton() const { return m_scanBtn; }
    QLabel* preview() const { return m_preview; }
    QLabel* sheetView() const { return m_sheetView; }
    QLabel* statusLine() const { return m_status; }
    QGroupBox* settingsPanel() const { return m_settingsPanel; }
    // Size of the preview and the sheet view (404 x 330 unless set): a window with a wide
    // result panel makes them smaller so everything fits a 1366 x 768 screen.
    void setViewSize(const QSize& size);
    QPushButton* settingsButton() const { return m_settingsBtn; }

    // The sound player (a WAV player unless replaced; the session never owns a replacement).
    void setSoundPlayer(SoundPlayer* player) { m_sound = player; }
    SoundPlayer* soundPlayer() const { return m_sound; }

    bool isScanning() const;
    bool isCameraOn() const { return m_source != nullptr; }
    // A loop over the results is running (see runExclusive()).
    bool isBusy() const { return m_busy; }

    // The thresholds of the settings record (read on every call, so an edit in the settings
    // panel counts from the next tick) plus the operator's shifts.
    ReadSettings readSettings() const;
    // "Kontrast Değeri"
    int contrast() const;

    // Tick outcomes, called by the tick handler.
    void showNoPicture();
    void showNoSheet();
    void showUncertain(const cv::Mat& view);
    // A status line with the lamp off and the painted sheet shown: the sheet was seen but
    // not taken.
    void showRefused(const QString& why, const cv::Mat& view);
    void showSheet(const cv::Mat& view);
    // A sheet read but not stored (its student is not in the register, or not in the chosen
    // class or branch): the lamp lit, the painted sheet shown, the reason in the status line;
    // in a folder the file is counted among those not stored. The YKS window turns the lamp
    // off instead (`lampLit` false).
    void showNotStored(const QString& reason, const cv::Mat& view, bool lampLit = true);
    // A frame whose height came out as zero: the lamp and the window caption keep their state.
    void showZeroHeight();
    // A remark about the sheet just stored (scored with another booklet's key): shown in the
    // status line, after the file's name when reading a folder.
    void showNote(const QString& text);
    // The time since the tick began, in the window title. The session shows it at the end of
    // every tick that had a picture; calling it from the tick handler as well does no harm.
    void showElapsed();
    void setStatus(const QString& text);

    // Reading a folder of scanned sheets rather than a camera.
    bool isReadingFolder() const { return m_files != nullptr; }
    // Folder mode: the picture of the running tick (empty otherwise).
    QString currentFile() const { return m_tickFile; }
    // What became of the pictures of the folder read last.
    const FolderTally& folderTally() const { return m_tally; }
    // The summary shown at the end of a folder; null before the first folder ended.
    FolderSummaryDialog* folderSummary() const { return m_summary; }
    // Puts the painted sheet of a file that was not stored (row of folderTally().refused())
    // into the sheet view, its name and reason into the status line.
    void showRefusedFile(int row);

    // Runs `body` with every control that could start a tick, a second loop or another data
    // action disabled, the progress bar shown and user input held; `body` reports progress
    // through the function it is given, which lets the window repaint.
    using Progress = std::function<bool(int done, int total)>;
    void runExclusive(const QList<QWidget*>& alsoBlocked, QProgressBar* bar,
                      const std::function<void(const Progress&)>& body);

    void message(const QString& text);

public slots:
    // One scan tick: reads the latest frame of the session (the next image in folder mode).
    void scanTick();
    void previewTick();
    // Refills the device list; never touches a running session.
    void refreshDevices();
    void startStop();
    void startScanning();
    void stopScanning();
    // Switches the chosen device on, or the running one off; false when it could not start.
    bool toggleCamera();
    void cameraSettings();
    void toggleSettingsPanel();
    // Hides the panel and stores the edited thresholds.
    void closeSettingsPanel();
    // Closing the window: timers off, device released, pending settings stored.
    void shutdown();

signals:
    // The last picture of the folder was read; scanning stopped and the summary is shown.
    void folderFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    bool connectSource();
    void disconnectSource();
    void setIdleButton();
    void setScanningButton();
    // The device list's choice: the folder entry asks for the folder at once.
    void deviceChosen();
    // Folder mode: moves to the next picture; false when there is none to read this tick.
    bool nextFile();
    void finishTick(const cv::Mat& frame);
    void finishFolder();
    void setSheetView(const QImage& image);

    // What the family's handler reported in the running tick.
    enum class Outcome { None, Stored, NotStored, Refused, NoSheet, ZeroHeight, NoPicture };
    // A sheet seen but not taken: the outcome, its reason for the folder's line and tally,
    // the status line while reading from a camera, and the painted sheet.
    void notTaken(Outcome outcome, const QString& fileReason, const QString& line,
                  const cv::Mat& view);

    TDM& m_dm;
    QWidget* m_window;
    std::function<bool()> m_startHandler;
    std::function<void(const cv::Mat&)> m_tickHandler;
    std::function<std::optional<QString>(const std::exception&)> m_tickErrorFilter;
    QString m_idleCaption = QStringLiteral("Başla");
    QString m_scanCaption = QStringLiteral("Durdur");

    std::unique_ptr<FrameSource> m_source;
    CameraFrameSource* m_camera = nullptr; // m_source when it is a camera
    FileFrameSource* m_files = nullptr;    // m_source when it reads a folder
    SoundPlayer* m_sound = nullptr;
    bool m_busy = false;
    bool m_inTick = false;
    bool m_centred = false;
    QElapsedTimer m_sinceConnect; // since the camera was switched on
    QElapsedTimer m_tickClock;
    Outcome m_outcome = Outcome::None;
    QString m_outcomeReason;
    QImage m_outcomeView;
    QString m_note;
    // The status line holds a refusal or a remark that the next stored sheet clears.
    bool m_statusIsRemark = false;
    QString m_tickFile;
    bool m_holdFile = false;   // read the same picture again next tick (database busy)
    bool m_folderDone = false; // the last picture was read; "Başla" starts the folder again
    FolderTally m_tally;
    FolderSummaryDialog* m_summary = nullptr;

    QTimer* m_scanTimer = nullptr;
    QTimer* m_previewTimer = nullptr;
    QComboBox* m_devices = nullptr;
    QPushButton* m_cameraBtn = nullptr;
    QPushButton* m_cameraSettingsBtn = nullptr;
    QPushButton* m_scanBtn = nullptr;
    StatusLamp* m_lamp = nullptr;
    StoreOutageWatch* m_outage = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_sheetView = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_settingsBtn = nullptr;
    QGroupBox* m_settingsPanel = nullptr;
    QSpinBox* m_minOkuma = nullptr;
    QSpinBox* m_ciftark = nullptr;
    QSpinBox* m_hShift = nullptr;
    QSpinBox* m_vShift = nullptr;
    QSpinBox* m_contrast = nullptr;
};
