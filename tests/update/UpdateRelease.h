#pragma once

#include "LocalHttpServer.h"
#include "UpdateSession.h"
#include "UpdateSignature.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

// An installed program folder and a release of a newer version published with make-update
// under a test key, served by a local server on 127.0.0.1:
//   program/  pelmoralise ("eski program"), ses/iyi.wav, Data/okul.db
//   release/  pelmoralise ("yeni program"), ses/iyi.wav (new), raporlar/yeni/karne.txt (new
//             folder), buyuk.bin (a few hundred KB, so downloads report progress)
class UpdateRelease {
public:
    UpdateRelease();

    QString root() const { return m_root.path(); }
    QString programDir() const { return m_root.filePath(QStringLiteral("program")); }
    QString releaseDir() const { return m_root.filePath(QStringLiteral("release")); }
    QString siteDir() const { return m_root.filePath(QStringLiteral("site")); }
    QString executable() const { return programDir() + QStringLiteral("/pelmoralise"); }
    LocalHttpServer& server() { return m_server; }
    const UpdateSignature::KeyPair& key() const { return m_key; }

    // Publishes release/ as `version` with make-update; false on an error (see lastError).
    bool publish(int version);
    QString lastError() const { return m_error; }
    QString siteRoot() const;
    QString remotePrefix(int version) const; // "/pelmora/v<N>/"

    QByteArray manifest() const;
    // Replaces the served manifest and signs it with the test key (or writes `signature`).
    void replaceManifest(const QByteArray& text);
    void replaceSignature(const QByteArray& signature);
    void removeSignature();

    UpdateConfig config(int installedBuild, int silenceTimeoutMs = 15000);
    QStringList launched() const { return *m_launched; }

    // Every file under a folder (hidden ones too) with its contents, by relative path;
    // links are listed by where they point.
    static QMap<QString, QByteArray> snapshot(const QString& dir);
    static void write(const QString& path, const QByteArray& data);
    static QByteArray read(const QString& path);

private:
    QTemporaryDir m_root;
    LocalHttpServer m_server;
    UpdateSignature::KeyPair m_key;
    QString m_error;
    std::shared_ptr<QStringList> m_launched = std::make_shared<QStringList>();
};
