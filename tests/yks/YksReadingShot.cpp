// Not a test: fills a data folder and grabs the YKS reading window to PNG files for looking
// at it: yks_reading_shot OUT_DIR (run with QT_QPA_PLATFORM=offscreen or under a display).

#include "ScanSession.h"
#include "ScriptedDialogService.h"
#include "TYKSOku.h"
#include "YksTestData.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

using namespace ykstest;

namespace {

void chooseItem(QComboBox* box, const QString& start) {
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).startsWith(start)) {
            box->setCurrentIndex(i);
            emit box->activated(i);
            return;
        }
    }
}

// `right` answers as the key, the rest blank.
QString firstAnswers(const QString& key, int right) {
    return key.left(right).leftJustified(40, QLatin1Char(' '));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = app.arguments().value(1, QStringLiteral("."));
    QDir().mkpath(out);
    QTemporaryDir dir;
    TDM dm(dir.path() + QStringLiteral("/Data"));
    ScriptedDialogService dialogs;
    addStudent(dm, {201, QStringLiteral("11"), QStringLiteral("A"), QStringLiteral("Zeynep"),
                    QStringLiteral("Kaya")});
    addStudent(dm, {202, QStringLiteral("11"), QStringLiteral("B"), QStringLiteral("Ali"),
                    QStringLiteral("Şahin")});
    addExam(dm, 11, QStringLiteral("YKS1"), fullKeys(0), fullKeys(1));

    const QString forms = dir.path() + QStringLiteral("/forms");
    QDir().mkpath(forms);
    const Keys a = fullKeys(0);
    const Keys b = fullKeys(1);
    ygstest::writeSheet(forms, QStringLiteral("1.png"),
                        sheet(201, QLatin1Char('A'),
                              {firstAnswers(a[0], 30), firstAnswers(a[1], 10),
                               firstAnswers(a[2], 20), firstAnswers(a[3], 10)}),
                        9, part(true));
    ygstest::writeSheet(
        forms, QStringLiteral("2.png"),
        sheet(201, QLatin1Char('B'),
              {firstAnswers(b[4], 20), QString(), firstAnswers(b[6], 30), firstAnswers(b[7], 10)}),
        10, part(false));
    ygstest::writeSheet(forms, QStringLiteral("3.png"),
                        sheet(999, QLatin1Char('A'), {a[0], a[1], a[2], a[3]}), 11, part(true));
    auto* reading = new TYKSOku(dm);
    reading->show();
    chooseItem(reading->findChild<QComboBox*>(QStringLiteral("SinifCombo")), QStringLiteral("11."));
    chooseItem(reading->findChild<QComboBox*>(QStringLiteral("SinavCombo")),
               QStringLiteral("YKS1"));
    app.processEvents();
    reading->grab().save(out + QStringLiteral("/yks-reading-keys.png"));
    dialogs.queueFileName(forms); // the folder entry asks for the folder at once
    chooseItem(reading->findChild<QComboBox*>(QStringLiteral("cbDevices")),
               ScanSession::folderEntryText());
    reading->findChild<QPushButton*>(QStringLiteral("btnTarama"))->click();
    reading->scanTick();
    app.processEvents();
    reading->grab().save(out + QStringLiteral("/yks-reading-tyt.png"));
    // The second session's sheet completes the student's row.
    reading->scanTick();
    app.processEvents();
    reading->grab().save(out + QStringLiteral("/yks-reading.png"));
    // The third sheet's student is unknown; the folder ends with its summary.
    reading->scanTick();
    app.processEvents();
    reading->grab().save(out + QStringLiteral("/yks-reading-unknown.png"));
    reading->close();
    return 0;
}
