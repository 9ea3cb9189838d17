/*
 * Tests the main window TMain. Each test gets a fresh data module in a temporary folder, an empty
 * window registry and a new TMain. Tests register dummy window factories and then drive buttons,
 * menu actions and the backup, banner, help and close flows. Dialogs go through a
 * ScriptedDialogService that takes queued answers and file names and records what was shown, so
 * messages are checked without any user. Unexpected Qt warnings fail the test.
 */
#include "BackupArchiver.h"
#include "BannerView.h"
#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"
#include "TAyar.h"
#include "TDM.h"
#include "TMain.h"
#include "Table.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// A window that only tells which row of the table made it.
class DummyWindow : public QWidget {
public:
    // The tag is kept as a dynamic property, so a test can tell which registry row made a window
    // without a type of its own.
    explicit DummyWindow(const QString& made) { setProperty("made", made); }
};

// The factory throws when the context lacks the data module or the main window, so every window
// TMain opens also checks that it passes both. Creations are counted only when a counter is given.
WindowFactory dummy(const QString& made, int* created = nullptr) {
    return [made, created](const WindowContext& c) -> QWidget* {
        if (!c.dm || !c.mainWindow)
            throw std::logic_error("context without data module or main window");
        if (created)
            ++*created;
        return new DummyWindow(made);
    };
}

QString madeBy(QWidget* w) {
    // A null widget gives an empty tag, so a missing window fails the comparison and does not
    // crash.
    return w ? w->property("made").toString() : QString();
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void captionToolbarAndVersion();
    void oneInstancePerObjectName_data();
    void oneInstancePerObjectName();
    void closedWindowIsMadeAgain();
    void familyChoicePicksTheWindow_data();
    void familyChoicePicksTheWindow();
    void controlsWithoutWindowAreNotShown();
    void failingWindowShowsErrorAndProgramGoesOn();
    void smsSendWithEmptyAccountShowsOnlyTheMessage();
    void backupFlow_data();
    void backupFlow();
    void backupShowsItsProgressAndCanBeCancelled_data();
    void backupShowsItsProgressAndCanBeCancelled();
    void bannerShowsPageOrTheProgramsOwnLineSilently();
    void helpWithoutABrowserSaysWhereThePageIs_data();
    void helpWithoutABrowserSaysWhereThePageIs();
    void closingTheProgramSavesTheSettingsWindow();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<WindowRegistry> m_registry;
    std::unique_ptr<TMain> m_main;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    QString m_oldCurrent;
};

void TestMainWindow::init() {
    failOnUnexpectedQtWarnings();
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The data module keeps its files in the Data subfolder of the temporary folder; any startup
    // error is printed if the check fails.
    m_dm = std::make_unique<TDM>(m_dir->filePath(QStringLiteral("Data")));
    QVERIFY2(m_dm->startupError().isEmpty(), qPrintable(m_dm->startupError()));
    m_registry = std::make_unique<WindowRegistry>();
    // TMain keeps a reference to the registry and a pointer to the data module. cleanup()
    // therefore destroys it before either of them.
    m_main = std::make_unique<TMain>(m_dm.get(), *m_registry, m_dir->path() + '/');
    // The working folder is saved because the backup tests change it, and cleanup() restores it
    // before the temporary folders are removed.
    m_oldCurrent = QDir::currentPath();
}

void TestMainWindow::cleanup() {
    QDir::setCurrent(m_oldCurrent);
    // The objects are destroyed in reverse order of building, so no object outlives what it refers
    // to.
    m_main.reset();
    m_registry.reset();
    m_dm.reset();
    m_dir.reset();
    m_dialogs.reset();
}

void TestMainWindow::captionToolbarAndVersion() {
    QCOMPARE(m_main->windowTitle(), QStringLiteral("Pelmora LİSE"));
    QCOMPARE(m_main->family(), WindowFamily::Ktt);
    auto* version = m_main->statusBar()->findChild<QLabel*>(QStringLiteral("VersionLabel"));
    QVERIFY(version);
    QCOMPARE(version->text(), QStringLiteral("v2.04"));
    // The fixed sizes of the top bar, left column and status bar are part of the expected layout.
    QCOMPARE(m_main->findChild<QWidget*>(QStringLiteral("TopBar"))->height(), 45);
    QCOMPARE(m_main->findChild<QWidget*>(QStringLiteral("LeftColumn"))->width(), 139);
    QCOMPARE(m_main->statusBar()->height(), 20);
}

