/*
 * Tests UpdateSession end to end against an UpdateRelease served locally. The cases are a full
 * update with restart, a release without a main program, cases where nothing is offered, a table
 * of bad releases and server faults, and removal of the old program's backup on the next run. Each
 * test calls check() and then install() through helpers that wait on the checked and installed
 * signals. Failure cases compare snapshots of the program folder, and of a folder outside it,
 * before and after.
 */
#include "ProgramReplacer.h"
#include "UpdateRelease.h"
#include "UpdateSession.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {
using Check = UpdateSession::CheckResult;
using Install = UpdateSession::InstallResult;
using Fault = LocalHttpServer::Fault;

constexpr int kWaitMs = 20000;

Check runCheck(UpdateSession& session) {
    QSignalSpy spy(&session, &UpdateSession::checked);
    session.check();
    // A check that does not report within the wait is treated as Unreachable.
    if (!spy.wait(kWaitMs))
        return Check::Unreachable;
    return spy.first().first().value<Check>();
}

Install runInstall(UpdateSession& session) {
    QSignalSpy spy(&session, &UpdateSession::installed);
    session.install();
    // If install() emitted installed before returning, the spy already holds it, and waiting would
    // only wait for a second signal. A timeout counts as Failed.
    if (spy.isEmpty() && !spy.wait(kWaitMs))
        return Install::Failed;
    return spy.first().first().value<Install>();
}

// Takes nine characters from column 9 of the second line, so "Versiyon=000000002" yields
// "000000002". Returns an empty array when there are fewer than two lines.
QByteArray versionField(const QByteArray& versionFile) {
    const QList<QByteArray> lines = versionFile.split('\n');
    return lines.size() > 1 ? lines.at(1).mid(9, 9) : QByteArray();
}
} // namespace

class TestUpdateSession : public QObject {
    Q_OBJECT
private slots:
    void newerReleaseInstallsAndRestarts();
    void releaseWithoutMainProgramInstallsWithoutRestart();
    void noUpdateOffered_data();
    void noUpdateOffered();
    void badReleaseLeavesProgramFolderUnchanged_data();
    void badReleaseLeavesProgramFolderUnchanged();
    void nextCheckRemovesTheOldProgram();
};

