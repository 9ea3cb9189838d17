#include "ScanSession.h"

#include "ActionGuard.h"
#include "CameraFrameSource.h"
#include "CameraSettingsDialog.h"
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
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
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

// "\r" of the program's captions is a line break on a button.
QString caption(const char* text) {
    return QString::fromUtf8(text).replace(u'\r', u'\n');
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

// ---------------------------------------------------------------------------------------
// Controls

void ScanSession::buildControls() {
    QStyle* style = m_window->style();
    m_devices = new QComboBox(m_window);
    m_devices->setObjectName(QStringLiteral("cbDevices"));
    m_devices->setMinimumWidth(180);
    m_cameraBtn = new QPushButton(caption("Kamera \rAç"), m_window);
    m_cameraBtn->setObjectName(QStringLiteral("btnKamera"));
    m_cameraBtn->setIcon(style->standardIcon(QStyle::SP_ComputerIcon));
    // Wide enough for its longest caption, so switching the camera on never cuts the text.
    m_cameraBtn->setMinimumWidth(
        m_cameraBtn->fontMetrics().horizontalAdvance(QStringLiteral("Kamerayı KAPAT")) + 48);
    m_cameraSettingsBtn = new QPushButton(caption("Kamera \rAyarları"), m_window);
    m_cameraSettingsBtn->setObjectName(QStringLiteral("btnKameraAyar"));
    m_cameraSettingsBtn->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_lamp = new StatusLamp(m_window);
    m_lamp->setObjectName(QStringLiteral("ledDurum"));
    m_scanBtn = new QPushButton(m_window);
    m_scanBtn->setObjectName(QStringLiteral("btnTarama"));
    m_scanBtn->setMinimumHeight(40);
    QFont sf = m_scanBtn->font();
    sf.setBold(true);
    m_scanBtn->setFont(sf);
    setIdleButton();
    connect(m_cameraBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(m_window, [this] { toggleCamera(); }));
    connect(m_cameraSettingsBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(m_window, [this] { cameraSettings(); }));
    connect(m_scanBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(m_window, [this] { startStop(); }));
    connect(m_devices, &QComboBox::activated, this,
            ActionGuard::wrap(m_window, [this] { deviceChosen(); }));

    m_preview = new QLabel(m_window);
    m_preview->setObjectName(QStringLiteral("imgPreview"));
    m_sheetView = new QLabel(m_window);
    m_sheetView->setObjectName(QStringLiteral("imgSonuc"));
    for (QLabel* v : {m_preview, m_sheetView}) {
        v->setFixedSize(404, 330);
        v->setAlignment(Qt::AlignCenter);
        v->setFrameShape(QFrame::Box);
        v->setStyleSheet(QStringLiteral("background:#202020;color:#c0c0c0"));
    }
    m_preview->setToolTip(QStringLiteral("Kamera görüntüsü"));
    m_sheetView->setToolTip(QStringLiteral("Okunan form: kırmızı dolu, sarı boş işaret"));
    m_status = new QLabel(m_window);
    m_status->setObjectName(QStringLiteral("lblDurum"));

    // Reading settings: the two thresholds of the settings record and this session's shifts.
    m_settingsBtn = new QPushButton(caption("Okuma\rAyarları"), m_window);
    m_settingsBtn->setObjectName(QStringLiteral("btnOkumaAyarlari"));
    connect(m_settingsBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(m_window, [this] { toggleSettingsPanel(); }));
    m_settingsPanel = new QGroupBox(QStringLiteral("Okuma Ayarları"), m_window);
    m_settingsPanel->setObjectName(QStringLiteral("pnlOkumaAyarlari"));
    auto* sg = new QGridLayout(m_settingsPanel);
    auto spin = [](const QString& name, int lo, int hi, int value) {
        auto* s = new QSpinBox;
        s->setObjectName(name);
        s->setRange(lo, hi);
        s->setValue(value);
        return s;
    };
    m_minOkuma = spin(QStringLiteral("spMinOkuma"), 0, 81, 10);
    m_ciftark = spin(QStringLiteral("spCiftark"), 0, 81, 3);
    m_hShift = spin(QStringLiteral("spDikey"), -10, 10, 0);
    m_vShift = spin(QStringLiteral("spYatay"), -10, 10, 0);
    m_contrast = spin(QStringLiteral("spKontrast"), -100, 100, 20);
    sg->addWidget(new QLabel(QStringLiteral("Minimum Okuma Değeri ")), 0, 0);
    sg->addWidget(m_minOkuma, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("Çift İşaret Fark Değeri ")), 1, 0);
    sg->addWidget(m_ciftark, 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("Dikey Okuma Alanı")), 0, 2);
    sg->addWidget(m_hShift, 0, 3);
    sg->addWidget(new QLabel(QStringLiteral("Yatay Okuma Alanı")), 1, 2);
    sg->addWidget(m_vShift, 1, 3);
    sg->addWidget(new QLabel(QStringLiteral("Kontrast Değeri")), 2, 2);
    sg->addWidget(m_contrast, 2, 3);
    auto* closeSettings = new QPushButton(QStringLiteral("KAPAT"));
    closeSettings->setObjectName(QStringLiteral("btnAyarKapat"));
    sg->addWidget(closeSettings, 2, 0, 1, 2);
    connect(closeSettings, &QPushButton::clicked, this,
            ActionGuard::wrap(m_window, [this] { closeSettingsPanel(); }));
    // Threshold edits go straight into the settings record's edit buffer, so the next tick
    // reads with them.
    connect(m_minOkuma, &QSpinBox::valueChanged, this, [this](int v) {
        Table& ayar = *m_dm.TAyar();
        if (m_settingsPanel->isVisible() && ayar.state() != Table::State::Browse)
            ActionGuard::run(m_window, [&] { ayar.setValue(QStringLiteral("MinOkuma"), v); });
    });
    connect(m_ciftark, &QSpinBox::valueChanged, this, [this](int v) {
        Table& ayar = *m_dm.TAyar();
        if (m_settingsPanel->isVisible() && ayar.state() != Table::State::Browse)
            ActionGuard::run(m_window, [&] { ayar.setValue(QStringLiteral("Ciftark"), v); });
    });
    m_settingsPanel->hide();
}

