/*
 * Unit tests for the update pieces that need no network: manifest parsing and its entry limit, the
 * program-folder paths an update may never write, mapping manifest paths to local files and remote
 * URLs, detached signatures, the settings file, replacing the executable, and the progress text.
 * Each test calls static functions directly with inline inputs. The file-system tests build their
 * own folders under QTemporaryDir. Two helpers at the top write data, creating parent folders, and
 * read it back.
 */
#include "ProgramFolderPath.h"
#include "ProgramReplacer.h"
#include "ProtectedProgramFiles.h"
#include "UpdateManifest.h"
#include "UpdateSession.h"
#include "UpdateSettings.h"
#include "UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Creates the parent folder first, so callers can write nested paths in one call. The ASSERT needs
// this helper to return void, and on failure it returns from this helper, not from the test.
void write(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray read(const QString& path) {
    QFile f(path);
    // A missing file reads as a marker text rather than an empty array, so it never matches
    // expected content, even empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QByteArray kHash(64, 'a');
} // namespace

TEST(UpdateManifest, ReadsKeysDefaultsAndEntriesAsWindowsIniFilesDo) {
    // Section and key names match without regard to case, values are trimmed, surrounding quotes
    // are dropped and leading zeros are ignored, so the first key gives version 42. The later
    // Versiyon=7 repeats the key and is ignored.
    const QByteArray text = "[update]\r\n"
                            "versiyon = 000000042 \r\n"
                            "SiteRoot=\"https://site.example/pelmora/\"\r\n"
                            "Aciklama=yeni rapor\r\n"
                            "Versiyon=7\r\n" // the first occurrence counts
                            "[APP]\r\n"
                            "AnaProgram=v42/Pelmoralise.exe;Pelmoralise.exe\r\n"
                            "[Files]\r\n"
                            "; a comment\r\n"
                            "Dosya1=v42/ses/iyi.wav;ses\\iyi.wav\r\n"
                            "Dosya2=\r\n"
                            "Dosya3=v42/a;b;c\r\n"
                            "Dosya400=v42/son;son\r\n"
                            "Dosya401=v42/fazla;fazla\r\n"
                            "Dosya0=v42/sifir;sifir\r\n"
                            "[Hashes]\r\n"
                            "Dosya1=" +
                            QByteArray(64, 'A') +
                            "\r\n"
                            "Dosya3=kisa\r\n";
    const UpdateManifest m = UpdateManifest::parse(text);
    EXPECT_EQ(m.version(), 42);
    EXPECT_EQ(m.siteRoot(), "https://site.example/pelmora/");
    EXPECT_EQ(m.description(), "yeni rapor");
    ASSERT_TRUE(m.mainProgram().has_value());
    EXPECT_EQ(m.mainProgram()->remote, "v42/Pelmoralise.exe");
    EXPECT_EQ(m.mainProgram()->local, "Pelmoralise.exe");
    // Three entries remain: Dosya1, Dosya3 and Dosya400, in that order. Dosya2 has an empty value
    // and is skipped, and Dosya401 and Dosya0 fall outside the numbered range.
    ASSERT_EQ(m.files().size(), 3);
    EXPECT_EQ(m.files()[0].key, "Dosya1");
    EXPECT_EQ(m.files()[0].local, "ses\\iyi.wav");
    EXPECT_EQ(m.files()[0].sha256, QByteArray(64, 'a')); // hex compared in lower case
    EXPECT_EQ(m.files()[1].remote, "v42/a");             // split at the first ";"
    EXPECT_EQ(m.files()[1].local, "b;c");
    EXPECT_TRUE(m.files()[1].sha256.isEmpty()); // not a SHA-256
    EXPECT_EQ(m.files()[2].key, "Dosya400");
    // Neither the dropped keys nor the empty entry count as malformed.
    EXPECT_TRUE(m.malformed().isEmpty());
}

TEST(UpdateManifest, VersionDefaultsToOneAndEntriesNeedTheirSeparator) {
    struct Case {
        const char* text;
        int version;
        int malformed;
    };
    // An empty, missing or non-numeric Versiyon gives 1, while an explicit 0 stays 0. A Files or
    // APP value lacking ';' is skipped and counted in malformed().
    const Case cases[] = {
        {"", 1, 0},
        {"[Update]\nVersiyon=\n", 1, 0},
        {"[Update]\nVersiyon=abc\n", 1, 0},
        {"[Update]\nVersiyon=0\n", 0, 0},
        {"[Update]\nVersiyon=3\n[Files]\nDosya1=yalniz\n", 3, 1},
        {"[Update]\nVersiyon=3\n[APP]\nAnaProgram=yalniz\n", 3, 1},
    };
    for (const Case& c : cases) {
        const UpdateManifest m = UpdateManifest::parse(c.text);
        EXPECT_EQ(m.version(), c.version) << c.text;
        EXPECT_EQ(m.malformed().size(), c.malformed) << c.text;
    }
    QString remote, local;
    ASSERT_TRUE(UpdateManifest::splitEntry("uzak;yerel\rartik", &remote, &local));
    EXPECT_EQ(local, "yerel"); // a carriage return ends the entry
}

TEST(UpdateManifest, EveryListedEntryCountsAgainstTheOneLimit) {
    // Builds a manifest with one Dosya<n> entry per number, with remote v2/<n>, local <n> and no
    // hashes, so only the counting is exercised.
    auto manifest = [](const QList<int>& numbers) {
        QByteArray text = "[Update]\r\nVersiyon=000000002\r\n[Files]\r\n";
        for (int n : numbers)
            text += "Dosya" + QByteArray::number(n) + "=v2/" + QByteArray::number(n) + ";" +
                    QByteArray::number(n) + "\r\n";
        return UpdateManifest::parse(text);
    };
    QList<int> full;
    for (int n = 1; n <= UpdateManifest::kMaxFiles; ++n)
        full << n;
    const UpdateManifest atLimit = manifest(full);
    // Entries numbered 1 to kMaxFiles are all kept and nothing is flagged.
    EXPECT_FALSE(atLimit.overLimit());
    EXPECT_EQ(atLimit.files().size(), UpdateManifest::kMaxFiles);
    EXPECT_EQ(atLimit.listedFiles(), UpdateManifest::kMaxFiles);

    // A single number above kMaxFiles flags the manifest even though only three entries are
    // listed, and listedFiles counts that entry too.
    const UpdateManifest beyond = manifest({1, 2, UpdateManifest::kMaxFiles + 1});
    EXPECT_TRUE(beyond.overLimit());
    EXPECT_EQ(beyond.listedFiles(), 3);
    // Number 0 is outside the accepted range as well and flags the manifest.
    EXPECT_TRUE(manifest({1, 0}).overLimit());
    QList<int> many;
    for (int n = 1; n <= 5000; ++n)
        many << n;
    // listedFiles keeps counting past the limit, reaching 5000 here, so it reports the real number
    // of entries rather than a capped one.
    const UpdateManifest all = manifest(many);
    EXPECT_TRUE(all.overLimit());
    EXPECT_EQ(all.listedFiles(), 5000);
}

TEST(ProtectedProgramFiles, TheSchoolsDataSettingsAndRunTimeFilesAreNeverWritten) {
    // refusal returns a non-empty reason for a protected path. The Data folder matches on the
    // first path part, in any case and with either separator. Because "Data. /x" is refused,
    // trailing dots and spaces on that part are ignored. A deeper Data part, a longer name
    // starting with Data, and the executable under either name are all writable.
    const struct {
        const char* path;
        bool kept;
    } cases[] = {
        {"Data/pelmora.db", true},
        {"Data\\pelmora.log", true},
        {"data", true},
        {"./DATA/x", true},
        {"Data. /x", true},
        {"guncelleme.ini", true},
        {"GUNCELLEME.INI", true},
        {"okul.ini", true},
        {"pelmoralise.xml", true},
        {"pelmoralise.xml.sig", true},
        {"pelmoralise.BAK", true},
        {".guncelleme-x1", true},
        {".yazma-denemesi-x1", true},
        {"ses/iyi.wav", false},
        {"ses/Data/x", false},
        {"Database.dll", false},
        {"raporlar/ayar.ini", false},
        {"pelmoralise", false},
        {"pelmoralise.exe", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!ProtectedProgramFiles::refusal(QString::fromUtf8(c.path)).isEmpty(), c.kept)
            << c.path;
    // Non-ASCII letters and spaces are accepted. ';' and the line-ending characters are refused
    // because they would split or end a manifest entry.
    EXPECT_TRUE(ProtectedProgramFiles::unwritableName(QStringLiteral("ses/ıĞü ş.wav")).isEmpty());
    for (const char* name : {"a;b", "a\nb", "a\rb", "a\tb"})
        EXPECT_FALSE(ProtectedProgramFiles::unwritableName(QString::fromUtf8(name)).isEmpty())
            << name;
}

TEST(ProgramFolderPath, LocalPathsStayInsideTheProgramFolder) {
    // localTarget returns the absolute target under the canonical program folder, or an empty
    // string when it refuses the path.
    QTemporaryDir tmp;
    const QString program = tmp.filePath("program");
    const QString outside = tmp.filePath("disari");
    QDir().mkpath(program + "/ses");
    QDir().mkpath(outside);
    // Three symbolic links inside the program folder: one to a folder outside it, one dangling
    // link to a missing file outside, and one to the ses folder inside.
    ASSERT_TRUE(QFile::link(outside, program + "/baglanti"));
    ASSERT_TRUE(QFile::link(outside + "/yok.txt", program + "/kirik"));
    ASSERT_TRUE(QFile::link(program + "/ses", program + "/icbaglanti"));
    // Expected targets are built on the canonical path, as the results of localTarget are.
    const QString root = QDir(program).canonicalPath();
    struct Case {
        const char* local;
        QString target; // empty: refused
    };
    // Backslashes become '/', a leading './' is dropped and folders that do not exist yet are
    // allowed. Refused paths: empty or dot-only, any '..' that climbs above the folder, absolute,
    // UNC and drive paths including drive-relative "c:a.txt", a colon inside a name, and a link
    // whose target leaves the folder or is missing. A link to a folder inside stays unresolved in
    // the result.
    const Case cases[] = {
        {"ses\\iyi.wav", root + "/ses/iyi.wav"},
        {"yeni/alt/dosya.txt", root + "/yeni/alt/dosya.txt"},
        {"./a.txt", root + "/a.txt"},
        {"icbaglanti/a.wav", root + "/icbaglanti/a.wav"}, // a link that stays inside
        {"", {}},
        {"../disari/a.txt", {}},
        {"ses/../../disari/a.txt", {}},
        {"ses\\..\\..\\a.txt", {}},
        {"..", {}},
        {".", {}},
        {"/etc/passwd", {}},
        {"\\\\sunucu\\paylasim\\a.txt", {}},
        {"C:\\Windows\\a.txt", {}},
        {"c:a.txt", {}},
        {"dosya.txt:akis", {}},
        {"baglanti/a.txt", {}},
        {"kirik", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFolderPath::localTarget(program, c.local).toStdString(),
                  c.target.toStdString())
            << c.local;
}

TEST(ProgramFolderPath, RemotePathsResolveUnderTheSiteRootOnly) {
    struct Case {
        const char* siteRoot;
        const char* remote;
        const char* url; // empty: refused
    };
    // remoteUrl joins the remote path onto the site root, adding the missing '/', turning
    // backslashes into '/' and percent-encoding spaces. It returns an empty QUrl, which encodes to
    // an empty string, for '..' even when percent-encoded, for absolute or scheme-relative paths,
    // another host, a query, an empty remote or root, and roots that are neither http nor https.
    const Case cases[] = {
        {"https://site.example/pelmora/", "v2/ses/iyi.wav",
         "https://site.example/pelmora/v2/ses/iyi.wav"},
        {"https://site.example/pelmora", "v2/a b.txt", "https://site.example/pelmora/v2/a%20b.txt"},
        {"http://127.0.0.1:8080/p/", "v2\\a.txt", "http://127.0.0.1:8080/p/v2/a.txt"},
        {"https://site.example/pelmora/", "../gizli", ""},
        {"https://site.example/pelmora/", "v2/%2e%2e/%2e%2e/gizli", ""},
        {"https://site.example/pelmora/", "/etc/passwd", ""},
        {"https://site.example/pelmora/", "//baska.example/a", ""},
        {"https://site.example/pelmora/", "https://baska.example/a", ""},
        {"https://site.example/pelmora/", "a?b=1", ""},
        {"https://site.example/pelmora/", "", ""},
        {"", "a.txt", ""},
        {"file:///etc/", "passwd", ""},
        {"ftp://site.example/", "a.txt", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFolderPath::remoteUrl(c.siteRoot, c.remote).toEncoded().toStdString(),
                  std::string(c.url))
            << c.siteRoot << " + " << c.remote;
}

TEST(UpdateSignature, DetachedSignatureOverTheExactBytes) {
    const auto pair = UpdateSignature::generate();
    // generate makes a fresh pair on each call, so the other pair stands for any unrelated key.
    const auto other = UpdateSignature::generate();
    const QByteArray text = "[Update]\r\nVersiyon=000000002\r\n";
    const QByteArray sig = UpdateSignature::sign(text, pair.secretKey);
    EXPECT_EQ(UpdateSignature::publicKeyOf(pair.secretKey), pair.publicKey);
    EXPECT_TRUE(UpdateSignature::verify(text, sig, pair.publicKey));
    EXPECT_TRUE(UpdateSignature::verify(text, sig + "\n", pair.publicKey)); // file's line end
    // A trailing newline after the signature, as a .sig file may end, is accepted, but a single
    // extra byte in the signed text is not.
    EXPECT_FALSE(UpdateSignature::verify(text + " ", sig, pair.publicKey));
    EXPECT_FALSE(UpdateSignature::verify(text, sig, other.publicKey));
    EXPECT_FALSE(UpdateSignature::verify(text, UpdateSignature::sign(text, other.secretKey),
                                         pair.publicKey));
    // Empty, non-base64 and truncated signatures are rejected, as is a public key cut to three
    // characters.
    EXPECT_FALSE(UpdateSignature::verify(text, "", pair.publicKey));
    EXPECT_FALSE(UpdateSignature::verify(text, "not*base64", pair.publicKey));
    EXPECT_FALSE(UpdateSignature::verify(text, sig.left(20), pair.publicKey));
    EXPECT_FALSE(UpdateSignature::verify(text, sig, UpdateSettings::defaultPublicKey().left(3)));
    // A secret key too short to use yields no signature at all.
    EXPECT_TRUE(UpdateSignature::sign(text, "kisa").isEmpty());
}

TEST(UpdateSettings, DefaultsAndTheFileBesideTheProgram) {
    QTemporaryDir dir;
    // With no settings file in the folder, the defaults apply, and the default public key decodes
    // to 32 bytes.
    UpdateSettings defaults = UpdateSettings::load(dir.path());
    EXPECT_EQ(defaults.manifestUrl().toString(),
              "https://www.pelmora.com.tr/pelmora/pelmoralise.xml");
    EXPECT_EQ(defaults.publicKey(), UpdateSettings::defaultPublicKey());
    EXPECT_EQ(QByteArray::fromBase64(UpdateSettings::defaultPublicKey()).size(), 32);

    // A settings file beside the program overrides both values. The manifest URL becomes the Adres
    // value with the fixed manifest path appended, and the AcikAnahtar value is taken as the
    // public key unchanged.
    write(dir.filePath("guncelleme.ini"),
          "[Guncelleme]\nAdres=http://127.0.0.1:8080/okul/\nAcikAnahtar=QUJD\n");
    const UpdateSettings s = UpdateSettings::load(dir.path());
    EXPECT_EQ(s.manifestUrl().toString(), "http://127.0.0.1:8080/okul/pelmora/pelmoralise.xml");
    EXPECT_EQ(s.publicKey(), "QUJD");
}

TEST(ProgramReplacer, BackupNameAndRetries) {
    // Only the last suffix is replaced by .BAK, and a name without a suffix gets .BAK appended.
    EXPECT_EQ(ProgramReplacer::backupPath("/p/Pelmoralise.exe"), "/p/Pelmoralise.BAK");
    EXPECT_EQ(ProgramReplacer::backupPath("/p/pelmoralise"), "/p/pelmoralise.BAK");
    EXPECT_EQ(ProgramReplacer::backupPath("/p/pel.v2.exe"), "/p/pel.v2.BAK");

    struct Case {
        int failures;
        bool succeeds;
        int calls;
        int pauses;
    };
    // retry calls the action until it returns true, up to 21 calls, pausing between calls but not
    // after the last. With 20 failures the 21st call succeeds after 20 pauses. With 21 failures it
    // gives up after the same 20 pauses. The first pause is 100 ms.
    for (const Case c : {Case{0, true, 1, 0}, Case{20, true, 21, 20}, Case{21, false, 21, 20}}) {
        int calls = 0;
        QList<int> pauses;
        // The pause function is passed in, so the test records the delays instead of sleeping.
        const bool ok = ProgramReplacer::retry([&] { return ++calls > c.failures; },
                                               [&](int ms) { pauses.append(ms); });
        EXPECT_EQ(ok, c.succeeds) << c.failures;
        EXPECT_EQ(calls, c.calls) << c.failures;
        EXPECT_EQ(pauses.size(), c.pauses) << c.failures;
        if (!pauses.isEmpty()) {
            EXPECT_EQ(pauses.first(), 100);
        }
    }
}

TEST(ProgramReplacer, OldProgramBecomesBakAndTheNewOneTakesItsName) {
    QTemporaryDir dir;
    const QString exe = dir.filePath("pelmoralise");
    write(exe, "eski");
    // The new file is written without the executable bit, so the check after replacement shows
    // that replace sets it.
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    // An older backup already exists and must be overwritten with the current program.
    write(dir.filePath("pelmoralise.BAK"), "daha eski");
    write(dir.filePath(".indirilen"), "yeni");
    QString error;
    ASSERT_TRUE(ProgramReplacer::replace(exe, dir.filePath(".indirilen"), &error))
        << error.toStdString();
    EXPECT_EQ(read(exe), "yeni");
    EXPECT_TRUE(QFileInfo(exe).isExecutable());
    EXPECT_EQ(read(dir.filePath("pelmoralise.BAK")), "eski");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(".indirilen")));

    // A missing download replaces nothing.
    int pauses = 0;
    // With the download missing, replace returns false and both the program and its backup keep
    // their contents. The counting pause function keeps the retries from sleeping.
    EXPECT_FALSE(
        ProgramReplacer::replace(exe, dir.filePath(".yok"), &error, [&](int) { ++pauses; }));
    EXPECT_EQ(read(exe), "yeni");
    EXPECT_EQ(read(dir.filePath("pelmoralise.BAK")), "eski");
    // removeBackup deletes the .BAK beside the given executable.
    EXPECT_TRUE(ProgramReplacer::removeBackup(exe));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("pelmoralise.BAK")));
}

TEST(UpdateSession, ProgressTextInKilobytes) {
    // progressText(received, total) shows the total, then the received amount, in kilobytes with
    // two decimals and in the default locale. For example, 512 of 2048 bytes gives "2.00 >> 0.50",
    // and an unknown total of -1 shows as 0.00.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(UpdateSession::progressText(512, 2048), "Yükleniyor: 2.00 >> 0.50 Kb");
    EXPECT_EQ(UpdateSession::progressText(1536, -1), "Yükleniyor: 0.00 >> 1.50 Kb");
    // Turkish formatting uses '.' for thousands and ',' for decimals, so 2048 × 1024 bytes is 2048
    // KB, shown as "2.048,00".
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(UpdateSession::progressText(1536 * 1024, 2048 * 1024),
              "Yükleniyor: 2.048,00 >> 1.536,00 Kb");
    // Restores the C locale so later tests see the usual number formatting.
    QLocale::setDefault(QLocale::c());
}