// Older installed number, two plain entries (one in a folder that does not exist yet) and a
// main program: everything arrives, the old program becomes ".BAK", the new one is started.
void TestUpdateSession::newerReleaseInstallsAndRestarts() {
    UpdateRelease r;
    QVERIFY2(r.publish(2), qPrintable(r.lastError()));
    const QMap<QString, QByteArray> before = UpdateRelease::snapshot(r.programDir());
    QVERIFY(!QFileInfo::exists(r.programDir() + "/pelmoralise.xml")); // no version file: build 0

    // Installed build 0 is older than the published version 2.
    UpdateSession session(r.config(0));
    QSignalSpy positions(&session, &UpdateSession::positionChanged);
    QSignalSpy overall(&session, &UpdateSession::overallProgress);
    QSignalSpy files(&session, &UpdateSession::fileChanged);
    QCOMPARE(runCheck(session), Check::Available);
    // The status begins with the available text and lists the raw entries, including the one whose
    // folder does not exist yet.
    QVERIFY(session.status().startsWith(UpdateSession::availableText({})));
    QVERIFY(session.status().contains(
        QStringLiteral("v2/raporlar/yeni/karne.txt;raporlar/yeni/karne.txt")));
    QCOMPARE(session.manifest().files().size(), 3);

    QCOMPARE(runInstall(session), Install::Restarted);
    // Restarted means the executable was replaced and the launcher was asked to start it, recorded
    // here exactly once.
    QCOMPARE(r.launched(), QStringList{r.executable()});
    QCOMPARE(UpdateRelease::read(r.executable()), QByteArray("yeni program"));
    QVERIFY(QFileInfo(r.executable()).isExecutable());
    QCOMPARE(UpdateRelease::read(r.programDir() + "/pelmoralise.BAK"), QByteArray("eski program"));
    QCOMPARE(UpdateRelease::read(r.programDir() + "/ses/iyi.wav"), QByteArray("yeni ses"));
    QCOMPARE(UpdateRelease::read(r.programDir() + "/raporlar/yeni/karne.txt"),
             QByteArray("yeni karne"));
    QCOMPARE(UpdateRelease::read(r.programDir() + "/buyuk.bin"),
             UpdateRelease::read(r.releaseDir() + "/buyuk.bin"));
    // The Data folder is left alone.
    QCOMPARE(UpdateRelease::read(r.programDir() + "/Data/okul.db"), QByteArray("okulun verisi"));
    const QByteArray versionFile = UpdateRelease::read(r.programDir() + "/pelmoralise.xml");
    // The installed version file is byte-for-byte the published manifest.
    QCOMPARE(versionFile, r.manifest());
    QCOMPARE(versionField(versionFile), QByteArray("000000002"));

    // Nothing else is left behind: no temporary download.
    QStringList added = UpdateRelease::snapshot(r.programDir()).keys();
    // Every key present before is removed, leaving only what the update added.
    for (const QString& k : before.keys())
        added.removeAll(k);
    added.sort();
    QCOMPARE(added, (QStringList{"buyuk.bin", "pelmoralise.BAK", "pelmoralise.xml", "raporlar/",
                                 "raporlar/yeni/", "raporlar/yeni/karne.txt"}));

    // The window's progress: one file at a time, the overall bar up to files + 1, and the
    // download text while bytes arrive.
    QCOMPARE(files.size(), 4);
    // overallProgress ends at (4, 4): three files plus the main program.
    QCOMPARE(overall.last().at(0).toInt(), 4);
    QCOMPARE(overall.last().at(1).toInt(), 4);
    bool sawProgress = false;
    // At least one position text must have the download form. Other texts may appear in between.
    for (const QList<QVariant>& p : positions) {
        const QString text = p.first().toString();
        sawProgress |= text.startsWith(QStringLiteral("Yükleniyor: ")) &&
                       text.contains(QStringLiteral(" >> ")) &&
                       text.endsWith(QStringLiteral(" Kb"));
    }
    QVERIFY(sawProgress);
}

void TestUpdateSession::releaseWithoutMainProgramInstallsWithoutRestart() {
    UpdateRelease r;
    // With the executable missing from the release, the published manifest has an empty AnaProgram
    // value.
    QFile::remove(r.releaseDir() + "/pelmoralise");
    QVERIFY2(r.publish(5), qPrintable(r.lastError()));
    QVERIFY(r.manifest().contains("AnaProgram=\r\n"));
    UpdateSession session(r.config(4));
    QCOMPARE(runCheck(session), Check::Available);
    // Installed rather than Restarted: the files are placed and the version file updated, but the
    // executable, its backup and the launcher are untouched.
    QCOMPARE(runInstall(session), Install::Installed);
    QVERIFY(r.launched().isEmpty());
    QCOMPARE(UpdateRelease::read(r.executable()), QByteArray("eski program"));
    QVERIFY(!QFileInfo::exists(r.programDir() + "/pelmoralise.BAK"));
    QCOMPARE(UpdateRelease::read(r.programDir() + "/ses/iyi.wav"), QByteArray("yeni ses"));
    QCOMPARE(versionField(UpdateRelease::read(r.programDir() + "/pelmoralise.xml")),
             QByteArray("000000005"));
}

void TestUpdateSession::noUpdateOffered_data() {
    QTest::addColumn<int>("installed");
    QTest::addColumn<QByteArray>("manifest"); // empty: the published one
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<Check>("result");
    QTest::addColumn<QString>("status");
    // Equal or newer installed builds give UpToDate, and Versiyon=0 gives NoValues. The NoValues
    // status includes the manifest URL, so the test builds it. A closed port gives Unreachable.
    QTest::newRow("equal version")
        << 3 << QByteArray() << false << Check::UpToDate << UpdateSession::upToDateText();
    QTest::newRow("installed newer")
        << 7 << QByteArray() << false << Check::UpToDate << UpdateSession::upToDateText();
    QTest::newRow("Versiyon 0") << 0 << QByteArray("[Update]\r\nVersiyon=0\r\n") << false
                                << Check::NoValues << QString();
    QTest::newRow("site unreachable")
        << 0 << QByteArray() << true << Check::Unreachable << UpdateSession::unreachableText();
}

