/*
 * Tests BackupArchiver on temporary folder trees and checks its archives with the external unzip
 * tool. The tests cover four things. Every file except the archive itself and the excluded kinds
 * must be stored and must unzip byte for byte, wherever the archive lies. Replaced files must
 * carry the given copy's contents. A progress callback must be able to cancel without leaving an
 * archive behind. An unwritable target must throw with a message. Helpers write a sample tree and
 * read any tree back into a map from relative path to bytes, so a whole tree is compared with one
 * equality.
 */
#include "BackupArchiver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace {

using Files = std::map<QString, QByteArray>;

// The sample covers a 70000-byte binary database filled from its byte index, a nested folder whose
// names contain spaces and Turkish letters, a hidden dot file and an empty file. These are the
// cases an archiver could easily drop or garble.
Files sampleFiles() {
    QByteArray database(70000, '\0');
    for (int i = 0; i < database.size(); ++i)
        database[i] = char((i * 131) % 251);
    return {
        {QStringLiteral("Data/pelmora.db"), database},
        {QStringLiteral("ses/iyi.wav"), QByteArray("RIFF....WAVEfmt ")},
        {QStringLiteral("pelmoralise.xml"), QByteArray("[Update]\nVersiyon=000000042\n")},
        {QStringLiteral("form/alt klasör/ÖĞRENCİ listesi.txt"), QByteArray("Çağla Işık\n")},
        {QStringLiteral(".gizli"), QByteArray("hidden")},
        {QStringLiteral("bos.txt"), QByteArray()},
    };
}

// Parent folders are created first. ASSERT_TRUE inside a void helper only returns from the helper,
// so a failed open marks the test failed while the caller keeps running.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

Files readTree(const QString& root) {
    Files files;
    // QDir::Hidden is needed for ".gizli" to be listed. Keys are made relative to root, so they
    // compare directly with sampleFiles().
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        files[QDir(root).relativeFilePath(path)] = f.readAll();
    }
    return files;
}