void TestMainWindow::oneInstancePerObjectName_data() {
    QTest::addColumn<bool>("maximisedChild");
    QTest::newRow("maximised MDI child") << true;
    QTest::newRow("centred top-level window") << false;
}

void TestMainWindow::oneInstancePerObjectName() {
    QFETCH(bool, maximisedChild);
    int created = 0;
    // Each data row registers the same window with one of the two placements. The checks below
    // differ only in where the window must appear.
    m_registry->add(MainButton::Reading, WindowFamily::Ktt, QStringLiteral("KTTOkuFrm"),
                    maximisedChild ? WindowPlacement::MaximisedChild
                                   : WindowPlacement::CentredWindow,
                    dummy(QStringLiteral("kttOku"), &created));
    m_main->setFamily(WindowFamily::Ktt);
    m_main->show();

    m_main->button(MainButton::Reading)->click();
    QPointer<QWidget> first = m_main->findWindow(QStringLiteral("KTTOkuFrm"));
    QVERIFY(first);
    m_main->button(MainButton::Reading)->click();
    // The second click must bring back the existing window: the factory ran once and the same
    // widget is found.
    QCOMPARE(created, 1);
    QCOMPARE(m_main->findWindow(QStringLiteral("KTTOkuFrm")), first.data());
    QVERIFY(first->isVisible());
    // A maximised child lives in exactly one maximised MDI subwindow. A centred window is
    // top-level and leaves the MDI area empty.
    if (maximisedChild) {
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
        QVERIFY(m_main->mdiArea()->subWindowList().constFirst()->isMaximized());
    } else {
        QVERIFY(first->isWindow());
        QVERIFY(m_main->mdiArea()->subWindowList().isEmpty());
    }
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestMainWindow::closedWindowIsMadeAgain() {
    int created = 0;
    m_registry->add(MainButton::Students, WindowFamily::Any, QStringLiteral("OgrFrm"),
                    WindowPlacement::MaximisedChild, dummy(QStringLiteral("ogr"), &created));
    m_main->show();
    QPointer<QWidget> first = m_main->openWindow(MainButton::Students);
    QVERIFY(first);
    // The window closes itself (its own close button): it and its MDI frame go away.
    first->close();
    QTRY_VERIFY(first.isNull());
    QTRY_VERIFY(m_main->mdiArea()->subWindowList().isEmpty());
    // After the close a new window must be made (created becomes 2), and not a dangling pointer
    // returned.
    QVERIFY(m_main->openWindow(MainButton::Students));
    QCOMPARE(created, 2);
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
}

void TestMainWindow::familyChoicePicksTheWindow_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("made");
    // The family column is cast to WindowFamily, so 0, 1 and 2 stand for Ktt, Ygs and Yks as the
    // rows pair them. The Students row uses Any, which must match family 2 as well.
    QTest::newRow("definitions KTT") << int(MainButton::Definitions) << 0 << "KTTSNVFRM"
                                     << "d0";
    QTest::newRow("definitions YGS") << int(MainButton::Definitions) << 1 << "YGSSNV"
                                     << "d1";
    QTest::newRow("definitions YKS") << int(MainButton::Definitions) << 2 << "YKSSNV"
                                     << "d2";
    QTest::newRow("reports KTT") << int(MainButton::Reports) << 0 << "KTTRAPFrm"
                                 << "r0";
    QTest::newRow("reports YGS") << int(MainButton::Reports) << 1 << "YGSRAP"
                                 << "r1";
    QTest::newRow("reports YKS") << int(MainButton::Reports) << 2 << "YKSRAP"
                                 << "r2";
    QTest::newRow("students any family") << int(MainButton::Students) << 2 << "OgrFrm"
                                         << "ogr";
}

