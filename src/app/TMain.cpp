/*
 * The program's main window: a top bar with the exam family radio group, the SMS menu, backup and
 * help, then a banner, then a left column of main buttons beside an MDI area. Every button and
 * menu action goes through openWindow, which looks up the registry by button and the checked
 * family, reuses a window already open under the entry's object name, or builds one through the
 * entry's factory. Windows are placed either as maximised MDI children or as centred top-level
 * windows owned by this one. The family choice drives updateControls, which shows only controls
 * the registry can serve, and closing asks every child to close before accepting.
 */
#include "TMain.h"

#include "ActionGuard.h"
#include "BackgroundMdiArea.h"
#include "BackupArchiver.h"
#include "BannerView.h"
#include "Database.h"
#include "DatabaseSnapshot.h"
#include "DialogService.h"
#include "Query.h"
#include "ShellArt.h"
#include "TDM.h"
#include "Table.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed pixel sizes of the shell's strips; buttons derive theirs from these, so top buttons are 45
// - 6 = 39 high and left buttons 139 - 16 = 123 wide, leaving the column's 8-pixel margins on each
// side.
constexpr int kToolbarHeight = 45;
constexpr int kBannerHeight = 41;
constexpr int kLeftColumnWidth = 139;
constexpr int kStatusHeight = 20;

// Decodes from UTF-8 so the Turkish letters in the captions survive; "GENEL\rAYARLAR" becomes the
// two lines "GENEL" and "AYARLAR".
QString lines(const char* utf8) {
    // Captions carry "\r" where the button breaks its text.
    return QString::fromUtf8(utf8).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Rules are keyed by the object names set below (TopBar, RGsnv, FamilyCaption, Banner, LeftColumn,
// VersionLabel's status bar), so renaming one of those objects silently drops its look.
const char* kMainStyle = R"(
QFrame#TopBar {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfefe, stop:1 #dfe6f0);
    border-bottom: 1px solid #9fb0c8;
}
QFrame#RGsnv {
    background: rgba(255,255,255,0.75);
    border: 1px solid #b7c4d8;
    border-radius: 5px;
}
QFrame#RGsnv QRadioButton { padding: 2px 8px; color: #1d2b3f; font-weight: 600; }
QFrame#RGsnv QRadioButton:hover { color: #0d47a1; text-decoration: underline; }
QFrame#RGsnv QRadioButton:checked { color: #0d47a1; }
QLabel#FamilyCaption { color: #51627a; font-weight: 600; }
QFrame#TopBar QToolButton {
    border: 1px solid transparent; border-radius: 5px; padding: 1px 6px;
    color: #1d2b3f; font-weight: 600;
}
QFrame#TopBar QToolButton:hover { border-color: #8aa3c7; background: #ffffff; }
QFrame#TopBar QToolButton:pressed { background: #d4e0f2; }
QFrame#TopBar QToolButton::menu-indicator { subcontrol-position: right center; right: 2px; }
QTextBrowser#Banner {
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #ffffff, stop:1 #eef3fa);
    border-bottom: 1px solid #c7d1e0;
}
QFrame#LeftColumn {
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0f2f5c, stop:1 #17427a);
    border-right: 1px solid #0a2244;
}
QFrame#LeftColumn QToolButton {
    color: #ffffff; font-weight: bold; font-size: 8pt;
    border: 1px solid #2d5a94; border-radius: 6px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2a5b9a, stop:1 #1b4580);
    padding: 4px 2px;
}
QFrame#LeftColumn QToolButton:hover {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3a74bd, stop:1 #245699);
    border-color: #8fb4e6;
}
QFrame#LeftColumn QToolButton:pressed { background: #143a6e; }
QStatusBar { background: #e4e9f1; border-top: 1px solid #b8c3d3; }
QStatusBar QLabel { color: #3b4a60; padding: 0 8px; }
)";

} // namespace

