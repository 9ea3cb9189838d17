// The KTT batch reader as a school runs it: two stations (two omr-read processes) reading the
// same pile of sheets into one exam, and bad files among the good ones.

#include "ConnectionSettings.h"
#include "Database.h"
#include "DatabaseErrorText.h"
#include "FamilyBatch.h"
#include "KttBatchReader.h"
#include "KttExam.h"
#include "KttFilters.h"
#include "KttSheetScorer.h"
#include "KttTestData.h"
#include "Query.h"
#include "TDM.h"
#include "TestEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <opencv2/imgproc.hpp>
#include <sys/stat.h>

using namespace ktttest;

namespace {

// Tests the KTT batch reader end to end, the way several stations use it on one exam. The fixture
// gives each test its own temporary data folder holding one exam. Tests add students in one
// transaction, render synthetic sheet pictures into that folder, and then run the omr-read
// executable as a child process, or call KttBatchReader::main or parse in process. Each test
// checks the JSON lines the batch prints on stdout, with "file", "stored", "failure" and "reason",
// along with its stderr text. Each also counts SnvSonuc rows through a fresh TDM. Server cases
// need PELMORA_TEST_PG and TestEngine::onServer, and are skipped or reduced without them.
const QString kLesson = QStringLiteral("Matematik");
const QString kExam = QStringLiteral("KTT1");
// One letter per question of the 25-question sheet. The same string is the exam's key in SetUp and
// the answers drawn on every rendered sheet.
const QString kKey = QStringLiteral("ABCDEABCDEABCDEABCDEABCDE");

// A clean 640 x 480 picture of a filled 25-question sheet: rendered, not photographed, so
// hundreds of them are made in a moment.
cv::Mat sheetPicture(int number) {
    // The sheet is rendered at 0.75, resized to 440 pixels high and centred on a 640 x 480 grey
    // frame, 20 pixels from the top. For example, a render 880 rows high gives scale 0.5. The
    // resized sheet must stay at most 640 wide, or the target rectangle falls outside the frame.
    const SheetRenderer renderer(SheetRenderer::Sheet::Ktt25);
    const QImage image =
        renderer
            .render(0.75, content(SheetRenderer::Sheet::Ktt25, {number, QLatin1Char('A'), kKey}))
            .convertToFormat(QImage::Format_RGB888);
    // rgb borrows the QImage's pixels without copying, so it is valid only while image lives.
    // resize writes a new buffer, so the returned frame no longer refers to image. bytesPerLine is
    // passed as the step because QImage rows may be padded beyond width * 3.
    const cv::Mat rgb(image.height(), image.width(), CV_8UC3, const_cast<uchar*>(image.constBits()),
                      std::size_t(image.bytesPerLine()));
    cv::Mat frame(480, 640, CV_8UC3, cv::Scalar::all(60));
    cv::Mat small;
    const double scale = 440.0 / rgb.rows;
    cv::resize(rgb, small, cv::Size(), scale, scale, cv::INTER_AREA);
    // cv::imwrite and cv::imencode take BGR order, while the QImage was RGB888.
    cv::cvtColor(small, small, cv::COLOR_RGB2BGR);
    small.copyTo(frame(cv::Rect((640 - small.cols) / 2, 20, small.cols, small.rows)));
    return frame;
}

class KttBatchReliability : public ::testing::Test {
protected:
    // prepareDataFolder may fail or skip the test. SetUp must stop then, or TDM would open a
    // folder that was never prepared.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        TestEngine::prepareDataFolder(dataDir());
        if (HasFatalFailure() || IsSkipped())
            return;
        // The TDM is closed at the end of SetUp, so every later helper and child process opens its
        // own connection.
        TDM dm(dataDir());
        ASSERT_TRUE(dm.startupError().isEmpty()) << dm.startupError().toStdString();
        addExam(dm, kLesson, kExam, kKey);
    }
    QString dataDir() const { return m_dir.filePath(QStringLiteral("Data")); }
    // Students are numbered 1..count in class 10, branch A. These are the numbers writePicture
    // draws on the sheets, so sheet n belongs to student n. The single transaction makes the many
    // inserts one commit.
    void addStudents(int count) {
        TDM dm(dataDir());
        dm.database()->transaction();
        for (int no = 1; no <= count; ++no)
            addStudent(dm, {no, QStringLiteral("10"), QStringLiteral("A"),
                            QStringLiteral("AD%1").arg(no), QStringLiteral("SOYAD")});
        dm.database()->commit();
    }
    // The number is padded to four digits, so 7 gives s0007.png. The result of imwrite is not
    // checked here; a bad file would show up as a read failure in the test.
    QString writePicture(int number) {
        const QString path =
            m_dir.filePath(QStringLiteral("s%1.png").arg(number, 4, 10, QLatin1Char('0')));
        cv::imwrite(path.toStdString(), sheetPicture(number));
        return path;
    }
    // EXPECT lets the test go on if the open fails. The QFile closes and flushes when it leaves
    // scope, before the path is handed to the reader.
    QString writeBytes(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A new TDM on each call, so the count sees rows committed by the child processes that have
    // already exited.
    int scalar(const QString& sql) {
        TDM dm(dataDir());
        return dm.database()->scalar(sql).toInt();
    }
    // "--" ends the options, so every path after it is taken as a file. This holds even for a name
    // that begins with "--", as the bad-files and argument tests rely on.
    QStringList batchArgs(const QStringList& files) const {
        return QStringList{
                   QStringLiteral("--data"), dataDir(), QStringLiteral("--ktt"), kLesson, kExam,
                   QStringLiteral("--")} +
               files;
    }
    QTemporaryDir m_dir;
};

// Three hundred sheets go to two processes in the same order, so both try to store each student
// close together. Each station must report every one of its 300 lines as stored. Together the
// three counts prove no duplicate row: total rows, distinct OgrNo and distinct REF all equal 300.
TEST_F(KttBatchReliability, TwoStationsReadingTheSamePileLeaveOneRowPerStudent) {
    constexpr int kStudents = 300;
    addStudents(kStudents);
    QStringList files;
    for (int no = 1; no <= kStudents; ++no)
        files << writePicture(no);

    // Same files in the same order: both stations meet every student at about the same moment.
    QProcess first, second;
    for (QProcess* p : {&first, &second}) {
        p->setProgram(QStringLiteral(OMR_READ_EXE));
        p->setArguments(batchArgs(files));
        p->start();
    }
    for (QProcess* p : {&first, &second}) {
        // A five-minute limit, for the whole batch of 300 sheets.
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // trimmed() drops the final newline, so split gives exactly one element per printed line
        // and no empty last one.
        const QList<QByteArray> lines = p->readAllStandardOutput().trimmed().split('\n');
        ASSERT_EQ(lines.size(), kStudents);
        int stored = 0;
        for (const QByteArray& line : lines)
            stored += QJsonDocument::fromJson(line).object()[QStringLiteral("stored")].toBool();
        EXPECT_EQ(stored, kStudents);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc")), kStudents);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT OgrNo) FROM SnvSonuc")), kStudents);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT REF) FROM SnvSonuc")), kStudents);
}

