/*
 * Runs the bulk SMS window: the operator picks a template and an exam, lists students into the
 * shared query `Query1`, previews one student's message, and sends all parents' messages in one
 * gateway request. `SmsBulkPlan` is rebuilt from the listed rows and the template text whenever
 * the list or the text changes, and its recipients, billed count and set-aside students are shown
 * before any send. A send runs in stages: checks, confirmations, the saved account read from
 * `SMSUSER`, an asynchronous password read from the vault, then `sendBulk`. `m_sending` and
 * `m_pending` carry the send from `send` to `sendDone`, which records it in the send log and
 * reports the outcome. While `m_sending` is set, the send, list and close buttons are disabled and
 * the window refuses to close.
 */
#include "TSMSgonderim.h"

#include "ActionGuard.h"
#include "Database.h"
#include "DialogService.h"
#include "Iso88599.h"
#include "LookupCombo.h"
#include "PasswordStore.h"
#include "Query.h"
#include "SmsAccount.h"
#include "SmsBusyBar.h"
#include "SmsDocuments.h"
#include "SmsEndpoints.h"
#include "SmsGatewayClient.h"
#include "SmsListQuery.h"
#include "SmsPasswordVault.h"
#include "SmsResponses.h"
#include "SmsSendLog.h"
#include "SmsSendLogView.h"
#include "TDM.h"
#include "TableModel.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The `GonderimOzeti[warning="true"]` rule only takes effect because `showPlan` sets the `warning`
// property on the summary label and then re-polishes it.
const char* kSendingStyle = R"(
QWidget#SMSgonderim { background: #f3f6fa; }
QGroupBox { font-weight: bold; color: #0d3c78; background: #ffffff;
    border: 1px solid #c3cfe0; border-radius: 6px; margin-top: 12px; padding-top: 6px; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }
QGroupBox QLabel { font-weight: normal; color: #25344a; }
QLabel#OnizlemeNot { color: #b23c17; }
QLabel#GonderimOzeti { color: #0d3c78; font-weight: bold; background: #ffffff;
    border: 1px solid #c3cfe0; border-radius: 6px; padding: 6px; }
QLabel#GonderimOzeti[warning="true"] { color: #b23c17; }
QGroupBox#GecersizNumaralar { color: #b23c17; }
)";

// Reads every row of the result into a list of strings, one string per column, in the SELECT's
// column order. The `LookupCombo` columns and the `value(n)` indexes used later depend on that
// order. A query with no rows gives an empty list.
QList<QStringList> rowsOf(Database* db, const QString& sql) {
    QList<QStringList> rows;
    QSqlQuery q = db->exec(sql);
    // The column count is taken once from the record before stepping through the rows; every row
    // then yields that many strings.
    const int columns = q.record().count();
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << q.value(c).toString();
        rows << row;
    }
    return rows;
}

} // namespace

