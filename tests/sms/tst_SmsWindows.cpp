#include "Iso88599.h"
#include "GatewayTestServer.h"
#include "LookupCombo.h"
#include "MemoryPasswordStore.h"
#include "QtWarningGuard.h"
#include "Query.h"
#include "ScriptedDialogService.h"
#include "SmsBusyBar.h"
#include "SmsFixture.h"
#include "SmsPasswordVault.h"
#include "SmsSendLogView.h"
#include "TMain.h"
#include "TSMSKullanicifrm.h"
#include "TSMSgonderim.h"
#include "TSmsSablon.h"
#include "WindowCatalog.h"
#include "WindowRegistry.h"
#include "Utf8Text.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <memory>

// Types text key by key as a user would; QTest::keyClicks knows only ASCII letters.
static void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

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

    void placeholderButtonsAppendAtTheEnd();
    void templatesAreAddedAndDeletedAfterAsking();

    void kttSendDeliversTheDocument();
    void ygsSendWithCapitalPlaceholder();
    void yksListMatchesTheNumericClass();
    void generalSendSkipsStudentsWithoutNumbers();
    void listRefusals();
    void previewNamesCharactersTheGatewayCannotCarry();
    void gatewayErrorsAreShownWithTheAnswer_data();
    void gatewayErrorsAreShownWithTheAnswer();
    void secondPressDoesNotSendTwiceAndTheWindowWaits();

    void mainWindowOpensTheSmsWindows();

private:
    void click(QWidget* window, const char* name);
    TSMSgonderim* openSender();
    QByteArray sendAll(TSMSgonderim* w);

    std::unique_ptr<SmsFixture> m_fx;
    std::unique_ptr<GatewayTestServer> m_server;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    MemoryPasswordStore* m_store = nullptr;
    QList<QWidget*> m_windows;
};

void TestSmsWindows::init() {
    failOnUnexpectedQtWarnings();
    m_fx = std::make_unique<SmsFixture>();
    m_server = std::make_unique<GatewayTestServer>();
    m_fx->pointGatewaysAt(m_server->baseUrl());
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_store = new MemoryPasswordStore;
}

void TestSmsWindows::cleanup() {
    for (QWidget* w : std::as_const(m_windows))
        delete w;
    m_windows.clear();
    delete m_store;
    m_dialogs.reset();
    m_server.reset();
    m_fx.reset();
}

void TestSmsWindows::click(QWidget* window, const char* name) {
    auto* button = window->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    QVERIFY2(button->isEnabled(), name);
    button->click();
}

// ---- account ----

void TestSmsWindows::accountWindowStartsANewRecordAndSaysWhenThereIsNoKeychain() {
    m_store->setAvailable(false);
    auto* w = new TSMSKullanicifrm(*m_fx->dm(), m_store);
    m_windows << w;
    QSignalSpy loaded(w, &TSMSKullanicifrm::passwordLoaded);
    QVERIFY(loaded.wait(5000));
    QCOMPARE(w->windowTitle(), u("SMS KULLANICI BİLGİLERİ"));
    QCOMPARE(m_fx->dm()->TSMSUSER()->state(), Table::State::Insert);
    QCOMPARE(w->passwordBox()->echoMode(), QLineEdit::Password);
    QVERIFY(w->keychainNote()->text().contains(u("anahtarlığı (şifre kasası) bulunamadı")));
    QCOMPARE(w->gatewayList()->currentText(), u("Korvant/NetGsm"));
    QCOMPARE(w->gatewayList()->count(), 2);
    QCOMPARE(w->gatewayList()->itemText(0), u("Mutlu Cell"));
    // No user name: no credit query.
    QVERIFY(m_server->requests().isEmpty());
    w->userBox()->setText(u("okul"));
    w->passwordBox()->setText(u("düz"));
    QVERIFY(w->close());
    QCOMPARE(m_fx->db()->scalar(QStringLiteral("SELECT COUNT(*) FROM SMSUSER")).toInt(), 0);
}