void ScanSession::setIdleButton() {
    m_scanBtn->setText(m_idleCaption);
    m_scanBtn->setIcon(m_window->style()->standardIcon(QStyle::SP_MediaPlay));
}

void ScanSession::setScanningButton() {
    m_scanBtn->setText(m_scanCaption);
    m_scanBtn->setIcon(m_window->style()->standardIcon(QStyle::SP_MediaStop));
}

// ---------------------------------------------------------------------------------------
// Devices

void ScanSession::refreshDevices() {
    const QString keep = m_devices->currentText();
    m_devices->clear();
    const QStringList cameras = CameraFrameSource::deviceNames();
    m_devices->addItems(cameras);
    m_devices->addItem(folderEntryText());
    if (cameras.isEmpty() && !m_source)
        m_status->setText(QStringLiteral("Bağlı bir kamera bulunamadı. Taranmış formlar "
                                         "klasörden okunabilir."));
    const int i = m_devices->findText(keep);
    m_devices->setCurrentIndex(i >= 0 ? i : 0);
}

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
        m_files = files.get();
        m_source = std::move(files);
        m_tally.clear();
        m_folderDone = false;
        m_holdFile = false;
        m_status->setText(QStringLiteral("Klasör: ") + QDir::toNativeSeparators(dir));
        return true;
    }
    auto camera = std::make_unique<CameraFrameSource>();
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
    toggleCamera();
}

void ScanSession::disconnectSource() {
    if (m_source)
        m_source->stop();
    m_source.reset();
    m_camera = nullptr;
    m_files = nullptr;
}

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

void ScanSession::previewTick() {
    if (!m_source)
        return;
    const QImage img = m_source->latestImage();
    if (!img.isNull())
        m_preview->setPixmap(scaledInto(img, m_preview->size()));
}

void ScanSession::cameraSettings() {
    // Only ever stops a running scan: the operator adjusts the camera, then starts again.
    if (isScanning())
        stopScanning();
    if (!m_source && m_devices->currentText() != folderEntryText()) {
        if (!toggleCamera())
            return;
    }
    if (!m_camera) {
        message(QStringLiteral("Klasörden okurken ayarlanacak bir kamera yok. Kamera ayarları "
                               "için listeden bir kamera seçiniz."));
        return;
    }
    const std::unique_ptr<CameraSettingsDialog> dialog =
        CameraSettingsDialog::forCamera(*m_camera, m_window);
    dialog->exec();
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

void ScanSession::setViewSize(const QSize& size) {
    m_preview->setFixedSize(size);
    m_sheetView->setFixedSize(size);
}

ReadSettings ScanSession::readSettings() const {
    ReadSettings s;
    Table& ayar = *m_dm.TAyar();
    // Without a settings record both thresholds read as 0.
    const bool has = ayar.recordCount() > 0;
    s.minimum = has ? ayar.asInteger(QStringLiteral("MinOkuma")) : 0;
    s.difference = has ? ayar.asInteger(QStringLiteral("Ciftark")) : 0;
    s.dx = m_hShift->value();
    s.dy = m_vShift->value();
    return s;
}

int ScanSession::contrast() const {
    return m_contrast->value();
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
// Reading settings panel

void ScanSession::toggleSettingsPanel() {
    if (m_settingsPanel->isVisible()) {
        closeSettingsPanel();
        return;
    }
    Table& ayar = *m_dm.TAyar();
    if (ayar.recordCount() == 0)
        m_dm.ensureSettings();
    ayar.first();
    ayar.edit();
    const QSignalBlocker b1(m_minOkuma);
    const QSignalBlocker b2(m_ciftark);
    m_minOkuma->setValue(ayar.asInteger(QStringLiteral("MinOkuma")));
    m_ciftark->setValue(ayar.asInteger(QStringLiteral("Ciftark")));
    m_settingsPanel->show();
}

void ScanSession::closeSettingsPanel() {
    Table& ayar = *m_dm.TAyar();
    if (ayar.state() != Table::State::Browse)
        ayar.post();
    m_settingsPanel->hide();
}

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