// `m_store` must be set before `m_vault` is built from `*m_store`. The header declares `m_store`
// first, so the initialiser order holds. A null store is replaced by a default one parented to
// this window.
TSMSgonderim::TSMSgonderim(TDM& dm, PasswordStore* store, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_store(store ? store : PasswordStore::createDefault(this)),
      m_vault(new SmsPasswordVault(*m_store, *dm.TSMSUSER(), this)),
      m_client(new SmsGatewayClient(SmsEndpoints::load(dm.dataDir()), this)) {
    setObjectName(QStringLiteral("SMSgonderim"));
    setWindowTitle(QStringLiteral("SMS GÖNDER"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromUtf8(kSendingStyle));

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(buildChoices());
    m_busy = new SmsBusyBar(this);
    outer->addWidget(m_busy);
    auto* middle = new QHBoxLayout;
    // The model shows `Query1`, the same query that `list` reopens and that the plan and preview
    // read. The grid therefore always shows exactly the rows being sent.
    m_model = new TableModel(dm.Query1(), this);
    m_model->setColumns({QStringLiteral("OgrNo"), QStringLiteral("Sinif"), QStringLiteral("Sube"),
                         QStringLiteral("Ad"), QStringLiteral("Soyad"), QStringLiteral("VeliTel")});
    m_model->setColumnTitle(QStringLiteral("OgrNo"), QStringLiteral("Numara"));
    m_model->setColumnTitle(QStringLiteral("VeliTel"), QStringLiteral("Veli Telefon"));
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("RxDBGrid1"));
    m_grid->setModel(m_model);
    // The grid uses the model's own selection model, so the row clicked in the grid and the
    // model's notion of the current row stay the same.
    m_grid->setSelectionModel(m_model->selectionModel());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    middle->addWidget(m_grid, 3);
    middle->addWidget(buildMessages(), 2);
    outer->addLayout(middle, 1);

    // `sendDone` is the only continuation of a request accepted by `sendBulk`. The busy bar's
    // "İptal" goes straight to the client, and a cancelled request still arrives here as a reply.
    connect(m_client, &SmsGatewayClient::finished, this, &TSMSgonderim::sendDone);
    connect(m_busy, &SmsBusyBar::cancelRequested, m_client, &SmsGatewayClient::cancel);
    // The preview follows a click (mouse released) in the grid.
    connect(m_grid, &QTableView::clicked, this,
            ActionGuard::wrap(this, [this] { previewCurrent(); }));
    // What is shown follows the text being edited: the previewed message, the characters
    // that cannot be sent and the count of SMS.
    connect(m_sablonEdit, &QPlainTextEdit::textChanged, this,
            ActionGuard::wrap(this, [this] { templateEdited(); }));
}

TSMSgonderim::~TSMSgonderim() = default;

QWidget* TSMSgonderim::buildChoices() {
    auto* box = new QGroupBox(QStringLiteral("Öğrenci Bilgilerini Seçiniz"), this);
    auto* grid = new QGridLayout(box);
    Database* db = m_dm.database();

    // Template rows are MESAJTIP, ADI, ID, MESAJ. Column 0 is the message type read through
    // `currentText`, and column 3 is the template text that `lookupClosed` copies into the editor.
    m_sablon = new LookupCombo({QStringLiteral("MESAJTIP"), QStringLiteral("ADI")}, 0, box);
    m_sablon->setObjectName(QStringLiteral("SablonCombo"));
    m_sablon->setLoader([db] {
        return rowsOf(db, QStringLiteral("SELECT MESAJTIP, ADI, ID, MESAJ FROM SMSSABLON "
                                         "ORDER BY ID"));
    });
    // Exam rows are SinavKd, SinavAdi, Ders. `list` sends column 0 as the exam code and column 2
    // as the lesson.
    m_ktt = new LookupCombo(
        {QStringLiteral("Sinav Kodu"), QStringLiteral("Sinav Adı"), QStringLiteral("Ders")}, 0,
        box);
    m_ktt->setObjectName(QStringLiteral("KTTCombo"));
    m_ktt->setLoader([db] {
        return rowsOf(db, QStringLiteral("SELECT SinavKd, SinavAdi, Ders FROM SnvTanim "
                                         "ORDER BY SinavKd, rowid"));
    });
    m_ygs = new LookupCombo({QStringLiteral("SinavKD"), QStringLiteral("SinavAd")}, 0, box);
    m_ygs->setObjectName(QStringLiteral("YGSCombo"));
    m_ygs->setLoader([db] {
        return rowsOf(db, QStringLiteral("SELECT SinavKD, SinavAd FROM YGSSNV ORDER BY rowid"));
    });
    m_yks = new LookupCombo({QStringLiteral("SinavKD"), QStringLiteral("SinavAd")}, 0, box);
    m_yks->setObjectName(QStringLiteral("YKSCombo"));
    m_yks->setLoader([db] {
        return rowsOf(db, QStringLiteral("SELECT SinavKD, SinavAd FROM YKSSNV ORDER BY rowid"));
    });
    // Closing any of the four boxes re-runs `lookupClosed`. The exam boxes therefore follow the
    // template's type and only the matching one keeps a choice.
    for (LookupCombo* c : {m_sablon, m_ktt, m_ygs, m_yks}) {
        c->setMinimumWidth(160);
        connect(c, &LookupCombo::closedUp, this,
                ActionGuard::wrap(this, [this] { lookupClosed(); }));
    }
    // The three exam boxes share one place; the template's type decides which one shows.
    for (LookupCombo* c : {m_ygs, m_yks, m_ktt})
        c->setEnabled(false);
    // All three exam boxes sit in grid cell (0,3). Only YGS starts visible, and all three start
    // disabled until a template type is chosen.
    m_yks->hide();
    m_ktt->hide();

    m_sinif = new QLineEdit(box);
    m_sinif->setObjectName(QStringLiteral("SinifEdt"));
    m_sinif->setMaximumWidth(60);
    m_sube = new QLineEdit(box);
    m_sube->setObjectName(QStringLiteral("SubeEdt"));
    m_sube->setMaximumWidth(60);
    // Upper-cases the branch with Turkish rules as it is typed, so "i" becomes "İ" rather than
    // "I". `setText` moves the cursor to the end, so the old position is put back, letting a
    // mid-text edit continue in place.
    connect(m_sube, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(text);
        if (upper != text) {
            const int pos = m_sube->cursorPosition();
            m_sube->setText(upper);
            m_sube->setCursorPosition(pos);
        }
    });

    grid->addWidget(new QLabel(QStringLiteral("MESAJ ŞABLONU :"), box), 0, 0);
    grid->addWidget(m_sablon, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("SINAV :"), box), 0, 2);
    grid->addWidget(m_ygs, 0, 3);
    grid->addWidget(m_yks, 0, 3);
    grid->addWidget(m_ktt, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("SINIF :"), box), 0, 4);
    grid->addWidget(m_sinif, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("ŞUBE :"), box), 0, 6);
    grid->addWidget(m_sube, 0, 7);

    m_listButton = new QPushButton(QStringLiteral("Listele"), box);
    m_listButton->setObjectName(QStringLiteral("Button2"));
    m_sendButton = new QPushButton(QStringLiteral("SMS Gönder"), box);
    m_sendButton->setObjectName(QStringLiteral("Button1"));
    m_logButton = new QPushButton(QStringLiteral("Son Gönderimler"), box);
    m_logButton->setObjectName(QStringLiteral("BtnSonGonderimler"));
    m_closeButton = new QPushButton(QStringLiteral("KAPAT"), box);
    m_closeButton->setObjectName(QStringLiteral("RzToolButton5"));
    connect(m_listButton, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { list(); }));
    connect(m_sendButton, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { send(); }));
    connect(m_logButton, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { showLastSends(); }));
    // Closing goes through `closeEvent`, which ignores the request while a send is under way.
    connect(m_closeButton, &QPushButton::clicked, this, [this] { close(); });
    grid->addWidget(m_listButton, 0, 8);
    grid->addWidget(m_sendButton, 0, 9);
    grid->addWidget(m_logButton, 0, 10);
    grid->addWidget(m_closeButton, 0, 11);
    // The empty stretch column after the buttons keeps the boxes and buttons packed to the left
    // when the window widens.
    grid->setColumnStretch(12, 1);
    return box;
}

