// Shows the SMS windows filled in, for looking at them under a virtual display:
//   sms_shot OUT_DIR
// writes sms-account.png, sms-account-down.png, sms-templates.png, sms-send.png and
// sms-log.png into OUT_DIR (a local server on 127.0.0.1 plays the gateway; no keychain, so
// the password is sealed with a key in a temporary configuration folder), then exits.

#include "GatewayTestServer.h"
#include "LocalHttpServer.h"
#include "LookupCombo.h"
#include "MemoryPasswordStore.h"
#include "ScriptedDialogService.h"
#include "SmsFixture.h"
#include "SmsSendLogView.h"
#include "TSMSKullanicifrm.h"
#include "TSMSgonderim.h"
#include "TSmsSablon.h"
#include "Utf8Text.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// processEvents lets pending layout and paint work run, so grab() captures the widget as it now
// stands.
void save(QWidget* w, const QString& path) {
    QApplication::processEvents();
    w->grab().save(path);
}

} // namespace

int main(int argc, char** argv) {
    // The configuration folder is set before QApplication exists and lives until main returns, so
    // the sealed password's key is written there and not into the user's own configuration.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Without an output folder the program exits with 2 before it builds any data.
    if (args.size() < 2)
        return 2;
    // Each file name below is appended to this prefix.
    const QString out = args[1] + QLatin1Char('/');
    SmsFixture fx;
    GatewayTestServer server;
    fx.pointGatewaysAt(server.baseUrl());
    MemoryPasswordStore store;
    // With no keychain, saving takes the sealed-password path.
    store.setAvailable(false);
    fx.setAccount(u("okul123"), u("gizli"), u("ATATURKLISE"), u("mutlucell"));
    fx.addKttExam(u("MAT-1"), u("1. DÖNEM 1. SINAV"), u("MATEMATİK"));
    // The numbers come in mixed forms, one of them empty, so the send window has refused numbers
    // to show.
    const char* names[][3] = {{"ALİ", "VELİ", "0532 111 22 33"},
                              {"AYŞE", "KAYA", ""},
                              {"CAN", "ŞEN", "+90 5054445566"},
                              {"EDA", "SU", "0312 123 45 67"},
                              {"İLKER", "ÖZ", "05423334455"}};
    for (int i = 0; i < 5; ++i) {
        fx.addStudent(100 + i, u(names[i][0]), u(names[i][1]), u("10"), u("A"), u(names[i][2]));
        // The scores are 60 + 8 * i: 60, 68, 76, 84 and 92.
        fx.addKttResult(100 + i, u(names[i][0]), u(names[i][1]), u("10"), u("A"), u("MAT-1"),
                        u("1. DÖNEM 1. SINAV"), u("MATEMATİK"), 60 + 8 * i);
    }

    // Each call builds a new account window, which queries the gateway on opening; the result of
    // the 5 s wait is ignored, so the picture is taken even when no credit arrived.
    const auto shootAccount = [&](const QString& file) {
        auto* account = new TSMSKullanicifrm(*fx.dm(), &store);
        account->show();
        QSignalSpy credit(account, &TSMSKullanicifrm::creditShown);
        credit.wait(5000);
        save(account, out + file);
        account->close();
    };
    server.setResponse(200, "$1250");
    shootAccount(QStringLiteral("sms-account.png"));
    // The gateway down: said so, not "wrong credentials".
    fx.pointGatewaysAt(QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::closedPort()));
    shootAccount(QStringLiteral("sms-account-down.png"));
    // The gateways point back at the live server before the send window reads its addresses.
    fx.pointGatewaysAt(server.baseUrl());

    auto* templates = new TSmsSablon(*fx.dm());
    templates->show();
    // The template window is grabbed in its edit state, and discard() is called before it is
    // closed.
    templates->change();
    save(templates, out + QStringLiteral("sms-templates.png"));
    templates->discard();
    templates->close();

    auto* send = new TSMSgonderim(*fx.dm(), &store);
    send->resize(1366, 700);
    send->show();
    send->templateCombo()->choose(u("KTT"));
    send->kttCombo()->choose(u("MAT-1"));
    send->list();
    send->grid()->selectRow(0);
    // Typographic marks, a euro sign and a check mark are appended so the preview shows how such
    // characters are turned into plain ones or named.
    send->templateText()->setPlainText(send->templateText()->toPlainText() +
                                       u(" “Tebrikler” – 50 € ✓"));
    send->previewCurrent();
    save(send, out + QStringLiteral("sms-send.png"));

    server.setResponse(200, "$2150 OK");
    {
        ScriptedDialogService dialogs; // answers the confirmation
        dialogs.setDefaultAnswer(true);
        QSignalSpy done(send, &TSMSgonderim::sendFinished);
        // The check mark is removed before sending: with it in the text, the send stops with an
        // error and nothing reaches the gateway, as the window tests show.
        send->templateText()->setPlainText(send->templateText()->toPlainText().remove(u'✓'));
        send->send();
        // The result of the wait is ignored; the log picture is taken either way.
        done.wait(5000);
    }
    // Opens the send log so its view can be grabbed on its own.
    send->showLastSends();
    save(send->sendLogView(), out + QStringLiteral("sms-log.png"));
    delete send;
    return 0;
}