// Exam day at four desks: each station reads its own pile, and neighbouring piles overlap
// (a sheet read again at the next desk). Every station finishes, one row per student.
TEST_F(KttBatchReliability, FourStationsOnOverlappingPilesLeaveOneRowPerStudent) {
    // Station s takes 100 files starting at s * 50, wrapping modulo 200. For example, station 3
    // gets sheets 150..199 and then 0..49. Each sheet therefore lies in exactly two piles, and
    // every station must report all 100 of its files as stored.
    constexpr int kStudents = 200;
    constexpr int kStations = 4;
    constexpr int kPile = 100; // each sheet lies in two piles
    addStudents(kStudents);
    QStringList files;
    for (int no = 1; no <= kStudents; ++no)
        files << writePicture(no);
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int s = 0; s < kStations; ++s) {
        QStringList pile;
        for (int i = 0; i < kPile; ++i)
            pile << files[(s * (kStudents / kStations) + i) % kStudents];
        stations.push_back(std::make_unique<QProcess>());
        stations.back()->setProgram(QStringLiteral(OMR_READ_EXE));
        stations.back()->setArguments(batchArgs(pile));
        stations.back()->start();
    }
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        int stored = 0;
        for (const QByteArray& line : p->readAllStandardOutput().trimmed().split('\n'))
            stored += QJsonDocument::fromJson(line).object()[QStringLiteral("stored")].toBool();
        EXPECT_EQ(stored, kPile);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc")), kStudents);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT OgrNo) FROM SnvSonuc")), kStudents);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT REF) FROM SnvSonuc")), kStudents);
}