// Builds the layout top to bottom: toolbar, banner, then a row of the left column and the MDI
// area, which takes all spare space through stretch 1.
TMain::TMain(TDM* dm, const WindowRegistry& registry, const QString& programDir, QWidget* parent)
    : QMainWindow(parent), m_dm(dm), m_registry(registry), m_programDir(programDir) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(caption());
    setWindowIcon(ShellArt::icon(ShellArt::Icon::Logo));
    setStyleSheet(QString::fromUtf8(kMainStyle));

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolbar());

    m_banner = new BannerView(central);
    m_banner->setFixedHeight(kBannerHeight);
    m_banner->setOwnText(caption(), versionText());
    column->addWidget(m_banner);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(buildLeftColumn());
    m_mdi = new BackgroundMdiArea(central);
    // A window that closes gives the front back to the one used before it (closing the
    // register returns to the reports window, not to the first window opened).
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    body->addWidget(m_mdi, 1);
    column->addLayout(body, 1);
    setCentralWidget(central);

    // A fixed 20-pixel status bar whose only content is the version label, kept at the right as a
    // permanent widget.
    statusBar()->setFixedHeight(kStatusHeight);
    statusBar()->setSizeGripEnabled(false);
    auto* version = new QLabel(versionText(), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    statusBar()->addPermanentWidget(version);

    // Runs once every button, action and m_smsButton exist, so the first view already matches the
    // default KTT family.
    updateControls();
    resize(1200, 800);
}

TMain::~TMain() = default;

QWidget* TMain::buildToolbar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("TopBar"));
    bar->setFixedHeight(kToolbarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(6);

    auto* caption = new QLabel(QStringLiteral("Sınav Türü:"), bar);
    caption->setObjectName(QStringLiteral("FamilyCaption"));
    row->addWidget(caption);

    auto* group = new QFrame(bar);
    group->setObjectName(QStringLiteral("RGsnv"));
    auto* groupRow = new QHBoxLayout(group);
    groupRow->setContentsMargins(6, 2, 6, 2);
    groupRow->setSpacing(4);
    // Button ids 0, 1 and 2 are used directly as WindowFamily values by family() and setFamily(),
    // so the order of the items ties to that enumeration.
    m_family = new QButtonGroup(this);
    const char* items[] = {"KTT", "YGS", "YKS(Yüköğretim Kurumları Sınavı)"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(items[i]), group);
        radio->setObjectName(QStringLiteral("RGsnv%1").arg(i));
        // Needed so the style sheet's :hover rules for these radio buttons take effect.
        radio->setAttribute(Qt::WA_Hover);
        radio->setCursor(Qt::PointingHandCursor);
        m_family->addButton(radio, i);
        groupRow->addWidget(radio);
    }
    // Checked before the signal is connected, so no updateControls runs while m_smsButton is still
    // null.
    m_family->button(0)->setChecked(true);
    // idToggled fires for the button that loses the check and for the one that gains it; reacting
    // only to the checked one refreshes once per switch.
    connect(m_family, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            updateControls();
    });
    row->addWidget(group);
    row->addStretch(1);

    // Captures bar and row by reference, so the lambda is only usable inside this function.
    auto makeTopButton = [&](const QString& text, ShellArt::Icon icon) {
        auto* b = new QToolButton(bar);
        b->setText(text);
        b->setIcon(ShellArt::icon(icon));
        b->setIconSize(QSize(30, 30));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setFixedHeight(kToolbarHeight - 6);
        b->setCursor(Qt::PointingHandCursor);
        row->addWidget(b);
        return b;
    };

    auto* forms = makeTopButton(lines("SINAV CEVAP \rFORMLARI"), ShellArt::Icon::AnswerForms);
    forms->setObjectName(QStringLiteral("BtnFormlar"));
    m_buttons.insert(int(MainButton::AnswerForms), forms);
    connect(forms, &QToolButton::clicked, this,
            ActionGuard::wrap(this, [this] { openWindow(MainButton::AnswerForms); }));

    m_smsButton = makeTopButton(QStringLiteral("SMS İşlemleri"), ShellArt::Icon::Sms);
    m_smsButton->setObjectName(QStringLiteral("BtnSms"));
    // With InstantPopup a click opens the menu at once; the button itself opens no window.
    m_smsButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_smsButton);
    const struct {
        MainButton button;
        const char* text;
    } entries[] = {{MainButton::SmsUser, "Sms Kullanıcı Bilgileri"},
                   {MainButton::SmsTemplates, "Mesaj Şablonları"},
                   {MainButton::SmsSend, "SMS Gönder"}};
    for (const auto& e : entries) {
        QAction* action = menu->addAction(QString::fromUtf8(e.text));
        // The button is copied out of the loop entry so the lambda keeps a value, not a reference
        // into the local array that ends with this function.
        const MainButton which = e.button;
        connect(action, &QAction::triggered, this,
                ActionGuard::wrap(this, [this, which] { openWindow(which); }));
        // Kept per button so updateControls can hide each action and menuAction() can hand it out.
        m_menuActions.insert(int(which), action);
    }
    m_smsButton->setMenu(menu);

    auto* backupButton = makeTopButton(QStringLiteral("Yedek Al"), ShellArt::Icon::Backup);
    backupButton->setObjectName(QStringLiteral("BtnYedek"));
    connect(backupButton, &QToolButton::clicked, this,
            ActionGuard::wrap(this, [this] { backup(); }));

    auto* help = makeTopButton(QStringLiteral("Yardım"), ShellArt::Icon::Help);
    help->setObjectName(QStringLiteral("BtnYardim"));
    connect(help, &QToolButton::clicked, this, ActionGuard::wrap(this, [this] { openHelp(); }));
    return bar;
}

