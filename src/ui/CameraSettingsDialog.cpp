/*
 * Builds the camera settings dialog: one slider row per property, each slider step mapped linearly
 * onto the property's range and passed at once to the set-value callback, with an optional
 * Otomatik box that calls the automatic callback and locks the slider while on. setResolutions
 * adds, or refills, a size list as the form's first row. forCamera wires all three callbacks to
 * one camera through a raw pointer, so that camera has to outlive the dialog.
 */
#include "CameraSettingsDialog.h"

#include "CameraFrameSource.h"
#include "CameraResolution.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

CameraSettingsDialog::CameraSettingsDialog(const QString& deviceName,
                                           const QList<Property>& properties, SetValue setValue,
                                           SetAutomatic setAutomatic, QWidget* parent)
    : QDialog(parent), m_setValue(std::move(setValue)), m_setAutomatic(std::move(setAutomatic)) {
    setObjectName(QStringLiteral("CameraSettingsDialog"));
    setWindowTitle(QStringLiteral("Kamera Ayarları - ") + deviceName);
    auto* root = new QVBoxLayout(this);
    // The empty form is still added below the notice, so setResolutions has a layout to insert its
    // row into.
    if (properties.isEmpty()) {
        m_none = new QLabel(QStringLiteral("Bu kamera ayarlanabilir bir özellik sunmuyor."));
        m_none->setObjectName(QStringLiteral("lblAyarYok"));
        root->addWidget(m_none);
    }
    auto* form = new QFormLayout;
    m_form = form;
    root->addLayout(form);
    for (const Property& p : properties) {
        auto* row = new QHBoxLayout;
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(QStringLiteral("sl_") + p.key);
        slider->setRange(0, steps);
        slider->setMinimumWidth(260);
        // A zero or negative span would divide by zero in toStep, so such a property sits at step
        // 0.
        const double span = p.maximum - p.minimum;
        auto toStep = [p, span](double v) {
            // Example: minimum 0, maximum 255, value 128 gives round(128 / 255 * 1000) = 502.
            return span > 0 ? int(std::lround((v - p.minimum) / span * steps)) : 0;
        };
        // Back from a step: step 502 of 0..255 gives 0 + 255 * 502 / 1000 = 128.01, so a value
        // survives the round trip only to within span / 1000.
        auto toValue = [p, span](int step) { return p.minimum + span * step / steps; };
        // Set before the valueChanged connection below, so opening the dialog sends nothing to the
        // camera.
        slider->setValue(toStep(p.value));
        auto* value = new QLabel(QString::number(p.value, 'g', 4));
        value->setMinimumWidth(60);
        row->addWidget(slider, 1);
        row->addWidget(value);
        QCheckBox* automatic = nullptr;
        if (p.canBeAutomatic) {
            automatic = new QCheckBox(QStringLiteral("Otomatik"));
            automatic->setObjectName(QStringLiteral("cb_") + p.key);
            automatic->setChecked(p.automatic);
            // A property under automatic control cannot be moved by hand until the box is cleared.
            slider->setEnabled(!p.automatic);
            row->addWidget(automatic);
            const QString key = p.key;
            connect(automatic, &QCheckBox::toggled, this, [this, key, slider](bool on) {
                if (m_setAutomatic)
                    m_setAutomatic(key, on);
                slider->setEnabled(!on);
            });
        }
        const QString key = p.key;
        // Each move is sent at once, which keeps the preview live; the callback's bool result is
        // not looked at.
        connect(slider, &QSlider::valueChanged, this, [this, key, value, toValue](int step) {
            const double v = toValue(step);
            value->setText(QString::number(v, 'g', 4));
            if (m_setValue)
                m_setValue(key, v);
        });
        form->addRow(p.label, row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("KAPAT"));
    // The close button has the reject role; it is routed to accept so the dialog ends as accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    root->addWidget(buttons);
}

void CameraSettingsDialog::setResolutions(const QList<QSize>& sizes, const QSize& current,
                                          SetResolution apply) {
    // An empty list adds no size row and keeps any earlier resolution callback.
    if (sizes.isEmpty())
        return;
    m_setResolution = std::move(apply);
    // The list is created on the first call only; later calls just refill it.
    if (!m_resolution) {
        m_resolution = new QComboBox(this);
        m_resolution->setObjectName(QStringLiteral("cbCozunurluk"));
        m_resolution->setToolTip(QStringLiteral("100 soruluk formlar için en az 1280 x 720 "
                                                "önerilir."));
        m_form->insertRow(0, QStringLiteral("Çözünürlük"), m_resolution);
        // activated fires only on a user's choice, not on the clear, addItem and setCurrentIndex
        // below, so refilling sends no size to the camera.
        connect(m_resolution, &QComboBox::activated, this, [this](int index) {
            const QSize size = m_resolution->itemData(index).toSize();
            if (m_setResolution && size.isValid())
                m_setResolution(size);
        });
    }
    m_resolution->clear();
    for (const QSize& size : sizes)
        m_resolution->addItem(CameraResolution::text(size), size);
    // A current size missing from the list gives index -1, leaving nothing selected.
    m_resolution->setCurrentIndex(int(sizes.indexOf(current)));
    // The notice exists only when there were no properties; it now names the resolution as the one
    // setting.
    if (m_none)
        m_none->setText(QStringLiteral("Bu kamera çözünürlükten başka ayarlanabilir bir özellik "
                                       "sunmuyor."));
}

std::unique_ptr<CameraSettingsDialog> CameraSettingsDialog::forCamera(CameraFrameSource& camera,
                                                                      QWidget* parent) {
    QList<Property> properties;
    for (const CameraFrameSource::Setting& s : camera.settings())
        properties.append(
            {s.key, s.label, s.minimum, s.maximum, s.value, s.canBeAutomatic, s.automatic});
    CameraFrameSource* source = &camera;
    auto dialog = std::make_unique<CameraSettingsDialog>(
        camera.deviceName(), properties,
        [source](const QString& key, double value) { return source->setSetting(key, value); },
        [source](const QString& key, bool on) { return source->setAutomatic(key, on); }, parent);
    dialog->setResolutions(camera.resolutions(), camera.resolution(),
                           [source](const QSize& size) { return source->setResolution(size); });
    return dialog;
}
