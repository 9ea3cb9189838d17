/*
 * Drives the three SMS windows and the main window the way a user would, against a fresh data
 * folder, a local gateway server, a scripted dialog service and an in-memory password store.
 * init() builds these for every test function and data row and points XDG_CONFIG_HOME at a private
 * folder. cleanup() deletes every window listed in m_windows before the store, dialogs, server and
 * fixture, then unsets the variable. Helpers type non-ASCII text key by key, pick rows from lookup
 * lists by mouse or keys, press buttons by object name, and run a confirmed send. The tests check
 * how the password is kept, credit display, template editing, the exact documents each gateway
 * receives, the send log, and how failures and repeated sends are reported.
 */
#include "GatewayTestServer.h"
#include "Iso88599.h"
#include "LocalHttpServer.h"
#include "LookupCombo.h"
#include "MemoryPasswordStore.h"
#include "QtWarningGuard.h"
#include "Query.h"
#include "ScriptedDialogService.h"
#include "SmsBusyBar.h"
#include "SmsFixture.h"
#include "SmsPasswordVault.h"
#include "SmsSecretBox.h"
#include "SmsSendLogView.h"
#include "TMain.h"
#include "TSMSKullanicifrm.h"
#include "TSMSgonderim.h"
#include "TSmsSablon.h"
#include "Utf8Text.h"
#include "WindowCatalog.h"
#include "WindowRegistry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <memory>

// Types text key by key as a user would; QTest::keyClicks knows only ASCII letters.
static void typeText(QWidget* widget, const QString& text) {
    // Each character goes as a press and a release with Key_unknown and the character as the event
    // text, which is what edit widgets insert; sendEvent delivers synchronously, so the text is in
    // place when the function returns.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

// Opens a lookup box's list and picks the row whose shown column reads `text`, as a user
// does: with the mouse (a click on the box, then on the row) or with the keys (F4, arrows,
// Enter).
static void pickFromList(LookupCombo* combo, const QString& text, bool mouse) {
    // The popup view is fetched before opening, since the same view is checked for visibility
    // before and after the choice.
    QAbstractItemView* view = combo->view();
    if (mouse) {
        QTest::mouseClick(combo, Qt::LeftButton);
    } else {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_F4);
    }
    // A failed QVERIFY returns from this helper only; the failure is recorded, but the calling
    // test goes on to its own checks.
    QVERIFY(view->isVisible());
    // The rows are read again when the list opens.
    int row = -1;
    // If several rows read `text`, the loop keeps the last one; with no match, row stays -1 and
    // the check below fails.
    for (int r = 0; r < combo->model()->rowCount(); ++r)
        if (combo->model()->index(r, combo->modelColumn()).data().toString() == text)
            row = r;
    QVERIFY2(row >= 0, qPrintable(text));
    const QModelIndex index = combo->model()->index(row, combo->modelColumn());
    if (mouse) {
        // The pointer travels from the box to the row before the click (QTest::mouseMove
        // moves only the cursor on the offscreen platform).
        const QPoint at = view->visualRect(index).center();
        // The move carries both the viewport position and its global position, and goes straight
        // to the viewport, where the view tracks the row under the pointer.
        QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    } else {
        // Each key moves one row toward the target, so going from row 0 to row 3 takes three Down
        // presses; the guard of 50 ends the loop if the current row never reaches the target.
        for (int guard = 0; view->currentIndex().row() != row && guard < 50; ++guard)
            QTest::keyClick(view, view->currentIndex().row() < row ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Return);
    }
    // The list must have closed once the choice was made.
    QVERIFY(!view->isVisible());
}

// QtTest runs the private slots as test functions in declaration order; each name_data slot
// supplies rows for the function of the same name, and init and cleanup wrap every function and
// every row.
class TestSmsWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void accountWindowStartsANewRecordAndSaysWhenThereIsNoKeychain();
    void accountWindowShowsTheCreditOnOpening_data();
    void accountWindowShowsTheCreditOnOpening();
    void testUsesTheTypedValuesAndClosingDiscardsThem();
    void saveKeepsThePasswordInTheKeychain();
    void accountWindowStaysOpenWhileTheGatewayIsAsked();
    void accountWindowTellsAnUnreachableGatewayFromWrongCredentials_data();
    void accountWindowTellsAnUnreachableGatewayFromWrongCredentials();
    void withoutKeychainThePasswordIsSealedAndAskedForAgainWhenItsKeyIsLost();
    void aPasswordThatCannotBeKeptSafelyIsNotSaved();

    void placeholderButtonsAppendAtTheEnd();
    void templatesAreAddedAndDeletedAfterAsking();
    void anIncompleteTemplateIsNotSaved_data();
    void anIncompleteTemplateIsNotSaved();

    void pickingATemplateInTheListAppliesThatTemplate_data();
    void pickingATemplateInTheListAppliesThatTemplate();
    void kttSendDeliversTheDocument();
    void ygsSendWithCapitalPlaceholder();
    void yksListMatchesTheNumericClass();
    void generalSendSkipsStudentsWithoutNumbers();
    void listRefusals();
    void previewNamesCharactersTheGatewayCannotCarry();
    void previewFollowsTheEditedTemplate();
    void gatewayErrorsAreShownWithTheAnswer_data();
    void gatewayErrorsAreShownWithTheAnswer();
    void anUnansweredSendIsRecordedAsUnknownAndARepeatIsAskedAbout();
    void secondPressDoesNotSendTwiceAndTheWindowWaits();

    void mainWindowOpensTheSmsWindows();

private:
    void click(QWidget* window, const char* name);
    TSMSgonderim* openSender();
    // The test gateway's address, or for "closed" one where nothing listens.
    QString gatewayAddress(const QString& gateway) const;
    QByteArray sendAll(TSMSgonderim* w);

    std::unique_ptr<SmsFixture> m_fx;
    std::unique_ptr<GatewayTestServer> m_server;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    // Created in init and deleted in cleanup by hand; it has no parent, and the windows get only
    // the pointer.
    MemoryPasswordStore* m_store = nullptr;
    std::unique_ptr<QTemporaryDir> m_config;
    // Each window a test creates is listed here, so cleanup deletes it even when a check fails
    // halfway.
    QList<QWidget*> m_windows;
};

void TestSmsWindows::init() {
    failOnUnexpectedQtWarnings();
    m_fx = std::make_unique<SmsFixture>();
    m_server = std::make_unique<GatewayTestServer>();
    // The gateway addresses are written before any window is opened, since windows read them from
    // the data folder.
    m_fx->pointGatewaysAt(m_server->baseUrl());
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_store = new MemoryPasswordStore;
    // Keys of sealed passwords go to a configuration folder of the test's own.
    m_config = std::make_unique<QTemporaryDir>();
    // Set before any window can seal a password, so the key is written under this folder.
    qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
}

void TestSmsWindows::cleanup() {
    // Windows are deleted first: they were given the data module and the store, both destroyed
    // after them.
    for (QWidget* w : std::as_const(m_windows))
        delete w;
    m_windows.clear();
    delete m_store;
    m_dialogs.reset();
    m_server.reset();
    m_fx.reset();
    // The variable is unset before its folder is removed.
    qunsetenv("XDG_CONFIG_HOME");
    m_config.reset();
}

// The button is found by object name and must be enabled; a failed check returns from this helper
// only. click() emits the button's signals at once.
void TestSmsWindows::click(QWidget* window, const char* name) {
    auto* button = window->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    QVERIFY2(button->isEnabled(), name);
    button->click();
}

// ---- account ----

