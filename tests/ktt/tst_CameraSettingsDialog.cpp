// The camera settings dialog applies every change at once through its two setters.

#include "CameraSettingsDialog.h"
#include "QtWarningGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QtTest>

// Each test builds a dialog from property tuples and callbacks, then drives its widgets, which it
// finds by object name.
class TestCameraSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnUnexpectedQtWarnings(); }
    void slidersAndAutomaticSwitchesApplyAtOnce();
    void aCameraWithoutPropertiesSaysSo();
    void picturesSizesAreOfferedAndAppliedAtOnce();
};

void TestCameraSettingsDialog::slidersAndAutomaticSwitchesApplyAtOnce() {
    QList<QPair<QString, double>> values;
    QList<QPair<QString, bool>> autos;
    // Two properties: exposureCompensation with both flags true and zoom with both false. The test
    // expects only the first one to get an automatic checkbox and to start with its slider
    // disabled. Both callbacks record every call and report success.
    CameraSettingsDialog dialog(
        QStringLiteral("Test Kamera"),
        {{QStringLiteral("exposureCompensation"), QStringLiteral("Pozlama"), -2, 2, 0, true, true},
         {QStringLiteral("zoom"), QStringLiteral("Yakınlaştırma"), 1, 4, 1, false, false}},
        [&](const QString& k, double v) {
            values.append({k, v});
            return true;
        },
        [&](const QString& k, bool on) {
            autos.append({k, on});
            return true;
        });
    auto* exposure = dialog.findChild<QSlider*>(QStringLiteral("sl_exposureCompensation"));
    auto* automatic = dialog.findChild<QCheckBox*>(QStringLiteral("cb_exposureCompensation"));
    auto* zoom = dialog.findChild<QSlider*>(QStringLiteral("sl_zoom"));
    QVERIFY(exposure && automatic && zoom);
    QVERIFY(!exposure->isEnabled()); // automatic exposure: the slider waits
    QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("cb_zoom")));
    // The value 0 in the range -2..2 sits at the middle step, steps / 2.
    QCOMPARE(exposure->value(), CameraSettingsDialog::steps / 2);

    // Unchecking the box calls the automatic callback at once with false and enables the slider.
    automatic->setChecked(false);
    QVERIFY(exposure->isEnabled());
    QCOMPARE(autos, (QList<QPair<QString, bool>>{{QStringLiteral("exposureCompensation"), false}}));
    // The top step maps to the range maximum, 2.0. Zoom at steps / 3 maps to 1 + (4 - 1) / 3 = 2
    // in the 1..4 range; that value is compared within 0.01 because steps need not divide by 3.
    exposure->setValue(CameraSettingsDialog::steps);
    zoom->setValue(CameraSettingsDialog::steps / 3);
    QCOMPARE(values.size(), 2);
    QCOMPARE(values[0].first, QStringLiteral("exposureCompensation"));
    QCOMPARE(values[0].second, 2.0);
    QCOMPARE(values[1].first, QStringLiteral("zoom"));
    QVERIFY(qAbs(values[1].second - 2.0) < 0.01);
}

void TestCameraSettingsDialog::aCameraWithoutPropertiesSaysSo() {
    // An empty property list and empty callbacks: the dialog shows the lblAyarYok label instead of
    // sliders.
    CameraSettingsDialog dialog(QStringLiteral("Test Kamera"), {}, {}, {});
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lblAyarYok")));
}

void TestCameraSettingsDialog::picturesSizesAreOfferedAndAppliedAtOnce() {
    // A camera that offers only picture sizes and the device's brightness.
    CameraSettingsDialog dialog(
        QStringLiteral("USB Kamera"),
        {{QStringLiteral("v4l2:brightness"), QStringLiteral("Parlaklık"), -64, 64, 0, false,
          false}},
        [](const QString&, double) { return true; }, [](const QString&, bool) { return true; });
    QList<QSize> applied;
    // Three sizes are offered with 1280x720 as current, so the box lists them in the given order
    // and selects the middle one. The callback records each size applied.
    dialog.setResolutions({{1920, 1080}, {1280, 720}, {640, 480}}, {1280, 720},
                          [&](const QSize& size) {
                              applied << size;
                              return true;
                          });
    QComboBox* sizes = dialog.resolutionBox();
    QVERIFY(sizes);
    QCOMPARE(sizes->count(), 3);
    QCOMPARE(sizes->itemText(0), QStringLiteral("1920 x 1080"));
    QCOMPARE(sizes->currentText(), QStringLiteral("1280 x 720"));
    QVERIFY(dialog.findChild<QSlider*>(QStringLiteral("sl_v4l2:brightness")));
    QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("lblAyarYok")));
    // setCurrentIndex alone does not emit activated, so the signal is emitted as a user choice
    // would emit it; only then is 640x480 applied.
    sizes->setCurrentIndex(2);
    emit sizes->activated(2);
    QCOMPARE(applied, QList<QSize>{QSize(640, 480)});

    // Sizes and nothing else: the dialog says what it lacks, never stands empty.
    CameraSettingsDialog bare(QStringLiteral("Basit Kamera"), {}, {}, {});
    // Sizes without any property still show lblAyarYok, with text saying resolution is the only
    // setting.
    bare.setResolutions({{640, 480}}, {640, 480}, [](const QSize&) { return true; });
    QCOMPARE(bare.resolutionBox()->count(), 1);
    QCOMPARE(bare.findChild<QLabel*>(QStringLiteral("lblAyarYok"))->text(),
             QStringLiteral("Bu kamera çözünürlükten başka ayarlanabilir bir özellik sunmuyor."));
}

QTEST_MAIN(TestCameraSettingsDialog)
#include "tst_CameraSettingsDialog.moc"
