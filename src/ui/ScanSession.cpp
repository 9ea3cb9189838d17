#include "ScanSession.h"

#include "ActionGuard.h"
#include "CameraFrameSource.h"
#include "DatabaseBusyError.h"
#include "DialogService.h"
#include "FileFrameSource.h"
#include "FolderSummaryDialog.h"
#include "StatusLamp.h"
#include "StoreOutageWatch.h"
#include "TDM.h"
#include "Table.h"
#include "WavSoundPlayer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

constexpr qint64 kCameraWarmUpMs = 5000;
const QString kBusyText = QStringLiteral("Veritabanı meşgul, tekrar deneniyor…");
// Reasons a picture of a folder was not stored, in words that fit a file rather than a sheet
// held under a camera.
const QString kFileUnclear = QStringLiteral("okunamadı: işaretler belirsiz");
const QString kFileNoSheet = QStringLiteral("okunamadı: form bulunamadı");
const QString kFileNoPicture = QStringLiteral("okunamadı: resim dosyası açılamadı");
const QString kFileEmpty = QStringLiteral("okunamadı: resimde görüntü yok");

QPixmap scaledInto(const QImage& image, const QSize& box) {
    if (image.isNull())
        return {};
    return QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

ScanSession::ScanSession(TDM& dm, QWidget* window) : QObject(window), m_dm(dm), m_window(window) {
    m_scanTimer = new QTimer(this);
    m_scanTimer->setObjectName(QStringLiteral("scanTimer"));
    m_scanTimer->setInterval(1000);
    // A failing tick stops the scan before its error is shown: otherwise the next ticks would
    // pile up a message box every second behind the first one.
    connect(m_scanTimer, &QTimer::timeout, this, ActionGuard::wrap(m_window, [this] {
                try {
                    scanTick();
                } catch (...) {
                    stopScanning();
                    throw;
                }
            }));
    m_previewTimer = new QTimer(this);
    m_previewTimer->setObjectName(QStringLiteral("previewTimer"));
    m_previewTimer->setInterval(100);
    connect(m_previewTimer, &QTimer::timeout, this, [this] { previewTick(); });

    m_sound = new WavSoundPlayer(this);
    m_outage = new StoreOutageWatch(*dm.database(), this);
    connect(m_outage, &StoreOutageWatch::restored, this, [this] {
        m_status->setText(StoreOutageWatch::resumedText());
        startScanning();
    });
    buildControls();
    m_window->installEventFilter(this);
}

ScanSession::~ScanSession() {
    m_scanTimer->stop();
    m_previewTimer->stop();
}

QString ScanSession::folderEntryText() {
    return QStringLiteral("Klasördeki Taranmış Formlar...");
}

void ScanSession::setScanCaptions(const QString& idle, const QString& scanning) {
    m_idleCaption = idle;
    m_scanCaption = scanning;
    if (isScanning())
        setScanningButton();
    else
        setIdleButton();
}

bool ScanSession::isScanning() const {
    return m_scanTimer->isActive();
}

void ScanSession::previewTick() {
    if (!m_source)
        return;
    const QImage img = m_source->latestImage();
    if (!img.isNull())
        m_preview->setPixmap(scaledInto(img, m_preview->size()));
}

// ---------------------------------------------------------------------------------------
// Scanning

void ScanSession::startStop() {
    if (isScanning()) {
        stopScanning();
        return;
    }
    if (m_startHandler && !m_startHandler())
        return;
    startScanning();
}

void ScanSession::startScanning() {
    if (!m_source && !toggleCamera())
        return; // no camera: the message was shown, the window stays idle
    if (m_files && m_folderDone) {
        // The folder was read to its end: starting again reads it again from its first picture.
        m_files->rewind();
        m_tally.clear();
        m_folderDone = false;
    }
    setScanningButton();
    m_scanTimer->start();
}

void ScanSession::stopScanning() {
    setIdleButton();
    m_scanTimer->stop();
    m_lamp->setLit(false);
}

void ScanSession::scanTick() {
    // A loop over the results lets window events run between its rows; a tick must not
    // write into the results table in the middle of it.
    if (m_busy || m_inTick || !m_source || !m_tickHandler)
        return;
    m_inTick = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_inTick};

    m_tickClock.start();
    m_outcome = Outcome::None;
    m_outcomeReason.clear();
    m_outcomeView = QImage();
    m_note.clear();
    m_tickFile.clear();
    if (m_files && !nextFile())
        return;

    const cv::Mat frame = m_source->latestFrame();
    // A webcam needs a moment after switching on before its first picture; only a camera
    // that stays silent past that is reported as delivering none.
    if (frame.empty() && m_camera && m_camera->isActive() && m_sinceConnect.isValid() &&
        m_sinceConnect.elapsed() < kCameraWarmUpMs)
        return;
    try {
        m_tickHandler(frame);
        if (m_status->text() == kBusyText)
            m_status->clear();
    } catch (const DatabaseBusyError&) {
        // Another station holds the write lock past the tick's wait: a line in the status bar,
        // not a box every second. The sheet is still under the camera (or the same picture is
        // read again); the next tick stores it.
        m_holdFile = m_files != nullptr;
        m_lamp->setLit(false);
        m_status->setText(kBusyText);
        return;
    } catch (const std::exception& e) {
        if (m_outage->pauseFor(e)) {
            m_holdFile = m_files != nullptr; // the same picture is stored once the server is back
            stopScanning();
            m_status->setText(StoreOutageWatch::pausedText());
            return;
        }
        const std::optional<QString> passing =
            m_tickErrorFilter ? m_tickErrorFilter(e) : std::nullopt;
        if (!passing) {
            // The scan stops and the error is shown; the picture is still named at the end.
            if (m_files && !m_tickFile.isEmpty())
                m_tally.addRefused(m_tickFile,
                                   QStringLiteral("kaydedilmedi: ") + QString::fromUtf8(e.what()),
                                   FrameSource::toImage(frame));
            throw;
        }
        // The sheet stays under the camera; the next tick tries it again.
        m_holdFile = m_files != nullptr;
        m_lamp->setLit(false);
        m_status->setText(*passing);
        return;
    }
    finishTick(frame);
}