// One file of each kind the reader must turn away, in a fixed order, then one good sheet last. The
// codes list follows the same order line by line, and the empty code marks the only file expected
// to be stored.
TEST_F(KttBatchReliability, BadFilesGetTheirReasonAndTheBatchGoesOn) {
    addStudents(3);
    const QString good = writePicture(2);
    QByteArray jpg;
    {
        std::vector<uchar> buf;
        cv::imencode(".jpg", sheetPicture(3), buf);
        // The JPEG bytes are kept in memory so that only the first half of them is written as
        // cut.jpg.
        jpg = QByteArray(reinterpret_cast<const char*>(buf.data()), qsizetype(buf.size()));
    }
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.png"));
    // Nothing ever writes to this pipe, so a plain open for reading would block. The expected
    // not-regular-file code shows the pipe is turned away by its type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // IHDR claiming 32000 x 32000 pixels in a file of a few dozen bytes.
    QByteArray bomb("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x7D\0\0\0\x7D\0\x08\x02\0\0\0\0\0\0\0",
                    33);
    // Both literals contain NUL bytes, so their lengths are passed explicitly; a const char*
    // constructor would stop at the first NUL.
    bomb += QByteArray("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    const QStringList files = {m_dir.filePath(QStringLiteral("none.png")),
                               fifo,
                               QStringLiteral("/dev/zero"),
                               writeBytes(QStringLiteral("bomb.png"), bomb),
                               writeBytes(QStringLiteral("cut.jpg"), jpg.left(jpg.size() / 2)),
                               writeBytes(QStringLiteral("--notes.png"), "not a picture"),
                               good};
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // With failures among the files, main must still print a line for each file and return 1.
    EXPECT_EQ(KttBatchReader::main(batchArgs(files), out, err), 1) << errText.toStdString();
    const QStringList lines = outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), files.size()) << outText.toStdString();
    const QStringList codes = {"missing",   "not-regular-file", "not-regular-file", "too-large",
                               "truncated", "not-picture",      QString()};
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        EXPECT_EQ(o[QStringLiteral("file")].toString(), files[i]);
        EXPECT_EQ(o[QStringLiteral("failure")].toString(), codes[i]) << lines[i].toStdString();
        EXPECT_EQ(o[QStringLiteral("stored")].toBool(), codes[i].isEmpty());
        if (!codes[i].isEmpty()) {
            EXPECT_FALSE(o[QStringLiteral("reason")].toString().isEmpty());
        }
    }
    // The reasons must come from the reader's own texts; OpenCV's message must not reach the user.
    EXPECT_FALSE(errText.contains(QStringLiteral("imread"))); // no OpenCV text among ours
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc")), 1);
}

// A transaction held open from another connection plays a station in the middle of its write. The
// batch must wait and retry until the lock is released, not give up.
TEST_F(KttBatchReliability, AStationHoldingTheLockIsWaitedForNotGivenUpOn) {
    addStudents(2);
    const QString good = writePicture(1);
    TDM other(dataDir());
    other.database()->transaction(); // another station in the middle of its write
    QProcess batch;
    batch.setProgram(QStringLiteral(OMR_READ_EXE));
    batch.setArguments(batchArgs({good}));
    batch.start();
    ASSERT_TRUE(batch.waitForStarted());
    // The batch has met the lock once it says so; then the other station finishes.
    QByteArray said;
    // Commit only after the batch has printed its busy message, or has exited. Committing earlier
    // could free the lock before the batch ever meets it, and the retry path would go untested.
    while (!said.contains("Veritabanı meşgul") && batch.state() == QProcess::Running) {
        batch.waitForReadyRead(200);
        said += batch.readAllStandardError();
    }
    other.database()->commit();
    ASSERT_TRUE(batch.waitForFinished(60000));
    // Collect whatever stderr arrived after the loop too, since the message check covers the whole
    // output.
    said += batch.readAllStandardError();
    EXPECT_TRUE(said.contains("Veritabanı meşgul, tekrar deneniyor…")) << said.toStdString();
    EXPECT_EQ(batch.exitCode(), 0) << said.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc")), 1);
}