void TestSmsWindows::accountWindowStartsANewRecordAndSaysWhenThereIsNoKeychain() {
    // Without a keychain the window has to say so in its note.
    m_store->setAvailable(false);
    auto* w = new TSMSKullanicifrm(*m_fx->dm(), m_store);
    m_windows << w;
    QSignalSpy loaded(w, &TSMSKullanicifrm::passwordLoaded);
    QVERIFY(loaded.wait(5000));
    QCOMPARE(w->windowTitle(), u("SMS KULLANICI BİLGİLERİ"));
    // With no account row, the account table is put straight into Insert state.
    QCOMPARE(m_fx->dm()->TSMSUSER()->state(), Table::State::Insert);
    QCOMPARE(w->passwordBox()->echoMode(), QLineEdit::Password);
    QVERIFY(w->keychainNote()->text().contains(u("anahtarlığı (şifre kasası) bulunamadı")));
    // The list holds two gateways, and the second one, not item 0, is preselected for a new
    // record.
    QCOMPARE(w->gatewayList()->currentText(), u("Korvant/NetGsm"));
    QCOMPARE(w->gatewayList()->count(), 2);
    QCOMPARE(w->gatewayList()->itemText(0), u("Mutlu Cell"));
    // No user name: no credit query.
    QVERIFY(m_server->requests().isEmpty());
    w->userBox()->setText(u("okul"));
    w->passwordBox()->setText(u("düz"));
    // Closing a new, unsaved record is allowed and writes nothing, as the row count of 0 shows.
    QVERIFY(w->close());
    QCOMPARE(m_fx->db()->scalar(QStringLiteral("SELECT COUNT(*) FROM SMSUSER")).toInt(), 0);
}

// Each row gives the account's gid, the gateway's raw answer, the text the window should show, and
// the request target expected.
void TestSmsWindows::accountWindowShowsTheCreditOnOpening_data() {
    QTest::addColumn<QString>("gid");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("target");
    // The answer's <BR> is shown as a line break.
    QTest::newRow("netgsm lines") << u("netgsm") << QByteArray("00<BR>1250") << u("00\n1250")
                                  << QByteArray(
                                         "/get_kredi.asp?usercode=okul&password=gizli&tip=1");
    // The leading $ is stripped from this gateway's credit answer.
    QTest::newRow("mutlucell credit")
        << u("mutlucell") << QByteArray("$1250") << u("1250") << QByteArray("/smsgw-ws/gtcrdtex");
    // This error code and the other gateway's "30" both end up as the same credential-error text.
    QTest::newRow("mutlucell error")
        << u("mutlucell") << QByteArray("20") << u("Kullanıcı bilgileri hatalı")
        << QByteArray("/smsgw-ws/gtcrdtex");
    // An empty gid still reaches the get_kredi.asp target, so an empty value selects that gateway.
    QTest::newRow("netgsm error") << u("") << QByteArray("30") << u("Kullanıcı bilgileri hatalı")
                                  << QByteArray(
                                         "/get_kredi.asp?usercode=okul&password=gizli&tip=1");
}

void TestSmsWindows::accountWindowShowsTheCreditOnOpening() {
    QFETCH(QString, gid);
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);
    QFETCH(QByteArray, target);
    // A password left in the clear by an older version.
    m_fx->setAccount(u("okul"), u("gizli"), u("LISE"), gid);
    m_server->setResponse(200, answer);
    auto* w = new TSMSKullanicifrm(*m_fx->dm(), m_store);
    m_windows << w;
    QSignalSpy credit(w, &TSMSKullanicifrm::creditShown);
    // Opening a window on a complete account queries the credit with no click; exactly one request
    // follows.
    QVERIFY(credit.wait(10000));
    QCOMPARE(w->creditLabel()->text(), shown);
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->lastRequest().target, target);
    if (gid == u("mutlucell"))
        QCOMPARE(m_server->lastRequest().body,
                 QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?><smskredi ka=\"okul\" "
                            "pwd=\"gizli\" />"));
    // The clear-text password was moved into the keychain.
    QCOMPARE(m_fx->storedPassword(), SmsPasswordVault::keychainMark());
    // The moved password is the store's only entry, and the box still shows it.
    QCOMPARE(m_store->entries.size(), 1);
    QCOMPARE(w->passwordBox()->text(), u("gizli"));
    QVERIFY(w->keychainNote()->text().contains(u("anahtarlığında saklanır")));
}

void TestSmsWindows::testUsesTheTypedValuesAndClosingDiscardsThem() {
    // The account has a header and a gateway but null user and password.
    m_fx->setAccount(QString(), QString(), u("LISE"), u("netgsm"));
    m_server->setResponse(200, "$77");
    auto* w = new TSMSKullanicifrm(*m_fx->dm(), m_store);
    m_windows << w;
    QSignalSpy loaded(w, &TSMSKullanicifrm::passwordLoaded);
    QVERIFY(loaded.wait(5000));
    // Nothing happens while a box is empty.
    w->userBox()->setText(u("yeni"));
    // With the password box still empty, the test button starts nothing, so the window does not
    // become busy.
    click(w, "RzToolButton1");
    QVERIFY(!w->isBusy());
    // setCurrentIndex does not emit activated, so the test emits it by hand, as a user's pick
    // would.
    w->gatewayList()->setCurrentIndex(0);
    emit w->gatewayList()->activated(0); // "Mutlu Cell"
    // The quote in the password must reach the body as &quot;.
    w->passwordBox()->setText(u("p\"w"));
    QSignalSpy credit(w, &TSMSKullanicifrm::creditShown);
    click(w, "RzToolButton1");
    QVERIFY(credit.wait(10000));
    QCOMPARE(w->creditLabel()->text(), u("77"));
    QCOMPARE(m_server->lastRequest().target, QByteArray("/smsgw-ws/gtcrdtex"));
    QCOMPARE(m_server->lastRequest().body,
             QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?><smskredi ka=\"yeni\" "
                        "pwd=\"p&quot;w\" />"));
    // Closing the window discards the typed values: GID is still netgsm and KAD is still null,
    // which reads back as an empty string.
    QVERIFY(w->close());
    QCOMPARE(m_fx->db()->scalar(QStringLiteral("SELECT GID FROM SMSUSER")).toString(), u("netgsm"));
    QCOMPARE(m_fx->db()->scalar(QStringLiteral("SELECT KAD FROM SMSUSER")).toString(), QString());
}

void TestSmsWindows::saveKeepsThePasswordInTheKeychain() {
    auto* w = new TSMSKullanicifrm(*m_fx->dm(), m_store);
    m_windows << w;
    QSignalSpy loaded(w, &TSMSKullanicifrm::passwordLoaded);
    QVERIFY(loaded.wait(5000));
    w->show();
    typeText(w->userBox(), u("okul"));
    typeText(w->headerBox(), u("LİSE"));
    typeText(w->passwordBox(), u("çok gizli"));
    // Saving closes the window, so the test waits until it is hidden.
    click(w, "SMSKaydet");
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(m_fx->db()->scalar(QStringLiteral("SELECT KAD FROM SMSUSER")).toString(), u("okul"));
    QCOMPARE(m_fx->storedPassword(), SmsPasswordVault::keychainMark());
    // The store holds only the password, while the database column holds the mark.
    QCOMPARE(m_store->entries.values(), QStringList({u("çok gizli")}));
}

