/*
 * Runs the update maker's command function in-process with captured output and error streams. It
 * checks key generation, the publishing of a signed manifest and copied files, and the refusals.
 * Each test generates a key pair in a temporary folder, then publishes a release folder into a
 * site folder and reads back the manifest, its signature and the copies. The exit codes expected
 * are 0 on success, 2 for unusable arguments and 1 for input that cannot be published. Every
 * refusal must leave no manifest in the site folder.
 */
#include "MakeUpdateCommand.h"

#include "UpdateManifest.h"
#include "UpdateSignature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {
// Parent folders are created first; ASSERT_TRUE in a void helper only returns from the helper, not
// from the calling test.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A missing or unreadable file reads as an empty array, so comparisons fail instead of aborting.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ToolRun {
    int code;
    QString out;
    QString err;
};

// Flushing moves buffered text into the strings before they are copied into the result.
ToolRun run(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = MakeUpdateCommand::run(args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}
} // namespace

TEST(MakeUpdate, KeygenWritesAPairAndNeverOverwritesIt) {
    QTemporaryDir dir;
    // The public key is printed on stdout and written to update.pub.
    const ToolRun first = run({"--keygen", dir.path()});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    const QByteArray pub = readFile(dir.filePath("update.pub")).trimmed();
    const QByteArray sec = readFile(dir.filePath("update.sec")).trimmed();
    EXPECT_EQ(first.out.trimmed().toLatin1(), pub);
    // update.pub must match the key derived from update.sec, and the secret file must grant no
    // group or other read or write.
    EXPECT_EQ(UpdateSignature::publicKeyOf(sec), pub);
    EXPECT_EQ(QFile::permissions(dir.filePath("update.sec")) &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // A second keygen into the same folder exits 1 and leaves the secret key unchanged.
    const ToolRun second = run({"--keygen", dir.path()});
    EXPECT_EQ(second.code, 1);
    EXPECT_EQ(readFile(dir.filePath("update.sec")).trimmed(), sec);
}

TEST(MakeUpdate, PublishesASignedManifestWithHashesAndTheFilesUnderTheirRemotePaths) {
    QTemporaryDir dir;
    ASSERT_EQ(run({"--keygen", dir.path()}).code, 0);
    const QString release = dir.filePath("release");
    writeFile(release + "/pelmoralise.exe", "program");
    writeFile(release + "/ses/iyi.wav", "ses");
    writeFile(release + "/form/YGS.pdf", "pdf");
    writeFile(release + "/pelmoralise.xml", "eski manifest"); // written by the tool, not shipped
    const QString site = dir.filePath("site");
    const QStringList args = {
        release, "--site-root", "https://site.example/pelmora", "--key", dir.filePath("update.sec"),
        "--out", site};
    const ToolRun r = run(args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Publishing also prints the public key that belongs to the secret key used.
    EXPECT_EQ(r.out.trimmed().toLatin1(), readFile(dir.filePath("update.pub")).trimmed());

    const QByteArray text = readFile(site + "/pelmoralise.xml");
    EXPECT_TRUE(UpdateSignature::verify(text, readFile(site + "/pelmoralise.xml.sig"),
                                        readFile(dir.filePath("update.pub"))));
    // Manifest lines end in CR LF, so splitting on newline leaves the carriage return; the version
    // is padded to nine digits, 1 becoming 000000001.
    EXPECT_EQ(text.split('\n').at(1), "Versiyon=000000001\r"); // the installed number's field
    const UpdateManifest m = UpdateManifest::parse(text);
    EXPECT_EQ(m.version(), 1);
    // The site root gains a trailing slash.
    EXPECT_EQ(m.siteRoot(), "https://site.example/pelmora/");
    // The main program is kept apart from the file list, and each entry text is the remote path
    // under v1, a semicolon, then the local path, with form/YGS.pdf listed before ses/iyi.wav.
    ASSERT_EQ(m.files().size(), 2);
    EXPECT_EQ(m.files()[0].text, "v1/form/YGS.pdf;form/YGS.pdf");
    EXPECT_EQ(m.files()[1].text, "v1/ses/iyi.wav;ses/iyi.wav");
    ASSERT_TRUE(m.mainProgram().has_value());
    EXPECT_EQ(m.mainProgram()->text, "v1/pelmoralise.exe;pelmoralise.exe");
    EXPECT_EQ(m.mainProgram()->sha256,
              QCryptographicHash::hash("program", QCryptographicHash::Sha256).toHex());
    // Each listed hash must match the bytes copied to that entry's remote path in the site folder.
    for (const UpdateFileEntry& e : m.files())
        EXPECT_EQ(
            QCryptographicHash::hash(readFile(site + "/" + e.remote), QCryptographicHash::Sha256)
                .toHex(),
            e.sha256)
            << e.remote.toStdString();

    // The next release without --version counts on from the published one; the maker may
    // give the folders relative to where the tool runs.
    const QString cwd = QDir::currentPath();
    // Relative release, key and output paths resolve against the current directory, which is
    // restored right after the run.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const ToolRun relative = run({"release", "--site-root", "https://site.example/pelmora", "--key",
                                  "update.sec", "--out", "site"});
    QDir::setCurrent(cwd);
    ASSERT_EQ(relative.code, 0) << relative.err.toStdString();
    // Without --version the number is one more than the published manifest's, 1 becoming 2, and
    // files are copied under v2.
    EXPECT_EQ(UpdateManifest::parse(readFile(site + "/pelmoralise.xml")).version(), 2);
    EXPECT_TRUE(QFileInfo::exists(site + "/v2/ses/iyi.wav"));
}