QWidget* TSMSgonderim::buildMessages() {
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);

    auto* templateBox = new QGroupBox(QStringLiteral("Mesaj Şablonu"), column);
    auto* tl = new QVBoxLayout(templateBox);
    m_sablonEdit = new QPlainTextEdit(templateBox);
    m_sablonEdit->setObjectName(QStringLiteral("SablonEdit"));
    tl->addWidget(m_sablonEdit);
    v->addWidget(templateBox, 1);

    auto* previewBox = new QGroupBox(QStringLiteral("SMS Önizleme"), column);
    auto* pl = new QVBoxLayout(previewBox);
    m_onizleme = new QPlainTextEdit(previewBox);
    m_onizleme->setObjectName(QStringLiteral("SmsOnizleme"));
    m_onizleme->setReadOnly(true);
    pl->addWidget(m_onizleme);
    m_previewNote = new QLabel(previewBox);
    m_previewNote->setObjectName(QStringLiteral("OnizlemeNot"));
    m_previewNote->setWordWrap(true);
    m_previewNote->hide();
    pl->addWidget(m_previewNote);
    v->addWidget(previewBox, 1);

    // The refused-numbers box stays hidden until `showPlan` finds at least one set-aside student.
    auto* refusedBox = new QGroupBox(QStringLiteral("Gönderilmeyecek Numaralar"), column);
    refusedBox->setObjectName(QStringLiteral("GecersizNumaralar"));
    auto* rl = new QVBoxLayout(refusedBox);
    rl->addWidget(new QLabel(QStringLiteral("Bu öğrencilerin velilerine mesaj gönderilmez "
                                            "(numara ve nedeni):"),
                             refusedBox));
    m_refused = new QPlainTextEdit(refusedBox);
    m_refused->setObjectName(QStringLiteral("GecersizListe"));
    m_refused->setReadOnly(true);
    rl->addWidget(m_refused);
    refusedBox->hide();
    m_refusedBox = refusedBox;
    v->addWidget(refusedBox, 1);

    // The summary stays hidden until the first `showPlan`, which happens after a list is made.
    m_summary = new QLabel(column);
    m_summary->setObjectName(QStringLiteral("GonderimOzeti"));
    m_summary->setWordWrap(true);
    m_summary->hide();
    v->addWidget(m_summary);
    return column;
}