void TestSmsWindows::accountWindowShowsTheCreditOnOpening_data() {
    QTest::addColumn<QString>("gid");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("netgsm lines") << u("netgsm") << QByteArray("00<BR>1250") << u("00\n1250")
                                  << QByteArray(
                                         "/get_kredi.asp?usercode=okul&password=gizli&tip=1");
    QTest::newRow("mutlucell credit")
        << u("mutlucell") << QByteArray("$1250") << u("1250") << QByteArray("/smsgw-ws/gtcrdtex");
    QTest::newRow("mutlucell error")
        << u("mutlucell") << QByteArray("20") << u("Kullanıcı bilgileri hatalı")
        << QByteArray("/smsgw-ws/gtcrdtex");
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
    QCOMPARE(m_store->entries.size(), 1);
    QCOMPARE(w->passwordBox()->text(), u("gizli"));
    QVERIFY(w->keychainNote()->text().contains(u("anahtarlığında saklanır")));
}

void TestSmsWindows::testUsesTheTypedValuesAndClosingDiscardsThem() {
    m_fx->setAccount(QString(), QString(), u("LISE"), u("netgsm"));
    m_server->setResponse(200, "$77");
    auto* w = new TSMSKullanicifrm(*m_fx->dm(), m_store);
    m_windows << w;
    QSignalSpy loaded(w, &TSMSKullanicifrm::passwordLoaded);
    QVERIFY(loaded.wait(5000));
    // Nothing happens while a box is empty.
    w->userBox()->setText(u("yeni"));
    click(w, "RzToolButton1");
    QVERIFY(!w->isBusy());
    w->gatewayList()->setCurrentIndex(0);
    emit w->gatewayList()->activated(0); // "Mutlu Cell"
    w->passwordBox()->setText(u("p\"w"));
    QSignalSpy credit(w, &TSMSKullanicifrm::creditShown);
    click(w, "RzToolButton1");
    QVERIFY(credit.wait(10000));
    QCOMPARE(w->creditLabel()->text(), u("77"));
    QCOMPARE(m_server->lastRequest().target, QByteArray("/smsgw-ws/gtcrdtex"));
    QCOMPARE(m_server->lastRequest().body,
             QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?><smskredi ka=\"yeni\" "
                        "pwd=\"p&quot;w\" />"));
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
    click(w, "SMSKaydet");
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(m_fx->db()->scalar(QStringLiteral("SELECT KAD FROM SMSUSER")).toString(), u("okul"));
    QCOMPARE(m_fx->storedPassword(), SmsPasswordVault::keychainMark());
    QCOMPARE(m_store->entries.values(), QStringList({u("çok gizli")}));
}

void TestSmsWindows::accountWindowStaysOpenWhileTheGatewayIsAsked() {
    m_server->setSilent(true);
    m_fx->setAccount(u("okul"), u("gizli"), u("LISE"), u("netgsm"));
    auto* w = new TSMSKullanicifrm(*m_fx->dm(), m_store);
    m_windows << w;
    w->show();
    QVERIFY(m_server->waitForRequests(1));
    QVERIFY(w->isBusy());
    QVERIFY(w->busyBar()->isVisible());
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QSignalSpy credit(w, &TSMSKullanicifrm::creditShown);
    w->busyBar()->cancelButton()->click();
    QVERIFY(credit.count() == 1 || credit.wait(5000));
    QVERIFY(!w->isBusy());
    QVERIFY(w->close());
}

// ---- templates ----

