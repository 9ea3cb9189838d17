/*
 * The account window for the SMS gateway. It binds the user name and header of the single TSMSUSER
 * record to fields, keeps the password out of that binding and loads and stores it through
 * SmsPasswordVault, and asks the gateway for the credit left through SmsGatewayClient. The
 * constructor puts the record in edit state, builds the form and starts a vault load;
 * passwordReady may then start a credit query, whose reply arrives in creditFinished. save stores
 * the password through the vault first and only posts and closes when that worked. m_vaultBusy and
 * the client's busy state together block new actions and closing while either is under way.
 */
#include "TSMSKullanicifrm.h"

#include "ActionGuard.h"
#include "DialogService.h"
#include "FieldBinder.h"
#include "PasswordStore.h"
#include "SmsBusyBar.h"
#include "SmsEndpoints.h"
#include "SmsGateway.h"
#include "SmsGatewayClient.h"
#include "SmsResponses.h"
#include "SmsSecretBox.h"
#include "TDM.h"
#include "Table.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The warning="true" selectors apply once the property is set and the label is unpolished and
// polished again.
const char* kAccountStyle = R"(
QWidget#SMSKullanicifrm { background: #f3f6fa; }
QFrame#SmsHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0f2f5c, stop:1 #1f6fa8); }
QFrame#SmsHeader QLabel { color: white; font-size: 13pt; font-weight: bold; }
QLabel#durum { color: #0d3c78; font-weight: bold; font-size: 11pt; }
QLabel#durum[warning="true"] { color: #b23c17; font-weight: normal; font-size: 9pt; }
QLabel#KeychainNote { color: #5b6b82; font-style: italic; }
QLabel#KeychainNote[warning="true"] { color: #b23c17; font-style: normal; }
)";

// Field names of the account record.
const QString kUser = QStringLiteral("KAD");
const QString kHeader = QStringLiteral("BASLIK");
const QString kGid = QStringLiteral("GID");

} // namespace

TSMSKullanicifrm::TSMSKullanicifrm(TDM& dm, PasswordStore* store, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_account(dm.TSMSUSER()),
      m_store(store ? store : PasswordStore::createDefault(this)),
      m_vault(new SmsPasswordVault(*m_store, *dm.TSMSUSER(), this)),
      m_client(new SmsGatewayClient(SmsEndpoints::load(dm.dataDir()), this)),
      m_binder(new FieldBinder(dm.TSMSUSER(), this)) {
    setObjectName(QStringLiteral("SMSKullanicifrm"));
    setWindowTitle(QStringLiteral("SMS KULLANICI BİLGİLERİ"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromUtf8(kAccountStyle));

    // The one account record, in edit state from the start.
    if (m_account->recordCount() == 0) {
        m_account->append();
    } else {
        m_account->first();
        m_account->edit();
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 10);
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("SmsHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->addWidget(new QLabel(QStringLiteral("SMS KULLANICI BİLGİLERİ"), header));
    outer->addWidget(header);
    outer->addWidget(buildForm());

    // Connected before any query can start, so no reply is missed.
    connect(m_client, &SmsGatewayClient::finished, this, &TSMSKullanicifrm::creditFinished);
    connect(m_busy, &SmsBusyBar::cancelRequested, m_client, &SmsGatewayClient::cancel);

    // Runs after buildForm has bound the fields, so they show the record's values.
    m_binder->refresh();
    showGateway();
    // The width is fixed here; fitHeight only ever changes the height.
    setFixedWidth(qMax(sizeHint().width(), 470));
    fitHeight();

    // The password first; the credit of a stored account is asked for once it is there.
    setWorking(true, QStringLiteral("Şifre okunuyor..."));
    // Set before load: if the vault answers at once, passwordReady clears the flag, and setting it
    // afterwards would leave the window busy for good.
    m_vaultBusy = true;
    m_vault->load([this](const SmsPasswordVault::Result& r) { passwordReady(r); });
}

TSMSKullanicifrm::~TSMSKullanicifrm() = default;

QWidget* TSMSKullanicifrm::buildForm() {
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(16, 8, 16, 0);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_gateway = new QComboBox(body);
    m_gateway->setObjectName(QStringLiteral("RzDBComboBox1"));
    // Item data is the GID, which showGateway and gatewayChosen use to look items up.
    for (SmsGateway g : {SmsGateway::Mutlucell, SmsGateway::NetGsm})
        m_gateway->addItem(SmsGateways::displayName(g), SmsGateways::gid(g));
    // activated fires only on a user's choice, so setCurrentIndex in showGateway does not write
    // the record.
    connect(m_gateway, &QComboBox::activated, this,
            [this](int index) { ActionGuard::run(this, [&] { gatewayChosen(index); }); });
    form->addRow(QStringLiteral("SMS Firması :"), m_gateway);

    m_kad = new QLineEdit(body);
    m_kad->setObjectName(QStringLiteral("kad"));
    m_kad->setMaxLength(20);
    m_binder->bind(m_kad, kUser);
    form->addRow(QStringLiteral("Kullanıcı Adı:"), m_kad);

    // Not bound: the field holds only the keychain mark; the vault fills and keeps it.
    m_sifre = new QLineEdit(body);
    m_sifre->setObjectName(QStringLiteral("sifre"));
    m_sifre->setEchoMode(QLineEdit::Password);
    m_sifre->setMaxLength(20);
    form->addRow(QStringLiteral("Şifresi :"), m_sifre);

    m_baslik = new QLineEdit(body);
    m_baslik->setObjectName(QStringLiteral("baslik"));
    m_baslik->setMaxLength(15);
    m_binder->bind(m_baslik, kHeader);
    form->addRow(QStringLiteral("SMS Başlığı :"), m_baslik);

    m_durum = new QLabel(body);
    m_durum->setObjectName(QStringLiteral("durum"));
    m_durum->setMinimumHeight(36);
    m_durum->setWordWrap(true);
    form->addRow(QStringLiteral("Kalan SMS:"), m_durum);
    v->addLayout(form);

    m_keychainNote = new QLabel(body);
    m_keychainNote->setObjectName(QStringLiteral("KeychainNote"));
    m_keychainNote->setWordWrap(true);
    v->addWidget(m_keychainNote);

    m_busy = new SmsBusyBar(body);
    v->addWidget(m_busy);

    auto* buttons = new QHBoxLayout;
    m_test = new QPushButton(QStringLiteral("Test Et"), body);
    m_test->setObjectName(QStringLiteral("RzToolButton1"));
    connect(m_test, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { testCredentials(); }));
    m_save = new QPushButton(QStringLiteral("Kaydet"), body);
    m_save->setObjectName(QStringLiteral("SMSKaydet"));
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { save(); }));
    buttons->addWidget(m_test);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    v->addLayout(buttons);

    auto* info = new QLabel(QStringLiteral("SMS gönderimi yapabilmek için SMS Üyeliği Al linkinden "
                                           "abonelik\nalmanız gerekmektedir."),
                            body);
    info->setWordWrap(true);
    v->addWidget(info);
    auto* link = new QLabel(body);
    link->setObjectName(QStringLiteral("SmsUyelikLink"));
    // The address is HTML-escaped, so no character in it can break the link markup.
    link->setText(QStringLiteral("<a href=\"%1\">Sms Üyeliği Al</a>")
                      .arg(m_client->endpoints().signUp.toHtmlEscaped()));
    link->setOpenExternalLinks(true);
    v->addWidget(link);
    return body;
}

