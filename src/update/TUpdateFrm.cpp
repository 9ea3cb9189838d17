/*
 * Shows the update window around an UpdateSession, whose signals drive the status text, the file
 * and overall progress bars and the results. startCheck creates the dialog hidden and starts the
 * check. When checked reports an available release, it emits checkFinished (the window is then
 * shown) and starts installing at once. On installed, it shows any error, emits done and closes,
 * and quits only after a restart.
 */
#include "TUpdateFrm.h"

#include "ActionGuard.h"
#include "DialogService.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TUpdateFrm::TUpdateFrm(const UpdateConfig& config, QWidget* parent)
    : QDialog(parent), m_session(new UpdateSession(config, this)),
      m_quit([] { QCoreApplication::quit(); }) {
    setObjectName(QStringLiteral("UpdateFrm"));
    setWindowTitle(caption());
    // No close button: the window closes itself when the update is done or has failed.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The widgets must exist before the connects below, which name them as receivers.
    buildLayout();

    connect(m_session, &UpdateSession::statusChanged, m_status, &QLabel::setText);
    connect(m_session, &UpdateSession::positionChanged, m_position, &QLabel::setText);
    // Each new file resets the bar to 0..100 at value 0, which lets showFileProgress put in the
    // file's real size on its first report.
    connect(m_session, &UpdateSession::fileChanged, this, [this](const QString& name) {
        m_file->setText(name);
        m_fileBar->setRange(0, 100);
        m_fileBar->setValue(0);
    });
    connect(m_session, &UpdateSession::fileProgress, this, &TUpdateFrm::showFileProgress);
    connect(m_session, &UpdateSession::overallProgress, this, [this](int value, int maximum) {
        m_overallBar->setRange(0, maximum);
        m_overallBar->setValue(value);
    });
    connect(m_session, &UpdateSession::checked, this, &TUpdateFrm::checked);
    connect(m_session, &UpdateSession::installed, this, &TUpdateFrm::installed);
    connect(m_install, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { m_session->install(); }));
}

void TUpdateFrm::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    m_status = new QLabel(m_session->status(), this);
    m_status->setObjectName(QStringLiteral("LStatus"));
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A release may list up to 400 files: the list scrolls instead of growing the window.
    auto* statusArea = new QScrollArea(this);
    statusArea->setWidget(m_status);
    statusArea->setWidgetResizable(true);
    statusArea->setFrameShape(QFrame::NoFrame);
    statusArea->setMinimumHeight(120);
    statusArea->setMaximumHeight(260);
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("LPosition"));
    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("LDosya"));
    m_fileBar = new QProgressBar(this);
    m_fileBar->setObjectName(QStringLiteral("PDosya"));
    m_overallBar = new QProgressBar(this);
    m_overallBar->setObjectName(QStringLiteral("PGenel"));
    m_install = new QPushButton(QStringLiteral("Yükle"), this);
    m_install->setObjectName(QStringLiteral("BtnYukle"));
    m_install->hide();
    layout->addWidget(statusArea, 1);
    layout->addWidget(m_file);
    layout->addWidget(m_fileBar);
    layout->addWidget(m_position);
    layout->addWidget(m_overallBar);
    layout->addWidget(m_install, 0, Qt::AlignRight);
    setMinimumWidth(460);
}

TUpdateFrm* TUpdateFrm::startCheck(QWidget* mainWindow, const UpdateConfig& config) {
    auto* frm = new TUpdateFrm(config, mainWindow);
    // WA_DeleteOnClose frees the dialog once installed() closes it; when no update is offered it
    // is never shown, and deleteLater frees it instead.
    frm->setAttribute(Qt::WA_DeleteOnClose);
    frm->setWindowModality(Qt::ApplicationModal);
    connect(frm, &TUpdateFrm::checkFinished, frm, [frm](bool available) {
        if (available)
            frm->show();
        else
            frm->deleteLater();
    });
    // check() only starts the manifest download, so startCheck returns before the answer, and
    // checkFinished fires later from checked().
    frm->check();
    return frm;
}

void TUpdateFrm::check() {
    m_session->check();
}

void TUpdateFrm::checked(UpdateSession::CheckResult result) {
    const bool available = result == UpdateSession::CheckResult::Available;
    // checkFinished goes out first, so the window is shown (or deleted) before install() starts.
    emit checkFinished(available);
    if (available)
        m_session->install(); // at once, as a press on the hidden "Yükle" button would
}

void TUpdateFrm::showFileProgress(qint64 received, qint64 total) {
    // The range is set only while the bar is still at 0 or below, that is, on a file's first
    // report: a total of 3,000,000 bytes gives range 0..3,000,000, and totals above INT_MAX are
    // clamped to it. With no known total the range stays 0..100 and the value is clamped to 100.
    if (total > 0 && m_fileBar->value() <= 0)
        m_fileBar->setRange(0, int(qMin<qint64>(total, INT_MAX)));
    m_fileBar->setValue(int(qMin<qint64>(received, m_fileBar->maximum())));
}

void TUpdateFrm::installed(UpdateSession::InstallResult result) {
    // The error is shown before the window closes; done is emitted for every result, and m_quit
    // runs only on Restarted and only when one is set.
    if (result == UpdateSession::InstallResult::Failed)
        DialogService::instance().error(this, caption(), m_session->error());
    emit done();
    close();
    if (result == UpdateSession::InstallResult::Restarted && m_quit)
        m_quit();
}
