/*
 * Builds the fixture that update tests run against: a temporary root holding an installed program
 * folder, a newer release folder, a site folder published from it, and the secret key. publish
 * writes a signed manifest and the versioned files into the site folder, which the local HTTP
 * server serves under a fixed path. config points an UpdateSession at that server and records
 * program launches instead of starting anything. The replace and remove methods change the served
 * manifest or signature after publishing.
 */
#include "UpdateRelease.h"

#include "MakeUpdateCommand.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// m_root is declared before m_key, so the temporary folder exists when the constructor body writes
// into it.
UpdateRelease::UpdateRelease() : m_key(UpdateSignature::generate()) {
    write(executable(), "eski program");
    // The installed program is made executable, matching what replacement must keep.
    QFile::setPermissions(executable(), QFile::permissions(executable()) | QFile::ExeOwner);
    write(programDir() + QStringLiteral("/ses/iyi.wav"), "eski ses");
    write(programDir() + QStringLiteral("/Data/okul.db"), "okulun verisi");

    write(releaseDir() + QStringLiteral("/pelmoralise"), "yeni program");
    write(releaseDir() + QStringLiteral("/ses/iyi.wav"), "yeni ses");
    write(releaseDir() + QStringLiteral("/raporlar/yeni/karne.txt"), "yeni karne");
    // About 300 KB of varying bytes, large enough for downloads to report progress, so any dropped
    // or misplaced chunk changes the content.
    QByteArray big(300 * 1024, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 % 251);
    write(releaseDir() + QStringLiteral("/buyuk.bin"), big);
    write(m_root.filePath(QStringLiteral("update.sec")), m_key.secretKey);

    m_server.listen();
    m_server.serveDirectory(QStringLiteral("/pelmora/"), siteDir());
}

QString UpdateRelease::siteRoot() const {
    // Matches the path under which the constructor serves the site folder.
    return m_server.baseUrl().toString() + QStringLiteral("/pelmora/");
}

QString UpdateRelease::remotePrefix(int version) const {
    return QStringLiteral("/pelmora/v%1/").arg(version);
}

bool UpdateRelease::publish(int version) {
    MakeUpdateCommand::Release release;
    release.releaseDir = releaseDir();
    release.siteRoot = siteRoot();
    release.keyFile = m_root.filePath(QStringLiteral("update.sec"));
    release.outDir = siteDir();
    release.version = version;
    QByteArray publicKey;
    // Publishing counts as a success only if the command also reports the fixture's public key, so
    // the key in config can verify what was published.
    return MakeUpdateCommand::publish(release, &publicKey, &m_error) &&
           publicKey == m_key.publicKey;
}

QByteArray UpdateRelease::manifest() const {
    return read(siteDir() + QStringLiteral("/pelmoralise.xml"));
}

void UpdateRelease::replaceManifest(const QByteArray& text) {
    write(siteDir() + QStringLiteral("/pelmoralise.xml"), text);
    // Re-signing with the test key keeps the signature valid, so an edited manifest tests the
    // content rules rather than the signature check.
    replaceSignature(UpdateSignature::sign(text, m_key.secretKey));
}

void UpdateRelease::replaceSignature(const QByteArray& signature) {
    write(siteDir() + QStringLiteral("/pelmoralise.xml.sig"), signature);
}

void UpdateRelease::removeSignature() {
    QFile::remove(siteDir() + QStringLiteral("/pelmoralise.xml.sig"));
}

UpdateConfig UpdateRelease::config(int installedBuild, int silenceTimeoutMs) {
    UpdateConfig c;
    c.programDir = programDir();
    c.executable = executable();
    c.versionFile = programDir() + QStringLiteral("/pelmoralise.xml");
    c.installedBuild = installedBuild;
    c.manifestUrl =
        QUrl(m_server.baseUrl().toString() + QStringLiteral("/pelmora/pelmoralise.xml"));
    c.publicKey = m_key.publicKey;
    c.silenceTimeoutMs = silenceTimeoutMs;
    // The launcher holds its own copy of the shared list, so launches stay visible through
    // launched() after the config is copied into a session. It reports success without starting
    // anything.
    auto launched = m_launched;
    c.launcher = [launched](const QString& program) {
        launched->append(program);
        return true;
    };
    return c;
}

QMap<QString, QByteArray> UpdateRelease::snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    // Hidden and system entries are included, so temporary download files or a stray backup show
    // up as differences.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(dir);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString rel = base.relativeFilePath(info.filePath());
        // Links are recorded by their target and not followed, and folders appear as "name/" with
        // no content. Files carry their contents plus their permission bits in hex, so a changed
        // mode also counts as a difference.
        if (info.isSymLink())
            files.insert(rel, "-> " + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            files.insert(rel + QLatin1Char('/'), QByteArray());
        else
            files.insert(rel, read(info.filePath()) + " mode " +
                                  QByteArray::number(int(info.permissions()), 16));
    }
    return files;
}

void UpdateRelease::write(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Open failures are ignored, and read returns an empty array for a missing file.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

QByteArray UpdateRelease::read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