// A lock that never comes free: the first file waits the whole time, the batch then stops
// and names the files it did not read, instead of each file waiting as long again.
TEST_F(KttBatchReliability, AStuckLockStopsTheBatchAfterOneFullWaitAndNamesTheFilesLeft) {
    addStudents(3);
    const QStringList files = {writePicture(1), writePicture(2), writePicture(3)};
    TDM other(dataDir());
    other.database()->transaction(); // a station that hangs in the middle of its write
    QProcess batch;
    batch.setProgram(QStringLiteral(OMR_READ_EXE));
    batch.setArguments(batchArgs(files));
    batch.start();
    ASSERT_TRUE(batch.waitForFinished(150000));
    // Rollback comes only after the batch has ended, so the lock is held for its whole run and
    // none of its rows can appear.
    other.database()->rollback();
    const QByteArray said = batch.readAllStandardError();
    EXPECT_EQ(batch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(batch.exitCode(), 1) << said.toStdString();
    const QList<QByteArray> lines = batch.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), files.size());
    // The first file waits and fails as database-busy. The files after it are not tried, and fail
    // as not-read.
    const char* failures[] = {"database-busy", "not-read", "not-read"};
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines[i]).object();
        EXPECT_EQ(o[QStringLiteral("file")].toString(), files[i]);
        EXPECT_FALSE(o[QStringLiteral("stored")].toBool());
        EXPECT_EQ(o[QStringLiteral("failure")].toString(), QLatin1String(failures[i]))
            << lines[i].toStdString();
    }
    EXPECT_EQ(QJsonDocument::fromJson(lines[1]).object()[QStringLiteral("reason")].toString(),
              QStringLiteral("okunmadı: veritabanı meşgul"));
    // Each unread file is named on stderr with its path followed by the not-read reason, so the
    // user can see which sheets to read again.
    for (const QString& file : files.mid(1))
        EXPECT_TRUE(QString::fromUtf8(said).contains(
            file + QStringLiteral(": okunmadı: veritabanı meşgul")))
            << said.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc")), 0);
}

// A Latin-5 name from an old USB stick, given on the command line as its bytes, is read and
// stored under every locale a school's machine may run with, and shown with "\xNN".
TEST_F(KttBatchReliability, ANameThatIsNotUtf8IsReadUnderEveryLocale) {
    addStudents(1);
    const QString utf8Name = writePicture(1);
    // The name on disk is raw non-UTF-8 bytes, made by renaming a good picture, so the sheet
    // itself is readable.
    const QByteArray latin = QFile::encodeName(m_dir.path()) + "/\xE7\xF6z\xFCm.png";
    ASSERT_EQ(::rename(QFile::encodeName(utf8Name).constData(), latin.constData()), 0);
    for (const char* locale : {"C", "C.UTF-8", "POSIX"}) {
        QProcess batch;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        batch.setProcessEnvironment(env);
        // The shell hands the name over byte for byte; QProcess would make UTF-8 of it.
        batch.setProgram(QStringLiteral("/bin/sh"));
        // The script's positional parameters map to the arguments that follow it: $0 is the
        // executable, $1 the data folder, $2 the lesson, $3 the exam and $4 the directory. The
        // printf octal escapes \347, \366 and \374 give the same bytes 0xE7, 0xF6 and 0xFC as the
        // name at rename. exec makes the batch's exit code the one QProcess sees.
        batch.setArguments({QStringLiteral("-c"),
                            QStringLiteral("exec \"$0\" --data \"$1\" --ktt \"$2\" \"$3\" -- "
                                           "\"$4/$(printf '\\347\\366z\\374m.png')\""),
                            QStringLiteral(OMR_READ_EXE), dataDir(), kLesson, kExam, m_dir.path()});
        batch.start();
        ASSERT_TRUE(batch.waitForFinished(60000));
        const QByteArray said = batch.readAllStandardError();
        EXPECT_EQ(batch.exitCode(), 0) << locale << ": " << said.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(batch.readAllStandardOutput()).object();
        EXPECT_TRUE(o[QStringLiteral("stored")].toBool()) << locale;
        // In the JSON "file" field, each byte that is not valid UTF-8 appears as a backslash, x
        // and two hex digits. The doubled backslashes in the literal stand for one.
        EXPECT_EQ(o[QStringLiteral("file")].toString(),
                  m_dir.path() + QStringLiteral("/\\xE7\\xF6z\\xFCm.png"))
            << locale;
    }
    // Three runs under three locales leave a single row, so the later runs overwrite the first.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc")), 1);
}