TEST(MakeUpdate, RefusesWhatCannotBePublished) {
    QTemporaryDir dir;
    ASSERT_EQ(run({"--keygen", dir.path()}).code, 0);
    writeFile(dir.filePath("bozuk.sec"), "bu bir anahtar değil");
    const QString release = dir.filePath("release");
    writeFile(release + "/a.txt", "a");
    const QString key = dir.filePath("update.sec");
    const QString site = dir.filePath("site");
    struct Case {
        QStringList args;
        int code;
    };
    // Code 2 covers no arguments, a missing --site-root, version 0 and an unknown option; code 1
    // covers a key file that is not a key, a file URL site root, a missing release folder and a
    // --main file absent from the release.
    const Case cases[] = {
        {{}, 2},
        {{release, "--key", key, "--out", site}, 2},
        {{release, "--site-root", "https://s/p/", "--key", key, "--out", site, "--version", "0"},
         2},
        {{release, "--site-root", "https://s/p/", "--key", key, "--out", site, "--bilinmeyen"}, 2},
        {{release, "--site-root", "https://s/p/", "--key", dir.filePath("bozuk.sec"), "--out",
          site},
         1},
        {{release, "--site-root", "file:///tmp/", "--key", key, "--out", site}, 1},
        {{dir.filePath("yok"), "--site-root", "https://s/p/", "--key", key, "--out", site}, 1},
        {{release, "--site-root", "https://s/p/", "--key", key, "--out", site, "--main", "yok.exe"},
         1},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        // Every refusal must give its reason on the error stream.
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(site + "/pelmoralise.xml"))
            << c.args.join(' ').toStdString();
    }

    // More files than a manifest can list.
    for (int i = 0; i <= UpdateManifest::kMaxFiles; ++i)
        writeFile(release + QStringLiteral("/cok/%1.txt").arg(i), "x");
    const ToolRun many = run({release, "--site-root", "https://s/p/", "--key", key, "--out", site});
    EXPECT_EQ(many.code, 1);
    EXPECT_FALSE(QFileInfo::exists(site + "/pelmoralise.xml"));
}

TEST(MakeUpdate, RefusesAReleaseThatWouldReachTheSchoolsDataOrSettingsOrBreakTheManifest) {
    QTemporaryDir dir;
    ASSERT_EQ(run({"--keygen", dir.path()}).code, 0);
    const QString key = dir.filePath("update.sec");
    // Each case puts one forbidden name beside a harmless wav, and expects exit 1, the quoted
    // reason on stderr and no manifest.
    const struct {
        const char* file; // beside a harmless one in the release
        const char* says;
    } cases[] = {
        {"Data/pelmora.db", "veri klasörü"}, {"data/Rapor/karne.txt", "veri klasörü"},
        {"DATA./x", "veri klasörü"},         {"guncelleme.ini", "guncelleme.ini"},
        {"Ayarlar.INI", "ayar dosyası"},     {"Pelmoralise.XML", "kurulu sürüm"},
        {"pelmoralise.BAK", "eski hali"},    {".guncelleme-abc123", "çalışırken"},
        {"ses/iyi;kotu.wav", "\";\""},       {"ses/iki\nsatir.wav", "satır sonu"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString release = dir.filePath(QStringLiteral("release%1").arg(n));
        // n++ gives each case its own folders: release0 with site0, release1 with site1, and so
        // on.
        const QString site = dir.filePath(QStringLiteral("site%1").arg(n++));
        writeFile(release + "/ses/iyi.wav", "wav");
        writeFile(release + "/" + QString::fromUtf8(c.file), "x");
        const ToolRun r =
            run({release, "--site-root", "https://s/p/", "--key", key, "--out", site});
        EXPECT_EQ(r.code, 1) << c.file;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << c.file << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(site + "/pelmoralise.xml")) << c.file;
    }
    // Folders that merely resemble them stay publishable.
    const QString release = dir.filePath("iyi");
    // A Data folder nested under ses and a name that only starts with Data both pass, so only a
    // top-level data folder is refused.
    for (const char* file : {"ses/Data/x.wav", "Database.dll", "raporlar/ayar.ini", "veri.xml"})
        writeFile(release + "/" + QString::fromUtf8(file), "x");
    const ToolRun ok = run(
        {release, "--site-root", "https://s/p/", "--key", key, "--out", dir.filePath("iyi-site")});
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
}