// The icon arrives as an int and is cast back to ShellArt::Icon; storing the button in m_buttons
// lets updateControls and button() reach it.
QToolButton* TMain::makeMainButton(MainButton which, const QString& text, int icon,
                                   QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setIcon(ShellArt::icon(ShellArt::Icon(icon)));
    b->setIconSize(QSize(38, 38));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // 123 by 84 pixels, which fills the column's width between its margins.
    b->setFixedSize(kLeftColumnWidth - 16, 84);
    b->setCursor(Qt::PointingHandCursor);
    m_buttons.insert(int(which), b);
    connect(b, &QToolButton::clicked, this,
            ActionGuard::wrap(this, [this, which] { openWindow(which); }));
    return b;
}

QWidget* TMain::buildLeftColumn() {
    auto* left = new QFrame(this);
    left->setObjectName(QStringLiteral("LeftColumn"));
    left->setFixedWidth(kLeftColumnWidth);
    auto* col = new QVBoxLayout(left);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(8);

    auto* picture = new QLabel(left);
    picture->setObjectName(QStringLiteral("SidePicture"));
    picture->setFixedSize(kLeftColumnWidth - 16, 110);
    picture->setPixmap(ShellArt::sidePicture(picture->size()));
    col->addWidget(picture);
    col->addSpacing(4);

    using I = ShellArt::Icon;
    // The order of this table is the order of the buttons from top to bottom.
    const struct {
        MainButton button;
        const char* text;
        I icon;
        const char* name;
    } buttons[] = {
        {MainButton::Definitions, "SINAV\rTANIMLARI", I::Definitions, "BtnSinavTanim"},
        {MainButton::Reading, "OKUMA \rDEĞERLENDİRME", I::Reading, "BtnOkuma"},
        {MainButton::Students, "ÖĞRENCİ\rİŞLEMLERİ", I::Students, "BtnOgrenci"},
        {MainButton::Reports, "RAPORLAR", I::Reports, "BtnRaporlar"},
        {MainButton::Settings, "GENEL\rAYARLAR", I::Settings, "BtnAyarlar"},
    };
    for (const auto& b : buttons) {
        QToolButton* button = makeMainButton(b.button, lines(b.text), int(b.icon), left);
        button->setObjectName(QString::fromUtf8(b.name));
        col->addWidget(button, 0, Qt::AlignHCenter);
    }
    col->addStretch(1);
    return left;
}

// checkedId() is -1 when no radio button is checked; that case falls back to KTT, otherwise id 1
// becomes WindowFamily(1).
WindowFamily TMain::family() const {
    const int id = m_family->checkedId();
    return id < 0 ? WindowFamily::Ktt : WindowFamily(id);
}

// Any has no radio button and is ignored; checking a button fires idToggled, which refreshes the
// controls.
void TMain::setFamily(WindowFamily family) {
    if (family == WindowFamily::Any)
        return;
    m_family->button(int(family))->setChecked(true);
}

QMdiArea* TMain::mdiArea() const {
    return m_mdi;
}

QAbstractButton* TMain::button(MainButton which) const {
    return m_buttons.value(int(which));
}

QAction* TMain::menuAction(MainButton which) const {
    return m_menuActions.value(int(which));
}

// A control whose window has not been written yet is not shown at all.
void TMain::updateControls() {
    // Main and top buttons follow the current family through has(); SMS actions use hasAny(), so
    // their visibility does not change with the family, and the SMS button hides when none of its
    // three actions can be served.
    const WindowFamily now = family();
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setVisible(m_registry.has(MainButton(it.key()), now));
    bool anySms = false;
    for (auto it = m_menuActions.cbegin(); it != m_menuActions.cend(); ++it) {
        const bool has = m_registry.hasAny(MainButton(it.key()));
        it.value()->setVisible(has);
        anySms = anySms || has;
    }
    m_smsButton->setVisible(anySms);
}