void TestMainWindow::familyChoicePicksTheWindow() {
    QFETCH(int, button);
    QFETCH(int, family);
    QFETCH(QString, objectName);
    QFETCH(QString, made);
    using B = MainButton;
    using F = WindowFamily;
    const auto P = WindowPlacement::MaximisedChild;
    m_registry->add(B::Definitions, F::Ktt, QStringLiteral("KTTSNVFRM"), P, dummy("d0"));
    m_registry->add(B::Definitions, F::Ygs, QStringLiteral("YGSSNV"), P, dummy("d1"));
    m_registry->add(B::Definitions, F::Yks, QStringLiteral("YKSSNV"), P, dummy("d2"));
    m_registry->add(B::Reports, F::Ktt, QStringLiteral("KTTRAPFrm"), P, dummy("r0"));
    m_registry->add(B::Reports, F::Ygs, QStringLiteral("YGSRAP"), P, dummy("r1"));
    m_registry->add(B::Reports, F::Yks, QStringLiteral("YKSRAP"), P, dummy("r2"));
    m_registry->add(B::Students, F::Any, QStringLiteral("OgrFrm"), P, dummy("ogr"));
    m_main->show();

    // Another family's window is already open; it stays open.
    const int other = (family + 1) % 3;
    m_main->setFamily(WindowFamily(other));
    m_main->button(MainButton(button))->click();
    QWidget* before = m_main->mdiArea()->activeSubWindow()->widget();

    // The family is read when the button is pressed.
    m_main->setFamily(WindowFamily(family));
    // Pressing the same button again after the family changes must open the current family's
    // window and make it active.
    m_main->button(MainButton(button))->click();
    QWidget* opened = m_main->findWindow(objectName);
    QVERIFY(opened);
    QCOMPARE(madeBy(opened), made);
    QCOMPARE(m_main->mdiArea()->activeSubWindow()->widget(), opened);
    // For the Any-family window both clicks return the same window, so there is one subwindow and
    // before equals opened; these checks apply only to the family-bound rows.
    if (made != QLatin1String("ogr")) {
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 2);
        QVERIFY(before != opened);
    }
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestMainWindow::controlsWithoutWindowAreNotShown() {
    m_main->show();
    // With an empty registry all six buttons and the SMS button are hidden.
    for (MainButton b : {MainButton::Definitions, MainButton::Reading, MainButton::Students,
                         MainButton::Reports, MainButton::Settings, MainButton::AnswerForms})
        QVERIFY(!m_main->button(b)->isVisible());
    QVERIFY(!m_main->smsButton()->isVisible());

    // Windows registered after the main window was made count once the family is chosen.
    m_registry->add(MainButton::Definitions, WindowFamily::Ktt, QStringLiteral("KTTSNVFRM"),
                    WindowPlacement::MaximisedChild, dummy("d0"));
    m_registry->add(MainButton::SmsTemplates, WindowFamily::Any, QStringLiteral("SmsSablon"),
                    WindowPlacement::CentredWindow, dummy("sablon"));
    // Definitions has a window only for KTT, so it is hidden under YGS and shown under KTT. The
    // registry is read again when the family is set.
    m_main->setFamily(WindowFamily::Ygs);
    QVERIFY(!m_main->button(MainButton::Definitions)->isVisible());
    m_main->setFamily(WindowFamily::Ktt);
    QVERIFY(m_main->button(MainButton::Definitions)->isVisible());
    // One SMS window (the templates) is enough to show the SMS button. The user and send menu
    // actions stay hidden because they have no window.
    QVERIFY(m_main->smsButton()->isVisible());
    QVERIFY(m_main->menuAction(MainButton::SmsTemplates)->isVisible());
    QVERIFY(!m_main->menuAction(MainButton::SmsUser)->isVisible());
    QVERIFY(!m_main->menuAction(MainButton::SmsSend)->isVisible());
    // Pressing a control without a window for the family does nothing, silently.
    m_main->setFamily(WindowFamily::Yks);
    // openWindow() returns null and no dialog appears, so a control left visible by mistake fails
    // silently rather than noisily.
    QVERIFY(!m_main->openWindow(MainButton::Definitions));
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestMainWindow::failingWindowShowsErrorAndProgramGoesOn() {
    m_registry->add(MainButton::Reports, WindowFamily::Any, QStringLiteral("KTTRAPFrm"),
                    WindowPlacement::MaximisedChild,
                    [](const WindowContext&) -> QWidget* { throw std::runtime_error("bozuk"); });
    m_registry->add(MainButton::Students, WindowFamily::Any, QStringLiteral("OgrFrm"),
                    WindowPlacement::MaximisedChild, dummy("ogr"));
    m_main->show();
    m_main->button(MainButton::Reports)->click();
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("bozuk")});
    m_main->button(MainButton::Students)->click();
    QVERIFY(m_main->findWindow(QStringLiteral("OgrFrm")));
}