// Nothing is offered: the status says why, and the program folder stays as it was.
void TestUpdateSession::noUpdateOffered() {
    QFETCH(int, installed);
    QFETCH(QByteArray, manifest);
    QFETCH(bool, serverDown);
    QFETCH(Check, result);
    QFETCH(QString, status);
    UpdateRelease r;
    QVERIFY(r.publish(3));
    if (!manifest.isEmpty())
        r.replaceManifest(manifest);
    const auto before = UpdateRelease::snapshot(r.programDir());
    UpdateConfig config = r.config(installed);
    if (serverDown)
        config.manifestUrl.setPort(LocalHttpServer::closedPort());
    UpdateSession session(config);
    QCOMPARE(runCheck(session), result);
    if (status.isEmpty())
        status = UpdateSession::noValuesText(config.manifestUrl);
    QCOMPARE(session.status(), status);
    session.install(); // refused: nothing was offered
    QCOMPARE(UpdateRelease::snapshot(r.programDir()), before);
}

// Ways a release can go wrong, each set up by badReleaseLeavesProgramFolderUnchanged before the
// check runs.
enum class Bad {
    Unsigned,
    WrongSignature,
    SignatureOfOtherText,
    AlteredFile,
    TruncatedDownload,
    ParentPath,
    AbsolutePath,
    DrivePath,
    LinkOut,
    RemoteOutsideSiteRoot,
    MissingHash,
    EntryWithoutSeparator,
    SchoolData,
    SettingsBesideProgram,
    VersionFileEntry,
    EntryBeyondTheLimit,
    MoreEntriesThanTheLimit,
    SilentManifest,
    SilentFile,
    ResetMidFile,
    MissingFile,
};
// Registered so Bad can be a QTest data column.
Q_DECLARE_METATYPE(Bad)

void TestUpdateSession::badReleaseLeavesProgramFolderUnchanged_data() {
    QTest::addColumn<Bad>("bad");
    QTest::addColumn<Check>("check"); // Available: the check passes and the download fails
    // Refused rows are rejected by the check itself: signature problems and entries that break a
    // path, hash, separator, protection or count rule. Available rows pass the check and fail
    // while downloading.
    QTest::newRow("unsigned manifest") << Bad::Unsigned << Check::Refused;
    QTest::newRow("signed by another key") << Bad::WrongSignature << Check::Refused;
    QTest::newRow("signature of another text") << Bad::SignatureOfOtherText << Check::Refused;
    QTest::newRow("altered file") << Bad::AlteredFile << Check::Available;
    QTest::newRow("truncated download") << Bad::TruncatedDownload << Check::Available;
    QTest::newRow("local path with ..") << Bad::ParentPath << Check::Refused;
    QTest::newRow("absolute local path") << Bad::AbsolutePath << Check::Refused;
    QTest::newRow("drive letter") << Bad::DrivePath << Check::Refused;
    QTest::newRow("folder linked outside") << Bad::LinkOut << Check::Refused;
    QTest::newRow("remote path leaving the site root")
        << Bad::RemoteOutsideSiteRoot << Check::Refused;
    QTest::newRow("entry without hash") << Bad::MissingHash << Check::Refused;
    QTest::newRow("entry without ;") << Bad::EntryWithoutSeparator << Check::Refused;
    QTest::newRow("the school's database") << Bad::SchoolData << Check::Refused;
    QTest::newRow("guncelleme.ini beside the program")
        << Bad::SettingsBesideProgram << Check::Refused;
    QTest::newRow("the installed version's record") << Bad::VersionFileEntry << Check::Refused;
    QTest::newRow("an entry numbered beyond the limit")
        << Bad::EntryBeyondTheLimit << Check::Refused;
    QTest::newRow("more entries than the limit") << Bad::MoreEntriesThanTheLimit << Check::Refused;
    QTest::newRow("server never answers") << Bad::SilentManifest << Check::Unreachable;
    QTest::newRow("server silent mid-update") << Bad::SilentFile << Check::Available;
    QTest::newRow("connection reset mid-file") << Bad::ResetMidFile << Check::Available;
    QTest::newRow("file missing on the server") << Bad::MissingFile << Check::Available;
}

