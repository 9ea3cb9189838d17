#pragma once

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class CameraFrameSource;
class QComboBox;
class QFormLayout;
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

    using SetResolution = std::function<bool(const QSize& size)>;

    CameraSettingsDialog(const QString& deviceName, const QList<Property>& properties,
                         SetValue setValue, SetAutomatic setAutomatic, QWidget* parent = nullptr);

    // The dialog of an opened camera: its picture sizes and every property it offers, each
    // change applied to the camera at once (and the size remembered for the camera).
    static std::unique_ptr<CameraSettingsDialog> forCamera(CameraFrameSource& camera,
                                                           QWidget* parent = nullptr);

    // Offers the picture sizes (largest first) in a list above the properties.
    void setResolutions(const QList<QSize>& sizes, const QSize& current, SetResolution apply);
    QComboBox* resolutionBox() const { return m_resolution; }

    // Slider steps between minimum and maximum.
    static constexpr int steps = 1000;

private:
    QFormLayout* m_form = nullptr;
    QLabel* m_none = nullptr;
    QComboBox* m_resolution = nullptr;
    SetResolution m_setResolution;
    SetValue m_setValue;
    SetAutomatic m_setAutomatic;
};
