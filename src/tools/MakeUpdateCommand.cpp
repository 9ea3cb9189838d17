/*
 * Provides the make-update tool, which either creates a signing key pair or publishes a release
 * folder into a site folder. Publishing hashes each release file with SHA-256 and copies it under
 * a "vN/" subfolder of the output. It then writes a CRLF, INI-style manifest that lists each copy
 * and its hash, signs those exact bytes with the secret key, and writes the signature beside the
 * manifest. run parses the arguments and hands off to keygen or publish; both report failure
 * through an error string. Exit codes are 0 on success, 1 when the work fails and 2 for bad
 * arguments.
 */
#include "MakeUpdateCommand.h"

#include "ProtectedProgramFiles.h"
#include "UpdateManifest.h"
#include "UpdateSignature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QUrl>

namespace {
const QString kManifest = QStringLiteral("pelmoralise.xml");

// QSaveFile only replaces the target on commit, so a failed open, a short write or a failed commit
// leaves any earlier file as it was. Permissions are applied after the commit, and only when a
// non-empty set is given.
bool writeFile(const QString& path, const QByteArray& data, QString* error,
               QFile::Permissions permissions = {}) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString());
        return false;
    }
    if (permissions)
        QFile::setPermissions(path, permissions);
    return true;
}

// The whole file is streamed into SHA-256, and the digest comes back as 64 lowercase hex
// characters.
bool hashFile(const QString& path, QByteArray* hex, QString* error) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        *error = QStringLiteral("%1 okunamadı: %2").arg(path, file.errorString());
        return false;
    }
    *hex = hash.result().toHex();
    return true;
}

// Reads the manifest already in the output folder, at most kMaxFiles * 1024 bytes of it. With no
// manifest the result is 0, so the first automatic version is 1.
int versionIn(const QString& outDir) {
    QFile file(QDir(outDir).filePath(kManifest));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return UpdateManifest::parse(file.read(UpdateManifest::kMaxFiles * 1024)).version();
}
} // namespace

QString MakeUpdateCommand::usage() {
    return QStringLiteral(
               "Kullanım:\n"
               "  make-update --keygen [KLASÖR]\n"
               "  make-update SÜRÜM_KLASÖRÜ --site-root URL --key update.sec --out SİTE_KLASÖRÜ\n"
               "              [--version N] [--main PROGRAM_ADI]\n"
               "Bir sürüm, ana programın yanında en çok %1 dosya getirebilir. Data klasörü, "
               "programın "
               "yanındaki .ini ayar dosyaları ve programın çalışırken yazdığı dosyalar "
               "(pelmoralise.xml, "
               ".BAK) sürüme konamaz; adında \";\" ya da satır sonu olan dosya da.\n")
        .arg(UpdateManifest::kMaxFiles);
}