void TestSmsWindows::placeholderButtonsAppendAtTheEnd() {
    auto* w = new TSmsSablon(*m_fx->dm());
    m_windows << w;
    QCOMPARE(w->pages()->currentWidget(), w->listPage());
    click(w, "Button1"); // Ekle
    QCOMPARE(w->pages()->currentWidget(), w->editPage());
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
    QCOMPARE(t->recordCount(), 4);
    click(w, "Button1");
    w->typeList()->setCurrentIndex(2);
    emit w->typeList()->activated(2); // YGS
    typeText(w->nameBox(), u("Veli bilgi"));
    click(w, "sinav");
    click(w, "KaydetBtn");
    QCOMPARE(w->pages()->currentWidget(), w->listPage());
    QCOMPARE(t->recordCount(), 5);
    QCOMPARE(
        m_fx->db()
            ->scalar(QStringLiteral("SELECT MESAJ FROM SMSSABLON WHERE ADI = ?"), {u("Veli bilgi")})
            .toString(),
        u(" {sinav}"));
    QCOMPARE(t->asString(u("MESAJTIP")), u("YGS"));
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

// ---- sending ----

TSMSgonderim* TestSmsWindows::openSender() {
    auto* w = new TSMSgonderim(*m_fx->dm(), m_store);
    m_windows << w;
    w->show();
    return w;
}

// Presses "SMS Gönder", answers Yes and waits for the end; returns the body received.
QByteArray TestSmsWindows::sendAll(TSMSgonderim* w) {
    QSignalSpy done(w, &TSMSgonderim::sendFinished);
    m_dialogs->queueAnswer(true);
    click(w, "Button1");
    if (!done.wait(10000))
        return {};
    return m_server->requests().isEmpty() ? QByteArray() : m_server->lastRequest().body;
}

static const QByteArray kNetGsmHead =
    "<?xml version='1.0' encoding='ISO-8859-9'?><mainbody><header><company>NETGSM</company>"
    "<usercode>okul</usercode><password>gizli</password><startdate></startdate>"
    "<stopdate></stopdate><type>n:n</type><msgheader>L\xDDSE</msgheader></header><body>";

void TestSmsWindows::kttSendDeliversTheDocument() {
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    m_fx->addKttExam(u("K1"), u("DENEME 1"), u("MATEMATİK"));
    m_fx->addStudent(1, u("ALİ"), u("VELİ"), u("10"), u("A"), u("0532 111 22 33"));
    m_fx->addStudent(2, u("AYŞE"), u("KAYA"), u("10"), u("A"), u("05321112244"));
    m_fx->addKttResult(1, u("ALİ"), u("VELİ"), u("10"), u("A"), u("K1"), u("DENEME 1"),
                       u("MATEMATİK"), 85);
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
    w->templateText()->setPlainText(u("Sayın {adsoyad} {sinav} {puanlar}"));
    click(w, "Button2");
    QCOMPARE(m_fx->dm()->Query1()->recordCount(), 1);
    w->grid()->selectRow(0);
    w->previewCurrent();
    QCOMPARE(w->preview()->toPlainText(), u("Sayın ALİ VELİ DENEME 1 85"));

    const QByteArray body = sendAll(w);
    QCOMPARE(body, kNetGsmHead + "<mp><msg><![CDATA[Say\xFDn AL\xDD VEL\xDD DENEME 1 85]]></msg>"
                                 "<no>5321112233</no></mp></body></mainbody>");
    QCOMPARE(m_server->lastRequest().target, QByteArray("/xmlbulkhttppost.asp"));
    QCOMPARE(m_dialogs->lastMessage(), u("SMS Gönderildi"));
    // The record shows the send.
    click(w, "BtnSonGonderimler");
    QVERIFY(w->sendLogView());
    QTableWidget* grid = w->sendLogView()->grid();
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 4)->text(), u("5321112233"));
    QCOMPARE(grid->item(0, 5)->text(), u("Sayın ALİ VELİ DENEME 1 85"));
    QCOMPARE(grid->item(0, 6)->text(), u("Gönderildi"));
    QCOMPARE(grid->item(0, 7)->text(), u("00 123456"));
}