bool ScanSession::nextFile() {
    if (m_holdFile) {
        m_holdFile = false;
        m_tickFile = m_files->currentName();
        return true;
    }
    if (m_folderDone)
        return false;
    if (m_files->atEnd()) {
        finishFolder();
        return false;
    }
    if (m_files->next()) {
        m_tickFile = m_files->currentName();
        return true;
    }
    // A picture that cannot be decoded is named and passed over, never read as the picture
    // before it.
    const QString file = m_files->lastTried();
    m_tally.addRefused(file, kFileNoPicture, QImage());
    m_status->setText(FolderTally::fileLine(file, kFileNoPicture));
    m_lamp->setLit(false);
    if (m_files->atEnd())
        finishFolder();
    return false;
}

void ScanSession::finishTick(const cv::Mat& frame) {
    if (m_files && m_outcome == Outcome::None) {
        // The handler did nothing with the picture (no exam chosen at that moment): it is
        // read again next tick rather than passed over.
        m_holdFile = true;
        return;
    }
    // The caption shows how long every tick took, except where the frame had no height
    // (that tick ends without a verdict) or no picture came.
    if (m_outcome != Outcome::ZeroHeight && m_outcome != Outcome::NoPicture)
        showElapsed();
    if (!m_files) {
        if (m_outcome == Outcome::Stored) {
            if (!m_note.isEmpty()) {
                m_status->setText(m_note);
                m_statusIsRemark = true;
            } else if (m_statusIsRemark) {
                m_status->clear();
                m_statusIsRemark = false;
            }
        }
        return;
    }
    if (m_tickFile.isEmpty())
        return;
    QString reason;
    QImage view = m_outcomeView;
    switch (m_outcome) {
    case Outcome::Stored:
        m_tally.addStored(m_tickFile);
        m_status->setText(FolderTally::fileLine(
            m_tickFile, m_note.isEmpty() ? QStringLiteral("kaydedildi")
                                         : QStringLiteral("kaydedildi; ") + m_note));
        break;
    case Outcome::NotStored:
        reason = QStringLiteral("kaydedilmedi: ") + m_outcomeReason;
        break;
    case Outcome::Refused:
        reason = m_outcomeReason;
        break;
    case Outcome::NoPicture:
        reason = kFileEmpty;
        break;
    case Outcome::None: // held above
    case Outcome::NoSheet:
    case Outcome::ZeroHeight:
        reason = kFileNoSheet;
        view = FrameSource::toImage(frame); // no sheet to paint: the picture itself
        break;
    }
    if (m_outcome != Outcome::Stored) {
        m_tally.addRefused(m_tickFile, reason, view);
        m_status->setText(FolderTally::fileLine(m_tickFile, reason));
    }
    if (m_files->atEnd())
        finishFolder();
}

void ScanSession::finishFolder() {
    if (m_folderDone)
        return;
    m_folderDone = true;
    stopScanning();
    // The status line keeps the last picture's line; the summary says the folder is done.
    if (!m_summary) {
        m_summary = new FolderSummaryDialog(m_window);
        connect(m_summary, &FolderSummaryDialog::showRequested, this,
                [this](int row) { showRefusedFile(row); });
    }
    m_summary->setTally(m_tally);
    // Over the lower right of the window, beside the sheet view rather than over it, and
    // clear of the student panel: the operator looks at the refused sheets and the results.
    const QRect w = m_window->frameGeometry();
    m_summary->move(w.right() - m_summary->width() - 24, w.bottom() - m_summary->height() - 90);
    m_summary->show();
    emit folderFinished();
}

void ScanSession::showRefusedFile(int row) {
    const QList<FolderTally::Refused>& refused = m_tally.refused();
    if (row < 0 || row >= refused.size())
        return;
    const FolderTally::Refused& r = refused.at(row);
    if (r.view.isNull()) {
        m_sheetView->clear();
        m_sheetView->setText(QStringLiteral("Resim açılamadı"));
    } else {
        setSheetView(r.view);
    }
    m_status->setText(FolderTally::fileLine(r.file, r.reason));
}

