// The session's controls: building them, the start button's two faces, the sizes of the
// views and the reading-settings panel with its thresholds.
#include "ActionGuard.h"
#include "ScanSession.h"
#include "StatusLamp.h"
#include "TDM.h"
#include "Table.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QWidget>

namespace {

// "\r" of the program's captions is a line break on a button.
QString caption(const char* text) {
    return QString::fromUtf8(text).replace(u'\r', u'\n');
}

} // namespace

// Creates each session widget as a child of m_window and leaves the settings panel hidden. It must
// run before setViewSize, readSettings, contrast or the panel toggles, because they all
// dereference the pointers it fills.
void ScanSession::buildControls() {
    QStyle* style = m_window->style();
    m_devices = new QComboBox(m_window);
    m_devices->setObjectName(QStringLiteral("cbDevices"));
    m_devices->setMinimumWidth(180);
    // toggleCamera later replaces this caption with single-line texts, so the line break appears
    // only in the starting caption.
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
    // The scan button gets no text here. setIdleButton fills its text and icon from m_idleCaption,
    // so that member must already hold the idle caption.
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
    // QComboBox::activated fires only on a user's choice, not on the setCurrentIndex in
    // refreshDevices, so rebuilding the list never triggers deviceChosen.
    connect(m_devices, &QComboBox::activated, this,
            ActionGuard::wrap(m_window, [this] { deviceChosen(); }));

    m_preview = new QLabel(m_window);
    m_preview->setObjectName(QStringLiteral("imgPreview"));
    m_sheetView = new QLabel(m_window);
    m_sheetView->setObjectName(QStringLiteral("imgSonuc"));
    // Both views start at 404×330. setViewSize changes both together, so they always share one
    // size.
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
    // Range is set before value because QSpinBox clamps a value to its current range. The boxes
    // get no parent here: adding them to sg reparents them to m_settingsPanel.
    auto spin = [](const QString& name, int lo, int hi, int value) {
        auto* s = new QSpinBox;
        s->setObjectName(name);
        s->setRange(lo, hi);
        s->setValue(value);
        return s;
    };
    // Thresholds range from 0 to 81. The start values 10 and 3 show only until toggleSettingsPanel
    // loads the record's own values.
    m_minOkuma = spin(QStringLiteral("spMinOkuma"), 0, 81, 10);
    m_ciftark = spin(QStringLiteral("spCiftark"), 0, 81, 3);
    // The two shifts and the contrast live only in these spin boxes. readSettings and contrast()
    // read them straight from here, and nothing writes them to the settings record.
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
    // This button has no parent until sg adds it, and it spans the first two columns of the bottom
    // row.
    auto* closeSettings = new QPushButton(QStringLiteral("KAPAT"));
    closeSettings->setObjectName(QStringLiteral("btnAyarKapat"));
    sg->addWidget(closeSettings, 2, 0, 1, 2);
    connect(closeSettings, &QPushButton::clicked, this,
            ActionGuard::wrap(m_window, [this] { closeSettingsPanel(); }));
    // Threshold edits go straight into the settings record's edit buffer, so the next tick
    // reads with them.
    connect(m_minOkuma, &QSpinBox::valueChanged, this, [this](int v) {
        // Writes only while the panel is open and the record is not in Browse. toggleSettingsPanel
        // calls edit() and blocks these signals while it loads values, so loading never writes the
        // values back.
        Table& ayar = *m_dm.TAyar();
        if (m_settingsPanel->isVisible() && ayar.state() != Table::State::Browse)
            ActionGuard::run(m_window, [&] { ayar.setValue(QStringLiteral("MinOkuma"), v); });
    });
    // Same guard as the MinOkuma handler, applied to the Ciftark field.
    connect(m_ciftark, &QSpinBox::valueChanged, this, [this](int v) {
        Table& ayar = *m_dm.TAyar();
        if (m_settingsPanel->isVisible() && ayar.state() != Table::State::Browse)
            ActionGuard::run(m_window, [&] { ayar.setValue(QStringLiteral("Ciftark"), v); });
    });
    // Hidden at first. toggleSettingsPanel shows it only after putting the record in edit mode,
    // which the valueChanged handlers above rely on.
    m_settingsPanel->hide();
}

// Counterpart of setScanningButton: this one shows m_idleCaption with a play icon, the other shows
// m_scanCaption with a stop icon.
void ScanSession::setIdleButton() {
    m_scanBtn->setText(m_idleCaption);
    m_scanBtn->setIcon(m_window->style()->standardIcon(QStyle::SP_MediaPlay));
}

void ScanSession::setScanningButton() {
    m_scanBtn->setText(m_scanCaption);
    m_scanBtn->setIcon(m_window->style()->standardIcon(QStyle::SP_MediaStop));
}

// Replaces the 404×330 set in buildControls, keeping both views the same size.
void ScanSession::setViewSize(const QSize& size) {
    m_preview->setFixedSize(size);
    m_sheetView->setFixedSize(size);
}

// Thresholds come from the table's current record and shifts from the spin boxes. For example,
// with an empty table and shifts of 2 and -1, the result is minimum 0, difference 0, dx 2, dy -1.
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

// Works as a toggle: when the panel is open, a click closes it and posts. Opening makes sure a
// record exists, moves to the first one and puts it in edit mode before filling the spin boxes.
void ScanSession::toggleSettingsPanel() {
    if (m_settingsPanel->isVisible()) {
        closeSettingsPanel();
        return;
    }
    Table& ayar = *m_dm.TAyar();
    // ensureSettings is called only on an empty table, so the later first() and edit() have a row
    // to act on.
    if (ayar.recordCount() == 0)
        m_dm.ensureSettings();
    ayar.first();
    ayar.edit();
    // The blockers stop the valueChanged handlers from writing the loaded values straight back
    // into the record. They release when the method returns.
    const QSignalBlocker b1(m_minOkuma);
    const QSignalBlocker b2(m_ciftark);
    m_minOkuma->setValue(ayar.asInteger(QStringLiteral("MinOkuma")));
    m_ciftark->setValue(ayar.asInteger(QStringLiteral("Ciftark")));
    // Shown last, because the handlers check isVisible and the values are already loaded by now.
    m_settingsPanel->show();
}

// post() runs only outside Browse, so closing without an open edit, or closing twice, posts
// nothing.
void ScanSession::closeSettingsPanel() {
    Table& ayar = *m_dm.TAyar();
    if (ayar.state() != Table::State::Browse)
        ayar.post();
    m_settingsPanel->hide();
}
