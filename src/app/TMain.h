#pragma once

#include "WindowEntry.h"

#include <QHash>
#include <QMainWindow>
#include <QUrl>
#include <functional>

class BackgroundMdiArea;
class BannerView;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QMdiArea;
class QToolButton;
class TDM;
class WindowRegistry;

// The main window "Pelmora LİSE": the exam family choice, the buttons that open the
// windows of the registry (at most one of each, found by object name), the backup, the
// help link and the banner strip.
class TMain : public QMainWindow {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("Pelmora LİSE"); }
    static QString versionText() { return QStringLiteral("v2.04"); }
    static QUrl helpUrl() {
        return QUrl(QStringLiteral("https://www.pelmora.com.tr/index.php?r=sss"));
    }
    static QUrl bannerUrl() {
        return QUrl(QStringLiteral("https://www.pelmora.com.tr/reklam/lisereklam.html"));
    }
    static QUrl updateManifestUrl() {
        return QUrl(QStringLiteral("https://www.pelmora.com.tr/pelmora/pelmoralise.xml"));
    }

    TMain(TDM* dm, const WindowRegistry& registry, const QString& programDir,
          QWidget* parent = nullptr);
    ~TMain() override;

    WindowFamily family() const;
    void setFamily(WindowFamily family);

    // Opens the window of a control for the family chosen now: shows the open one of that
    // name, or creates it. Returns the window, or nullptr when nothing opened.
    QWidget* openWindow(MainButton button);
    // A window opened from here that is still alive, by object name.
    QWidget* findWindow(const QString& objectName) const;
    QMdiArea* mdiArea() const;
    BannerView* banner() const { return m_banner; }

    // The "Yedek Al" action: confirmation, file choice, zip of the working folder.
    void backup();
    // Opens the help page in the browser; without one, says where the page is.
    void openHelp();
    static QString helpWithoutBrowserMessage();
    // How web addresses are opened (the system's browser); tests put their own.
    using UrlOpener = std::function<bool(const QUrl&)>;
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    // The build number of the installed release, for the update check.
    int installedBuild() const { return m_installedBuild; }
    void setInstalledBuild(int build) { m_installedBuild = build; }
    QString programDir() const { return m_programDir; }
    TDM* dm() const { return m_dm; }

    // The control of a main button or menu entry (for the tests and the look).
    QAbstractButton* button(MainButton button) const;
    QAction* menuAction(MainButton button) const;
    QToolButton* smsButton() const { return m_smsButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildToolbar();
    QWidget* buildLeftColumn();
    QToolButton* makeMainButton(MainButton button, const QString& text, int icon, QWidget* parent);
    void updateControls();
    void present(QWidget* window, WindowPlacement placement);
    bool smsAccountMissing();
    void prepareAnswerForms();

    TDM* m_dm;
    const WindowRegistry& m_registry;
    QString m_programDir;
    int m_installedBuild = 0;

    QButtonGroup* m_family = nullptr;
    BackgroundMdiArea* m_mdi = nullptr;
    BannerView* m_banner = nullptr;
    QToolButton* m_smsButton = nullptr;
    QHash<int, QAbstractButton*> m_buttons;
    QHash<int, QAction*> m_menuActions;
    UrlOpener m_openUrl;
};