void TestSmsWindows::accountWindowStaysOpenWhileTheGatewayIsAsked() {
    // The server takes the opening credit query and never answers.
    m_server->setSilent(true);
    m_fx->setAccount(u("okul"), u("gizli"), u("LISE"), u("netgsm"));
    auto* w = new TSMSKullanicifrm(*m_fx->dm(), m_store);
    m_windows << w;
    w->show();
    QVERIFY(m_server->waitForRequests(1));
    QVERIFY(w->isBusy());
    QVERIFY(w->busyBar()->isVisible());
    // A close is refused while the query runs, and the window stays visible.
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QSignalSpy credit(w, &TSMSKullanicifrm::creditShown);
    w->busyBar()->cancelButton()->click();
    // creditShown may already have fired inside the click, so the count is checked before waiting.
    QVERIFY(credit.count() == 1 || credit.wait(5000));
    QVERIFY(!w->isBusy());
    QVERIFY(w->close());
}

void TestSmsWindows::accountWindowTellsAnUnreachableGatewayFromWrongCredentials_data() {
    // "closed" gives an address where nothing listens, "silent" a server that never answers, and
    // "answers" the live server.
    QTest::addColumn<QString>("gateway"); // "answers", "silent", "closed"
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown");
    QTest::newRow("wrong credentials") << u("answers") << 200 << u("Kullanıcı bilgileri hatalı");
    QTest::newRow("gateway down")
        << u("closed") << 200
        << u("SMS firmasına ulaşılamadı: SMS firmasının sunucusuna bağlanılamadı (bağlantı "
             "reddedildi). İnternet bağlantınızı kontrol edip \"Test Et\" ile yeniden deneyiniz.");
    QTest::newRow("gateway hangs")
        << u("silent") << 200
        << u("SMS firmasına ulaşılamadı: SMS firmasının sunucusu 1 saniye içinde yanıt vermedi "
             "(zaman aşımı). İnternet bağlantınızı kontrol edip \"Test Et\" ile yeniden "
             "deneyiniz.");
    // The body is the same "30" as in the wrong-credentials row, so only the 500 status makes the
    // server-error text appear instead of the credential error.
    QTest::newRow("gateway fails") << u("answers") << 500
                                   << u("SMS firmasına ulaşılamadı: SMS firmasının sunucusu hata "
                                        "verdi (HTTP 500). Bir süre sonra \"Test Et\" ile "
                                        "yeniden deneyiniz.");
}

void TestSmsWindows::accountWindowTellsAnUnreachableGatewayFromWrongCredentials() {
    QFETCH(QString, gateway);
    QFETCH(int, status);
    QFETCH(QString, shown);
    const QString base = gatewayAddress(gateway);
    // Every row runs with a 300 ms time-out, which keeps the silent case short.
    m_fx->pointGatewaysAt(base, 300);
    m_server->setSilent(gateway == u("silent"));
    m_server->setResponse(status, "30");
    // The account has no credentials, so opening queries nothing; the typed ones drive the single
    // query.
    m_fx->setAccount(QString(), QString(), u("LISE"), u("mutlucell"));
    auto* w = new TSMSKullanicifrm(*m_fx->dm(), m_store);
    m_windows << w;
    w->show();
    QTRY_VERIFY(!w->isBusy());
    typeText(w->userBox(), u("okul"));
    typeText(w->passwordBox(), u("yanlis"));
    QSignalSpy credit(w, &TSMSKullanicifrm::creditShown);
    // A real mouse press and release is sent on the test button instead of QAbstractButton::click.
    QTest::mouseClick(w->findChild<QPushButton*>(u("RzToolButton1")), Qt::LeftButton);
    QVERIFY(credit.wait(10000));
    QCOMPARE(w->creditLabel()->text(), shown);
}

