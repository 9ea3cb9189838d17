#pragma once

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
// showNoSheet(), showUncertain() and showSheet().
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
    QPushButton* scanButton() const { return m_scanBtn; }
    QLabel* preview() const { return m_preview; }
    QLabel* sheetView() const { return m_sheetView; }
    QLabel* statusLine() const { return m_status; }
    QGroupBox* settingsPanel() const { return m_settingsPanel; }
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
    // The time since the tick began, in the window title.
    void showElapsed();
    void setStatus(const QString& text);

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    bool connectSource();
    void disconnectSource();
    void setIdleButton();
    void setScanningButton();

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

    QTimer* m_scanTimer = nullptr;
    QTimer* m_previewTimer = nullptr;
    QComboBox* m_devices = nullptr;
    QPushButton* m_cameraBtn = nullptr;
    QPushButton* m_cameraSettingsBtn = nullptr;
    QPushButton* m_scanBtn = nullptr;
    StatusLamp* m_lamp = nullptr;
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
