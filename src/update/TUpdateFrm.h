#pragma once

#include "UpdateSession.h"

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The update window "Yeni Sürüm Kontrol". It runs the check quietly and is shown only when a
// newer release is offered; it then downloads at once, showing the current file, its
// progress and the overall progress, and closes itself: after an installation without a new
// main program, after starting the new program (then the program ends), or after an error,
// whose message is shown first. The program goes on running in every case but the restart.
class TUpdateFrm : public QDialog {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("Yeni Sürüm Kontrol"); }

    explicit TUpdateFrm(const UpdateConfig& config, QWidget* parent = nullptr);

    // Runs the check after the main window has shown and never blocks it: the window appears
    // (modal) only when an update is offered and deletes itself when done.
    static TUpdateFrm* startCheck(QWidget* mainWindow, const UpdateConfig& config);

    void check();
    UpdateSession* session() const { return m_session; }
    // What ends the program after the new one has started (default: quits the application).
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

    QLabel* statusLabel() const { return m_status; }
    QLabel* positionLabel() const { return m_position; }
    QLabel* fileLabel() const { return m_file; }
    QProgressBar* fileBar() const { return m_fileBar; }
    QProgressBar* overallBar() const { return m_overallBar; }

signals:
    // The check's answer: whether a newer release is offered.
    void checkFinished(bool updateAvailable);
    void done();

private:
    void buildLayout();
    void checked(UpdateSession::CheckResult result);
    void installed(UpdateSession::InstallResult result);
    void showFileProgress(qint64 received, qint64 total);

    UpdateSession* m_session;
    std::function<void()> m_quit;
    QLabel* m_status = nullptr;
    QLabel* m_position = nullptr;
    QLabel* m_file = nullptr;
    QProgressBar* m_fileBar = nullptr;
    QProgressBar* m_overallBar = nullptr;
    QPushButton* m_install = nullptr;
};