// A student who moved to another branch after the first read: the result is found by lesson,
// exam and student wherever the results' filter looks, and overwritten, not stored twice.
TEST_F(KttBatchReliability, AResultIsFoundOutsideTheResultsFilterAndOverwritten) {
    addStudents(1);
    TDM dm(dataDir());
    // Dereferencing is sound only because SetUp added this exam.
    const KttExam exam = *KttExam::find(dm, kLesson, kExam);
    KttSheetScorer scorer(dm);
    // The first store creates the row, so appended is true. The row is stored under branch A,
    // where the student is at this point.
    ASSERT_TRUE(scorer.store(QStringLiteral("1"), QStringLiteral("A"), kKey, exam).appended);
    Table& students = *dm.TOgrenci();
    ASSERT_TRUE(students.locate(QStringLiteral("OgrNo"), {1}));
    students.edit();
    students.setValue(QStringLiteral("Sube"), QStringLiteral("B"));
    students.post();
    // The results table is now filtered to branch B, as a grid for that branch would be. The
    // existing row, still under A, is outside it.
    dm.TSnvSonuc()->setFilter(
        KttFilters::branchResults(kLesson, kExam, QStringLiteral("B"), QStringLiteral("10")));
    dm.TSnvSonuc()->setFiltered(true);
    ASSERT_EQ(dm.TSnvSonuc()->recordCount(), 0); // the first result is under branch A

    // The second store must find the row by lesson, exam and student, even though the filter hides
    // it. It must overwrite that row (appended false) rather than add a second one.
    const KttStoreResult again = scorer.store(QStringLiteral("1"), QStringLiteral("A"), kKey, exam);
    EXPECT_EQ(again.status, KttStoreResult::Status::Stored);
    EXPECT_FALSE(again.appended);
    EXPECT_EQ(dm.database()->scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc")).toInt(), 1);
    EXPECT_EQ(dm.database()->scalar(QStringLiteral("SELECT Sube FROM SnvSonuc")).toString(),
              QStringLiteral("B"));
    // The grid of branch B shows it now, as the current record.
    EXPECT_EQ(dm.TSnvSonuc()->recordCount(), 1);
    EXPECT_EQ(dm.TSnvSonuc()->asInteger(QStringLiteral("OgrNo")), 1);
}

// A station that cannot use the server: the batch says why in the user's sentence, stops with
// a non-zero status and writes nothing. The cases after the first need the test server.
TEST_F(KttBatchReliability, AServerThatCannotBeUsedIsNamedAndNothingIsWritten) {
    using Kind = DatabaseErrorText::Kind;
    // The URL from PELMORA_TEST_PG gives the host, port, user and database for the server cases.
    // When it is empty, only the first case runs.
    const QString testServer = qEnvironmentVariable("PELMORA_TEST_PG");
    const std::optional<ConnectionSettings> server =
        testServer.isEmpty() ? std::nullopt
                             : std::optional(ConnectionSettings::fromUrl(testServer));
    // Builds a URL on the test server's host and port with another user or database. It
    // dereferences server, so it is called only when onServer is true.
    auto at = [&](const QString& user, const QString& database) {
        return QStringLiteral("postgresql://%1@%2:%3/%4")
            .arg(user, server->host)
            .arg(server->port)
            .arg(database);
    };
    // The role with a known password is created only when a server is in use. It is dropped again
    // at the end of the test.
    const bool onServer = server && TestEngine::onServer();
    if (onServer) {
        TDM dm(dataDir());
        TestEngine::createPasswordRole(*dm.database(), QStringLiteral("Dogru-Parola1"));
    }
    struct Case {
        QString name;
        QString url;
        QByteArray password;
        Kind kind;
    };
    QList<Case> cases = {
        // Port 1 of this computer: nothing listens there.
        {QStringLiteral("server down"), QStringLiteral("postgresql://okul@127.0.0.1:1/pelmora"),
         QByteArray(), Kind::ServerDown},
    };
    if (onServer) {
        cases << Case{QStringLiteral("missing database"),
                      at(server->user, QStringLiteral("olmayan_veritabani")), QByteArray(),
                      Kind::NoSuchDatabase}
              << Case{QStringLiteral("wrong password"),
                      at(TestEngine::passwordRole(), server->database), QByteArray("Yanlis-Parola"),
                      Kind::LoginRefused}
              << Case{QStringLiteral("no password"),
                      at(TestEngine::passwordRole(), server->database), QByteArray(),
                      Kind::LoginRefused};
    }
    addStudents(2);
    const QString picture = writePicture(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QProcess batch;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An inherited PGPASSWORD could log in the no-password case, so it is removed and set only
        // when the case has one.
        env.remove(QStringLiteral("PGPASSWORD"));
        if (!c.password.isEmpty())
            env.insert(QStringLiteral("PGPASSWORD"), QString::fromUtf8(c.password));
        // No keychain for this run: a sealed password would be looked for here only.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        // With no session bus, no desktop keychain can supply a password either.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        batch.setProcessEnvironment(env);
        batch.setProgram(QStringLiteral(OMR_READ_EXE));
        // --database comes before the common arguments, so the batch targets the case's URL
        // instead of the data folder's own setting.
        batch.setArguments(QStringList{QStringLiteral("--database"), c.url} + batchArgs({picture}));
        batch.start();
        ASSERT_TRUE(batch.waitForFinished(120000));
        const QString said = QString::fromUtf8(batch.readAllStandardError());
        EXPECT_EQ(batch.exitStatus(), QProcess::NormalExit);
        // A non-zero status, the user sentence for the expected kind and an empty stdout are
        // required. An empty stdout means no file line at all, so the batch stops before reading
        // any sheet.
        EXPECT_NE(batch.exitCode(), 0);
        EXPECT_TRUE(said.contains(DatabaseErrorText::sentence(c.kind))) << said.toStdString();
        // The wrong password given in the environment must never be echoed back in the error text.
        EXPECT_FALSE(said.contains(QStringLiteral("Yanlis-Parola")));
        EXPECT_TRUE(batch.readAllStandardOutput().trimmed().isEmpty());
    }
    // None of the cases may have written to the local data.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc")), 0);
    if (onServer) {
        TDM dm(dataDir());
        TestEngine::dropPasswordRole(*dm.database());
    }
}

// The server goes away while a batch is storing (a restart ends every session): the batch
// says so, stops with status 1 and names the files it did not read; every result stored
// before is there whole, and running the same command again completes the exam.
TEST_F(KttBatchReliability, AServerLostInTheMiddleStopsTheBatchAndARerunCompletesIt) {
    if (!TestEngine::onServer())
        GTEST_SKIP() << "needs the test server";
    constexpr int kStudents = 60;
    addStudents(kStudents);
    QStringList files;
    for (int no = 1; no <= kStudents; ++no)
        files << writePicture(no);
    QProcess batch;
    batch.setProgram(QStringLiteral(OMR_READ_EXE));
    batch.setArguments(batchArgs(files));
    batch.start();
    ASSERT_TRUE(batch.waitForStarted());
    QByteArray lines;
    // stdout is read as it arrives and kept in lines, since readAll consumes it. The first five
    // results must be printed before the sessions are ended, so some rows are surely stored.
    while (lines.count('\n') < 5 && batch.state() == QProcess::Running) {
        batch.waitForReadyRead(200);
        lines += batch.readAllStandardOutput();
    }
    {
        // What a fast shutdown of the server does to each session.
        TDM admin(dataDir());
        // Ends every session named pelmora except this admin connection's own, which
        // pg_backend_pid() excludes.
        admin.database()->scalar(
            QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE "
                           "application_name = 'pelmora' AND pid <> pg_backend_pid()"));
    }
    ASSERT_TRUE(batch.waitForFinished(120000));
    lines += batch.readAllStandardOutput();
    const QString said = QString::fromUtf8(batch.readAllStandardError());
    EXPECT_EQ(batch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(batch.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(FamilyBatch::serverLostText())) << said.toStdString();
    const QList<QByteArray> out = lines.trimmed().split('\n');
    ASSERT_EQ(out.size(), kStudents);
    int stored = 0;
    int lost = 0;
    // Every stored line must come before the first failure. The first failure must be
    // server-unreachable and every one after it not-read, so the batch stops at the loss instead
    // of trying each remaining file.
    for (const QByteArray& line : out) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o[QStringLiteral("stored")].toBool()) {
            EXPECT_EQ(lost, 0) << "stored after the stop: " << line.toStdString();
            ++stored;
            continue;
        }
        const QString failure = o[QStringLiteral("failure")].toString();
        EXPECT_EQ(failure,
                  lost == 0 ? QStringLiteral("server-unreachable") : QStringLiteral("not-read"))
            << line.toStdString();
        ++lost;
    }
    ASSERT_GE(stored, 5);
    ASSERT_GT(lost, 0) << "the batch ended before the server went away";
    // Exactly the results the batch reported are there, each whole (its answers scored).
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc")), stored);
    // No row may be left half-written: each stored row has both its score and its answers.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc WHERE Puan IS NULL OR Cevap IS NULL")),
        0);

    // The same command run again on all 60 files must bring the table to one row per student,
    // overwriting the rows already there.
    QProcess rerun;
    rerun.setProgram(QStringLiteral(OMR_READ_EXE));
    rerun.setArguments(batchArgs(files));
    rerun.start();
    ASSERT_TRUE(rerun.waitForFinished(300000));
    EXPECT_EQ(rerun.exitCode(), 0) << rerun.readAllStandardError().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc")), kStudents);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT OgrNo) FROM SnvSonuc")), kStudents);
}