// Searches first the contents of the MDI frames, then the direct top-level children, and returns
// the content widget, not its frame; openWindow relies on this to reuse a window instead of
// opening a second one.
QWidget* TMain::findWindow(const QString& objectName) const {
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == objectName)
            return sub->widget();
    }
    for (QWidget* w : findChildren<QWidget*>(objectName, Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            return w;
    }
    return nullptr;
}

// Reports the account as missing when there is no data module, no table, a closed table or no
// rows.
bool TMain::smsAccountMissing() {
    Table* account = m_dm ? m_dm->TSMSUSER() : nullptr;
    // Rows written by statements are seen after a refresh; a pending edit of the account
    // window is left alone (a refresh would post it).
    if (account && account->isOpen() && account->state() == Table::State::Browse)
        account->refresh();
    return !account || !account->isOpen() || account->recordCount() == 0;
}

// Reopens the student query sorted by class, branch and number; openWindow calls it even when the
// forms window is already open, so that window sees fresh rows.
void TMain::prepareAnswerForms() {
    Query* students = m_dm ? m_dm->QOgrenci() : nullptr;
    if (!students)
        return;
    students->close();
    students->setText(QStringLiteral("Select * From Ogrenci Order By Sinif,Sube,OgrNo"));
    students->open();
}

QWidget* TMain::openWindow(MainButton which) {
    const WindowEntry* entry = m_registry.find(which, family());
    if (!entry || !entry->factory)
        return nullptr;
    // Checked before any window is looked up or created, so without an account no SMS sending
    // window appears.
    if (which == MainButton::SmsSend && smsAccountMissing()) {
        DialogService::instance().information(
            this, caption(),
            QStringLiteral("Lütfen önce SMS Kullanıcı bilgilerinizi tanımlayınız."));
        return nullptr;
    }
    if (which == MainButton::AnswerForms)
        prepareAnswerForms();

    if (QWidget* open = findWindow(entry->objectName)) {
        present(open, entry->placement);
        return open;
    }
    // The context carries the data module, this window and the program folder to the factory.
    WindowContext context{m_dm, this, m_programDir};
    QWidget* window = entry->factory(context);
    if (!window)
        return nullptr;
    // The object name set here is what findWindow matches on the next open.
    window->setObjectName(entry->objectName);
    // Closing destroys the window, so the next open builds a fresh one through the factory.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (entry->placement == WindowPlacement::MaximisedChild) {
        QMdiSubWindow* sub = m_mdi->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A window that closes itself (its own close button) takes its MDI frame along.
        window->installEventFilter(this);
        sub->setWindowIcon(window->windowIcon().isNull() ? windowIcon() : window->windowIcon());
    } else {
        // Keeps this window as owner but makes it a separate top-level window, which findWindow's
        // direct-child search finds again.
        window->setParent(this, window->windowFlags() | Qt::Window);
    }
    present(window, entry->placement);
    return window;
}