// Returns -1 after a 60-second timeout or an abnormal exit, and unzip's exit code otherwise.
// Standard output is captured only when a string is given.
int runUnzip(const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.start(QStringLiteral("unzip"), args);
    if (!p.waitForFinished(60000))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

struct Placement {
    const char* name;
    bool insideBase;       // archive written inside the folder being backed up
    const char* relative;  // archive path relative to its root folder
    bool oldArchiveExists; // an older archive already lies at that path
};

class BackupArchiverTest : public ::testing::TestWithParam<Placement> {};

TEST_P(BackupArchiverTest, ArchiveHoldsEveryFileButItselfAndUnzipsToTheSameContents) {
    const Placement placement = GetParam();
    QTemporaryDir base, outside, extracted;
    ASSERT_TRUE(base.isValid() && outside.isValid() && extracted.isValid());
    const Files files = sampleFiles();
    for (const auto& [name, bytes] : files)
        writeFile(base.filePath(name), bytes);

    // For the inside placements the archive lies in the tree being backed up, so collecting the
    // files must recognise the archive and skip it.
    const QString archive =
        (placement.insideBase ? base : outside).filePath(QString::fromUtf8(placement.relative));
    QDir().mkpath(QFileInfo(archive).absolutePath());
    // The older archive lies at the target path. It must be overwritten, and not stored as a
    // seventh file.
    if (placement.oldArchiveExists)
        writeFile(archive, QByteArray("an older backup that must be replaced"));

    const int stored = BackupArchiver(base.path(), archive).write();
    // Six is the sample's size, so any extra entry (the archive itself, an old archive) or any
    // missing one (the hidden or the empty file) fails here.
    EXPECT_EQ(stored, int(files.size()));

    QString testOutput;
    // unzip -t checks the archive's integrity first; its output is printed on failure to show
    // which entry is broken.
    ASSERT_EQ(runUnzip({QStringLiteral("-t"), archive}, &testOutput), 0)
        << testOutput.toStdString();
    ASSERT_EQ(runUnzip({QStringLiteral("-q"), archive, QStringLiteral("-d"), extracted.path()}), 0);
    EXPECT_EQ(readTree(extracted.path()), files);
    // Checked apart from the map comparison so that a lost database is named directly in the
    // failure.
    EXPECT_TRUE(QFile::exists(extracted.filePath(QStringLiteral("Data/pelmora.db"))));
}

INSTANTIATE_TEST_SUITE_P(
    Placements, BackupArchiverTest,
    ::testing::Values(Placement{"outside", false, "yedek.zip", false},
                      Placement{"insideBase", true, "yedek.zip", false},
                      Placement{"insideSubfolder", true, "yedekler/2026/yedek.zip", false},
                      Placement{"replacesOlderArchiveInside", true, "yedek.zip", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The target path runs through a symbolic link to "real", while the existing archive is found
// under "real" itself. Both names must resolve to the same file for it to be excluded.
TEST(BackupArchiver, ArchiveReachedThroughALinkIsStillLeftOut) {
    QTemporaryDir base;
    writeFile(base.filePath(QStringLiteral("a.txt")), "a");
    QDir(base.path()).mkdir(QStringLiteral("real"));
    ASSERT_TRUE(
        QFile::link(base.filePath(QStringLiteral("real")), base.filePath(QStringLiteral("link"))));
    // The same folder named two ways: the archive must still be recognised.
    writeFile(base.filePath(QStringLiteral("real/yedek.zip")), "old");
    const QStringList files =
        BackupArchiver(base.path(), base.filePath(QStringLiteral("link/yedek.zip"))).collectFiles();
    // Only a.txt remains: the archive reached through "real" is not listed, and neither is the
    // link's copy of it.
    EXPECT_EQ(files, QStringList({QStringLiteral("a.txt")}));
}

// Old backups, the program's binaries and the database's transient files stay out; the
// database is stored from the consistent copy it was given.
TEST(BackupArchiver, KeepsTheSchoolsFilesAndTheDatabaseCopyOnly) {
    QTemporaryDir base, outside, extracted;
    Files files = sampleFiles();
    // The left-out files cover archives whose suffix is in upper case, Windows and Linux binaries
    // and libraries, a .BAK copy, and the database's -wal and -shm files. The bare "pelmoralise"
    // is left out only through setExcluded().
    const Files left = {{QStringLiteral("eski yedek.ZIP"), "zip"},
                        {QStringLiteral("pelmoralise.exe"), "MZ"},
                        {QStringLiteral("pelmoralise.BAK"), "MZ"},
                        {QStringLiteral("Qt6Core.dll"), "MZ"},
                        {QStringLiteral("lib/libQt6Core.so.6"), "ELF"},
                        {QStringLiteral("platforms/libqxcb.so"), "ELF"},
                        {QStringLiteral("pelmoralise"), "ELF"},
                        {QStringLiteral("Data/pelmora.db-wal"), "log"},
                        {QStringLiteral("Data/pelmora.db-shm"), "index"}};
    for (const auto& [name, bytes] : files)
        writeFile(base.filePath(name), bytes);
    for (const auto& [name, bytes] : left)
        writeFile(base.filePath(name), bytes);
    const QString copy = outside.filePath(QStringLiteral("kopya.db"));
    writeFile(copy, "consistent copy");

    const QString archive = outside.filePath(QStringLiteral("yedek.zip"));
    BackupArchiver archiver(base.path(), archive);
    archiver.setExcluded({QStringLiteral("pelmoralise")});
    // The archive entry Data/pelmora.db takes its bytes from copy, and not from the live file in
    // the folder.
    archiver.replaceFile(QStringLiteral("Data/pelmora.db"), copy);
    QList<double> seen;
    // A callback that returns true lets the write go on; every reported fraction is collected.
    archiver.setProgress([&seen](double done) {
        seen << done;
        return true;
    });
    // The count is still the sample's six, so none of the nine left-out files was stored; the
    // replaced database counts once.
    EXPECT_EQ(archiver.write(), int(files.size()));
    ASSERT_EQ(runUnzip({QStringLiteral("-q"), archive, QStringLiteral("-d"), extracted.path()}), 0);
    files[QStringLiteral("Data/pelmora.db")] = "consistent copy";
    EXPECT_EQ(readTree(extracted.path()), files);
    ASSERT_FALSE(seen.isEmpty());
    // The last report is exactly 1.0, so a progress bar fed from it ends full.
    EXPECT_DOUBLE_EQ(seen.last(), 1.0);
}

// On a server the data folder holds only its connection setting and log: the database's
// snapshot is archived where the folder's own file would lie, so the backup unzips to a
// data folder as one taken from the file does.
TEST(BackupArchiver, AServersSnapshotStandsWhereTheFolderHasNoDatabase) {
    QTemporaryDir base, outside, extracted;
    Files files = {{QStringLiteral("Data/baglanti.ini"), "host=10.0.0.5"},
                   {QStringLiteral("Data/pelmora.log"), "log"}};
    for (const auto& [name, bytes] : files)
        writeFile(base.filePath(name), bytes);
    const QString copy = outside.filePath(QStringLiteral("kopya.db"));
    writeFile(copy, "server snapshot");
    const QString archive = outside.filePath(QStringLiteral("yedek.zip"));
    BackupArchiver archiver(base.path(), archive);
    archiver.replaceFile(QStringLiteral("Data/pelmora.db"), copy);
    // A name that would unzip outside the folder is never added.
    archiver.replaceFile(QStringLiteral("../disari.db"), copy);
    // Three entries: the two files in the folder plus the snapshot under Data/pelmora.db. The
    // "../disari.db" name is not counted.
    EXPECT_EQ(archiver.write(), 3);
    ASSERT_EQ(runUnzip({QStringLiteral("-q"), archive, QStringLiteral("-d"), extracted.path()}), 0);
    files[QStringLiteral("Data/pelmora.db")] = "server snapshot";
    EXPECT_EQ(readTree(extracted.path()), files);
}

TEST(BackupArchiver, CancelledFromTheProgressLeavesNoArchive) {
    QTemporaryDir base, outside;
    for (const auto& [name, bytes] : sampleFiles())
        writeFile(base.filePath(name), bytes);
    const QString archive = outside.filePath(QStringLiteral("yedek.zip"));
    BackupArchiver archiver(base.path(), archive);
    // Returning false on the first report cancels; write() then throws Cancelled, and the partly
    // written archive must be gone.
    archiver.setProgress([](double) { return false; });
    EXPECT_THROW(archiver.write(), BackupArchiver::Cancelled);
    EXPECT_FALSE(QFile::exists(archive));
}

TEST(BackupArchiver, UnwritableTargetThrowsReadableError) {
    QTemporaryDir base;
    writeFile(base.filePath(QStringLiteral("a.txt")), "a");
    try {
        // The target's parent folders do not exist, and write() must throw without creating them.
        BackupArchiver(base.path(), base.filePath(QStringLiteral("yok/olmayan/klasor/y.zip")))
            .write();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // Only a non-empty message is required, so the user is shown something readable.
        EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
    }
}

} // namespace
