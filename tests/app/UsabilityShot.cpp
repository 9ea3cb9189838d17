// Not a test: pictures of the everyday pieces a new user meets first, for a look under a
// virtual display:  usability_shot DATA_DIR OUT_DIR
// writes date-calendar.png, import-students-titles.png, import-keys-exit.png,
// question-for-all.png, camera-settings.png and banner.png into OUT_DIR; and, at a 1366×768
// screen's size, settings.png (with the result-band pictures), ktt-reading.png (a refused
// student of another branch), formlar.png (a class of 40 with long names) and
// ktt-definitions.png (an exam of the longest lesson, maximum typed with a dot).

#include "CameraSettingsDialog.h"
#include "DateEdit.h"
#include "DialogService.h"
#include "KTTOkuFrm.h"
#include "KTTSNVFRM.h"
#include "ProgramLocale.h"
#include "StudentImporter.h"
#include "TAyar.h"
#include "TDM.h"
#include "TExcelToOgr.h"
#include "TExcelToSnv.h"
#include "TFormlar.h"
#include "TMain.h"
#include "Table.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

QString fixture(const QString& name) {
    return QStringLiteral(PELMORA_SOURCE_DIR "/tests/fixtures/spreadsheets/") + name;
}

void save(QWidget* w, const QString& path) {
    QApplication::processEvents();
    w->grab().save(path);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ProgramLocale::install();
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString out = args.at(2);
    TDM dm(args.at(1));
    Table* lessons = dm.TDersler();
    if (lessons->isEmpty()) {
        lessons->append();
        lessons->setAsString(QStringLiteral("DersAdi"), QStringLiteral("MATEMATİK"));
        lessons->post();
    }

    // The exam date box with its calendar open on an empty date: today's month, in Turkish.
    {
        QMdiArea area;
        area.resize(1100, 650);
        auto* defs = new TKTTSNVFRM(dm);
        QMdiSubWindow* sub = area.addSubWindow(defs);
        area.show();
        sub->showMaximized();
        defs->findChild<QPushButton*>(QStringLiteral("btnYeni"))->click();
        auto* date = defs->findChild<DateEdit*>(QStringLiteral("SinavTar"));
        date->setText(QStringLiteral("13122026"));
        date->setFocus();
        QApplication::processEvents();
        date->clearFocus(); // leaving the box shows the date as dd.MM.yyyy
        save(&area, out + QStringLiteral("/date-box.png"));
        date->clearDate();
        date->openCalendar();
        QApplication::processEvents();
        QWidget* popup = date->calendar()->window();
        QPixmap shot(area.width(), area.height() + popup->height());
        shot.fill(Qt::white);
        QPainter p(&shot);
        p.drawPixmap(0, 0, area.grab());
        p.drawPixmap(date->mapTo(&area, QPoint(0, date->height())), popup->grab());
        p.end();
        shot.save(out + QStringLiteral("/date-calendar.png"));
        popup->hide();
    }

    // A class list with a title row: columns and rows mapped on loading.
    {
        TExcelToOgr import(&dm);
        import.fileNameBox()->setText(fixture(QStringLiteral("ogrenciler.xlsx")));
        import.show();
        import.loadWorkbook();
        save(&import, out + QStringLiteral("/import-students-titles.png"));
    }
    // The key import with its way out.
    {
        TExcelToSnv keys(&dm);
        keys.fileNameBox()->setText(fixture(QStringLiteral("anahtarlar.xlsx")));
        keys.show();
        keys.loadWorkbook();
        save(&keys, out + QStringLiteral("/import-keys-exit.png"));
    }
    // The repeated question with its answers for all, shot while it waits.
    {
        QTimer::singleShot(400, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->grab().save(out + QStringLiteral("/question-for-all.png"));
                box->close();
            }
        });
        DialogService::instance().questionForAll(
            nullptr, QStringLiteral("Excelden Öğrenci Transferi"),
            StudentImporter::existingQuestion(QStringLiteral("1002")));
    }
    // A webcam that offers Qt nothing: its own controls and its picture sizes.
    {
        CameraSettingsDialog dialog(
            QStringLiteral("USB Kamera"),
            {{QStringLiteral("v4l2:brightness"), QStringLiteral("Parlaklık"), -64, 64, 0, false,
              false},
             {QStringLiteral("v4l2:contrast"), QStringLiteral("Kontrast"), 0, 100, 32, false,
              false},
             {QStringLiteral("v4l2:exposure"), QStringLiteral("Pozlama"), 3, 2047, 156, true, true},
             {QStringLiteral("v4l2:focus"), QStringLiteral("Odak"), 0, 255, 30, true, false},
             {QStringLiteral("v4l2:whiteBalance"), QStringLiteral("Beyaz dengesi (K)"), 2800, 6500,
              4600, true, true}},
            [](const QString&, double) { return true; }, [](const QString&, bool) { return true; });
        dialog.setResolutions({{1920, 1080}, {1280, 720}, {800, 600}, {640, 480}}, {1280, 720},
                              [](const QSize&) { return true; });
        dialog.show();
        save(&dialog, out + QStringLiteral("/camera-settings.png"));
    }
    // A class of 40 with the longest names the register holds.
    {
        Table* students = dm.TOgrenci();
        for (int i = 0; i < 40; ++i) {
            students->append();
            students->setValue(QStringLiteral("OgrNo"), 1000 + i);
            students->setValue(QStringLiteral("Sinif"), QStringLiteral("10"));
            students->setValue(QStringLiteral("Sube"),
                               i < 39 ? QStringLiteral("A") : QStringLiteral("B"));
            students->setValue(QStringLiteral("Ad"), i % 2 ? QStringLiteral("MUSTAFA KEMAL ALİ")
                                                           : QStringLiteral("AYŞE GÜLŞEN"));
            students->setValue(QStringLiteral("Soyad"), QStringLiteral("KARAMANOĞLUGİLLERDEN"));
            students->setValue(QStringLiteral("VeliTel"), QStringLiteral("05321234567"));
            students->post();
        }
    }
    {
        TAyar settings(dm);
        settings.show();
        save(&settings, out + QStringLiteral("/settings.png"));
    }
    {
        QMdiArea area;
        area.resize(1366, 700);
        auto* forms = new TFormlar(dm, args.at(1));
        QMdiSubWindow* sub = area.addSubWindow(forms);
        area.show();
        sub->showMaximized();
        forms->findChild<QLineEdit*>(QStringLiteral("Sube"))->setText(QStringLiteral("a"));
        forms->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        save(&area, out + QStringLiteral("/formlar.png"));
    }
    {
        QMdiArea area;
        area.resize(1366, 700);
        auto* defs = new TKTTSNVFRM(dm);
        QMdiSubWindow* sub = area.addSubWindow(defs);
        area.show();
        sub->showMaximized();
        defs->findChild<QPushButton*>(QStringLiteral("btnYeni"))->click();
        auto* lesson = defs->findChild<QComboBox*>(QStringLiteral("Ders"));
        lesson->setCurrentIndex(lesson->findText(QStringLiteral("Din Kültürü ve Ahlak Bilgisi")));
        auto* max = defs->findChild<QDoubleSpinBox*>(QStringLiteral("MaxPuan"));
        max->setFocus();
        max->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(max->findChild<QLineEdit*>(), QStringLiteral("1.234,5"));
        QTest::keyClick(max, Qt::Key_Return);
        QApplication::processEvents();
        save(&area, out + QStringLiteral("/ktt-definitions.png"));
    }
    {
        TKTTOkuFrm reading(dm);
        reading.resize(1366, 740);
        reading.show();
        auto* lessons = reading.findChild<QComboBox*>(QStringLiteral("cbDers"));
        lessons->setCurrentIndex(lessons->findText(QStringLiteral("Din Kültürü ve Ahlak Bilgisi")));
        auto* name = reading.findChild<QLabel*>(QStringLiteral("lblAdSoyad"));
        name->setText(QStringLiteral("1039 Nolu öğrenci seçili şubede değil"));
        save(&reading, out + QStringLiteral("/ktt-reading.png"));
        name->setText(QStringLiteral("MUSTAFA KEMAL ALİ KARAMANOĞLUGİLLERDEN"));
        save(&reading, out + QStringLiteral("/ktt-reading-name.png"));
    }
    // The main window offline: the banner strip names the program.
    {
        WindowRegistry registry;
        TMain main(&dm, registry, args.at(1) + QStringLiteral("/"));
        main.resize(1366, 300);
        main.show();
        save(&main, out + QStringLiteral("/banner.png"));
    }
    return 0;
}