bool TSMSgonderim::isSending() const {
    return m_sending;
}

QString TSMSgonderim::messageType() const {
    return m_sablon->currentText();
}

bool TSMSgonderim::examChosen() const {
    return m_ygs->hasChoice() || m_yks->hasChoice() || m_ktt->hasChoice();
}

// Example: type "YKS" enables and shows only the YKS box and clears the YGS and KTT choices. Any
// type other than YGS, YKS or KTT shows the disabled YGS box and clears all three. At most one
// exam box ever keeps a choice.
void TSMSgonderim::lookupClosed() {
    const QString t = messageType();
    const bool ygs = t == QLatin1String("YGS");
    const bool yks = t == QLatin1String("YKS");
    const bool ktt = t == QLatin1String("KTT");
    m_ygs->setEnabled(ygs);
    m_yks->setEnabled(yks);
    m_ktt->setEnabled(ktt);
    // A general message shows the (disabled) YGS box in the shared place.
    m_ygs->setVisible(ygs || (!yks && !ktt));
    m_yks->setVisible(yks);
    m_ktt->setVisible(ktt);
    if (!ygs)
        m_ygs->clearChoice();
    if (!yks)
        m_yks->clearChoice();
    if (!ktt)
        m_ktt->clearChoice();
    // Choosing a template replaces the editor text with the template's MESAJ column, discarding
    // edits. That in turn fires `templateEdited`.
    if (m_sablon->hasChoice())
        m_sablonEdit->setPlainText(m_sablon->value(3));
}

// The query is closed before the request is checked, so a refused request leaves no list and
// `send` does nothing until a valid list is made.
void TSMSgonderim::list() {
    Query* q = m_dm.Query1();
    q->close();
    q->clear();
    m_onizleme->clear();
    m_previewNote->hide();
    m_refusedBox->hide();
    SmsListRequest r;
    r.messageType = m_sablon->hasChoice() ? messageType() : QString();
    // Only one exam box can hold a choice after `lookupClosed`, so this order only picks which
    // field is read. A KTT exam also sends its lesson.
    if (m_ygs->hasChoice())
        r.examCode = m_ygs->value(0);
    else if (m_yks->hasChoice())
        r.examCode = m_yks->value(0);
    else if (m_ktt->hasChoice()) {
        r.examCode = m_ktt->value(0);
        r.lesson = m_ktt->value(2);
    }
    r.classLevel = m_sinif->text();
    r.branch = m_sube->text();
    if (const auto refusal = SmsListQuery::refusal(r)) {
        DialogService::instance().information(this, windowTitle(), *refusal);
        return;
    }
    SmsListQuery::open(*q, r);
    m_grid->resizeColumnsToContents();
    // The preview was cleared above, so edits must not refresh it until a row is clicked again.
    m_previewShown = false;
    showPlan(currentPlan());
}

// Rebuilt on each call from the current rows, editor text, type and exam flag. The summary, the
// send checks and `m_pending` all come from a fresh plan.
SmsBulkPlan TSMSgonderim::currentPlan() const {
    return SmsBulkPlan::make(*m_dm.Query1(), m_sablonEdit->toPlainText(), messageType(),
                             examChosen());
}