bool TSMSKullanicifrm::isBusy() const {
    return m_vaultBusy || m_client->isBusy();
}

void TSMSKullanicifrm::setWorking(bool working, const QString& text) {
    if (working)
        m_busy->start(text);
    else
        m_busy->stop();
    // Only a gateway request can be cancelled; reading or writing the keychain is short.
    m_busy->cancelButton()->setVisible(m_client->isBusy());
    // Both buttons stay off while anything is working, so a second test or save cannot start.
    m_test->setEnabled(!working);
    m_save->setEnabled(!working);
}

void TSMSKullanicifrm::gatewayChosen(int index) {
    // The chosen GID goes into the record, and a credit query reads the gateway from there, so an
    // unsaved choice is used by Test Et.
    m_account->setValue(kGid, m_gateway->itemData(index).toString());
}

void TSMSKullanicifrm::showGateway() {
    // The stored text goes through fromGid and back through gid, and the combo selects the item
    // holding that value.
    const SmsGateway g = SmsGateways::fromGid(m_account->asString(kGid));
    m_gateway->setCurrentIndex(m_gateway->findData(SmsGateways::gid(g)));
}

void TSMSKullanicifrm::passwordReady(const SmsPasswordVault::Result& r) {
    m_vaultBusy = false;
    setWorking(false);
    // Empty when the vault found no password.
    m_sifre->setText(r.password);
    showKeychainState(r);
    // Sent once the field holds the password.
    emit passwordLoaded();
    const QString user = m_account->asString(kUser);
    // Without a password (a lost key) the gateway could only say "wrong credentials".
    if (!user.isEmpty() && !r.password.isEmpty())
        queryCredit(user, r.password);
}

