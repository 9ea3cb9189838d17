#pragma once

#include "UpdateManifest.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class FileFetch;
class QBuffer;
class QNetworkAccessManager;
class QTemporaryFile;

// What an update needs to know about the installed program.
struct UpdateConfig {
    QString programDir;  // the folder of the executable
    QString executable;  // the running program
    QString versionFile; // the local copy of the manifest ("pelmoralise.xml")
    int installedBuild = 0;
    QUrl manifestUrl;
    QByteArray publicKey; // base64 Ed25519 key the manifest must be signed with
    int silenceTimeoutMs = 15000;
    // Starts the new program; false when it could not be started. Default: a detached process.
    std::function<bool(const QString& program)> launcher;
};

// The update check and the installation, without windows. check() fetches the manifest and
// its detached signature and decides whether a newer release is offered; install() downloads
// every file into a temporary file in the program folder, checks each against its SHA-256,
// and only when all arrived intact renames them into place, replaces the main program
// (keeping the old one as ".BAK"), writes the version file and starts the new program.
// Any failure before that leaves the program folder as it was.
class UpdateSession : public QObject {
    Q_OBJECT
public:
    enum class CheckResult { Unreachable, NoValues, Refused, UpToDate, Available };
    Q_ENUM(CheckResult)
    enum class InstallResult { Installed, Restarted, Failed };
    Q_ENUM(InstallResult)

    static constexpr qint64 kMaxManifestBytes = 1024 * 1024;
    static constexpr qint64 kMaxSignatureBytes = 4096;

    explicit UpdateSession(UpdateConfig config, QObject* parent = nullptr);
    ~UpdateSession() override;

    void check();
    // Only after check() offered an update.
    void install();

    CheckResult checkResult() const { return m_checkResult; }
    // The status text of the window (LStatus).
    QString status() const { return m_status; }
    // Why the installation failed.
    QString error() const { return m_error; }
    const UpdateManifest& manifest() const { return m_manifest; }
    const UpdateConfig& config() const { return m_config; }

    static QString checkingText();
    static QString unreachableText();
    static QString noValuesText(const QUrl& manifestUrl);
    static QString availableText(const QStringList& entries);
    static QString upToDateText();
    static QString mainProgramText();
    static QString progressText(qint64 received, qint64 total);

signals:
    void statusChanged(const QString& text);
    void positionChanged(const QString& text);
    void fileChanged(const QString& localName);
    void fileProgress(qint64 received, qint64 total);
    void overallProgress(int value, int maximum);
    void checked(UpdateSession::CheckResult result);
    void installed(UpdateSession::InstallResult result);

private:
    struct Staged {
        UpdateFileEntry entry;
        QString target;
        std::unique_ptr<QTemporaryFile> file;
    };

    void setStatus(const QString& text);
    void manifestArrived();
    void signatureArrived();
    void finishCheck(CheckResult result, const QString& status);
    bool validateEntries(QString* why);
    void downloadNext();
    void startDownload(const UpdateFileEntry& entry);
    void downloadArrived();
    void commit();
    void failInstall(const QString& message);

    UpdateConfig m_config;
    QNetworkAccessManager* m_network;
    std::unique_ptr<FileFetch> m_fetch;
    std::unique_ptr<QBuffer> m_page;
    QByteArray m_manifestText;
    UpdateManifest m_manifest;
    CheckResult m_checkResult = CheckResult::Unreachable;
    QString m_status;
    QString m_error;
    std::vector<Staged> m_staged;
    int m_next = 0; // index into files; files.size() = main program next; +1 = all downloaded
    bool m_installing = false;
};