namespace {

// Splits by Unicode code point rather than UTF-16 unit, so a character outside the BMP stays
// whole. For example, "€—" becomes "€ —".
QString spaced(const QString& characters) {
    QStringList each;
    for (uint code : characters.toUcs4()) {
        const char32_t c = char32_t(code);
        each << QString::fromUcs4(&c, 1);
    }
    return each.join(QLatin1Char(' '));
}

QString unsendableText(const SmsBulkPlan& plan) {
    return QStringLiteral("SMS ile gönderilemeyen karakterler: %1").arg(spaced(plan.unsendable));
}

} // namespace

// Example: 3 recipients, billed 6, 1 set aside gives "Gönderilecek: 3 mesaj; SMS firması 6 SMS
// ücretlendirecek. Ayrılan: 1 öğrenci."
void TSMSgonderim::showPlan(const SmsBulkPlan& plan) {
    QStringList lines;
    for (const SmsSetAside& a : plan.setAside)
        lines << a.describe();
    m_refused->setPlainText(lines.join(QLatin1Char('\n')));
    m_refusedBox->setVisible(!plan.setAside.isEmpty());
    QString text = QStringLiteral("Gönderilecek: %1 mesaj; SMS firması %2 SMS ücretlendirecek. "
                                  "Ayrılan: %3 öğrenci.")
                       .arg(plan.recipients.size())
                       .arg(plan.billed)
                       .arg(plan.setAside.size());
    if (!plan.unsendable.isEmpty())
        text += QLatin1Char('\n') + unsendableText(plan) +
                QStringLiteral(" (bunlar çıkarılmadan gönderim yapılmaz).");
    m_summary->setText(text);
    // A dynamic property change does not restyle a widget by itself. Unpolish and polish re-apply
    // the `[warning="true"]` rule so the colour follows the flag.
    m_summary->setProperty("warning", !plan.unsendable.isEmpty());
    m_summary->style()->unpolish(m_summary);
    m_summary->style()->polish(m_summary);
    m_summary->show();
}

// Skipped while sending, so `m_pending` and the summary of the send stay as they are, and skipped
// when no list is open. The preview is refreshed only if a student's message is already shown.
void TSMSgonderim::templateEdited() {
    Query* q = m_dm.Query1();
    if (m_sending || !q->isOpen())
        return;
    if (m_previewShown)
        previewCurrent();
    showPlan(currentPlan());
}

void TSMSgonderim::previewCurrent() {
    Query* q = m_dm.Query1();
    // Needs an open, non-empty list with a current record; otherwise the preview is left
    // unchanged.
    if (!q->isOpen() || q->isEmpty() || q->recNo() < 0)
        return;
    // The message for the current record is fitted to ISO-8859-9. The preview shows the fitted
    // text, and the note names each character that had to be replaced.
    const Iso88599::Fitted fitted = Iso88599::fit(SmsBulkPlan::messageOf(
        *q, q->recNo(), m_sablonEdit->toPlainText(), messageType(), examChosen()));
    m_previewShown = true;
    m_onizleme->setPlainText(fitted.text);
    m_previewNote->setVisible(!fitted.replaced.isEmpty());
    m_previewNote->setText(QStringLiteral("SMS bu karakterleri taşıyamaz: %1. Mesajda \"?\" "
                                          "olarak görünmemeleri için şablondan çıkarınız; "
                                          "bunlarla gönderim yapılmaz.")
                               .arg(spaced(fitted.replaced)));
}