void TMain::present(QWidget* window, WindowPlacement placement) {
    if (placement == WindowPlacement::MaximisedChild) {
        // A maximised entry's widget is expected inside its MDI frame; without one there is
        // nothing to show.
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        if (!sub)
            return;
        sub->showMaximized();
        m_mdi->setActiveSubWindow(sub);
        window->setFocus();
        return;
    }
    // Sizing and centring happen only while hidden, so a window already shown keeps the place the
    // user gave it.
    if (!window->isVisible()) {
        // WA_Resized is set once a size was given explicitly; only windows without one get their
        // size hint.
        if (!window->testAttribute(Qt::WA_Resized))
            window->adjustSize();
        QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
        if (screen) {
            QRect frame = window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
    }
    window->showNormal();
    window->raise();
    window->activateWindow();
}

void TMain::backup() {
    DialogService& dialogs = DialogService::instance();
    if (!dialogs.confirm(
            this, caption(),
            QStringLiteral("Yedekleme İşlemi Başlayacaktır. Lütfen bir klasör seçiniz")))
        return;
    QString target =
        dialogs.saveFileName(this, QStringLiteral("Yedek Al"), QDir::homePath(),
                             QStringLiteral("Zip dosyası (*.zip)"), QStringLiteral("zip"));
    if (target.isEmpty())
        return;
    // A name chosen without an extension gets one, so "yedek" becomes "yedek.zip"; "yedek.tar"
    // keeps its suffix.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".zip");
    // The range 0 to 1000 turns the archiver's fraction into a value: 0.425 done becomes 425.
    QProgressDialog progress(QStringLiteral("Yedek alınıyor..."), QStringLiteral("İptal"), 0, 1000,
                             this);
    progress.setObjectName(QStringLiteral("YedekIlerleme"));
    progress.setWindowTitle(QStringLiteral("Yedek Al"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Without this, reaching the maximum would reset the dialog before the closing message.
    progress.setAutoReset(false);
    progress.setValue(0);
    try {
        // The archive covers the current folder and is written to the chosen target.
        BackupArchiver archiver(QDir::currentPath(), target);
        // A consistent copy of the database, taken in one read transaction: writes of other
        // stations meanwhile neither tear it nor wait for the archive. On a server the copy is
        // an SQLite file in the same place, which opens as a data folder on any computer and
        // which `pelmora-db copy` puts back onto a server.
        QTemporaryDir snapshotDir;
        if (m_dm && m_dm->database() && m_dm->database()->isOpen() && snapshotDir.isValid()) {
            progress.setLabelText(QStringLiteral("Veritabanı kopyalanıyor..."));
            QCoreApplication::processEvents();
            const QString snapshot = DatabaseSnapshot::write(*m_dm->database(), snapshotDir.path());
            // The database file's path relative to the current folder, whose content in the
            // archive becomes the snapshot file.
            const QString db = QDir::current().relativeFilePath(
                QDir(m_dm->dataDir()).filePath(Database::fileName()));
            archiver.replaceFile(db, snapshot);
        }
        // The program's own executable is kept out of the archive.
        archiver.setExcluded(
            {QDir::current().relativeFilePath(QCoreApplication::applicationFilePath())});
        progress.setLabelText(QStringLiteral("Yedek alınıyor..."));
        // Returning false asks the archiver to stop; the Cancelled branch below reports a stopped
        // backup.
        archiver.setProgress([&progress](double done) {
            progress.setValue(int(done * 1000));
            QCoreApplication::processEvents(); // the window repaints; "İptal" is heard
            return !progress.wasCanceled();
        });
        archiver.write();
        progress.close();
        dialogs.information(this, caption(),
                            QStringLiteral("Yedekleme işlemi başarı ile tamamlandı."));
    } catch (const BackupArchiver::Cancelled&) {
        progress.close();
        dialogs.information(this, caption(), QStringLiteral("Yedekleme iptal edildi."));
    } catch (const std::exception& e) {
        progress.close();
        dialogs.error(this, caption(), QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
    }
}

// Only Close events of filtered windows are looked at, and the event always passes on to the base
// class, so the window still handles its own close.
bool TMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        auto* window = qobject_cast<QWidget*>(watched);
        auto* sub = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
        if (sub) {
            // Decided after the window handled its close: it may refuse to close.
            QPointer<QWidget> guarded(window);
            QTimer::singleShot(0, sub, [sub, guarded] {
                // The frame closes only when its window is gone or hidden and the frame itself is
                // still shown, so a window that refused its close keeps its frame.
                if ((!guarded || !guarded->isVisible()) && sub->isVisible())
                    sub->close();
            });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMain::closeEvent(QCloseEvent* event) {
    // Every window gets its own close first, so that it saves (the settings window) or
    // refuses; the program ends only when all have closed.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (sub->isVisible() && !sub->close()) {
            event->ignore();
            return;
        }
    }
    // These are the top-level windows placed by openWindow outside the MDI area; the main window
    // itself is skipped.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() && w->isVisible() && w != this && !w->close()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

// The message carries the help address so the user can open it by hand when no browser is found.
QString TMain::helpWithoutBrowserMessage() {
    return QStringLiteral("Yardım sayfası açılamadı: bu bilgisayarda web sayfalarını açacak bir "
                          "tarayıcı bulunamadı.\n\nYardım sayfasının adresi:\n%1")
        .arg(helpUrl().toString());
}

void TMain::openHelp() {
    // When m_openUrl is set it replaces QDesktopServices; either way a false result shows the
    // message with the address.
    const bool opened = m_openUrl ? m_openUrl(helpUrl()) : QDesktopServices::openUrl(helpUrl());
    if (!opened)
        DialogService::instance().information(this, caption(), helpWithoutBrowserMessage());
}