// Limits as the cases show: an exam code or lesson of 31 characters and a branch of 11 are
// refused, and parse's error says the maximum. A 30-character exam code passes, and a file after
// "--" is kept even though it looks like an option.
TEST(KttBatchArgumentsLength, ATextLongerThanItsFieldIsRefusedNotCut) {
    const struct {
        const char* what;
        QStringList args;
    } cases[] = {
        {"exam code of 31", {"--data", "d", "--ktt", "M", QString(31, QLatin1Char('K')), "f"}},
        {"lesson of 31", {"--data", "d", "--ktt", QString(31, QLatin1Char('M')), "K", "f"}},
        {"branch of 11",
         {"--data", "d", "--ktt", "M", "K", "--class", "10", "--branch", QString(11, 'B'), "f"}},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(KttBatchReader::parse(c.args, &error)) << c.what;
        EXPECT_TRUE(error.contains(QStringLiteral("en fazla"))) << error.toStdString();
    }
    QString error;
    const auto ok = KttBatchReader::parse(
        {"--data", "d", "--ktt", "M", QString(30, QLatin1Char('K')), "--", "--f.png"}, &error);
    ASSERT_TRUE(ok.has_value()) << error.toStdString();
    EXPECT_EQ(ok->files, QStringList{QStringLiteral("--f.png")});
}

} // namespace

int main(int argc, char** argv) {
    // Qt takes its own options from argc and argv first, then gtest parses the rest. The
    // application object lives until all tests have run.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
