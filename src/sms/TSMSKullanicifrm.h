#pragma once

#include "SmsPasswordVault.h"

#include <QWidget>

class FieldBinder;
class PasswordStore;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SmsBusyBar;
class SmsGatewayClient;
class TDM;
class Table;
struct SmsGatewayReply;

// "SMS KULLANICI BİLGİLERİ": the school's gateway account (the one record of SMSUSER) and
// the credit test. The password is kept by the password vault, never in the field; the
// requests run in the background with a busy bar, and the window cannot be closed while
// one runs. Closing without "Kaydet" discards the changes.
class TSMSKullanicifrm : public QWidget {
    Q_OBJECT
public:
    // store: where passwords are kept; the system keychain when null.
    explicit TSMSKullanicifrm(TDM& dm, PasswordStore* store = nullptr, QWidget* parent = nullptr);
    ~TSMSKullanicifrm() override;

    QLineEdit* userBox() const { return m_kad; }
    QLineEdit* passwordBox() const { return m_sifre; }
    QLineEdit* headerBox() const { return m_baslik; }
    QComboBox* gatewayList() const { return m_gateway; }
    QLabel* creditLabel() const { return m_durum; }
    QLabel* keychainNote() const { return m_keychainNote; }
    SmsBusyBar* busyBar() const { return m_busy; }
    bool isBusy() const;

    // "Test Et" and "Kaydet".
    void testCredentials();
    void save();

signals:
    // The password was read (the window is ready for the user).
    void passwordLoaded();
    // A credit query ended and its result is shown.
    void creditShown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildForm();
    void gatewayChosen(int index);
    void showGateway();
    void passwordReady(const SmsPasswordVault::Result& r);
    void showKeychainState(const SmsPasswordVault::Result& r);
    void queryCredit(const QString& user, const QString& password);
    void creditFinished(const SmsGatewayReply& reply);
    void setWorking(bool working, const QString& text = QString());
    void showCredit(const QString& text, bool warning);
    void fitHeight();

    TDM& m_dm;
    Table* m_account;
    PasswordStore* m_store;
    SmsPasswordVault* m_vault;
    SmsGatewayClient* m_client;
    FieldBinder* m_binder;
    QLineEdit* m_kad = nullptr;
    QLineEdit* m_sifre = nullptr;
    QLineEdit* m_baslik = nullptr;
    QComboBox* m_gateway = nullptr;
    QLabel* m_durum = nullptr;
    QLabel* m_keychainNote = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_test = nullptr;
    SmsBusyBar* m_busy = nullptr;
    bool m_vaultBusy = false;
};