void TestMainWindow::smsSendWithEmptyAccountShowsOnlyTheMessage() {
    int created = 0;
    m_registry->add(MainButton::SmsSend, WindowFamily::Any, QStringLiteral("SMSgonderim"),
                    WindowPlacement::MaximisedChild, dummy("sms", &created));
    m_main->setFamily(WindowFamily::Ktt);
    m_main->show();
    QVERIFY(m_dm->TSMSUSER()->isOpen());
    QCOMPARE(m_dm->TSMSUSER()->recordCount(), 0);

    // With no SMS account row the factory never runs and only the request to define the account is
    // shown.
    m_main->menuAction(MainButton::SmsSend)->trigger();
    QCOMPARE(created, 0);
    QVERIFY(!m_main->findWindow(QStringLiteral("SMSgonderim")));
    QCOMPARE(m_dialogs->messages(),
             QStringList{QStringLiteral("Lütfen önce SMS Kullanıcı bilgilerinizi tanımlayınız.")});

    Table* account = m_dm->TSMSUSER();
    account->append();
    account->setAsString(QStringLiteral("KAD"), QStringLiteral("okul"));
    // Once a row with a user name is posted, the same action opens the window, and no second
    // message appears.
    account->post();
    m_main->menuAction(MainButton::SmsSend)->trigger();
    QCOMPARE(created, 1);
    QVERIFY(m_main->findWindow(QStringLiteral("SMSgonderim")));
    QCOMPARE(m_dialogs->messages().size(), 1);
}

void TestMainWindow::backupFlow_data() {
    QTest::addColumn<bool>("confirm");
    // The placeholders are replaced in backupFlow(): <out> becomes a folder outside the work
    // folder and <cwd> the work folder. Messages are compared by prefix, so "Exception: " stands
    // for any error text.
    QTest::addColumn<QString>("target"); // "" cancels; "<cwd>/" = inside the working folder
    QTest::addColumn<QStringList>("messages");
    const QString ask = QStringLiteral("Yedekleme İşlemi Başlayacaktır. Lütfen bir klasör seçiniz");
    const QString done = QStringLiteral("Yedekleme işlemi başarı ile tamamlandı.");
    QTest::newRow("confirmation cancelled") << false << "<out>/a.zip" << QStringList{ask};
    QTest::newRow("save dialog cancelled") << true << "" << QStringList{ask};
    QTest::newRow("outside the folder") << true << "<out>/yedek.zip" << QStringList{ask, done};
    QTest::newRow("suffix added") << true << "<out>/yedek" << QStringList{ask, done};
    QTest::newRow("inside the folder") << true << "<cwd>/yedekler/y.zip" << QStringList{ask, done};
    QTest::newRow("unwritable target")
        << true << "<out>/yok/klasor/y.zip" << QStringList{ask, "Exception: "};
}

void TestMainWindow::backupFlow() {
    QFETCH(bool, confirm);
    QFETCH(QString, target);
    QFETCH(QStringList, messages);
    QTemporaryDir work, out;
    QDir(work.path()).mkpath(QStringLiteral("Data"));
    QDir(work.path()).mkpath(QStringLiteral("yedekler"));
    {
        QFile f(work.filePath(QStringLiteral("Data/pelmora.db")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("veri");
    }
    // The backup works on the current folder, so the test moves into a work folder holding only
    // Data/pelmora.db and an empty yedekler folder.
    QVERIFY(QDir::setCurrent(work.path()));
    target.replace(QStringLiteral("<out>"), out.path())
        .replace(QStringLiteral("<cwd>"), work.path());

    m_dialogs->queueAnswer(confirm);
    m_dialogs->queueFileName(target);
    m_main->backup();

    const QStringList shown = m_dialogs->messages();
    // The error message goes on past its expected prefix, so each message is compared with
    // startsWith, after its count.
    QCOMPARE(shown.size(), messages.size());
    for (int i = 0; i < shown.size(); ++i)
        QVERIFY2(shown.at(i).startsWith(messages.at(i)), qPrintable(shown.at(i)));
    // The save dialog is asked only after the confirmation is accepted. Its text, the second shown
    // dialog, is the zip filter.
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::SaveFile), confirm ? 1 : 0);
    if (confirm && m_dialogs->count(ScriptedDialogService::Kind::SaveFile) == 1)
        QCOMPARE(m_dialogs->shown().at(1).text, QStringLiteral("Zip dosyası (*.zip)"));

    if (messages.size() == 2 && messages.at(1).startsWith(QLatin1String("Yedekleme"))) {
        // A name without the suffix gets ".zip" appended, so "<out>/yedek" is written as
        // "<out>/yedek.zip".
        const QString written = target.endsWith(QLatin1String(".zip")) ? target : target + ".zip";
        QVERIFY(QFile::exists(written));
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), written});
        QVERIFY(unzip.waitForFinished(30000));
        const QStringList names =
            QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // unzip -Z1 lists one name per line. The only entry must be the database: the empty
        // yedekler folder is not stored, and in the inside case neither is the archive.
        QCOMPARE(names, QStringList{QStringLiteral("Data/pelmora.db")});
    }
}