// Whatever goes wrong, the installed program stays exactly as it was and nothing is started.
void TestUpdateSession::badReleaseLeavesProgramFolderUnchanged() {
    QFETCH(Bad, bad);
    QFETCH(Check, check);
    UpdateRelease r;
    QVERIFY(r.publish(2));
    // A folder beside the program folder, used as the target of escape attempts. Its snapshot must
    // not change either.
    const QString outside = r.root() + "/disari";
    QDir().mkpath(outside);
    const QString v2 = r.remotePrefix(2);
    QByteArray manifest = r.manifest();
    // Each edit must find its text, then re-signs the changed manifest with the test key, so the
    // signature stays valid and only the edit is judged.
    auto edit = [&](const QByteArray& from, const QByteArray& to) {
        QVERIFY(manifest.contains(from));
        manifest.replace(from, to);
        r.replaceManifest(manifest);
    };
    switch (bad) {
    case Bad::Unsigned:
        r.removeSignature();
        break;
    case Bad::WrongSignature:
        r.replaceSignature(UpdateSignature::sign(manifest, UpdateSignature::generate().secretKey));
        break;
    case Bad::SignatureOfOtherText:
        r.replaceSignature(UpdateSignature::sign(manifest + " ", r.key().secretKey));
        break;
    case Bad::AlteredFile:
        UpdateRelease::write(r.siteDir() + "/v2/raporlar/yeni/karne.txt", "değiştirilmiş karne");
        break;
    case Bad::TruncatedDownload:
        r.server().setFault(v2 + "buyuk.bin", Fault::Truncate);
        break;
    case Bad::ParentPath:
        edit(";raporlar/yeni/karne.txt", ";raporlar/../../disari/karne.txt");
        break;
    case Bad::AbsolutePath:
        edit(";raporlar/yeni/karne.txt", ";" + (outside + "/karne.txt").toUtf8());
        break;
    case Bad::DrivePath:
        edit(";raporlar/yeni/karne.txt", ";C:\\Windows\\karne.txt");
        break;
    case Bad::LinkOut:
        // The manifest is left unchanged, but a link named like the new entry's first folder
        // points outside, so writing raporlar/yeni/karne.txt would leave the program folder.
        QVERIFY(QFile::link(outside, r.programDir() + "/raporlar"));
        break;
    case Bad::RemoteOutsideSiteRoot:
        edit("=v2/ses/iyi.wav;", "=../v2/ses/iyi.wav;");
        break;
    case Bad::MissingHash: {
        // Removes only the Dosya2 line of the Hashes section, including its CRLF. Its Files entry
        // stays.
        const qsizetype at = manifest.indexOf("[Hashes]");
        const qsizetype line = manifest.indexOf("Dosya2=", at);
        manifest.remove(line, manifest.indexOf("\r\n", line) + 2 - line);
        r.replaceManifest(manifest);
        break;
    }
    case Bad::EntryWithoutSeparator:
        edit("=v2/ses/iyi.wav;ses/iyi.wav", "=v2/ses/iyi.wav");
        break;
    case Bad::SchoolData:
        UpdateRelease::write(r.programDir() + "/Data/pelmora.db", "okulun verisi");
        edit(";raporlar/yeni/karne.txt", ";Data\\pelmora.db");
        break;
    case Bad::SettingsBesideProgram:
        UpdateRelease::write(r.programDir() + "/guncelleme.ini", "[Guncelleme]\r\n");
        edit(";raporlar/yeni/karne.txt", ";Guncelleme.ini");
        break;
    case Bad::VersionFileEntry:
        edit(";raporlar/yeni/karne.txt", ";pelmoralise.xml");
        break;
    case Bad::EntryBeyondTheLimit:
    case Bad::MoreEntriesThanTheLimit: {
        // Entries a reader that stops at the limit would silently leave out.
        const QByteArray copy = manifest.mid(manifest.indexOf("Dosya1="));
        // Dosya1's value follows its seven-character key "Dosya1=". Its hash is the 64 characters
        // after the same key in the Hashes section.
        const QByteArray entry = copy.left(copy.indexOf("\r\n")).mid(7);
        const QByteArray hashes = manifest.mid(manifest.indexOf("[Hashes]"));
        const qsizetype hashAt = hashes.indexOf("Dosya1=") + 7;
        const QByteArray hash = hashes.mid(hashAt, 64);
        // EntryBeyondTheLimit adds one entry, numbered 5000. MoreEntriesThanTheLimit adds entries
        // 5 to 5000, 4996 of them.
        const int from = bad == Bad::EntryBeyondTheLimit ? 5000 : 5;
        QByteArray files, sums;
        for (int i = from; i <= 5000; ++i) {
            const QByteArray key = "Dosya" + QByteArray::number(i) + "=";
            // Each copy keeps Dosya1's remote path and the ';', but gets its own local file
            // kopya/<n>.txt.
            files += key + entry.left(entry.indexOf(';') + 1) + "kopya/" + QByteArray::number(i) +
                     ".txt\r\n";
            sums += key + hash + "\r\n";
        }
        // New entries go at the end of the Files section, and their hashes at the start of the
        // Hashes section.
        manifest.replace("\r\n[Hashes]\r\n", files + "\r\n[Hashes]\r\n" + sums);
        r.replaceManifest(manifest);
        break;
    }
    case Bad::SilentManifest:
        r.server().setFault("/pelmora/pelmoralise.xml", Fault::Silent);
        break;
    case Bad::SilentFile:
        r.server().setFault(v2 + "pelmoralise", Fault::Silent);
        break;
    case Bad::ResetMidFile:
        r.server().setFault(v2 + "buyuk.bin", Fault::Reset);
        break;
    case Bad::MissingFile:
        QFile::remove(r.siteDir() + "/v2/ses/iyi.wav");
        break;
    }
    const auto before = UpdateRelease::snapshot(r.programDir());
    const auto outsideBefore = UpdateRelease::snapshot(outside);

    // Build 1 is older than the published 2. The 500 ms silence timeout lets the Silent cases fail
    // well within the wait.
    UpdateSession session(r.config(1, 500));
    QCOMPARE(runCheck(session), check);
    if (check == Check::Available) {
        QCOMPARE(runInstall(session), Install::Failed);
        QVERIFY(!session.error().isEmpty());
    } else {
        // The check must have finished rather than stopped midway, and install() must then change
        // nothing.
        QVERIFY(session.status() != UpdateSession::checkingText());
        session.install();
    }
    // Both folders are unchanged and nothing was launched, so no partial or temporary files were
    // left behind.
    QCOMPARE(UpdateRelease::snapshot(r.programDir()), before);
    QCOMPARE(UpdateRelease::snapshot(outside), outsideBefore);
    QVERIFY(r.launched().isEmpty());
}

// The old program is kept until the new one has started; the new one's check removes it.
void TestUpdateSession::nextCheckRemovesTheOldProgram() {
    UpdateRelease r;
    QVERIFY(r.publish(2));
    // The first session replaces the executable and keeps the old one as .BAK.
    UpdateSession first(r.config(1));
    QCOMPARE(runCheck(first), Check::Available);
    QCOMPARE(runInstall(first), Install::Restarted);
    QVERIFY(QFileInfo::exists(ProgramReplacer::backupPath(r.executable())));

    // A second session with build 2 stands for the restarted program. Its check finds nothing new
    // and deletes the backup.
    UpdateSession restarted(r.config(2));
    QCOMPARE(runCheck(restarted), Check::UpToDate);
    QVERIFY(!QFileInfo::exists(ProgramReplacer::backupPath(r.executable())));
    QCOMPARE(UpdateRelease::read(r.executable()), QByteArray("yeni program"));
}

QTEST_GUILESS_MAIN(TestUpdateSession)
#include "tst_UpdateSession.moc"