void TSMSKullanicifrm::showKeychainState(const SmsPasswordVault::Result& r) {
    QString text;
    bool warning = false;
    // The order sets which note wins: a failed store, then a lost key, then the sealed or
    // no-keychain case, then a clear field, then a keychain mark with no entry, and otherwise the
    // keychain.
    if (r.storeFailed) {
        text = QStringLiteral("Şifreniz güvenle saklanamadı (anahtarlık yok, anahtar dosyası "
                              "yazılamadı): kaydedilmedi. Yapılandırma klasörünüzün yazılabilir "
                              "olduğunu kontrol ediniz.");
        warning = true;
    } else if (r.keyLost) {
        text = QStringLiteral("Şifrenizin anahtarı bu bilgisayarda bulunamadı; şifre "
                              "açılamıyor. Lütfen şifrenizi yeniden girip kaydediniz.");
        warning = true;
    } else if (r.place == SmsPasswordVault::Place::Sealed ||
               (!r.keychainUsable && r.place == SmsPasswordVault::Place::None)) {
        text = QStringLiteral("Sistem anahtarlığı (şifre kasası) bulunamadı: şifreniz "
                              "şifrelenerek saklanır; anahtarı yalnızca sizin okuyabildiğiniz "
                              "bir dosyadadır (%1).")
                   .arg(QDir::toNativeSeparators(SmsSecretBox::keyPath()));
    } else if (r.place == SmsPasswordVault::Place::Field) {
        text = QStringLiteral("Şifreniz veritabanında açık olarak duruyor ve şifrelenemedi; "
                              "lütfen yeniden girip kaydediniz.");
        warning = true;
    } else if (r.place == SmsPasswordVault::Place::None &&
               m_account->asString(QStringLiteral("SIFRE")) == SmsPasswordVault::keychainMark()) {
        text = QStringLiteral("Şifreniz anahtarlıkta bulunamadı; lütfen yeniden girip kaydediniz.");
        warning = true;
    } else {
        text = QStringLiteral("Şifreniz sistemin anahtarlığında saklanır.");
    }
    m_keychainNote->setText(text);
    // The property drives the stylesheet's warning selector; unpolish and polish make the new
    // value take effect.
    m_keychainNote->setProperty("warning", warning);
    m_keychainNote->style()->unpolish(m_keychainNote);
    m_keychainNote->style()->polish(m_keychainNote);
    fitHeight();
}

void TSMSKullanicifrm::showCredit(const QString& text, bool warning) {
    m_durum->setText(text);
    m_durum->setProperty("warning", warning);
    m_durum->style()->unpolish(m_durum);
    m_durum->style()->polish(m_durum);
    fitHeight();
}

void TSMSKullanicifrm::fitHeight() {
    // The dialog keeps its width; it grows or shrinks to the lines its notes need.
    layout()->activate();
    // With word-wrapped labels the height depends on the width, so it is asked for at the fixed
    // width; otherwise the size hint is used.
    const int h = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                : sizeHint().height();
    setFixedHeight(h);
}

void TSMSKullanicifrm::testCredentials() {
    if (isBusy())
        return;
    const QString user = m_kad->text();
    const QString password = m_sifre->text();
    // An empty user name or password starts nothing and shows nothing.
    if (user.isEmpty() || password.isEmpty())
        return;
    queryCredit(user, password);
}

void TSMSKullanicifrm::queryCredit(const QString& user, const QString& password) {
    const SmsGateway g = SmsGateways::fromGid(m_account->asString(kGid));
    // When the client starts no request, the screen is left as it was.
    if (!m_client->queryCredit(g, user, password))
        return;
    // The old answer is cleared before the new query shows as working.
    showCredit(QString(), false);
    // Called after the request started, so isBusy is true and the cancel button shows.
    setWorking(true, QStringLiteral("Kredi sorgulanıyor..."));
}

void TSMSKullanicifrm::creditFinished(const SmsGatewayReply& reply) {
    setWorking(false);
    // No answer at all (a gateway down, silent or refusing) is not a wrong password.
    const QString failure = SmsResponses::creditFailureText(reply, m_client->endpoints().timeoutMs);
    // A non-empty text means no answer came; otherwise the answer is read as credit or as wrong
    // credentials.
    if (!failure.isEmpty()) {
        showCredit(failure, true);
    } else {
        const SmsGateway g = SmsGateways::fromGid(m_account->asString(kGid));
        showCredit(SmsResponses::creditText(g, reply.response), false);
    }
    emit creditShown();
}

void TSMSKullanicifrm::save() {
    if (isBusy())
        return;
    // Set before store for the same reason as in the constructor: the callback clears it.
    m_vaultBusy = true;
    setWorking(true, QStringLiteral("Kaydediliyor..."));
    m_vault->store(m_sifre->text(), [this](const SmsPasswordVault::Result& r) {
        m_vaultBusy = false;
        setWorking(false);
        showKeychainState(r);
        // The record is not posted, so nothing typed is lost.
        if (r.storeFailed) {
            // Kept nowhere: the window stays open with what was typed, and says why.
            DialogService::instance().warning(this, windowTitle(), m_keychainNote->text());
            return;
        }
        ActionGuard::run(this, [this] {
            // post commits the pending edits of the record; close then passes closeEvent because
            // both busy states are already clear.
            m_account->post();
            close();
        });
    });
}

void TSMSKullanicifrm::closeEvent(QCloseEvent* event) {
    if (isBusy()) {
        // A request or a keychain write is under way: its end would find no window.
        event->ignore();
        return;
    }
    // A record not in Browse state still holds unsaved edits, and they are dropped when the window
    // closes without saving.
    if (m_account->isOpen() && m_account->state() != Table::State::Browse)
        m_account->cancel();
    event->accept();
}