void TestMainWindow::backupShowsItsProgressAndCanBeCancelled_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("to the end") << false;
    QTest::newRow("cancelled midway") << true;
}

void TestMainWindow::backupShowsItsProgressAndCanBeCancelled() {
    QFETCH(bool, cancel);
    QTemporaryDir work, out;
    // A folder big enough for the archive to report its progress many times; random bytes
    // do not compress, so the archive takes its time over them.
    QDir(work.path()).mkpath(QStringLiteral("Data"));
    // 8 files of 256 KiB give 2 MiB of random data. fillRange writes size / 4 words of 32 bits,
    // which covers each buffer exactly. Seeding with i + 1 gives each file its own bytes and makes
    // runs repeatable.
    for (int i = 0; i < 8; ++i) {
        QFile f(work.filePath(QStringLiteral("Data/resim%1.jpg").arg(i)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray bytes(256 * 1024, Qt::Uninitialized);
        QRandomGenerator gen(quint32(i + 1));
        gen.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        f.write(bytes);
    }
    QVERIFY(QDir::setCurrent(work.path()));
    const QString target = out.filePath(QStringLiteral("yedek.zip"));

    // Looks at the progress window whenever the backup lets events run, as a user would.
    QList<int> values;
    bool visible = false;
    QString label;
    QTimer watcher;
    // An interval of 0 fires on every pass of the event loop, so the watcher sees the dialog only
    // when the backup lets events run.
    watcher.setInterval(0);
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto* progress = m_main->findChild<QProgressDialog*>(QStringLiteral("YedekIlerleme"));
        if (!progress)
            return;
        visible = visible || progress->isVisible();
        if (progress->isVisible())
            label = progress->labelText();
        // A cancelled dialog resets its bar; only the bar's run up to then counts.
        if (!progress->wasCanceled() && (values.isEmpty() || values.last() != progress->value()))
            values << progress->value();
        // The dialog is cancelled once, after the bar has moved past 0, so at least one progress
        // value is recorded before the cancel.
        if (cancel && progress->value() > 0 && !progress->wasCanceled())
            progress->cancel();
    });
    watcher.start();
    m_dialogs->queueAnswer(true);
    m_dialogs->queueFileName(target);
    m_main->backup();
    watcher.stop();

    QVERIFY(visible);
    QCOMPARE(label, QStringLiteral("Yedek alınıyor..."));
    // The bar moved while the files were written, never backwards.
    QVERIFY2(values.size() >= (cancel ? 1 : 3), qPrintable(QString::number(values.size())));
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    // The progress dialog is gone after backup() returns, whether the backup finished or was
    // cancelled.
    QVERIFY(!m_main->findChild<QProgressDialog*>(QStringLiteral("YedekIlerleme")));
    const QStringList shown = m_dialogs->messages();
    // Two messages appear: the opening prompt, then success or cancellation.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(1), cancel ? QStringLiteral("Yedekleme iptal edildi.")
                                 : QStringLiteral("Yedekleme işlemi başarı ile tamamlandı."));
    // A cancelled backup leaves nothing behind, not even a part of the archive.
    QCOMPARE(QFile::exists(target), !cancel);
    // The out folder holds only the archive after success, and nothing at all after cancellation,
    // not even a temporary file.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), cancel ? 0 : 1);
}