// The layout is [Update], then [APP], then [Files] numbered Dosya1, Dosya2 and so on, then
// [Hashes] with the same numbers, so the hash of Dosya3 sits at index 2 like its entry. The
// version is zero-padded to nine digits, so 42 becomes 000000042. The signature covers these exact
// bytes, so any change to spacing or line ends yields a different signature.
QByteArray MakeUpdateCommand::manifestText(int version, const QString& siteRoot,
                                           const QStringList& fileEntries, const QString& mainEntry,
                                           const QList<QByteArray>& fileHashes,
                                           const QByteArray& mainHash) {
    QStringList lines;
    lines << QStringLiteral("[Update]")
          << QStringLiteral("Versiyon=%1").arg(version, 9, 10, QLatin1Char('0'))
          << QStringLiteral("SiteRoot=") + siteRoot << QStringLiteral("Aciklama=")
          << QStringLiteral("Func=") << QString() << QStringLiteral("[APP]")
          << QStringLiteral("AnaProgram=") + mainEntry << QString() << QStringLiteral("[Files]");
    for (int i = 0; i < fileEntries.size(); ++i)
        lines << QStringLiteral("Dosya%1=%2").arg(i + 1).arg(fileEntries.at(i));
    lines << QString() << QStringLiteral("[Hashes]");
    // AnaProgram= under [APP] is written even when empty, but its hash line appears only when
    // there is a main program.
    if (!mainEntry.isEmpty())
        lines << QStringLiteral("AnaProgram=") + QString::fromLatin1(mainHash);
    for (int i = 0; i < fileHashes.size(); ++i)
        lines << QStringLiteral("Dosya%1=%2").arg(i + 1).arg(QString::fromLatin1(fileHashes.at(i)));
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Creates the folder when needed and refuses to overwrite an existing update.sec. The secret key
// is given owner-only read and write permissions, while update.pub gets the default permissions;
// each key file ends with a newline.
bool MakeUpdateCommand::keygen(const QString& dir, QByteArray* publicKey, QString* error) {
    const QDir folder(dir);
    if (!folder.exists() && !QDir().mkpath(dir)) {
        *error = QStringLiteral("%1 oluşturulamadı.").arg(dir);
        return false;
    }
    const QString sec = folder.filePath(QStringLiteral("update.sec"));
    if (QFileInfo::exists(sec)) {
        *error = QStringLiteral("%1 zaten var; üzerine yazılmadı.").arg(sec);
        return false;
    }
    const UpdateSignature::KeyPair pair = UpdateSignature::generate();
    if (!writeFile(sec, pair.secretKey + '\n', error, QFile::ReadOwner | QFile::WriteOwner) ||
        !writeFile(folder.filePath(QStringLiteral("update.pub")), pair.publicKey + '\n', error))
        return false;
    *publicKey = pair.publicKey;
    return true;
}

bool MakeUpdateCommand::publish(const Release& release, QByteArray* publicKey, QString* error,
                                int* fileCount) {
    QFile keyFile(release.keyFile);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Anahtar dosyası açılamadı: %1").arg(release.keyFile);
        return false;
    }
    // Only the first 1024 bytes are read, with the trailing newline trimmed. An empty derived
    // public key is taken to mean the secret key is invalid.
    const QByteArray secretKey = keyFile.read(1024).trimmed();
    *publicKey = UpdateSignature::publicKeyOf(secretKey);
    if (publicKey->isEmpty()) {
        *error = QStringLiteral("%1 geçerli bir gizli anahtar değil.").arg(release.keyFile);
        return false;
    }
    QString siteRoot = release.siteRoot.trimmed();
    // A strict parse that has a host and an http or https scheme is required; any other scheme is
    // rejected.
    const QUrl rootUrl(siteRoot, QUrl::StrictMode);
    if (!rootUrl.isValid() || rootUrl.host().isEmpty() ||
        (rootUrl.scheme() != QLatin1String("https") && rootUrl.scheme() != QLatin1String("http"))) {
        *error = QStringLiteral("--site-root bir http(s) adresi olmalı: %1").arg(siteRoot);
        return false;
    }
    // This ensures the SiteRoot written into the manifest always ends with a slash.
    if (!siteRoot.endsWith(QLatin1Char('/')))
        siteRoot += QLatin1Char('/');
    // Absolute, so that the paths the walk yields and those built from the folder agree.
    const QDir releaseDir(QFileInfo(release.releaseDir).absoluteFilePath());
    if (!releaseDir.exists()) {
        *error = QStringLiteral("Sürüm klasörü yok: %1").arg(release.releaseDir);
        return false;
    }
    // An explicit --version wins; otherwise the new version is one more than the version in the
    // output folder's manifest, so 7 becomes 8.
    const int version = release.version > 0 ? release.version : versionIn(release.outDir) + 1;

    QString mainName = release.mainName;
    // Without --main, the first candidate that exists as a file is used. If none exists, mainName
    // stays empty, and the manifest then has an empty AnaProgram entry and no main hash.
    if (mainName.isEmpty()) {
        for (const QString& candidate :
             {QStringLiteral("pelmoralise.exe"), QStringLiteral("Pelmoralise.exe"),
              QStringLiteral("pelmoralise")}) {
            if (QFileInfo(releaseDir.filePath(candidate)).isFile()) {
                mainName = candidate;
                break;
            }
        }
    } else if (!QFileInfo(releaseDir.filePath(mainName)).isFile()) {
        *error = QStringLiteral("Ana program sürüm klasöründe yok: %1").arg(mainName);
        return false;
    }

    // The walk includes hidden files and subfolders but skips symlinks, and each path is made
    // relative, such as "sub/a.dll". Because the paths are relative, only top-level files named
    // like the main program, the manifest or its signature are excluded.
    QStringList files;
    QDirIterator it(releaseDir.path(), QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = releaseDir.relativeFilePath(it.next());
        if (rel == mainName || rel == kManifest || rel == kManifest + QStringLiteral(".sig"))
            continue;
        files.append(rel);
    }
    // Sorting keeps the Dosya numbering the same from run to run over the same folder.
    files.sort();
    // What the program would refuse is refused here, where the maker can still mend it.
    QStringList named = files;
    if (!mainName.isEmpty())
        named.prepend(mainName);
    // The main program is checked too, ahead of the ordinary files. The first offending name stops
    // the publish before anything is copied.
    for (const QString& rel : named) {
        if (const QString bad = ProtectedProgramFiles::unwritableName(rel); !bad.isEmpty()) {
            *error = QStringLiteral("%1: %2; güncelleme dosyasına yazılamaz. Dosyanın adını "
                                    "değiştiriniz.")
                         .arg(rel, bad);
            return false;
        }
        if (const QString kept = ProtectedProgramFiles::refusal(rel); !kept.isEmpty()) {
            *error = QStringLiteral("%1: bir güncelleme %2 üzerine yazamaz; sürüm klasöründen "
                                    "çıkarınız.")
                         .arg(rel, kept);
            return false;
        }
    }
    // Only the ordinary files count toward the limit; the main program does not.
    if (files.size() > UpdateManifest::kMaxFiles) {
        *error = QStringLiteral("Bir sürümde en çok %1 dosya olabilir (%2 var).")
                     .arg(UpdateManifest::kMaxFiles)
                     .arg(files.size());
        return false;
    }

    const QDir out(release.outDir);
    const QString prefix = QStringLiteral("v%1/").arg(version);
    // QFile::copy does not overwrite an existing file, so the target is removed first. The hash is
    // taken from the source before the copy.
    auto place = [&](const QString& rel, QByteArray* hash) {
        const QString source = releaseDir.filePath(rel);
        const QString target = out.filePath(prefix + rel);
        if (!hashFile(source, hash, error) || !QDir().mkpath(QFileInfo(target).path()))
            return false;
        QFile::remove(target);
        if (!QFile::copy(source, target)) {
            *error = QStringLiteral("%1 kopyalanamadı.").arg(target);
            return false;
        }
        return true;
    };
    QStringList entries;
    QList<QByteArray> hashes;
    for (const QString& rel : files) {
        QByteArray hash;
        if (!place(rel, &hash))
            return false;
        // An entry pairs the download path with the install path, such as
        // "v8/sub/a.dll;sub/a.dll", split by ';'.
        entries.append(prefix + rel + QLatin1Char(';') + rel);
        hashes.append(hash);
    }
    QString mainEntry;
    QByteArray mainHash;
    // The main program is copied after the ordinary files and gets its own entry and hash.
    if (!mainName.isEmpty()) {
        if (!place(mainName, &mainHash))
            return false;
        mainEntry = prefix + mainName + QLatin1Char(';') + mainName;
    }
    const QByteArray manifest =
        manifestText(version, siteRoot, entries, mainEntry, hashes, mainHash);
    const QByteArray signature = UpdateSignature::sign(manifest, secretKey);
    // The signature file is written before the manifest, and both go to the top of the output
    // folder rather than into the version subfolder.
    if (!writeFile(out.filePath(kManifest + QStringLiteral(".sig")), signature + '\n', error) ||
        !writeFile(out.filePath(kManifest), manifest, error))
        return false;
    if (fileCount)
        *fileCount = int(files.size()) + (mainName.isEmpty() ? 0 : 1);
    return true;
}