// No keychain: the password is kept sealed, never in the clear in the data folder, and a
// lost key means the password is asked for again (and nothing is sent without it).
void TestSmsWindows::withoutKeychainThePasswordIsSealedAndAskedForAgainWhenItsKeyIsLost() {
    m_store->setAvailable(false);
    auto* w = new TSMSKullanicifrm(*m_fx->dm(), m_store);
    m_windows << w;
    w->show();
    QTRY_VERIFY(!w->isBusy());
    typeText(w->userBox(), u("okul"));
    typeText(w->passwordBox(), u("Gizli-Parola-9"));
    click(w, "SMSKaydet");
    QTRY_VERIFY(!w->isVisible());
    // Only the sealed mark reaches the database column, and the key file sits outside the data
    // folder.
    QCOMPARE(m_fx->storedPassword(), SmsPasswordVault::sealedMark());
    QVERIFY(QFile::exists(SmsSecretBox::keyPath()));
    QVERIFY(!SmsSecretBox::keyPath().startsWith(m_fx->dataDir()));
    // Every file under the data folder, subfolders included, is read as raw bytes and searched for
    // the password; the password is ASCII, so a byte search finds any plain copy.
    QDirIterator files(m_fx->dataDir(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(!f.readAll().contains("Gizli-Parola-9"), qPrintable(f.fileName()));
    }

    // Opened again: the password is read back and the note says how it is kept.
    m_server->setResponse(200, "00<BR>12");
    // A new window on the same data folder unseals the password with the key still in place and
    // sends the credit query.
    auto* again = new TSMSKullanicifrm(*m_fx->dm(), m_store);
    m_windows << again;
    QSignalSpy credit(again, &TSMSKullanicifrm::creditShown);
    QVERIFY(credit.wait(10000));
    QCOMPARE(again->passwordBox()->text(), u("Gizli-Parola-9"));
    QCOMPARE(again->creditLabel()->text(), u("00\n12"));
    QVERIFY(again->keychainNote()->text().contains(u("şifrelenerek saklanır")));
    QVERIFY(again->close());

    // The key is lost.
    QVERIFY(QFile::remove(SmsSecretBox::keyPath()));
    auto* lost = new TSMSKullanicifrm(*m_fx->dm(), m_store);
    m_windows << lost;
    // The window becomes idle with an empty password box; the note asks for the password to be
    // entered again.
    QTRY_VERIFY(!lost->isBusy());
    QCOMPARE(lost->passwordBox()->text(), QString());
    QVERIFY(lost->keychainNote()->text().contains(u("yeniden girip kaydediniz")));
    QVERIFY(lost->close());
    // A student with a number, so the GENEL send has something to send.
    m_fx->addStudent(1, u("A"), u("B"), u("9"), u("A"), u("05321234567"));
    TSMSgonderim* sender = openSender();
    pickFromList(sender->templateCombo(), u("GENEL"), true);
    click(sender, "Button2");
    // The confirmation is answered Yes, so only the unreadable password can stop the send.
    m_dialogs->queueAnswer(true);
    click(sender, "Button1");
    QTRY_VERIFY(!sender->isSending());
    QVERIFY(m_dialogs->lastMessage().startsWith(u("SMS şifreniz okunamadı, gönderim yapılmadı.")));
    QCOMPARE(m_server->requests().size(), 1); // the credit query only
}

void TestSmsWindows::aPasswordThatCannotBeKeptSafelyIsNotSaved() {
    // No keychain, and the configuration folder cannot be made (a file stands in its way).
    m_store->setAvailable(false);
    // The blocker lies inside m_config, so cleanup removes it along with the folder.
    QFile blocker(m_config->filePath(u("engel")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_CONFIG_HOME", blocker.fileName().toUtf8());
    auto* w = new TSMSKullanicifrm(*m_fx->dm(), m_store);
    m_windows << w;
    w->show();
    QTRY_VERIFY(!w->isBusy());
    typeText(w->userBox(), u("okul"));
    typeText(w->passwordBox(), u("Gizli-Parola-9"));
    click(w, "SMSKaydet");
    QTRY_VERIFY(!w->isBusy());
    // After the failed save the window stays open, and the typed password is still in its box.
    QVERIFY(w->isVisible());
    QCOMPARE(m_dialogs->shown().last().kind, ScriptedDialogService::Kind::Warning);
    QVERIFY(m_dialogs->lastMessage().startsWith(u("Şifreniz güvenle saklanamadı")));
    QCOMPARE(w->passwordBox()->text(), u("Gizli-Parola-9"));
    QVERIFY(w->close());
    // Closing afterwards leaves no account row.
    QCOMPARE(m_fx->db()->scalar(QStringLiteral("SELECT COUNT(*) FROM SMSUSER")).toInt(), 0);
}

// ---- templates ----

void TestSmsWindows::placeholderButtonsAppendAtTheEnd() {
    // The window starts on its list page.
    auto* w = new TSmsSablon(*m_fx->dm());
    m_windows << w;
    QCOMPARE(w->pages()->currentWidget(), w->listPage());
    click(w, "Button1"); // Ekle
    QCOMPARE(w->pages()->currentWidget(), w->editPage());
    // Each placeholder button appends a space and its placeholder at the end of the message, so
    // two clicks give " {adsoyad} {adsoyad}".
    click(w, "adsoyad");
    click(w, "adsoyad");
    QCOMPARE(w->messageBox()->toPlainText(), u(" {adsoyad} {adsoyad}"));
    click(w, "puanlar");
    QCOMPARE(w->messageBox()->toPlainText(), u(" {adsoyad} {adsoyad} {puanlar}"));
}

void TestSmsWindows::templatesAreAddedAndDeletedAfterAsking() {
    auto* w = new TSmsSablon(*m_fx->dm());
    m_windows << w;
    Table* t = m_fx->dm()->TSMSSABLON();
    // A fresh data folder has four templates, and each step below is measured against that count.
    QCOMPARE(t->recordCount(), 4);
    click(w, "Button1");
    // As at 611, the activated signal is emitted by hand after the index is set.
    w->typeList()->setCurrentIndex(2);
    emit w->typeList()->activated(2); // YGS
    typeText(w->nameBox(), u("Veli bilgi"));
    // The sinav button leaves " {sinav}" as the whole message.
    click(w, "sinav");
    click(w, "KaydetBtn");
    QCOMPARE(w->pages()->currentWidget(), w->listPage());
    QCOMPARE(t->recordCount(), 5);
    QCOMPARE(
        m_fx->db()
            ->scalar(QStringLiteral("SELECT MESAJ FROM SMSSABLON WHERE ADI = ?"), {u("Veli bilgi")})
            .toString(),
        u(" {sinav}"));
    // After saving, the table's current record is the new template.
    QCOMPARE(t->asString(u("MESAJTIP")), u("YGS"));
    // Answering No to the delete question leaves the count at 5.
    m_dialogs->queueAnswer(false);
    click(w, "Button3");
    QCOMPARE(m_dialogs->lastMessage(), u("Kayıt Silinsin mi?"));
    QCOMPARE(t->recordCount(), 5);
    m_dialogs->queueAnswer(true);
    click(w, "Button3");
    QCOMPARE(t->recordCount(), 4);
    // Vazgeç drops a new template.
    click(w, "Button1");
    typeText(w->nameBox(), u("taslak"));
    click(w, "VazgecBtn");
    QCOMPARE(t->recordCount(), 4);
}

// `type` means one Down key in the type list; a name or message made only of spaces counts as
// empty; `missing` names the empty fields in a fixed order, joined by commas.
void TestSmsWindows::anIncompleteTemplateIsNotSaved_data() {
    QTest::addColumn<bool>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("missing");
    QTest::newRow("all empty") << false << QString() << QString()
                               << u("Mesaj Tipi, Şablon Adı, Mesaj");
    QTest::newRow("no type") << false << u("Ad") << u("Metin") << u("Mesaj Tipi");
    QTest::newRow("no name") << true << u("  ") << u("Metin") << u("Şablon Adı");
    QTest::newRow("no message") << true << u("Ad") << u("   ") << u("Mesaj");
}

void TestSmsWindows::anIncompleteTemplateIsNotSaved() {
    QFETCH(bool, type);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, missing);
    auto* w = new TSmsSablon(*m_fx->dm());
    m_windows << w;
    w->show();
    Table* t = m_fx->dm()->TSMSSABLON();
    const int before = t->recordCount();
    click(w, "Button1");
    if (type) {
        w->typeList()->setFocus();
        // A single Down on the focused type list sets a type.
        QTest::keyClick(w->typeList(), Qt::Key_Down);
    }
    typeText(w->nameBox(), name);
    typeText(w->messageBox(), message);
    click(w, "KaydetBtn");
    QCOMPARE(m_dialogs->shown().last().kind, ScriptedDialogService::Kind::Warning);
    QCOMPARE(
        m_dialogs->lastMessage(),
        u("Şablon kaydedilmedi; şunlar boş: %1. Lütfen doldurup yeniden kaydediniz.").arg(missing));
    // The refused save keeps the edit page open.
    QCOMPARE(w->pages()->currentWidget(), w->editPage());
    // Completed, it is saved.
    w->typeList()->setFocus();
    // Down is pressed again in every row, so a type is set whether or not one was chosen before.
    QTest::keyClick(w->typeList(), Qt::Key_Down);
    // The name is cleared but the message is not, so the saved message is any earlier text
    // followed by this one.
    w->nameBox()->clear();
    typeText(w->nameBox(), u("Duyuru"));
    typeText(w->messageBox(), u(" Yarın toplantı var."));
    click(w, "KaydetBtn");
    QCOMPARE(w->pages()->currentWidget(), w->listPage());
    QCOMPARE(t->recordCount(), before + 1);
    // The new template is counted both through the table and straight from the database.
    QCOMPARE(m_fx->db()->scalar(QStringLiteral("SELECT COUNT(*) FROM SMSSABLON")).toInt(),
             before + 1);
}

// ---- sending ----

QString TestSmsWindows::gatewayAddress(const QString& gateway) const {
    if (gateway == u("closed"))
        return QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::closedPort());
    return m_server->baseUrl();
}

TSMSgonderim* TestSmsWindows::openSender() {
    // Each send window is listed for cleanup and shown before the test drives it.
    auto* w = new TSMSgonderim(*m_fx->dm(), m_store);
    m_windows << w;
    w->show();
    return w;
}

// Presses "SMS Gönder", answers Yes and waits for the end; returns the body received.
QByteArray TestSmsWindows::sendAll(TSMSgonderim* w) {
    // The spy is made before the click so no finish is missed. If nothing finishes within 10 s, an
    // empty body is returned and the caller's comparison fails. With no request at all, the result
    // is also empty.
    QSignalSpy done(w, &TSMSgonderim::sendFinished);
    m_dialogs->queueAnswer(true);
    click(w, "Button1");
    if (!done.wait(10000))
        return {};
    return m_server->requests().isEmpty() ? QByteArray() : m_server->lastRequest().body;
}

// Start of the document the first gateway receives for the test account; each send test appends
// its <mp> entries and the closing tags. The header field holds the account's header in the
// document's declared one-byte encoding.
static const QByteArray kNetGsmHead =
    "<?xml version='1.0' encoding='ISO-8859-9'?><mainbody><header><company>NETGSM</company>"
    "<usercode>okul</usercode><password>gizli</password><startdate></startdate>"
    "<stopdate></stopdate><type>n:n</type><msgheader>L\xDDSE</msgheader></header><body>";

void TestSmsWindows::pickingATemplateInTheListAppliesThatTemplate_data() {
    QTest::addColumn<bool>("mouse");
    // The same flow is run once by mouse and once by keys.
    QTest::newRow("mouse") << true;
    QTest::newRow("keys") << false;
}

// The exam boxes and the text follow the template just picked, never the one before it.
void TestSmsWindows::pickingATemplateInTheListAppliesThatTemplate() {
    QFETCH(bool, mouse);
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    m_fx->addKttExam(u("K1"), u("DENEME 1"), u("MATEMATİK"));
    m_fx->addExam(u("YKSSNV"), u("T1"), u("TYT 1"));
    m_fx->addStudent(1, u("ALİ"), u("VELİ"), u("10"), u("A"), u("05321112233"));
    m_fx->addKttResult(1, u("ALİ"), u("VELİ"), u("10"), u("A"), u("K1"), u("DENEME 1"),
                       u("MATEMATİK"), 85);
    m_fx->addYksResult(1, u("ALİ"), u("VELİ"), 10, u("A"), u("T1"), u("TYT 1"), 400, 1, 2, 3);
    // The YKS template is given its own text, so the check at 929 can tell the two templates
    // apart.
    m_fx->db()->exec(QStringLiteral("UPDATE SMSSABLON SET MESAJ = ? WHERE MESAJTIP = 'YKS'"),
                     {u("{adsoyad} TYT sonucu: {puanlar}")});
    TSMSgonderim* w = openSender();
    const QString kttText = m_fx->db()
                                ->scalar(QStringLiteral("SELECT MESAJ FROM SMSSABLON WHERE "
                                                        "MESAJTIP = 'KTT'"))
                                .toString();
    const QString yksText = m_fx->db()
                                ->scalar(QStringLiteral("SELECT MESAJ FROM SMSSABLON WHERE "
                                                        "MESAJTIP = 'YKS'"))
                                .toString();
    QVERIFY(kttText != yksText);

    pickFromList(w->templateCombo(), u("KTT"), mouse);
    QCOMPARE(w->templateCombo()->currentText(), u("KTT"));
    // Choosing KTT enables and shows the KTT exam box, and the template's text is loaded.
    QVERIFY(w->kttCombo()->isEnabled() && w->kttCombo()->isVisible());
    QCOMPARE(w->templateText()->toPlainText(), kttText);
    pickFromList(w->kttCombo(), u("K1"), mouse);
    QCOMPARE(w->kttCombo()->currentText(), u("K1"));

    pickFromList(w->templateCombo(), u("YKS"), mouse);
    QVERIFY(!w->kttCombo()->isVisible());
    // Moving to YKS hides the KTT box and drops its choice.
    QVERIFY(!w->kttCombo()->hasChoice());
    QVERIFY(w->yksCombo()->isEnabled() && w->yksCombo()->isVisible());
    QCOMPARE(w->templateText()->toPlainText(), yksText);
    pickFromList(w->yksCombo(), u("T1"), mouse);
    click(w, "Button2");
    // One row is listed, and its TYT value of 400 comes from the YKS results, so the listing used
    // the YKS exam T1.
    QCOMPARE(m_fx->dm()->Query1()->recordCount(), 1);
    QCOMPARE(m_fx->dm()->Query1()->asString(u("TYT")).toDouble(), 400.0);

    // Closing the list without a choice keeps the template and still applies it.
    if (mouse) {
        QTest::mouseClick(w->templateCombo(), Qt::LeftButton);
        QVERIFY(w->templateCombo()->view()->isVisible());
        w->templateCombo()->hidePopup();
    } else {
        QTest::keyClick(w->templateCombo(), Qt::Key_F4);
        QTest::keyClick(w->templateCombo()->view(), Qt::Key_Escape);
    }
    // The popup may close a little later, so the check retries.
    QTRY_VERIFY(!w->templateCombo()->view()->isVisible());
    QCOMPARE(w->templateCombo()->currentText(), u("YKS"));
    QVERIFY(w->yksCombo()->isEnabled());

    // The arrow keys on the closed box choose too (YKS -> KTT), and are applied at once.
    w->templateCombo()->setFocus();
    // Up moves from YKS to KTT, so KTT is the row just above YKS in the list.
    QTest::keyClick(w->templateCombo(), Qt::Key_Up);
    QCOMPARE(w->templateCombo()->currentText(), u("KTT"));
    QVERIFY(w->kttCombo()->isEnabled() && !w->yksCombo()->isEnabled());
    QCOMPARE(w->templateText()->toPlainText(), kttText);
}

void TestSmsWindows::kttSendDeliversTheDocument() {
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    m_fx->addKttExam(u("K1"), u("DENEME 1"), u("MATEMATİK"));
    // The number is typed with spaces and a leading zero; the document at 994 carries it as
    // 5321112233.
    m_fx->addStudent(1, u("ALİ"), u("VELİ"), u("10"), u("A"), u("0532 111 22 33"));
    m_fx->addStudent(2, u("AYŞE"), u("KAYA"), u("10"), u("A"), u("05321112244"));
    m_fx->addKttResult(1, u("ALİ"), u("VELİ"), u("10"), u("A"), u("K1"), u("DENEME 1"),
                       u("MATEMATİK"), 85);
    // Both results carry exam code K1, but this one is for a different subject than the exam's, so
    // the listing at 988 holds ALİ's row only.
    m_fx->addKttResult(2, u("AYŞE"), u("KAYA"), u("10"), u("A"), u("K1"), u("DENEME 1"), u("FİZİK"),
                       50);
    m_server->setResponse(200, "00 123456");
    TSMSgonderim* w = openSender();
    QVERIFY(w->templateCombo()->choose(u("KTT")));
    QVERIFY(w->kttCombo()->isEnabled() && w->kttCombo()->isVisible());
    QVERIFY(!w->ygsCombo()->isVisible());
    QCOMPARE(w->templateText()->toPlainText(),
             u("Sayın Veli, Öğrencimiz {adsoyad} {sinav} sınavından {puanlar} puan almıştır"));
    QVERIFY(w->kttCombo()->choose(u("K1")));
    // Overwriting the template text changes only what is sent; the template itself is not saved.
    w->templateText()->setPlainText(u("Sayın {adsoyad} {sinav} {puanlar}"));
    click(w, "Button2");
    QCOMPARE(m_fx->dm()->Query1()->recordCount(), 1);
    w->grid()->selectRow(0);
    // The preview fills each placeholder from row 0: name and surname, exam name, score.
    w->previewCurrent();
    QCOMPARE(w->preview()->toPlainText(), u("Sayın ALİ VELİ DENEME 1 85"));

    const QByteArray body = sendAll(w);
    // The message goes inside CDATA, and its Turkish letters are sent as single bytes in the
    // declared encoding.
    QCOMPARE(body, kNetGsmHead + "<mp><msg><![CDATA[Say\xFDn AL\xDD VEL\xDD DENEME 1 85]]></msg>"
                                 "<no>5321112233</no></mp></body></mainbody>");
    QCOMPARE(m_server->lastRequest().target, QByteArray("/xmlbulkhttppost.asp"));
    QCOMPARE(m_dialogs->lastMessage(), u("SMS Gönderildi"));
    // The record shows the send.
    click(w, "BtnSonGonderimler");
    QVERIFY(w->sendLogView());
    QTableWidget* grid = w->sendLogView()->grid();
    QCOMPARE(grid->rowCount(), 1);
    // Log columns 4 to 7 hold the number, the sent text, the status and the gateway's raw answer.
    QCOMPARE(grid->item(0, 4)->text(), u("5321112233"));
    QCOMPARE(grid->item(0, 5)->text(), u("Sayın ALİ VELİ DENEME 1 85"));
    QCOMPARE(grid->item(0, 6)->text(), u("Gönderildi"));
    QCOMPARE(grid->item(0, 7)->text(), u("00 123456"));
}

void TestSmsWindows::ygsSendWithCapitalPlaceholder() {
    // A user name with a quote, to check that it is escaped in the other gateway's document.
    m_fx->setAccount(u("ok\"ul"), u("gizli"), u("LİSE"), u("mutlucell"));
    m_fx->addExam(u("YGSSNV"), u("Y1"), u("YGS DENEME"));
    // The number is typed with a +90 prefix; the document at 1025 carries it as 5050001122.
    m_fx->addStudent(5, u("CAN"), u("ŞEN"), u("12"), u("B"), u("+90 5050001122"));
    // The six scores fill YGS1 to YGS6 and appear in that order, as "YGS1:301, … YGS6:306".
    m_fx->addYgsResult(5, u("CAN"), u("ŞEN"), 12, u("B"), u("Y1"), u("YGS DENEME"),
                       {301, 302, 303, 304, 305, 306});
    m_server->setResponse(200, "$1");
    TSMSgonderim* w = openSender();
    QVERIFY(w->templateCombo()->choose(u("YGS")));
    QVERIFY(w->ygsCombo()->isEnabled() && w->ygsCombo()->isVisible());
    QVERIFY(w->ygsCombo()->choose(u("Y1")));
    // Capital placeholders are filled the same as lower-case ones.
    w->templateText()->setPlainText(u("{ADSOYAD}: {PUANLAR}"));
    click(w, "Button2");
    QCOMPARE(m_fx->dm()->Query1()->recordCount(), 1);
    const QByteArray body = sendAll(w);
    QCOMPARE(m_dialogs->lastMessage(), u("SMS Gönderildi"));
    // This gateway's document puts the user, password and header in attributes of smspack, with
    // the header in org.
    QCOMPARE(body, QByteArray("<?xml version='1.0' encoding='ISO-8859-9'?><smspack "
                              "ka=\"ok&quot;ul\" pwd=\"gizli\" org=\"L\xDDSE\"><mesaj><metin>"
                              "<![CDATA[CAN \xDE"
                              "EN: YGS1:301, YGS2:302, YGS3:303, YGS4:304, "
                              "YGS5:305, YGS6:306]]></metin><nums>5050001122</nums></mesaj>"
                              "</smspack>"));
    QCOMPARE(m_server->lastRequest().target, QByteArray("/smsgw-ws/sndblkex"));
    QCOMPARE(m_dialogs->lastMessage(), u("SMS Gönderildi"));
}

void TestSmsWindows::yksListMatchesTheNumericClass() {
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    m_fx->addExam(u("YKSSNV"), u("T1"), u("TYT 1"));
    m_fx->addExam(u("YKSSNV"), u("T2"), u("TYT 2"));
    m_fx->addStudent(1, u("ALİ"), u("VELİ"), u("10"), u("A"), u("5321112233"));
    m_fx->addStudent(2, u("CAN"), u("ER"), u("11"), u("A"), u("5321112244"));
    // Results store the class as a number, while the class box holds the text "10".
    m_fx->addYksResult(1, u("ALİ"), u("VELİ"), 10, u("A"), u("T1"), u("TYT 1"), 400, 1, 2, 3);
    m_fx->addYksResult(2, u("CAN"), u("ER"), 11, u("A"), u("T1"), u("TYT 1"), 300, 1, 2, 3);
    // ALİ's T2 result shares his class but not the chosen exam, so it is not listed.
    m_fx->addYksResult(1, u("ALİ"), u("VELİ"), 10, u("A"), u("T2"), u("TYT 2"), 100, 1, 2, 3);
    m_server->setResponse(200, "00");
    TSMSgonderim* w = openSender();
    QVERIFY(w->templateCombo()->choose(u("YKS")));
    QVERIFY(w->yksCombo()->choose(u("T1")));
    w->classBox()->setText(u("10"));
    w->templateText()->setPlainText(u("{sinav} {puanlar}"));
    click(w, "Button2");
    // Only ALİ is listed: CAN's class is 11.
    QCOMPARE(m_fx->dm()->Query1()->recordCount(), 1);
    QCOMPARE(sendAll(w), kNetGsmHead + "<mp><msg><![CDATA[TYT 1 TYT:400, SOZ:1, SAY:2, EA:3]]>"
                                       "</msg><no>5321112233</no></mp></body></mainbody>");
}

void TestSmsWindows::generalSendSkipsStudentsWithoutNumbers() {
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    // Students 3, 6 and 9 get no number; the others get "053200000" plus a two-digit index, so
    // student 1 has 05320000001, which is sent as 5320000001.
    for (int i = 1; i <= 10; ++i)
        m_fx->addStudent(
            i, u("Ö%1").arg(i), u("S"), u("9"), u("C"),
            i % 3 == 0 ? QString() : QStringLiteral("053200000%1").arg(i, 2, 10, QLatin1Char('0')));
    m_server->setResponse(200, "00 1");
    TSMSgonderim* w = openSender();
    QVERIFY(w->templateCombo()->choose(u("GENEL")));
    // GENEL shows the YGS box but keeps it disabled, since it needs no exam.
    QVERIFY(w->ygsCombo()->isVisible() && !w->ygsCombo()->isEnabled());
    // The text holds a bare ]]>; at 1076 the document splits it across two CDATA sections. {sinav}
    // stays as written, since GENEL has no exam.
    w->templateText()->setPlainText(u("Toplantı ]]> {sinav}"));
    click(w, "Button2");
    // All ten students are listed, the three without a number included.
    QCOMPARE(m_fx->dm()->Query1()->recordCount(), 10);
    const QByteArray body = sendAll(w);
    QCOMPARE(body.count("<mp>"), 7);
    // The confirmation said how many messages go and what the gateway bills.
    const QString asked = m_dialogs->shown().at(m_dialogs->shown().size() - 2).text;
    QCOMPARE(asked, u("7 veliye 7 mesaj gönderilecek; SMS firması 7 SMS ücretlendirecek.\n"
                      "3 öğrenci ayrıldı (nedenleri \"Gönderilmeyecek Numaralar\" listesinde)."
                      "\n\nMesaj Gönderimi Başlasın mı?"));
    QVERIFY(body.contains("<mp><msg><![CDATA[Toplant\xFD ]]]]><![CDATA[> {sinav}]]></msg>"
                          "<no>5320000001</no></mp>"));
    // Student 3 had no number, and none was made up for the document.
    QVERIFY(!body.contains("5320000003"));
    click(w, "BtnSonGonderimler");
    QTableWidget* log = w->sendLogView()->grid();
    // The log has a row for every listed student; the three left out are logged with a reason
    // instead of a send status, and the test finds student 3 at row index 7.
    QCOMPARE(log->rowCount(), 10);
    QCOMPARE(log->item(7, 3)->text(), u("3"));
    QCOMPARE(log->item(7, 6)->text(), u("Ayrıldı: veli numarası yok"));
}

void TestSmsWindows::listRefusals() {
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    m_fx->addStudent(1, u("A"), u("B"), u("9"), u("A"), QString());
    TSMSgonderim* w = openSender();
    // Listing with no template chosen is refused with a message.
    click(w, "Button2");
    QCOMPARE(m_dialogs->lastMessage(), u("Lütfen Mesaj Şablonu Seçiniz"));
    QVERIFY(w->templateCombo()->choose(u("KTT")));
    click(w, "Button2");
    QCOMPARE(m_dialogs->lastMessage(), u("Lütfen Sınav Seçiniz"));
    QVERIFY(w->templateCombo()->choose(u("GENEL")));
    click(w, "Button2");
    // A Yes is queued in case a confirmation is asked; the send is refused anyway, since the only
    // student has no number, and the server sees nothing.
    m_dialogs->queueAnswer(true);
    click(w, "Button1");
    QCOMPARE(m_dialogs->lastMessage(), u("Veli numarası olan öğrenci yok"));
    QVERIFY(m_server->requests().isEmpty());
}

void TestSmsWindows::previewNamesCharactersTheGatewayCannotCarry() {
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    m_fx->addStudent(1, u("ALİ"), u("VELİ"), u("9"), u("A"), u("0312 123 45 67"));
    m_fx->addStudent(2, u("EDA"), u("SU"), u("9"), u("A"), u("05321234567"));
    TSMSgonderim* w = openSender();
    QVERIFY(w->templateCombo()->choose(u("GENEL")));
    // The text mixes typographic quotes, a dash, a euro sign, a check mark and an emoji.
    w->templateText()->setPlainText(u("“{adsoyad}” – 5 € ✓ 😀"));
    click(w, "Button2");
    QVERIFY(w->refusedNumbers()->isVisible());
    // The 0312 number is listed as refused, with its reason.
    QCOMPARE(w->refusedNumbers()->toPlainText(),
             u("1 ALİ VELİ: 0312 123 45 67 (sabit hat numarası, cep telefonu değil)"));
    // A click on the second student's row shows that student's message: the typographic
    // characters made plain, the two that have no plain form named.
    QTableView* grid = w->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 3)).center());
    // The quotes become ", the dash -, and the euro sign EUR; the check mark and emoji have no
    // plain form, so the preview shows ? for each.
    QCOMPARE(w->preview()->toPlainText(), u("\"EDA SU\" - 5 EUR ? ?"));
    QVERIFY(w->previewNote()->isVisible());
    QVERIFY(w->previewNote()->text().startsWith(u("SMS bu karakterleri taşıyamaz: ✓ 😀.")));
    QVERIFY(w->summary()->text().contains(u("gönderilemeyen karakterler: ✓ 😀")));
    // They are not sent as "?".
    m_dialogs->setDefaultAnswer(true);
    // Yes is the default answer, but the error comes before any question: no question is counted
    // and no request is made.
    click(w, "Button1");
    QCOMPARE(m_dialogs->shown().last().kind, ScriptedDialogService::Kind::Error);
    QVERIFY(m_dialogs->lastMessage().startsWith(
        u("SMS ile gönderilemeyen karakterler: ✓ 😀\nGeçtiği mesajlar: 2 EDA SU")));
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Question), 0);
    QVERIFY(m_server->requests().isEmpty());
}