// Each stage can stop the send before the gateway is reached: busy, no list, no recipients,
// unsendable characters, a declined repeat, a declined question, no saved account.
void TSMSgonderim::send() {
    if (m_sending)
        return; // one send at a time: a second press does nothing
    Query* q = m_dm.Query1();
    if (!q->isOpen() || q->isEmpty())
        return;
    DialogService& dialogs = DialogService::instance();
    // The plan is rebuilt and shown here, so the confirmation always matches the current template
    // text and rows.
    SmsBulkPlan plan = currentPlan();
    showPlan(plan);
    if (plan.recipients.isEmpty()) {
        dialogs.information(this, windowTitle(), QStringLiteral("Veli numarası olan öğrenci yok"));
        return;
    }
    if (!plan.unsendable.isEmpty()) {
        // At most five names are listed. Example: 8 affected messages show 5 names and "ve 3
        // öğrenci daha".
        QStringList who = plan.unsendableFor.mid(0, 5);
        if (plan.unsendableFor.size() > who.size())
            who << QStringLiteral("ve %1 öğrenci daha").arg(plan.unsendableFor.size() - who.size());
        dialogs.error(this, windowTitle(),
                      unsendableText(plan) + QStringLiteral("\nGeçtiği mesajlar: ") +
                          who.join(QStringLiteral(", ")) +
                          QStringLiteral("\n\nBu karakterler velilere \"?\" olarak ulaşırdı. "
                                         "Lütfen mesaj şablonundan (ya da öğrenci "
                                         "bilgilerinden) çıkarıp yeniden gönderiniz. Gönderim "
                                         "yapılmadı."));
        return;
    }
    if (!confirmRepeat(plan))
        return;
    // `QString::arg` replaces every `%1`, so both the parent count and the message count get
    // `plan.recipients.size()`, and `%2` then gets the billed count.
    QString question = QStringLiteral("%1 veliye %1 mesaj gönderilecek; SMS firması %2 SMS "
                                      "ücretlendirecek.\n")
                           .arg(plan.recipients.size())
                           .arg(plan.billed);
    if (!plan.setAside.isEmpty())
        question += QStringLiteral("%1 öğrenci ayrıldı (nedenleri \"Gönderilmeyecek "
                                   "Numaralar\" listesinde).\n")
                        .arg(plan.setAside.size());
    if (!dialogs.question(this, windowTitle(),
                          question + QStringLiteral("\nMesaj Gönderimi Başlasın mı?")))
        return;
    // The account as saved (not a pending edit of the account window).
    QSqlQuery account = m_dm.database()->exec(QStringLiteral(
        "SELECT rowid, KAD, SIFRE, BASLIK, GID FROM SMSUSER ORDER BY rowid LIMIT 1"));
    // Columns are rowid, KAD, SIFRE, BASLIK, GID. Only the first saved row is used.
    if (!account.next()) {
        dialogs.information(
            this, windowTitle(),
            QStringLiteral("Lütfen önce SMS Kullanıcı bilgilerinizi tanımlayınız."));
        return;
    }
    SmsAccount a;
    a.user = account.value(1).toString();
    a.header = account.value(3).toString();
    a.gateway = SmsGateways::fromGid(account.value(4).toString());
    // The plan is kept before the asynchronous password read because `accountLoaded` and
    // `sendDone` send and record from `m_pending`, not from a new plan.
    m_pending = plan;
    setSending(true, QStringLiteral("Şifre okunuyor..."));
    m_vault->load(account.value(2).toString(), account.value(0).toLongLong(),
                  [this, a](const SmsPasswordVault::Result& r) {
                      SmsAccount withPassword = a;
                      withPassword.password = r.password;
                      ActionGuard::run(this, [&] { accountLoaded(withPassword); });
                      // When `accountLoaded` started no request (empty password or `sendBulk`
                      // returned false), the client is idle and the busy state set for the
                      // password read is cleared here.
                      if (m_sending && !m_client->isBusy())
                          setSending(false);
                  });
}

