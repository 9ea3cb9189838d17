#include "StartUp.h"

#include "ActionGuard.h"
#include "BannerView.h"
#include "CameraFrameSource.h"
#include "DialogService.h"
#include "GuardedApplication.h"
#include "HeapTuning.h"
#include "ProgramLocale.h"
#include "QtTurkishTranslator.h"
#include "ReportRegistration.h"
#include "ServerPassword.h"
#include "TDM.h"
#include "TMain.h"
#include "TUpdateFrm.h"
#include "UpdateSettings.h"
#include "VersionFile.h"
#include "WindowCatalog.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <memory>

bool StartUp::hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QString StartUp::noDisplayHelp() {
    return QStringLiteral("Ekran bulunamadı: DISPLAY ve WAYLAND_DISPLAY tanımlı değil.\n"
                          "Programı sanal bir ekranda başlatmak için:\n"
                          "  xvfb-run -a -s '-screen 0 1600x900x24' %1\n"
                          "ya da ekransız denemek için: QT_QPA_PLATFORM=offscreen %1\n");
}

bool StartUp::canWrite(const QString& dir) {
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".yazma-denemesi-XXXXXX")));
    if (!probe.open())
        return false;
    const bool written = probe.write("00", 2) == 2 && probe.flush();
    probe.close();
    return written; // the temporary file removes itself
}

QString StartUp::noWriteAccessMessage() {
    return QStringLiteral("İşletim Sistemizdeki Yetki Kısıtlaması Nedeniyle\n"
                          "Programınız Doğru Çalışmayabilir\n"
                          "Lütfen Programınızı Yönetici Olarak Çalıştırınız.\n\n") +
           QString(52, QLatin1Char('-')) +
           QStringLiteral("\n\nPelmoralise.exe üzerine sağ tıklayıp \n"
                          "Özellikler >> Uyumluluk >> Bu programı yönetici olarak çalıştır\n"
                          "seçeneğini işaretleyip Tamam butonuna tıklayınız.");
}

QString StartUp::versionFilePath(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("pelmoralise.xml"));
}

int StartUp::installedBuild(const QString& programDir, bool* readable) {
    int build = 0;
    const bool ok = ActionGuard::run(
        nullptr, [&] { build = VersionFile::readBuildNumber(versionFilePath(programDir)); });
    if (readable)
        *readable = ok;
    return build;
}

UpdateConfig StartUp::updateConfig(const QString& programDir, const QString& executable,
                                   int installedBuild) {
    const UpdateSettings settings = UpdateSettings::load(programDir);
    UpdateConfig update;
    update.programDir = programDir;
    update.executable = executable;
    update.versionFile = versionFilePath(programDir);
    update.installedBuild = installedBuild;
    update.manifestUrl = settings.manifestUrl();
    update.publicKey = settings.publicKey();
    return update;
}

int StartUp::run(int argc, char** argv) {
    if (!hasDisplay()) {
        const QString program = QString::fromLocal8Bit(argc > 0 ? argv[0] : "pelmoralise");
        std::fputs(noDisplayHelp().arg(program).toLocal8Bit().constData(), stderr);
        return 2;
    }

    HeapTuning::keepFreedMemory(); // reports and their exports
    ProgramLocale::prepareEnvironment();
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelmoralise"));
    QApplication::setApplicationVersion(QStringLiteral("2.04"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ProgramLocale::install();
    // Qt's own dialogs (file dialogs, standard buttons) in Turkish when the translations
    // are installed; without them the program's own texts are still Turkish.
    QtTurkishTranslator qtTurkish;
    if (qtTurkish.loadCatalogue())
        QApplication::installTranslator(&qtTurkish);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);

    // The program folder stands where the registry probe stood: without write access the
    // data folder cannot be kept up to date.
    const QString programDir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + '/';
    const bool writable = canWrite(programDir);
    if (!writable)
        DialogService::instance().error(nullptr, TMain::caption(), noWriteAccessMessage());

    bool versionReadable = false;
    // The program's own files are found through its folder, wherever it was started from.
    const int build = writable ? installedBuild(programDir, &versionReadable) : 0;

    // A data folder that points at a server (baglanti.ini) connects with the password the
    // settings window kept in the keychain.
    ServerPassword::install();
    std::unique_ptr<TDM> dm;
    ActionGuard::run(nullptr, [&] {
        dm = std::make_unique<TDM>(programDir + QStringLiteral("Data"));
        if (!dm->startupError().isEmpty())
            DialogService::instance().error(nullptr, ActionGuard::title(), dm->startupError());
    });
    if (!writable || !dm)
        return 1;

    // Small choices remembered between runs (the camera's picture size) live beside the data.
    CameraFrameSource::setPreferencesFile(dm->dataDir() + QStringLiteral("/tercihler.ini"));

    WindowRegistry registry;
    WindowCatalog::fill(registry);
    ReportRegistration::registerAll();
    TMain main(dm.get(), registry, programDir);
    main.setInstalledBuild(build);
    // Without a window manager (a bare X server) a maximise request is ignored; the
    // window then still covers the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    main.banner()->load(TMain::bannerUrl());
    // The update check runs once the main window is on the screen and never holds it up;
    // an unreadable version file skips it.
    if (versionReadable) {
        const UpdateConfig update =
            updateConfig(programDir, QCoreApplication::applicationFilePath(), build);
        QTimer::singleShot(0, &main, [&main, update] { TUpdateFrm::startCheck(&main, update); });
    }
    const int code = QApplication::exec();
    return code;
}
