/*
 * Builds the data-location form and moves its values between the widgets and the data folder's
 * connection settings. The constructor lays out the engine choice and the server rows, then load()
 * fills them from the folder. Switching the engine enables or disables all server rows together.
 * typed() gathers the edits into one ConnectionSettings that both buttons use: tryConnection()
 * opens a throwaway database with it. save() either removes the folder's settings (SQLite) or
 * stores a typed password first and only then writes the settings.
 */
#include "ServerConnectionBox.h"

#include "ActionGuard.h"
#include "ConnectionSettings.h"
#include "DataError.h"
#include "Database.h"
#include "DialogService.h"
#include "ServerPassword.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {
const QString kConnectionBoxTitle = QStringLiteral("Veritabanı Bağlantısı");
}

ServerConnectionBox::ServerConnectionBox(const QString& dataDir, QWidget* parent)
    : QGroupBox(QStringLiteral("VERİTABANI BAĞLANTISI"), parent), m_dataDir(dataDir) {
    setObjectName(QStringLiteral("GbBaglanti"));
    auto* form = new QFormLayout(this);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(6);

    m_engine = new QComboBox(this);
    m_engine->setObjectName(QStringLiteral("CbVeritabani"));
    m_engine->addItem(QStringLiteral("Bu bilgisayardaki Data klasörü (SQLite)"));
    m_engine->addItem(QStringLiteral("PostgreSQL sunucusu (birden çok bilgisayar)"));
    form->addRow(QStringLiteral("Veriler"), m_engine);

    // Each server row's label and field go into m_serverFields, so showServerFields() can enable
    // or disable the whole row from one list.
    auto addServerRow = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        form->addRow(label, field);
        m_serverFields << label << field;
    };
    m_host = new QLineEdit(this);
    m_host->setObjectName(QStringLiteral("EdSunucu"));
    m_host->setPlaceholderText(QStringLiteral("ör. 192.168.1.10"));
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("EdPort"));
    // Any TCP port is accepted; 5432 is PostgreSQL's usual port and is shown until load() finds a
    // stored one.
    m_port->setRange(1, 65535);
    m_port->setValue(5432);
    auto* hostRow = new QWidget(this);
    auto* hostLayout = new QHBoxLayout(hostRow);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->addWidget(m_host, 1);
    hostLayout->addWidget(new QLabel(QStringLiteral("Port"), hostRow));
    hostLayout->addWidget(m_port);
    addServerRow(QStringLiteral("Sunucu"), hostRow);
    m_database = new QLineEdit(this);
    m_database->setObjectName(QStringLiteral("EdVeritabaniAdi"));
    addServerRow(QStringLiteral("Veritabanı"), m_database);
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("EdKullanici"));
    addServerRow(QStringLiteral("Kullanıcı"), m_user);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("EdParola"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("değiştirmek için yazınız"));
    addServerRow(QStringLiteral("Parola"), m_password);

    m_try = new QPushButton(QStringLiteral("Bağlantıyı Dene"), this);
    m_try->setObjectName(QStringLiteral("BtnBaglantiDene"));
    m_save = new QPushButton(QStringLiteral("Bağlantıyı Kaydet"), this);
    m_save->setObjectName(QStringLiteral("BtnBaglantiKaydet"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_try);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    form->addRow(QString(), buttons);
    // The try button counts as a server field, so a connection can only be tried while the server
    // entry is chosen; the save button stays enabled because saving the SQLite choice also does
    // something.
    m_serverFields << m_try;
    auto* hint = new QLabel(QStringLiteral("Parola anahtar zincirinde saklanır. Yeni bağlantı "
                                           "program yeniden açıldığında kullanılır."),
                            this);
    hint->setWordWrap(true);
    form->addRow(QString(), hint);

    // Each change of the engine choice re-applies the enabled state of the server rows.
    connect(m_engine, &QComboBox::currentIndexChanged, this, [this] { showServerFields(); });
    connect(m_try, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { tryConnection(); }));
    connect(m_save, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { save(); }));
    // Runs last, when every widget exists. A stored setting that keeps index 0 emits no index
    // change, so load() also calls showServerFields() itself.
    load();
}

