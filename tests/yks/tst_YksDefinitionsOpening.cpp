// The main window opens the YKS exam list from its catalog as one maximised child; its
// detail window opens beside it in the same work area.

#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"
#include "TDM.h"
#include "TMain.h"
#include "TYKSSNV.h"
#include "TYKSSNVALT.h"
#include "Table.h"
#include "WindowCatalog.h"
#include "WindowRegistry.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestYksDefinitionsOpening : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnUnexpectedQtWarnings(); }
    void definitionsButtonOpensTheListOnce();
};

void TestYksDefinitionsOpening::definitionsButtonOpensTheListOnce() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScriptedDialogService dialogs;
    TDM dm(dir.path() + QStringLiteral("/Data"));
    WindowRegistry registry;
    WindowCatalog::fill(registry);
    TMain main(&dm, registry, dir.path() + QLatin1Char('/'));
    main.setFamily(WindowFamily::Yks);

    QPointer<QWidget> list = main.openWindow(MainButton::Definitions);
    QVERIFY(qobject_cast<TYKSSNV*>(list));
    QCOMPARE(list->objectName(), QStringLiteral("YKSSNV"));
    auto* listSub = qobject_cast<QMdiSubWindow*>(list->parentWidget());
    QVERIFY(listSub);
    QVERIFY(listSub->isMaximized());
    QCOMPARE(main.openWindow(MainButton::Definitions), list.data());

    list->findChild<QPushButton*>(QStringLiteral("btnYeni"))->click();
    QPointer<TYKSSNVALT> detail = static_cast<TYKSSNV*>(list.data())->detailWindow();
    QVERIFY(detail);
    auto* detailSub = qobject_cast<QMdiSubWindow*>(detail->parentWidget());
    QVERIFY(detailSub);
    QCOMPARE(detailSub->mdiArea(), listSub->mdiArea());
    QVERIFY(detailSub->isMaximized());
    QCOMPARE(dm.TYKSSNV()->state(), Table::State::Insert);
    // Closing the list closes the detail window and drops the new row.
    listSub->close();
    QTRY_VERIFY(detail.isNull());
    QTRY_VERIFY(list.isNull());
    QCOMPARE(dm.TYKSSNV()->state(), Table::State::Browse);
    QCOMPARE(dm.TYKSSNV()->recordCount(), 0);
}

QTEST_MAIN(TestYksDefinitionsOpening)
#include "tst_YksDefinitionsOpening.moc"