void TestSmsWindows::ygsSendWithCapitalPlaceholder() {
    m_fx->setAccount(u("ok\"ul"), u("gizli"), u("LİSE"), u("mutlucell"));
    m_fx->addExam(u("YGSSNV"), u("Y1"), u("YGS DENEME"));
    m_fx->addStudent(5, u("CAN"), u("ŞEN"), u("12"), u("B"), u("+90 5050001122"));
    m_fx->addYgsResult(5, u("CAN"), u("ŞEN"), 12, u("B"), u("Y1"), u("YGS DENEME"),
                       {301, 302, 303, 304, 305, 306});
    m_server->setResponse(200, "$1");
    TSMSgonderim* w = openSender();
    QVERIFY(w->templateCombo()->choose(u("YGS")));
    QVERIFY(w->ygsCombo()->isEnabled() && w->ygsCombo()->isVisible());
    QVERIFY(w->ygsCombo()->choose(u("Y1")));
    w->templateText()->setPlainText(u("{ADSOYAD}: {PUANLAR}"));
    click(w, "Button2");
    QCOMPARE(m_fx->dm()->Query1()->recordCount(), 1);
    const QByteArray body = sendAll(w);
    QCOMPARE(m_dialogs->lastMessage(), u("SMS Gönderildi"));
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
    m_fx->addYksResult(1, u("ALİ"), u("VELİ"), 10, u("A"), u("T1"), u("TYT 1"), 400, 1, 2, 3);
    m_fx->addYksResult(2, u("CAN"), u("ER"), 11, u("A"), u("T1"), u("TYT 1"), 300, 1, 2, 3);
    m_fx->addYksResult(1, u("ALİ"), u("VELİ"), 10, u("A"), u("T2"), u("TYT 2"), 100, 1, 2, 3);
    m_server->setResponse(200, "00");
    TSMSgonderim* w = openSender();
    QVERIFY(w->templateCombo()->choose(u("YKS")));
    QVERIFY(w->yksCombo()->choose(u("T1")));
    w->classBox()->setText(u("10"));
    w->templateText()->setPlainText(u("{sinav} {puanlar}"));
    click(w, "Button2");
    QCOMPARE(m_fx->dm()->Query1()->recordCount(), 1);
    QCOMPARE(sendAll(w), kNetGsmHead + "<mp><msg><![CDATA[TYT 1 TYT:400, SOZ:1, SAY:2, EA:3]]>"
                                       "</msg><no>5321112233</no></mp></body></mainbody>");
}

void TestSmsWindows::generalSendSkipsStudentsWithoutNumbers() {
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    for (int i = 1; i <= 10; ++i)
        m_fx->addStudent(
            i, u("Ö%1").arg(i), u("S"), u("9"), u("C"),
            i % 3 == 0 ? QString() : QStringLiteral("053200000%1").arg(i, 2, 10, QLatin1Char('0')));
    m_server->setResponse(200, "00 1");
    TSMSgonderim* w = openSender();
    QVERIFY(w->templateCombo()->choose(u("GENEL")));
    QVERIFY(w->ygsCombo()->isVisible() && !w->ygsCombo()->isEnabled());
    w->templateText()->setPlainText(u("Toplantı ]]> {sinav}"));
    click(w, "Button2");
    QCOMPARE(m_fx->dm()->Query1()->recordCount(), 10);
    const QByteArray body = sendAll(w);
    QCOMPARE(body.count("<mp>"), 7);
    QVERIFY(body.contains("<mp><msg><![CDATA[Toplant\xFD ]]]]><![CDATA[> {sinav}]]></msg>"
                          "<no>5320000001</no></mp>"));
    QVERIFY(!body.contains("5320000003"));
    click(w, "BtnSonGonderimler");
    QCOMPARE(w->sendLogView()->grid()->rowCount(), 7);
}

void TestSmsWindows::listRefusals() {
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    m_fx->addStudent(1, u("A"), u("B"), u("9"), u("A"), QString());
    TSMSgonderim* w = openSender();
    click(w, "Button2");
    QCOMPARE(m_dialogs->lastMessage(), u("Lütfen Mesaj Şablonu Seçiniz"));
    QVERIFY(w->templateCombo()->choose(u("KTT")));
    click(w, "Button2");
    QCOMPARE(m_dialogs->lastMessage(), u("Lütfen Sınav Seçiniz"));
    QVERIFY(w->templateCombo()->choose(u("GENEL")));
    click(w, "Button2");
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
    w->templateText()->setPlainText(u("“{adsoyad}” 😀"));
    click(w, "Button2");
    QVERIFY(w->refusedNumbers()->isVisible());
    QCOMPARE(w->refusedNumbers()->toPlainText(), u("1 ALİ VELİ: 0312 123 45 67"));
    // A click on the second student's row shows that student's message.
    QTableView* grid = w->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 3)).center());
    QCOMPARE(w->preview()->toPlainText(), u("?EDA SU? ?"));
    QVERIFY(w->previewNote()->isVisible());
    QVERIFY(w->previewNote()->text().endsWith(u("“”😀")));
}

void TestSmsWindows::gatewayErrorsAreShownWithTheAnswer_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("gateway error") << 200 << QByteArray("30") << false << u("Bir hata oluştu: 30")
                                   << u("Hata: ağ geçidi yanıtı");
    QTest::newRow("http error") << 503 << QByteArray("00") << false << u("Bir hata oluştu: ")
                                << u("Hata: HTTP 503");
    QTest::newRow("time-out") << 200 << QByteArray("00") << true << u("Bir hata oluştu: ")
                              << u("Hata: Zaman aşımı");
}

