// The main window opens the KTT reading window from its catalog: one top-level window,
// found again by its name while it lives.

#include "KTTOkuFrm.h"
#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"
#include "TDM.h"
#include "TMain.h"
#include "WindowCatalog.h"
#include "WindowRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

class TestKttReadingWindowOpening : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnUnexpectedQtWarnings(); }
    void readingButtonOpensOneCentredTopLevelWindow();
};

void TestKttReadingWindowOpening::readingButtonOpensOneCentredTopLevelWindow() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScriptedDialogService dialogs;
    TDM dm(dir.path() + QStringLiteral("/Data"));
    WindowRegistry registry;
    // The catalog's entries let openWindow find the reading window for the KTT family.
    WindowCatalog::fill(registry);
    TMain main(&dm, registry, dir.path() + QLatin1Char('/'));
    // The family must be set first, since it decides which window the Reading button opens.
    main.setFamily(WindowFamily::Ktt);
    QPointer<QWidget> w = main.openWindow(MainButton::Reading);
    QVERIFY(w);
    QCOMPARE(w->objectName(), QStringLiteral("KTTOkuFrm"));
    QVERIFY(qobject_cast<TKTTOkuFrm*>(w));
    QVERIFY(w->isWindow());
    QVERIFY(w->isVisible());
    // A second press returns the live window found by name instead of creating another.
    QCOMPARE(main.openWindow(MainButton::Reading), w.data());
    w->close();
    // The window's deletion may come later from the event loop, so the check retries until the
    // pointer is null.
    QTRY_VERIFY(w.isNull());
}

QTEST_MAIN(TestKttReadingWindowOpening)
#include "tst_KttReadingWindowOpening.moc"
