// Not a test: fills a data folder and grabs the three YGS windows to PNG files for looking
// at them: ygs_windows_shot OUT_DIR (run with QT_QPA_PLATFORM=offscreen or under a display).

#include "ScriptedDialogService.h"
#include "TYGSOku.h"
#include "TYGSSNV.h"
#include "TYGSSNVALT.h"
#include "YgsTestData.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

using namespace ygstest;

namespace {

// Selects the first item whose text starts with `start` and sends activated by hand, since
// setCurrentIndex alone does not emit that signal and the windows react to it; when no item
// matches, the box is left as it is.
void choose(QComboBox* box, const QString& start) {
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).startsWith(start)) {
            box->setCurrentIndex(i);
            emit box->activated(i);
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The output folder is the first argument, or the current folder without one; it is created
    // when missing.
    const QString out = app.arguments().value(1, QStringLiteral("."));
    QDir().mkpath(out);
    // The data folder lives in a temporary folder that is removed when main returns, so each run
    // starts from an empty register.
    QTemporaryDir dir;
    TDM dm(dir.path() + QStringLiteral("/Data"));
    ScriptedDialogService dialogs;
    addStudent(dm, {101, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("Ayşe"),
                    QStringLiteral("Yılmaz")});
    addStudent(dm, {102, QStringLiteral("10"), QStringLiteral("B"), QStringLiteral("Mehmet"),
                    QStringLiteral("Öztürk")});
    // Booklet B's keys are booklet A's shifted by one letter, so the two booklets differ on every
    // question.
    const Keys a = {pattern(0), pattern(1), pattern(2), pattern(3)};
    const Keys b = {pattern(1), pattern(2), pattern(3), pattern(4)};
    addExam(dm, 10, QStringLiteral("DEN1"), a, b);
    addFormulas(dm, 10, QStringLiteral("DEN1"), exampleFormulas());
    // DEN2 has only booklet A keys and no formula rows, so the list shows a second, sparser exam.
    addExam(dm, 10, QStringLiteral("DEN2"), a);

    QMdiArea area;
    area.resize(1366, 768);
    auto* list = new TYGSSNV(dm);
    QMdiSubWindow* sub = area.addSubWindow(list);
    sub->showMaximized();
    area.show();
    // Events are processed before each grab so the window is laid out and painted in the picture.
    app.processEvents();
    area.grab().save(out + QStringLiteral("/ygs-list.png"));
    list->findChild<QPushButton*>(QStringLiteral("btnIncele"))->click();
    app.processEvents();
    area.grab().save(out + QStringLiteral("/ygs-detail-keys.png"));
    list->detailWindow()->findChild<QPushButton*>(QStringLiteral("btnFormuller"))->click();
    app.processEvents();
    area.grab().save(out + QStringLiteral("/ygs-detail-formulas.png"));
    list->detailWindow()->closeWindow();

    const QString forms = dir.path() + QStringLiteral("/forms");
    QDir().mkpath(forms);
    Marks m;
    m.number = 101;
    // Türkçe is fully answered, Sosyal and Matematik are cut short, and Fen holds five answers
    // with a '*' (marks on both A and B) as its third.
    m.answers = {pattern(0), pattern(1).left(30), pattern(2).left(20), QStringLiteral("AB*DE")};
    writeSheet(forms, QStringLiteral("1.png"), m, 9);
    Marks unknown = m;
    // The second sheet carries a number with no student, with its own seed so the two pictures are
    // captured differently.
    unknown.number = 999;
    writeSheet(forms, QStringLiteral("2.png"), unknown, 10);
    auto* reading = new TYGSOku(dm);
    reading->show();
    // The class item is matched by the "10." prefix of its text.
    choose(reading->findChild<QComboBox*>(QStringLiteral("SinifCombo")), QStringLiteral("10."));
    choose(reading->findChild<QComboBox*>(QStringLiteral("SinavCombo")), QStringLiteral("DEN1"));
    dialogs.queueFileName(forms); // the folder entry asks for the folder at once
    choose(reading->findChild<QComboBox*>(QStringLiteral("cbDevices")), TYGSOku::folderEntryText());
    // The ticks are called directly rather than waiting on the scan timer, so each grab follows a
    // known number of reads.
    reading->findChild<QPushButton*>(QStringLiteral("btnTarama"))->click();
    reading->scanTick();
    app.processEvents();
    reading->grab().save(out + QStringLiteral("/ygs-reading.png"));
    // The second sheet's student is unknown; the folder ends with its summary.
    reading->scanTick();
    app.processEvents();
    reading->grab().save(out + QStringLiteral("/ygs-reading-unknown.png"));
    // grabWindow(0) takes the whole screen; it is skipped when the window has no screen.
    if (QScreen* screen = reading->screen())
        screen->grabWindow(0).save(out + QStringLiteral("/ygs-reading-screen.png"));
    reading->close();
    return 0;
}
