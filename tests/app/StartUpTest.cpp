/*
 * Qt tests for the StartUp checks that run before the main window: reading the installed build
 * from the version file in the program folder, building the update configuration from it, probing
 * a folder for write access and the text shown when that access is missing. Each test that reads a
 * version file creates a ScriptedDialogService, so it can count the error dialogs StartUp raised.
 * The build cases come as rows from installedBuildNumber_data through QFETCH, and each row runs as
 * its own case.
 */
#include "StartUp.h"

#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so any Qt warning a case did not expect
    // fails that case.
    void init() { failOnUnexpectedQtWarnings(); }
    void installedBuildNumber_data();
    void installedBuildNumber();
    void programFilesAreFoundThroughTheProgramFolder();
    void writeProbe();
    void noWriteAccessMessageKeepsItsLines();
};

void TestStartUp::installedBuildNumber_data() {
    QTest::addColumn<QByteArray>("contents"); // empty: no file
    QTest::addColumn<int>("build");
    QTest::addColumn<bool>("errorShown");
    // The build is characters 10 to 18 of the second line: after the nine characters of Versiyon=
    // come 000000042, which reads as 42.
    QTest::newRow("digits in 10..18")
        << QByteArray("[Update]\nVersiyon=000000042\n") << 42 << false;
    // A missing file is no error: build 0, no dialog, and readable comes back true.
    QTest::newRow("no file") << QByteArray() << 0 << false;
    // Vers leaves the second line shorter than the field, so the read fails, one error dialog
    // appears and the build falls back to 0.
    QTest::newRow("short line") << QByteArray("[Update]\nVers\n") << 0 << true;
    // The x inside the nine characters makes the field no number, which takes the same error path
    // as the short line.
    QTest::newRow("not a number") << QByteArray("[Update]\nVersiyon=0000x0042\n") << 0 << true;
}

void TestStartUp::installedBuildNumber() {
    QFETCH(QByteArray, contents);
    QFETCH(int, build);
    QFETCH(bool, errorShown);
    ScriptedDialogService dialogs;
    QTemporaryDir dir;
    if (!contents.isEmpty()) {
        QFile f(dir.filePath(QStringLiteral("pelmoralise.xml")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    // Starts false, so the check below proves installedBuild sets it to true on success instead of
    // leaving it untouched.
    bool readable = false;
    QCOMPARE(StartUp::installedBuild(dir.path(), &readable), build);
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), errorShown ? 1 : 0);
    QCOMPARE(readable, !errorShown); // an unreadable file skips the update check
}

void TestStartUp::programFilesAreFoundThroughTheProgramFolder() {
    // Started from another folder, the program reads and later writes its installed version
    // in its own folder: nothing lands in the current folder, no release installs twice.
    ScriptedDialogService dialogs;
    QTemporaryDir program;
    QTemporaryDir elsewhere;
    QFile f(program.filePath(QStringLiteral("pelmoralise.xml")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // CRLF line endings must still give 42.
    f.write("[Update]\r\nVersiyon=000000042\r\n");
    f.close();
    // The current folder is put back before any QCOMPARE, because a failing comparison returns
    // from the test and would leave later tests in the other folder.
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    bool readable = false;
    const int build = StartUp::installedBuild(program.path() + QLatin1Char('/'), &readable);
    const UpdateConfig config = StartUp::updateConfig(
        program.path() + QLatin1Char('/'), program.filePath(QStringLiteral("pelmoralise")), build);
    QDir::setCurrent(saved);
    QCOMPARE(build, 42);
    QVERIFY(readable);
    // Comparing absolute paths shows versionFile points into program, not at a file of the same
    // name in the current folder.
    QCOMPARE(QFileInfo(config.versionFile).absoluteFilePath(),
             QFileInfo(f.fileName()).absoluteFilePath());
    QCOMPARE(config.installedBuild, 42);
}

void TestStartUp::writeProbe() {
    QTemporaryDir dir;
    QVERIFY(StartUp::canWrite(dir.path()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList()); // the probe leaves nothing behind
    // A path two levels below the temporary folder that was never created must count as not
    // writable.
    QVERIFY(!StartUp::canWrite(dir.filePath(QStringLiteral("olmayan/klasor"))));
}

void TestStartUp::noWriteAccessMessageKeepsItsLines() {
    // The message is split on newline characters, so these checks fix both the number of lines and
    // where the breaks fall.
    const QStringList lines = StartUp::noWriteAccessMessage().split('\n');
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.at(0), QStringLiteral("İşletim Sistemizdeki Yetki Kısıtlaması Nedeniyle"));
    QCOMPARE(lines.at(4), QString(52, QLatin1Char('-')));
    QCOMPARE(lines.at(8), QStringLiteral("seçeneğini işaretleyip Tamam butonuna tıklayınız."));
}

QTEST_MAIN(TestStartUp)
#include "StartUpTest.moc"