int MakeUpdateCommand::run(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString error;
    QByteArray publicKey;
    // --keygen counts only as the first argument. It takes at most one folder and defaults to the
    // current directory.
    if (!args.isEmpty() && args.first() == QLatin1String("--keygen")) {
        if (args.size() > 2) {
            err << usage();
            return 2;
        }
        if (!keygen(args.size() == 2 ? args.at(1) : QStringLiteral("."), &publicKey, &error)) {
            err << "make-update: " << error << '\n';
            return 1;
        }
        out << publicKey << '\n';
        return 0;
    }
    Release release;
    // An option with no following value falls through to the unrecognised branch, as does any
    // second positional argument after the release folder.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--site-root") && hasValue)
            release.siteRoot = args.at(++i);
        else if (a == QLatin1String("--key") && hasValue)
            release.keyFile = args.at(++i);
        else if (a == QLatin1String("--out") && hasValue)
            release.outDir = args.at(++i);
        else if (a == QLatin1String("--main") && hasValue)
            release.mainName = args.at(++i);
        else if (a == QLatin1String("--version") && hasValue) {
            bool ok = false;
            release.version = args.at(++i).toInt(&ok);
            // The upper bound matches the nine zero-padded digits of the manifest's version line.
            if (!ok || release.version < 1 || release.version > 999999999) {
                err << "make-update: --version 1 ile 999999999 arasında bir sayı olmalı.\n";
                return 2;
            }
        } else if (!a.startsWith(QLatin1String("--")) && release.releaseDir.isEmpty())
            release.releaseDir = a;
        else {
            err << "make-update: tanınmayan argüman: " << a << '\n' << usage();
            return 2;
        }
    }
    // The release folder, site root, key and output folder are all required; without any one, the
    // usage text is printed and the exit code is 2.
    if (release.releaseDir.isEmpty() || release.siteRoot.isEmpty() || release.keyFile.isEmpty() ||
        release.outDir.isEmpty()) {
        err << usage();
        return 2;
    }
    int count = 0;
    if (!publish(release, &publicKey, &error, &count)) {
        err << "make-update: " << error << '\n';
        return 1;
    }
    // The count goes to the error stream so that standard output carries only the public key.
    err << "pelmoralise.xml: " << count << " dosya yazıldı.\n";
    out << publicKey << '\n';
    return 0;
}
