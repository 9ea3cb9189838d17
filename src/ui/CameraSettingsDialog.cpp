#include "CameraSettingsDialog.h"

#include <QCheckBox>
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
    if (properties.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Bu kamera ayarlanabilir bir özellik sunmuyor."));
        none->setObjectName(QStringLiteral("lblAyarYok"));
        root->addWidget(none);
    }
    auto* form = new QFormLayout;
    root->addLayout(form);
    for (const Property& p : properties) {
        auto* row = new QHBoxLayout;
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(QStringLiteral("sl_") + p.key);
        slider->setRange(0, steps);
        slider->setMinimumWidth(260);
        const double span = p.maximum - p.minimum;
        auto toStep = [p, span](double v) {
            return span > 0 ? int(std::lround((v - p.minimum) / span * steps)) : 0;
        };
        auto toValue = [p, span](int step) { return p.minimum + span * step / steps; };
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
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    root->addWidget(buttons);
}
