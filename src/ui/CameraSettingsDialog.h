#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLabel;

// The camera's adjustable properties (exposure, focus, white balance ...) as sliders with an
// "Otomatik" switch where the device offers one. Knows nothing of the camera itself: the
// reading window hands in the properties and two functions that apply a change at once, so
// the operator sees the effect in the preview while moving a slider.
class CameraSettingsDialog : public QDialog {
    Q_OBJECT
public:
    struct Property {
        QString key;
        QString label;
        double minimum = 0;
        double maximum = 0;
        double value = 0;
        bool canBeAutomatic = false;
        bool automatic = false;
    };
    using SetValue = std::function<bool(const QString& key, double value)>;
    using SetAutomatic = std::function<bool(const QString& key, bool automatic)>;

    CameraSettingsDialog(const QString& deviceName, const QList<Property>& properties,
                         SetValue setValue, SetAutomatic setAutomatic, QWidget* parent = nullptr);

    // Slider steps between minimum and maximum.
    static constexpr int steps = 1000;

private:
    SetValue m_setValue;
    SetAutomatic m_setAutomatic;
};
