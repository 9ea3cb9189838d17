// The main window opens the YGS windows from its catalog: the definitions list as a
// maximised child, the reading window as one top-level window found again by its name.

#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"
#include "TDM.h"
#include "TMain.h"
#include "TYGSOku.h"
#include "TYGSSNV.h"
#include "TYGSSNVALT.h"
#include "Table.h"
#include "WindowCatalog.h"
#include "WindowRegistry.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestYgsWindowsOpening : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnUnexpectedQtWarnings(); }
    void ygsButtonsOpenTheirWindowsOnce();
};

void TestYgsWindowsOpening::ygsButtonsOpenTheirWindowsOnce() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScriptedDialogService dialogs;
    TDM dm(dir.path() + QStringLiteral("/Data"));
    WindowRegistry registry;
    WindowCatalog::fill(registry);
    TMain main(&dm, registry, dir.path() + QLatin1Char('/'));
    main.setFamily(WindowFamily::Ygs);

    QPointer<QWidget> reading = main.openWindow(MainButton::Reading);
    QVERIFY(qobject_cast<TYGSOku*>(reading));
    QCOMPARE(reading->objectName(), QStringLiteral("YGSOku"));
    QVERIFY(reading->isWindow());
    QVERIFY(reading->isVisible());
    QCOMPARE(main.openWindow(MainButton::Reading), reading.data());

    QPointer<QWidget> list = main.openWindow(MainButton::Definitions);
    QVERIFY(qobject_cast<TYGSSNV*>(list));
    QVERIFY(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
    QCOMPARE(main.openWindow(MainButton::Definitions), list.data());

    // The detail window opens beside the list, in the same work area.
    Table& exams = *dm.TYGSSNV();
    exams.append();
    exams.setValue(QStringLiteral("SinavKD"), QStringLiteral("A1"));
    exams.setValue(QStringLiteral("Sinif"), 10);
    exams.post();
    list->findChild<QPushButton*>(QStringLiteral("btnIncele"))->click();
    QPointer<TYGSSNVALT> detail = static_cast<TYGSSNV*>(list.data())->detailWindow();
    QVERIFY(detail);
    auto* detailSub = qobject_cast<QMdiSubWindow*>(detail->parentWidget());
    QVERIFY(detailSub);
    QCOMPARE(detailSub->mdiArea(), qobject_cast<QMdiSubWindow*>(list->parentWidget())->mdiArea());
    QVERIFY(detailSub->isMaximized());
    detail->closeWindow();
    QTRY_VERIFY(detail.isNull());
    QCOMPARE(exams.state(), Table::State::Browse);

    reading->close();
    QTRY_VERIFY(reading.isNull());
}

QTEST_MAIN(TestYgsWindowsOpening)
#include "tst_YgsWindowsOpening.moc"
