#pragma once

#include "SmsBulkPlan.h"

#include <QPointer>
#include <QWidget>

class LookupCombo;
class PasswordStore;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class SmsBusyBar;
class SmsGatewayClient;
class SmsPasswordVault;
class SmsSendLogView;
class TDM;
class TableModel;
struct SmsAccount;
struct SmsGatewayReply;

// "SMS GÖNDER": choose a template, an exam of its family and optionally a class and
// branch, list the students with their parents' numbers, preview any student's message,
// and send every parent a personal message in one request to the school's gateway.
// Numbers that are not Turkish mobile numbers are listed with the reason and left out;
// typographic characters are made plain, and a message holding a character the gateway
// cannot carry is not sent. The count of SMS the gateway bills is shown before the
// confirmation, and a repeat of a send made within a day is asked about first. The request runs in
// the background (busy bar, "İptal"); a second press does not send again and the window stays open
// until it ends. Each send is kept in the sending record ("Son Gönderimler").
class TSMSgonderim : public QWidget {
    Q_OBJECT
public:
    // store: where the password is kept; the system keychain when null.
    explicit TSMSgonderim(TDM& dm, PasswordStore* store = nullptr, QWidget* parent = nullptr);
    ~TSMSgonderim() override;

    LookupCombo* templateCombo() const { return m_sablon; }
    LookupCombo* kttCombo() const { return m_ktt; }
    LookupCombo* ygsCombo() const { return m_ygs; }
    LookupCombo* yksCombo() const { return m_yks; }
    QLineEdit* classBox() const { return m_sinif; }
    QLineEdit* branchBox() const { return m_sube; }
    QPlainTextEdit* templateText() const { return m_sablonEdit; }
    QPlainTextEdit* preview() const { return m_onizleme; }
    QLabel* previewNote() const { return m_previewNote; }
    QLabel* summary() const { return m_summary; }
    QPlainTextEdit* refusedNumbers() const { return m_refused; }
    QTableView* grid() const { return m_grid; }
    SmsBusyBar* busyBar() const { return m_busy; }
    QPointer<SmsSendLogView> sendLogView() const { return m_logView; }
    bool isSending() const;

    // The operator's actions.
    void lookupClosed();   // any of the four lookup boxes closed
    void list();           // "Listele"
    void previewCurrent(); // mouse released over the grid
    void send();           // "SMS Gönder"
    void showLastSends();  // "Son Gönderimler"

signals:
    // A send ended (its message shown, its record stored).
    void sendFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildChoices();
    QWidget* buildMessages();
    QString messageType() const;
    bool examChosen() const;
    SmsBulkPlan currentPlan() const;
    void showPlan(const SmsBulkPlan& plan);
    void templateEdited();
    // Asks before sending messages that went (or may have gone) to the same numbers within
    // a day; true to go on.
    bool confirmRepeat(const SmsBulkPlan& plan);
    void accountLoaded(const SmsAccount& account);
    void sendDone(const SmsGatewayReply& reply);
    void setSending(bool sending, const QString& text = QString());

    TDM& m_dm;
    PasswordStore* m_store;
    SmsPasswordVault* m_vault;
    SmsGatewayClient* m_client;
    TableModel* m_model = nullptr;
    LookupCombo* m_sablon = nullptr;
    LookupCombo* m_ktt = nullptr;
    LookupCombo* m_ygs = nullptr;
    LookupCombo* m_yks = nullptr;
    QLineEdit* m_sinif = nullptr;
    QLineEdit* m_sube = nullptr;
    QPlainTextEdit* m_sablonEdit = nullptr;
    QPlainTextEdit* m_onizleme = nullptr;
    QLabel* m_previewNote = nullptr;
    QLabel* m_summary = nullptr;
    bool m_previewShown = false; // a student's message is in the preview
    QPlainTextEdit* m_refused = nullptr;
    QWidget* m_refusedBox = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_listButton = nullptr;
    QPushButton* m_sendButton = nullptr;
    QPushButton* m_logButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    SmsBusyBar* m_busy = nullptr;
    QPointer<SmsSendLogView> m_logView;
    // The send under way: its messages and gateway, kept for the record.
    SmsBulkPlan m_pending;
    bool m_sending = false;
    int m_pendingGateway = 0;
};