void TestSmsWindows::previewFollowsTheEditedTemplate() {
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    m_fx->addStudent(1, u("EDA"), u("SU"), u("9"), u("A"), u("05321234567"));
    TSMSgonderim* w = openSender();
    pickFromList(w->templateCombo(), u("GENEL"), true);
    w->templateText()->setPlainText(u("Sayın {adsoyad}"));
    click(w, "Button2");
    QTableView* grid = w->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 3)).center());
    QCOMPARE(w->preview()->toPlainText(), u("Sayın EDA SU"));
    // "Sayın EDA SU" is 12 characters and bills as 1 SMS.
    QVERIFY(w->summary()->text().startsWith(u("Gönderilecek: 1 mesaj; SMS firması 1 SMS")));
    w->templateText()->moveCursor(QTextCursor::End);
    typeText(w->templateText(), u(", toplantı yarın ✓"));
    // The preview follows each key typed into the template, with no new listing.
    QCOMPARE(w->preview()->toPlainText(), u("Sayın EDA SU, toplantı yarın ?"));
    QVERIFY(w->previewNote()->isVisible());
    QVERIFY(w->summary()->text().contains(u("✓")));
    // Two backspaces remove the check mark and the space before it.
    QTest::keyClick(w->templateText(), Qt::Key_Backspace);
    QTest::keyClick(w->templateText(), Qt::Key_Backspace);
    typeText(w->templateText(), QString(u("!")).repeated(200));
    QCOMPARE(w->preview()->toPlainText(), u("Sayın EDA SU, toplantı yarın") + QString(200, u'!'));
    QVERIFY(!w->previewNote()->isVisible());
    // The 28 characters of the text plus 200 exclamation marks bill as 2 SMS.
    QVERIFY(w->summary()->text().startsWith(u("Gönderilecek: 1 mesaj; SMS firması 2 SMS")));
}