void ScanSession::setSheetView(const QImage& image) {
    m_sheetView->setPixmap(scaledInto(image, m_sheetView->size()));
}

void ScanSession::showNoPicture() {
    if (m_files) {
        // A picture file without content: named at the end of the tick, the folder goes on.
        m_outcome = Outcome::NoPicture;
        m_lamp->setLit(false);
        return;
    }
    stopScanning();
    m_previewTimer->stop();
    message(QStringLiteral("Kameradan Görüntü Alınamıyor Lütfen\nKameranızın Takılı oldğundan "
                           "veya \nDriver Yazılımının Yüklü Olduğundan Emin Olunuz. "));
}

void ScanSession::showNoSheet() {
    m_outcome = Outcome::NoSheet;
    m_lamp->showFrame(StatusLamp::Frame::NoSheet);
}

void ScanSession::showZeroHeight() {
    m_outcome = Outcome::ZeroHeight;
    m_lamp->showFrame(StatusLamp::Frame::ZeroHeight);
}

void ScanSession::showUncertain(const cv::Mat& view) {
    showRefused(QStringLiteral("Form net okunamadı, formu sabit tutunuz."), view);
    if (m_files)
        m_outcomeReason = kFileUnclear;
}

void ScanSession::showRefused(const QString& why, const cv::Mat& view) {
    m_lamp->setLit(false);
    notTaken(Outcome::Refused, QStringLiteral("okunamadı: ") + why, why, view);
}

void ScanSession::notTaken(Outcome outcome, const QString& fileReason, const QString& line,
                           const cv::Mat& view) {
    m_outcome = outcome;
    m_outcomeReason = fileReason;
    // Reading a folder, the line is written with the file's name at the end of the tick.
    if (!m_files) {
        m_status->setText(line);
        m_statusIsRemark = true;
    }
    if (!view.empty()) {
        m_outcomeView = FrameSource::toImage(view);
        setSheetView(m_outcomeView);
    }
}

void ScanSession::showSheet(const cv::Mat& view) {
    m_outcome = Outcome::Stored;
    m_lamp->showFrame(StatusLamp::Frame::Sheet);
    if (!view.empty())
        setSheetView(FrameSource::toImage(view));
}

void ScanSession::showNotStored(const QString& reason, const cv::Mat& view, bool lampLit) {
    if (lampLit)
        m_lamp->showFrame(StatusLamp::Frame::Sheet); // a sheet was seen, only its student was not
    else
        m_lamp->setLit(false);
    notTaken(Outcome::NotStored, reason, reason, view);
}

void ScanSession::showNote(const QString& text) {
    m_note = text;
}

void ScanSession::showElapsed() {
    const qint64 ms = m_tickClock.isValid() ? m_tickClock.elapsed() : 0;
    m_window->setWindowTitle(
        QStringLiteral("%1:%2.%3").arg(ms / 60000).arg((ms / 1000) % 60).arg(ms % 1000));
}

void ScanSession::setStatus(const QString& text) {
    m_status->setText(text);
}

// ---------------------------------------------------------------------------------------
// Loops over the results

void ScanSession::runExclusive(const QList<QWidget*>& alsoBlocked, QProgressBar* bar,
                               const std::function<void(const Progress&)>& body) {
    if (m_busy)
        return;
    m_busy = true;
    QList<QWidget*> blocked = alsoBlocked;
    blocked << m_settingsBtn << m_scanBtn << m_cameraBtn << m_cameraSettingsBtn << m_devices;
    for (QWidget* w : blocked)
        w->setEnabled(false);
    bar->show();
    bar->setValue(0);
    struct Restore {
        ScanSession* self;
        QList<QWidget*> widgets;
        QProgressBar* bar;
        ~Restore() {
            for (QWidget* w : widgets)
                w->setEnabled(true);
            bar->hide();
            self->m_busy = false;
        }
    } restore{this, blocked, bar};

    body([bar](int done, int total) {
        bar->setMaximum(std::max(1, total));
        bar->setValue(done);
        // Paint the grid and the bar; user input waits until the loop ends, so no other
        // action can write into the table meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    });
}

// ---------------------------------------------------------------------------------------
// Closing

void ScanSession::shutdown() {
    m_scanTimer->stop();
    m_previewTimer->stop();
    disconnectSource();
    Table& ayar = *m_dm.TAyar();
    if (ayar.state() != Table::State::Browse)
        ayar.post();
}

void ScanSession::message(const QString& text) {
    DialogService::instance().information(m_window, m_window->windowTitle(), text);
}

bool ScanSession::eventFilter(QObject* watched, QEvent* event) {
    // A reading window is a top-level window centred on its screen when first shown.
    if (watched == m_window && event->type() == QEvent::Show && !m_centred) {
        m_centred = true;
        if (QScreen* s = m_window->screen()) {
            QRect frame = m_window->frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            m_window->move(frame.topLeft());
        }
    }
    return QObject::eventFilter(watched, event);
}
