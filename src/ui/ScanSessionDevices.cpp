// The session's devices: the list of cameras and the folder entry, switching a camera or a
// folder of scanned sheets on and off, and the camera's settings.
#include "CameraFrameSource.h"
#include "CameraSettingsDialog.h"
#include "DialogService.h"
#include "FileFrameSource.h"
#include "ScanSession.h"
#include "StatusLamp.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QWidget>

// Rebuilds the list as cameras first and the folder entry last, then restores the earlier choice
// by its text. If that text is gone, as with an unplugged camera, index 0 is chosen.
void ScanSession::refreshDevices() {
    const QString keep = m_devices->currentText();
    m_devices->clear();
    const QStringList cameras = CameraFrameSource::deviceNames();
    m_devices->addItems(cameras);
    m_devices->addItem(folderEntryText());
    // The hint replaces the status only when nothing is connected, so a running folder or camera
    // keeps its own status text.
    if (cameras.isEmpty() && !m_source)
        m_status->setText(QStringLiteral("Bağlı bir kamera bulunamadı. Taranmış formlar "
                                         "klasörden okunabilir."));
    const int i = m_devices->findText(keep);
    m_devices->setCurrentIndex(i >= 0 ? i : 0);
}

// Returns at once when a source is already open. For the folder entry it asks for a directory, and
// a cancel returns false. Otherwise it opens the camera at the list index, which matches because
// cameras fill the list from index 0.
bool ScanSession::connectSource() {
    if (m_source)
        return true;
    const int index = m_devices->currentIndex();
    if (m_devices->currentText() == folderEntryText()) {
        const QString dir = DialogService::instance().existingDirectory(
            m_window, QStringLiteral("Taranmış Formların Bulunduğu Klasör"), QDir::homePath());
        if (dir.isEmpty())
            return false;
        auto files = std::make_unique<FileFrameSource>();
        if (!files->open(dir)) {
            message(QStringLiteral("Klasörden form okunamıyor: ") + files->errorString());
            return false;
        }
        // get() is taken before the move, since files is empty afterwards. m_files and m_camera
        // only view m_source's object, and disconnectSource clears them together with it.
        m_files = files.get();
        m_source = std::move(files);
        // A new folder starts a fresh tally and clears the done and hold flags.
        m_tally.clear();
        m_folderDone = false;
        m_holdFile = false;
        m_status->setText(QStringLiteral("Klasör: ") + QDir::toNativeSeparators(dir));
        return true;
    }
    auto camera = std::make_unique<CameraFrameSource>();
    // index is negative when the list has no selection.
    if (index < 0 || !camera->open(index)) {
        QString why = camera->errorString();
        message(QStringLiteral("Kamera açılamadı. Lütfen kameranızın takılı olduğundan emin "
                               "olunuz.") +
                (why.isEmpty() ? QString() : QStringLiteral("\n") + why));
        return false;
    }
    m_camera = camera.get();
    m_sinceConnect.start();
    m_source = std::move(camera);
    m_status->setText(QStringLiteral("Kamera: ") + m_camera->deviceName());
    return true;
}

void ScanSession::deviceChosen() {
    if (m_devices->currentText() != folderEntryText())
        return;
    // Choosing the folder entry means "read that folder now": the running device (a camera or
    // another folder) goes off and the folder is asked for at once.
    if (m_source)
        toggleCamera();
    // The second call connects again. With the folder entry still current, connectSource asks for
    // the folder.
    toggleCamera();
}

// stop() is called while the source object still exists, and then reset frees it.
void ScanSession::disconnectSource() {
    if (m_source)
        m_source->stop();
    m_source.reset();
    m_camera = nullptr;
    m_files = nullptr;
}

// Returns false only when connecting fails; switching off always returns true.
bool ScanSession::toggleCamera() {
    QStyle* style = m_window->style();
    if (!m_source) {
        if (!connectSource())
            return false;
        m_cameraBtn->setText(QStringLiteral("Kamerayı KAPAT"));
        m_cameraBtn->setIcon(style->standardIcon(QStyle::SP_DialogCloseButton));
        m_previewTimer->start();
        return true;
    }
    // Scanning stops first, while the source it reads from still exists.
    stopScanning();
    m_scanBtn->setText(QStringLiteral("Başla"));
    m_cameraBtn->setText(QStringLiteral("Kamerayı AÇ"));
    m_cameraBtn->setIcon(style->standardIcon(QStyle::SP_ComputerIcon));
    disconnectSource();
    m_previewTimer->stop();
    m_preview->clear();
    m_lamp->setLit(false);
    m_status->clear();
    return true;
}

void ScanSession::cameraSettings() {
    // Only ever stops a running scan: the operator adjusts the camera, then starts again.
    if (isScanning())
        stopScanning();
    // With no source and a camera chosen, the camera is switched on first. If that fails the
    // method returns quietly, since connectSource has already shown its message.
    if (!m_source && m_devices->currentText() != folderEntryText()) {
        if (!toggleCamera())
            return;
    }
    // m_camera is null both with a folder source and with no source, so both cases get this
    // message.
    if (!m_camera) {
        message(QStringLiteral("Klasörden okurken ayarlanacak bir kamera yok. Kamera ayarları "
                               "için listeden bir kamera seçiniz."));
        return;
    }
    // The dialog runs modally, and the unique_ptr frees it when exec returns.
    const std::unique_ptr<CameraSettingsDialog> dialog =
        CameraSettingsDialog::forCamera(*m_camera, m_window);
    dialog->exec();
}