bool TSMSgonderim::confirmRepeat(const SmsBulkPlan& plan) {
    // Looks back 24 hours from now in the send log for the same messages.
    const QList<SmsEarlierSend> earlier =
        SmsSendLog(*m_dm.database())
            .earlierSends(plan.messages, QDateTime::currentDateTime().addDays(-1));
    if (earlier.isEmpty())
        return true;
    QStringList lines;
    for (const SmsEarlierSend& e : earlier) {
        // The log time is parsed from its stored form and shown as, for example, "05.03.2024
        // 14:30". The multi-argument `arg` fills all four fields in one pass.
        const QDateTime when = QDateTime::fromString(e.time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        lines << QStringLiteral("- %1 numaralı gönderim (%2): bu %3 mesajdan %4 tanesi, durumu: %5")
                     .arg(QString::number(e.batch),
                          when.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                          QString::number(plan.messages.size()), QString::number(e.same), e.status);
    }
    return DialogService::instance().question(
        this, windowTitle(),
        QStringLiteral("Aynı mesajlar aynı numaralara son 24 saat içinde gönderilmiş (ya da "
                       "gönderilmiş olabilir):\n") +
            lines.join(QLatin1Char('\n')) +
            QStringLiteral("\n\nYeniden gönderirseniz veliler aynı mesajı iki kez alabilir. "
                           "Yine de gönderilsin mi?"));
}

void TSMSgonderim::accountLoaded(const SmsAccount& account) {
    // An empty password means the vault read gave nothing usable. The pending plan is dropped and
    // no request is made.
    if (account.password.isEmpty()) {
        m_pending = SmsBulkPlan();
        DialogService::instance().error(
            this, windowTitle(),
            QStringLiteral("SMS şifreniz okunamadı, gönderim yapılmadı. Lütfen \"SMS Kullanıcı "
                           "Bilgileri\" penceresinde şifrenizi yeniden girip kaydediniz."));
        return;
    }
    // The document holds every recipient's message and is encoded to ISO-8859-9 bytes. The gateway
    // is kept as an int because `sendDone` needs it after `m_pending` is cleared.
    const QByteArray body = Iso88599::encode(SmsDocuments::bulk(account, m_pending.recipients));
    m_pendingGateway = int(account.gateway);
    // The busy text only changes when the client accepted the request; the callback in `send`
    // handles a refusal.
    if (m_client->sendBulk(account.gateway, body))
        setSending(true, QStringLiteral("SMS gönderiliyor..."));
}

void TSMSgonderim::sendDone(const SmsGatewayReply& reply) {
    // The gateway is read first; the busy state is cleared before the dialogs so the window's
    // buttons work again once the answer is shown.
    const auto gateway = SmsGateway(m_pendingGateway);
    setSending(false);
    QList<SmsSetAsideEntry> setAside;
    for (const SmsSetAside& s : std::as_const(m_pending.setAside))
        setAside << SmsSetAsideEntry{s.studentNo, s.stored, s.reason};
    // The record uses `m_pending`'s messages and set-aside students, so `m_pending` is only
    // cleared after it. A failure in recording is handled by `ActionGuard` without skipping the
    // dialog below.
    ActionGuard::run(this, [&] {
        SmsSendLog(*m_dm.database())
            .record(QDateTime::currentDateTime(), gateway, m_pending.messages, reply, setAside);
    });
    m_pending = SmsBulkPlan();
    // The log view pointer is null once that window was closed, because it deletes itself on
    // close.
    if (m_logView)
        m_logView->reload();
    const QString text = SmsResponses::sendMessage(gateway, reply, m_client->endpoints().timeoutMs);
    switch (SmsResponses::outcome(gateway, reply)) {
    case SmsResponses::Outcome::Sent:
        DialogService::instance().information(this, windowTitle(), text);
        break;
    case SmsResponses::Outcome::Unknown:
        DialogService::instance().warning(this, windowTitle(), text);
        break;
    case SmsResponses::Outcome::NotSent:
        // A cancelled request that was not sent is reported as a warning; any other not-sent reply
        // is an error.
        if (reply.cancelled)
            DialogService::instance().warning(this, windowTitle(), text);
        else
            DialogService::instance().error(this, windowTitle(), text);
        break;
    }
    // Emitted last, after the record is stored and the outcome dialog is shown.
    emit sendFinished();
}

void TSMSgonderim::setSending(bool sending, const QString& text) {
    m_sending = sending;
    if (sending)
        m_busy->start(text);
    else
        m_busy->stop();
    // "İptal" shows only while the client has a request out, so it stays hidden during the
    // password read.
    m_busy->cancelButton()->setVisible(m_client->isBusy());
    m_sendButton->setEnabled(!sending);
    m_listButton->setEnabled(!sending);
    m_closeButton->setEnabled(!sending);
}

void TSMSgonderim::showLastSends() {
    // One log window at a time. It is a separate top-level window owned by this one, deleted on
    // close, and a later press builds it anew.
    if (!m_logView) {
        m_logView = new SmsSendLogView(*m_dm.database(), this);
        m_logView->setWindowFlag(Qt::Window);
        m_logView->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        m_logView->reload();
    }
    m_logView->show();
    m_logView->raise();
}

void TSMSgonderim::closeEvent(QCloseEvent* event) {
    if (m_sending) {
        // The gateway's answer is still to come; it must be shown and recorded.
        event->ignore();
        return;
    }
    // Closing the shared `Query1` leaves no list behind for the next opening of the window.
    m_dm.Query1()->close();
    event->accept();
}