bool ServerConnectionBox::serverChosen() const {
    // Index 1 is the PostgreSQL entry, the second item added in the constructor; index 0 is the
    // local SQLite folder.
    return m_engine->currentIndex() == 1;
}

void ServerConnectionBox::showServerFields() {
    for (QWidget* w : m_serverFields)
        w->setEnabled(serverChosen());
}

void ServerConnectionBox::load() {
    // Stays empty both when the folder holds no connection settings and when reading them throws
    // DataError.
    std::optional<ConnectionSettings> s;
    try {
        s = ConnectionSettings::fromDataFolder(m_dataDir);
    } catch (const DataError&) {
        // A file that cannot be used is shown as far as it goes and replaced on saving.
    }
    // The presence of settings alone decides the choice: settings found select the server, none
    // select the local folder.
    m_engine->setCurrentIndex(s ? 1 : 0);
    // The password field is left empty here; what is typed into it later replaces the stored
    // password.
    if (s) {
        m_host->setText(s->host);
        m_port->setValue(s->port);
        m_database->setText(s->database);
        m_user->setText(s->user);
    }
    showServerFields();
}

// Host, database and user are trimmed of surrounding spaces; the password is taken exactly as
// typed, since spaces may belong to it.
ConnectionSettings ServerConnectionBox::typed() const {
    ConnectionSettings s;
    s.host = m_host->text().trimmed();
    s.port = m_port->value();
    s.database = m_database->text().trimmed();
    s.user = m_user->text().trimmed();
    // Empty: the password kept in the keychain (or PGPASSWORD) is tried.
    s.password = m_password->text();
    return s;
}

// Validates the typed settings, then opens a separate Database that lives only in this call and
// asks the server for its version. Any DataError from the check, the open or the query ends in one
// error dialog with its message; nothing is saved.
void ServerConnectionBox::tryConnection() {
    const ConnectionSettings s = typed();
    DialogService& dialogs = DialogService::instance();
    try {
        s.check(QStringLiteral("Bağlantı ayarı"));
        Database probe;
        probe.openServer(s, m_dataDir);
        const QString version = probe.scalar(QStringLiteral("SHOW server_version")).toString();
        dialogs.information(
            this, kConnectionBoxTitle,
            QStringLiteral("Bağlantı başarılı: %1 (PostgreSQL %2).").arg(s.display(), version));
    } catch (const DataError& e) {
        dialogs.error(this, kConnectionBoxTitle,
                      QStringLiteral("Bağlantı kurulamadı: %1").arg(e.message()));
    }
}

// Choosing the local folder deletes the folder's connection settings. For the server, a failed
// check throws DataError out of save() to its caller, such as the button's ActionGuard wrapper,
// before anything is stored.
void ServerConnectionBox::save() {
    DialogService& dialogs = DialogService::instance();
    if (!serverChosen()) {
        ConnectionSettings::removeFromDataFolder(m_dataDir);
        dialogs.information(this, kConnectionBoxTitle,
                            QStringLiteral("Veriler bu bilgisayardaki Data klasöründe tutulacak. "
                                           "Ayar, program yeniden açıldığında geçerli olur."));
        return;
    }
    ConnectionSettings s = typed();
    s.check(QStringLiteral("Bağlantı ayarı"));
    // A typed password is stored first. If the store reports that no place took it, the settings
    // are not written either, so the folder never names a server without a reachable password. An
    // empty field keeps whatever was stored earlier.
    if (!s.password.isEmpty() &&
        ServerPassword::store(s, s.password) == ServerPassword::Place::Nowhere) {
        dialogs.error(this, kConnectionBoxTitle,
                      QStringLiteral("Parola güvenli bir yere kaydedilemedi; bağlantı ayarı "
                                     "kaydedilmedi. Parolayı PGPASSWORD ortam değişkeniyle de "
                                     "verebilirsiniz."));
        return;
    }
    // The settings are written only after the password step succeeded; clearing the field
    // afterwards leaves the placeholder shown, and an empty field on the next save keeps the
    // stored password.
    s.saveToDataFolder(m_dataDir);
    m_password->clear();
    dialogs.information(this, kConnectionBoxTitle,
                        QStringLiteral("Bağlantı ayarı kaydedildi: %1. Ayar, program yeniden "
                                       "açıldığında geçerli olur.")
                            .arg(s.display()));
}