void TestSmsWindows::gatewayErrorsAreShownWithTheAnswer_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    // "cancel" also uses the silent server and presses İptal once the request has arrived.
    QTest::addColumn<QString>("gateway"); // "answers", "silent", "closed", "cancel"
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("recorded");
    // Dialog kinds are stored as int, so the data table needs no metatype registered for the enum.
    const int error = int(ScriptedDialogService::Kind::Error);
    const int warning = int(ScriptedDialogService::Kind::Warning);
    // A 200 answer of "30" is a gateway refusal: an error dialog, logged with the answer.
    QTest::newRow("wrong credentials")
        << 200 << QByteArray("30") << u("answers") << u("Bir hata oluştu: 30")
        << u("kullanıcı adı ya da şifre hatalı") << error << u("Gönderilmedi: ağ geçidi yanıtı 30");
    // A 500 status is an error even though its body reads "00".
    QTest::newRow("http 500")
        << 500 << QByteArray("00") << u("answers")
        << u("Bir hata oluştu: SMS firmasının sunucusu hata verdi (HTTP 500).")
        << u("Mesajlar gönderilmedi. Bir süre sonra yeniden deneyiniz") << error
        << u("Gönderilmedi: HTTP 500");
    // A time-out is only a warning: the messages may have gone out, and the log says their fate is
    // unknown.
    QTest::newRow("time-out") << 200 << QByteArray("00") << u("silent")
                              << u("Bir hata oluştu: SMS firmasının sunucusu 1 saniye içinde "
                                   "yanıt vermedi (zaman aşımı).")
                              << u("mesajlar gönderildi mi bilinmiyor") << warning
                              << u("gönderildi mi bilinmiyor (zaman aşımı)");
    QTest::newRow("refused connection")
        << 200 << QByteArray("00") << u("closed")
        << u("Bir hata oluştu: SMS firmasının sunucusuna bağlanılamadı (bağlantı reddedildi).")
        << u("Mesajlar gönderilmedi. İnternet bağlantınızı kontrol edip yeniden deneyiniz.")
        << error << u("Gönderilmedi: bağlantı reddedildi");
    // A cancelled send is logged as unknown too, because the request had already reached the
    // server.
    QTest::newRow("İptal") << 200 << QByteArray("00") << u("cancel")
                           << u("Bir hata oluştu: Gönderimi \"İptal\" ile siz durdurdunuz.")
                           << u("gönderildi mi bilinmiyor") << warning
                           << u("gönderildi mi bilinmiyor (iptal edildi)");
}