void TestSmsWindows::gatewayErrorsAreShownWithTheAnswer() {
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(bool, silent);
    QFETCH(QString, message);
    QFETCH(QString, recorded);
    m_fx->pointGatewaysAt(m_server->baseUrl(), 300);
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    m_fx->addStudent(1, u("A"), u("B"), u("9"), u("A"), u("05321234567"));
    m_server->setResponse(status, answer);
    m_server->setSilent(silent);
    TSMSgonderim* w = openSender();
    QVERIFY(w->templateCombo()->choose(u("GENEL")));
    click(w, "Button2");
    QVERIFY(!sendAll(w).isEmpty());
    QCOMPARE(m_dialogs->lastMessage(), message);
    QCOMPARE(m_dialogs->shown().last().kind, ScriptedDialogService::Kind::Error);
    QCOMPARE(m_fx->db()->scalar(QStringLiteral("SELECT DURUM FROM SMSGONDERIM")).toString(),
             recorded);
}

void TestSmsWindows::secondPressDoesNotSendTwiceAndTheWindowWaits() {
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    m_fx->addStudent(1, u("A"), u("B"), u("9"), u("A"), u("05321234567"));
    m_server->setSilent(true);
    TSMSgonderim* w = openSender();
    QVERIFY(w->templateCombo()->choose(u("GENEL")));
    click(w, "Button2");
    m_dialogs->setDefaultAnswer(true);
    click(w, "Button1");
    w->send(); // a second press while the first send runs
    QVERIFY(m_server->waitForRequests(1));
    QVERIFY(w->isSending());
    QVERIFY(!w->findChild<QPushButton*>(u("Button1"))->isEnabled());
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QSignalSpy done(w, &TSMSgonderim::sendFinished);
    w->busyBar()->cancelButton()->click();
    QVERIFY(done.count() == 1 || done.wait(5000));
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Question), 1);
    QCOMPARE(m_fx->db()->scalar(QStringLiteral("SELECT DURUM FROM SMSGONDERIM")).toString(),
             u("İptal edildi (gönderim durumu bilinmiyor)"));
    QVERIFY(w->close());
}

// ---- main window ----

void TestSmsWindows::mainWindowOpensTheSmsWindows() {
    PasswordStore::setDefaultFactory([](QObject* parent) {
        auto* s = new MemoryPasswordStore(parent);
        s->setAvailable(false);
        return s;
    });
    WindowRegistry registry;
    WindowCatalog::fill(registry);
    auto* main = new TMain(m_fx->dm(), registry, QString());
    m_windows << main;
    main->show();
    QVERIFY(main->menuAction(MainButton::SmsUser)->isVisible());
    QVERIFY(!main->openWindow(MainButton::SmsSend));
    QCOMPARE(m_dialogs->lastMessage(), u("Lütfen önce SMS Kullanıcı bilgilerinizi tanımlayınız."));
    QWidget* templates = main->openWindow(MainButton::SmsTemplates);
    QVERIFY(templates && templates->isWindow());
    QCOMPARE(templates->objectName(), u("SmsSablon"));
    QCOMPARE(main->openWindow(MainButton::SmsTemplates), templates);
    QWidget* account = main->openWindow(MainButton::SmsUser);
    QVERIFY(account && account->isWindow());
    QCOMPARE(account->objectName(), u("SMSKullanicifrm"));
    QTRY_VERIFY(!static_cast<TSMSKullanicifrm*>(account)->isBusy());
    QVERIFY(account->close());
    m_fx->setAccount(u("okul"), u("gizli"), u("LİSE"), u("netgsm"));
    QWidget* sender = main->openWindow(MainButton::SmsSend);
    QVERIFY(sender);
    QCOMPARE(sender->objectName(), u("SMSgonderim"));
    QVERIFY(!sender->isWindow());
    QVERIFY(sender->parentWidget()->isMaximized());
    PasswordStore::setDefaultFactory({});
}

QTEST_MAIN(TestSmsWindows)
#include "tst_SmsWindows.moc"