void TestMainWindow::bannerShowsPageOrTheProgramsOwnLineSilently() {
    BannerView* banner = m_main->banner();
    // Before any page arrives the strip is not an empty band.
    QVERIFY(banner->showsOwnText());
    QVERIFY(banner->toPlainText().contains(QStringLiteral("Pelmora LİSE")));
    QVERIFY(banner->toPlainText().contains(QStringLiteral("v2.04")));
    QTemporaryDir pages;
    const QString page = pages.filePath(QStringLiteral("lisereklam.html"));
    {
        QFile f(page);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html><body><b>Yeni dönem kampanyası</b></body></html>");
    }
    QSignalSpy loaded(banner, &BannerView::loaded);
    banner->load(QUrl::fromLocalFile(page));
    QVERIFY(loaded.wait(10000));
    // loaded carries true for a page that loaded; the banner then shows the page's text in place
    // of its own line.
    QCOMPARE(loaded.takeFirst().at(0).toBool(), true);
    QCOMPARE(banner->toPlainText(), QStringLiteral("Yeni dönem kampanyası"));
    QVERIFY(!banner->showsOwnText());

    // Nothing listens on port 9 of this machine: the program's own line, without a message.
    banner->load(QUrl(QStringLiteral("http://127.0.0.1:9/reklam/lisereklam.html")));
    QVERIFY(loaded.wait(20000));
    // A failed load reports false, and the banner falls back to its own line without any dialog.
    QCOMPARE(loaded.takeFirst().at(0).toBool(), false);
    QVERIFY(banner->showsOwnText());
    QVERIFY(banner->toPlainText().trimmed().startsWith(QStringLiteral("Pelmora LİSE")));
    QVERIFY(banner->toPlainText().contains(QStringLiteral("v2.04")));
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestMainWindow::helpWithoutABrowserSaysWhereThePageIs_data() {
    QTest::addColumn<bool>("browser");
    QTest::newRow("browser opens the page") << true;
    QTest::newRow("no browser") << false;
}

void TestMainWindow::helpWithoutABrowserSaysWhereThePageIs() {
    QFETCH(bool, browser);
    QList<QUrl> opened;
    // The opener is injected, so the test records the URL; its return value stands for whether a
    // browser opened it.
    m_main->setUrlOpener([&](const QUrl& url) {
        opened << url;
        return browser;
    });
    m_main->findChild<QAbstractButton*>(QStringLiteral("BtnYardim"))->click();
    QCOMPARE(opened, QList<QUrl>{TMain::helpUrl()});
    // The help page's path and query are fixed; only the host part is left to TMain::helpUrl().
    QCOMPARE(TMain::helpUrl().path() + '?' + TMain::helpUrl().query(),
             QStringLiteral("/index.php?r=sss"));
    if (browser) {
        QVERIFY(m_dialogs->messages().isEmpty());
    } else {
        QCOMPARE(m_dialogs->messages(), QStringList{TMain::helpWithoutBrowserMessage()});
        // When no browser opens, the message must contain the full URL so the user can open the
        // page by hand.
        QVERIFY(TMain::helpWithoutBrowserMessage().contains(TMain::helpUrl().toString()));
    }
}

void TestMainWindow::closingTheProgramSavesTheSettingsWindow() {
    m_registry->add(MainButton::Settings, WindowFamily::Any, QStringLiteral("Ayar"),
                    WindowPlacement::CentredWindow,
                    [](const WindowContext& c) { return new TAyar(*c.dm); });
    m_main->show();
    m_main->button(MainButton::Settings)->click();
    auto* settings = m_main->findWindow(QStringLiteral("Ayar"));
    QVERIFY(settings && settings->isWindow() && settings->isVisible());
    auto* school = settings->findChild<QLineEdit*>(QStringLiteral("EdOKUL"));
    QVERIFY(school);
    school->setText(QStringLiteral("Fen Lisesi"));
    // setText() does not emit textEdited(), so the signal is emitted by hand to start the edit as
    // typing would.
    emit school->textEdited(school->text());
    QCOMPARE(m_dm->TAyar()->state(), DataSet::State::Edit);
    // close() must succeed, and closing must post the pending edit: the table is back in Browse.
    QVERIFY(m_main->close());
    QCOMPARE(m_dm->TAyar()->state(), DataSet::State::Browse);
    // Refreshing and reading the first row again shows the edit reached the database, not only the
    // buffer.
    m_dm->TAyar()->refresh();
    m_dm->TAyar()->first();
    QCOMPARE(m_dm->TAyar()->asString(QStringLiteral("OKUL")), QStringLiteral("Fen Lisesi"));
}

QTEST_MAIN(TestMainWindow)
#include "MainWindowTest.moc"
