// The camera settings dialog applies every change at once through its two setters.

#include "CameraSettingsDialog.h"
#include "QtWarningGuard.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QtTest>

class TestCameraSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnUnexpectedQtWarnings(); }
    void slidersAndAutomaticSwitchesApplyAtOnce();
    void aCameraWithoutPropertiesSaysSo();
};

void TestCameraSettingsDialog::slidersAndAutomaticSwitchesApplyAtOnce() {
    QList<QPair<QString, double>> values;
    QList<QPair<QString, bool>> autos;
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
    QCOMPARE(exposure->value(), CameraSettingsDialog::steps / 2);

    automatic->setChecked(false);
    QVERIFY(exposure->isEnabled());
    QCOMPARE(autos, (QList<QPair<QString, bool>>{{QStringLiteral("exposureCompensation"), false}}));
    exposure->setValue(CameraSettingsDialog::steps);
    zoom->setValue(CameraSettingsDialog::steps / 3);
    QCOMPARE(values.size(), 2);
    QCOMPARE(values[0].first, QStringLiteral("exposureCompensation"));
    QCOMPARE(values[0].second, 2.0);
    QCOMPARE(values[1].first, QStringLiteral("zoom"));
    QVERIFY(qAbs(values[1].second - 2.0) < 0.01);
}

void TestCameraSettingsDialog::aCameraWithoutPropertiesSaysSo() {
    CameraSettingsDialog dialog(QStringLiteral("Test Kamera"), {}, {}, {});
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lblAyarYok")));
}

QTEST_MAIN(TestCameraSettingsDialog)
#include "tst_CameraSettingsDialog.moc"