void TestSmsWindows::gatewayErrorsAreShownWithTheAnswer() {
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, gateway);
    QFETCH(QString, message);
    QFETCH(QString, advice);
    QFETCH(int, kind);
    QFETCH(QString, recorded);
    const QString base = gatewayAddress(gateway);
    // Only the silent row gets 300 ms; the cancel row keeps 10 s, so the cancel, not a time-out,
    // ends it.
    m_fx->pointGatewaysAt(base, gateway == u("silent") ? 300 : 10000);
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    m_fx->addStudent(1, u("A"), u("B"), u("9"), u("A"), u("05321234567"));
    m_server->setResponse(status, answer);
    m_server->setSilent(gateway == u("silent") || gateway == u("cancel"));
    TSMSgonderim* w = openSender();
    pickFromList(w->templateCombo(), u("GENEL"), true);
    click(w, "Button2");
    QSignalSpy done(w, &TSMSgonderim::sendFinished);
    m_dialogs->queueAnswer(true);
    click(w, "Button1");
    if (gateway == u("cancel")) {
        QVERIFY(m_server->waitForRequests(1));
        QVERIFY(w->busyBar()->cancelButton()->isVisible());
        QTest::mouseClick(w->busyBar()->cancelButton(), Qt::LeftButton);
    }
    // The send may already have ended inside the click, so the count is checked before waiting.
    QVERIFY(done.count() == 1 || done.wait(10000));
    QVERIFY2(m_dialogs->lastMessage().startsWith(message), qPrintable(m_dialogs->lastMessage()));
    QVERIFY2(m_dialogs->lastMessage().contains(advice), qPrintable(m_dialogs->lastMessage()));
    QCOMPARE(int(m_dialogs->shown().last().kind), kind);
    // A single student gives a single log row, whose status is compared.
    QCOMPARE(m_fx->db()->scalar(QStringLiteral("SELECT DURUM FROM SMSGONDERIM")).toString(),
             recorded);
}

