// Not a test: fills a data folder and grabs the YKS definition windows to PNG files for
// looking at them: yks_windows_shot OUT_DIR (run with QT_QPA_PLATFORM=offscreen or under a
// display).

#include "ScriptedDialogService.h"
#include "TYKSSNV.h"
#include "TYKSSNVALT.h"
#include "YksDefinitions.h"
#include "YksDefinitionsData.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

using namespace yksdefs;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = app.arguments().value(1, QStringLiteral("."));
    QDir().mkpath(out);
    QTemporaryDir dir;
    TDM dm(dir.path() + QStringLiteral("/Data"));
    ScriptedDialogService dialogs;
    addExam(dm, 11, QStringLiteral("YKS-DENEME-1"), fullKeys(), false);
    for (const YksSubject& s : YksTests::subjects())
        dm.TYKSSNV()->setValue(s.examCount, 5);
    YksDefinitions::save(dm, {});
    auto shortKeys = fullKeys();
    shortKeys[YksTests::Turkce] = key(30);
    addExam(dm, 12, QStringLiteral("YKS-DENEME-2"), shortKeys);

    QMdiArea area;
    area.resize(1366, 768);
    auto* list = new TYKSSNV(dm);
    QMdiSubWindow* sub = area.addSubWindow(list);
    sub->showMaximized();
    area.show();
    app.processEvents();
    area.grab().save(out + QStringLiteral("/yks-list.png"));
    list->findChild<QPushButton*>(QStringLiteral("btnIncele"))->click();
    app.processEvents();
    area.grab().save(out + QStringLiteral("/yks-detail-keys.png"));
    list->detailWindow()->findChild<QPushButton*>(QStringLiteral("btnFormuller"))->click();
    app.processEvents();
    area.grab().save(out + QStringLiteral("/yks-detail-formulas.png"));
    list->detailWindow()->closeWindow();
    app.processEvents();
    // A new exam, before anything is typed.
    list->findChild<QPushButton*>(QStringLiteral("btnYeni"))->click();
    app.processEvents();
    area.grab().save(out + QStringLiteral("/yks-detail-new.png"));
    return 0;
}
