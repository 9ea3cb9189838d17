/*
 * Checks manifest paths before any file or network access. localTarget refuses absolute, drive and
 * '..' paths by their text, then resolves them against the canonical program folder and checks
 * each existing part on the way up. remoteUrl checks the site root's scheme and host, refuses
 * paths that decode to absolute, scheme-bearing or '..' forms, and compares the joined address
 * back to the root.
 */
#include "ProgramFolderPath.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
bool hasBadSegment(const QString& path) {
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const QString& s : segments) {
        if (s == QLatin1String(".."))
            return true;
    }
    return false;
}

// True when `path` is `root` or lies below it.
bool inside(const QString& root, const QString& path) {
    return path == root || path.startsWith(root + QLatin1Char('/'));
}
} // namespace

QString ProgramFolderPath::localTarget(const QString& programDir, const QString& localPath) {
    QString rel = localPath;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The colon test also catches drive-relative forms such as C:foo.
    if (rel.trimmed().isEmpty() || rel.startsWith(QLatin1Char('/')) ||
        rel.contains(QLatin1Char(':')) || QDir::isAbsolutePath(rel) || hasBadSegment(rel))
        return {};
    // Canonical, so that the canonical paths of the parts below compare against the same text.
    const QString root = QDir(programDir).canonicalPath();
    if (root.isEmpty())
        return {};
    const QString target = QDir::cleanPath(root + QLatin1Char('/') + rel);
    // The folder itself is not a valid target; for example, "." cleans to the root.
    if (!inside(root, target) || target == root)
        return {};
    // A folder (or the file itself) that is a link must not lead out of the program folder.
    QString probe = target;
    // Walks from the target up to the root, e.g. root/ses/iyi.wav and then root/ses; an existing
    // part whose real path leaves the root rejects the whole path.
    while (inside(root, probe) && probe != root) {
        const QFileInfo info(probe);
        if (info.exists() || info.isSymLink()) {
            const QString real = info.canonicalFilePath();
            if (real.isEmpty() || !inside(root, real))
                return {};
        }
        probe = QFileInfo(probe).path();
    }
    return target;
}

QUrl ProgramFolderPath::remoteUrl(const QString& siteRoot, const QString& remotePath) {
    QString root = siteRoot.trimmed();
    const QUrl rootUrl(root, QUrl::StrictMode);
    const QString scheme = rootUrl.scheme().toLower();
    if (!rootUrl.isValid() || rootUrl.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")) ||
        rootUrl.hasQuery() || rootUrl.hasFragment())
        return {};
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');

    QString rel = remotePath.trimmed();
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The checks run on the percent-decoded text, so %2e%2e or %2F cannot hide a '..' or a leading
    // slash.
    const QString decoded = QUrl::fromPercentEncoding(rel.toUtf8());
    static const QRegularExpression schemeLike(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (rel.isEmpty() || decoded.startsWith(QLatin1Char('/')) ||
        decoded.contains(QLatin1Char('\\')) || decoded.contains(QLatin1Char('?')) ||
        decoded.contains(QLatin1Char('#')) || schemeLike.match(decoded).hasMatch() ||
        hasBadSegment(decoded))
        return {};
    const QUrl url(root + rel, QUrl::TolerantMode);
    // The joined address must keep the root's scheme, host, port and path prefix.
    if (!url.isValid() || url.scheme() != rootUrl.scheme() || url.host() != rootUrl.host() ||
        url.port() != rootUrl.port() || !url.path().startsWith(QUrl(root).path()))
        return {};
    return url;
}