// A send whose answer never came may have reached the parents: it is recorded as such, and
// sending the same messages again within a day asks first, naming that send.
void TestSmsWindows::anUnansweredSendIsRecordedAsUnknownAndARepeatIsAskedAbout() {
    // 300 ms, so the first send times out quickly.
    m_fx->pointGatewaysAt(m_server->baseUrl(), 300);
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    m_fx->addStudent(1, u("A"), u("B"), u("9"), u("A"), u("05321234567"));
    m_fx->addStudent(2, u("C"), u("D"), u("9"), u("A"), u("05321234568"));
    m_server->setSilent(true);
    TSMSgonderim* w = openSender();
    pickFromList(w->templateCombo(), u("GENEL"), false);
    w->templateText()->setPlainText(u("Veli toplantısı {adsoyad}"));
    click(w, "Button2");
    // Both messages were in the one document that timed out.
    QCOMPARE(sendAll(w).count("<mp>"), 2);
    QCOMPARE(m_dialogs->shown().last().kind, ScriptedDialogService::Kind::Warning);
    QVERIFY(m_dialogs->lastMessage().contains(u("gönderildi mi bilinmiyor")));

    m_server->setSilent(false);
    m_server->setResponse(200, "00 1");
    // Asked, and No: nothing goes.
    m_dialogs->clearShown();
    m_dialogs->queueAnswer(false);
    click(w, "Button1");
    // The one question is the repeat warning; No ends it before the usual confirmation.
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Question), 1);
    const QString asked = m_dialogs->lastMessage();
    // The warning names the earlier send by its number, with its message count and status.
    QVERIFY2(asked.contains(u("- 1 numaralı gönderim (")), qPrintable(asked));
    QVERIFY2(asked.contains(u("bu 2 mesajdan 2 tanesi, durumu: gönderildi mi bilinmiyor "
                              "(zaman aşımı)")),
             qPrintable(asked));
    QVERIFY(!w->isSending());
    // Only the timed-out send's request has reached the server.
    QCOMPARE(m_server->requests().size(), 1);

    // Another text is no repeat: only the usual confirmation.
    m_dialogs->clearShown();
    // Different text is not a repeat, so sendAll's single Yes answers the only question.
    w->templateText()->setPlainText(u("Düzeltme: {adsoyad}"));
    QCOMPARE(sendAll(w).count("<mp>"), 2);
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Question), 1);
    QVERIFY(m_dialogs->shown().first().text.endsWith(u("Mesaj Gönderimi Başlasın mı?")));
    QCOMPARE(m_dialogs->lastMessage(), u("SMS Gönderildi"));

    // The first text again, confirmed twice: sent, and the record keeps both sends.
    w->templateText()->setPlainText(u("Veli toplantısı {adsoyad}"));
    // This Yes plus sendAll's cover the two questions: the repeat warning and the confirmation.
    m_dialogs->queueAnswer(true);
    QCOMPARE(sendAll(w).count("<mp>"), 2);
    // Three requests: the timed-out send, the correction and the repeat.
    QCOMPARE(m_server->requests().size(), 3);
    // Each send has its own GONDERIM value in the log, three in all.
    QCOMPARE(m_fx->db()
                 ->scalar(QStringLiteral("SELECT COUNT(DISTINCT GONDERIM) FROM "
                                         "SMSGONDERIM"))
                 .toInt(),
             3);
}

void TestSmsWindows::secondPressDoesNotSendTwiceAndTheWindowWaits() {
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    m_fx->addStudent(1, u("A"), u("B"), u("9"), u("A"), u("05321234567"));
    m_server->setSilent(true);
    TSMSgonderim* w = openSender();
    QVERIFY(w->templateCombo()->choose(u("GENEL")));
    click(w, "Button2");
    // Every question is answered Yes, so the second press cannot be held back by a dialog.
    m_dialogs->setDefaultAnswer(true);
    click(w, "Button1");
    // Called while the first send is still running; it starts nothing, as the single request and
    // single question below show.
    w->send(); // a second press while the first send runs
    QVERIFY(m_server->waitForRequests(1));
    QVERIFY(w->isSending());
    // The send button is disabled while a send runs.
    QVERIFY(!w->findChild<QPushButton*>(u("Button1"))->isEnabled());
    // Closing is refused during the send.
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QSignalSpy done(w, &TSMSgonderim::sendFinished);
    // The silent server would never answer, so the send ends only with this cancel.
    w->busyBar()->cancelButton()->click();
    QVERIFY(done.count() == 1 || done.wait(5000));
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Question), 1);
    QCOMPARE(m_fx->db()->scalar(QStringLiteral("SELECT DURUM FROM SMSGONDERIM")).toString(),
             u("gönderildi mi bilinmiyor (iptal edildi)"));
    QVERIFY(w->close());
}

// ---- main window ----

void TestSmsWindows::mainWindowOpensTheSmsWindows() {
    // Windows the main window creates get an unavailable in-memory store from this factory; it is
    // cleared at the end so later tests do not inherit it.
    PasswordStore::setDefaultFactory([](QObject* parent) {
        auto* s = new MemoryPasswordStore(parent);
        s->setAvailable(false);
        return s;
    });
    WindowRegistry registry;
    // The catalog fills the registry with the windows the main window can open.
    WindowCatalog::fill(registry);
    auto* main = new TMain(m_fx->dm(), registry, QString());
    m_windows << main;
    main->show();
    QVERIFY(main->menuAction(MainButton::SmsUser)->isVisible());
    // With no account row, the send window is refused and the user is told why.
    QVERIFY(!main->openWindow(MainButton::SmsSend));
    QCOMPARE(m_dialogs->lastMessage(), u("Lütfen önce SMS Kullanıcı bilgilerinizi tanımlayınız."));
    QWidget* templates = main->openWindow(MainButton::SmsTemplates);
    QVERIFY(templates && templates->isWindow());
    QCOMPARE(templates->objectName(), u("SmsSablon"));
    // Opening the templates again returns the same window.
    QCOMPARE(main->openWindow(MainButton::SmsTemplates), templates);
    QWidget* account = main->openWindow(MainButton::SmsUser);
    QVERIFY(account && account->isWindow());
    QCOMPARE(account->objectName(), u("SMSKullanicifrm"));
    // The account window queries on opening; closing is refused while it is busy.
    QTRY_VERIFY(!static_cast<TSMSKullanicifrm*>(account)->isBusy());
    QVERIFY(account->close());
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    QWidget* sender = main->openWindow(MainButton::SmsSend);
    QVERIFY(sender);
    QCOMPARE(sender->objectName(), u("SMSgonderim"));
    // The send window is not a top-level window; its parent is maximized.
    QVERIFY(!sender->isWindow());
    QVERIFY(sender->parentWidget()->isMaximized());
    PasswordStore::setDefaultFactory({});
}

QTEST_MAIN(TestSmsWindows)
#include "tst_SmsWindows.moc"
