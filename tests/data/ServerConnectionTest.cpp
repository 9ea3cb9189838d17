#include "ConnectionSettings.h"
#include "DataError.h"
#include "Database.h"
#include "DatabaseErrorText.h"
#include "DatabaseOption.h"
#include "Query.h"
#include "Table.h"
#include "TableDef.h"
#include "TestEngine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Kind = DatabaseErrorText::Kind;

struct UrlCase {
    const char* url;
    const char* display; // nullptr: refused
};

void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << c.url;
}

class ServerUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ServerUrlTest, NamesAServerOrIsRefused) {
    const UrlCase& c = GetParam();
    if (!c.display) {
        EXPECT_THROW(ConnectionSettings::fromUrl(QString::fromUtf8(c.url)), DataError);
        return;
    }
    EXPECT_EQ(ConnectionSettings::fromUrl(QString::fromUtf8(c.url)).display(),
              QString::fromUtf8(c.display));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ServerUrlTest,
    ::testing::Values(UrlCase{"postgresql://okul@sunucu:5433/pelmora", "okul@sunucu:5433/pelmora"},
                      UrlCase{"postgresql://okul@10.0.0.5/pelmora", "okul@10.0.0.5:5432/pelmora"},
                      UrlCase{"postgres://okul@sunucu/pelmora", "okul@sunucu:5432/pelmora"},
                      // A password on the command line is seen by every user of the computer.
                      UrlCase{"postgresql://okul:gizli@sunucu/pelmora", nullptr},
                      UrlCase{"postgresql://sunucu/pelmora", nullptr},
                      UrlCase{"postgresql://okul@sunucu/", nullptr},
                      UrlCase{"mysql://okul@sunucu/pelmora", nullptr},
                      UrlCase{"postgresql://okul@sunucu:99999/pelmora", nullptr},
                      UrlCase{"postgresql://okul@sunucu/pel mora", nullptr},
                      UrlCase{"/home/okul/Data", nullptr}));

struct IniCase {
    const char* text;    // nullptr: no file
    const char* display; // nullptr with a file: refused; "" with no file: SQLite folder
};

class ServerIniTest : public ::testing::TestWithParam<IniCase> {};

TEST_P(ServerIniTest, ChoosesTheEngineOfTheFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const IniCase& c = GetParam();
    if (c.text) {
        QFile f(QDir(dir.path()).filePath(ConnectionSettings::iniFileName()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
    }
    if (c.text && !c.display) {
        EXPECT_THROW(ConnectionSettings::fromDataFolder(dir.path()), DataError);
        return;
    }
    const auto s = ConnectionSettings::fromDataFolder(dir.path());
    if (!c.text) {
        EXPECT_FALSE(s.has_value());
        return;
    }
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->display(), QString::fromUtf8(c.display));
    EXPECT_TRUE(s->password.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ServerIniTest,
    ::testing::Values(IniCase{nullptr, ""},
                      IniCase{"host=sunucu\nport=5433\ndatabase=pelmora\nuser=okul\n",
                              "okul@sunucu:5433/pelmora"},
                      IniCase{"host=sunucu\ndatabase=pelmora\nuser=okul\n",
                              "okul@sunucu:5432/pelmora"},
                      IniCase{"database=pelmora\nuser=okul\n", nullptr},
                      IniCase{"host=sunucu\nport=beş\ndatabase=pelmora\nuser=okul\n", nullptr},
                      IniCase{"host=sunucu\ndatabase=pel/mora\nuser=okul\n", nullptr}));

struct ServerErrorCase {
    const char* sqlState;
    const char* text;
    Kind kind;
};

class ServerErrorKindTest : public ::testing::TestWithParam<ServerErrorCase> {};

TEST_P(ServerErrorKindTest, FallsIntoTheKindTheUserIsToldAbout) {
    const ServerErrorCase& c = GetParam();
    EXPECT_EQ(
        DatabaseErrorText::kindOfServer(QString::fromLatin1(c.sqlState), QString::fromUtf8(c.text)),
        c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    States, ServerErrorKindTest,
    ::testing::Values(
        ServerErrorCase{"23505", "duplicate key value", Kind::Duplicate},
        ServerErrorCase{"55P03", "canceling statement due to lock timeout", Kind::Busy},
        ServerErrorCase{"40P01", "deadlock detected", Kind::Busy},
        ServerErrorCase{"28P01", "password authentication failed", Kind::LoginRefused},
        ServerErrorCase{"3D000", "database \"x\" does not exist", Kind::NoSuchDatabase},
        ServerErrorCase{"57P01", "terminating connection due to administrator command",
                        Kind::ConnectionLost},
        ServerErrorCase{"08006", "connection failure", Kind::ConnectionLost},
        ServerErrorCase{"25006", "cannot execute INSERT in a read-only transaction",
                        Kind::ReadOnly},
        ServerErrorCase{"53100", "could not extend file", Kind::DiskFull},
        ServerErrorCase{"42P01", "relation \"nope\" does not exist", Kind::Other},
        // No state: the server never answered, the client library's text tells.
        ServerErrorCase{"",
                        "connection to server at \"127.0.0.1\", port 1 failed: Connection "
                        "refused",
                        Kind::ServerDown},
        ServerErrorCase{"",
                        "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  "
                        "password authentication failed for user \"okul\"",
                        Kind::LoginRefused},
        ServerErrorCase{"", "FATAL:  database \"yok\" does not exist", Kind::NoSuchDatabase},
        ServerErrorCase{"", "server closed the connection unexpectedly", Kind::ConnectionLost}));

struct OptionCase {
    std::vector<const char*> args;
    std::vector<const char*> rest; // empty with refused = true
    bool refused;
    bool server;
};

class DatabaseOptionTest : public ::testing::TestWithParam<OptionCase> {
protected:
    void TearDown() override { Database::setServerOverride(std::nullopt); }
};

TEST_P(DatabaseOptionTest, TakesTheAddressOutOfTheArguments) {
    const OptionCase& c = GetParam();
    QStringList args;
    for (const char* a : c.args)
        args << QString::fromUtf8(a);
    if (c.refused) {
        EXPECT_THROW(DatabaseOption::apply(args), DataError);
        return;
    }
    const QStringList rest = DatabaseOption::apply(args);
    QStringList expected;
    for (const char* a : c.rest)
        expected << QString::fromUtf8(a);
    if (c.server && !args.contains(QStringLiteral("--data"))) {
        // A folder for the log is added.
        ASSERT_EQ(rest.size(), expected.size() + 2);
        EXPECT_EQ(rest.mid(0, expected.size()), expected);
        EXPECT_EQ(rest.at(expected.size()), QStringLiteral("--data"));
    } else {
        EXPECT_EQ(rest, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, DatabaseOptionTest,
    ::testing::Values(
        OptionCase{{"--data", "D", "--ktt", "X"}, {"--data", "D", "--ktt", "X"}, false, false},
        OptionCase{{"--database", "postgresql://okul@s/p", "--data", "D", "a.jpg"},
                   {"--data", "D", "a.jpg"},
                   false,
                   true},
        OptionCase{{"--ktt", "--database=postgresql://okul@s/p", "a.jpg"},
                   {"--ktt", "a.jpg"},
                   false,
                   true},
        OptionCase{{"--database", "postgresql://okul:gizli@s/p"}, {}, true, false},
        OptionCase{{"--database"}, {}, true, false}));

// What a station sees when the server cannot be used; runs where a server is at hand, and
// the server-down case everywhere.
class ServerFaultTest : public ::testing::Test {
protected:
    QString openError(const ConnectionSettings& s) {
        Database db;
        try {
            db.openServer(s, m_dir.path());
        } catch (const DataError& e) {
            return e.message();
        }
        return QString();
    }
    QTemporaryDir m_dir;
};

TEST_F(ServerFaultTest, AServerThatIsDownIsNamedAsSuch) {
    // Port 1 on this computer: nothing listens there.
    const ConnectionSettings s =
        ConnectionSettings::fromUrl(QStringLiteral("postgresql://okul@127.0.0.1:1/pelmora"));
    EXPECT_EQ(openError(s), DatabaseErrorText::sentence(Kind::ServerDown));
}

TEST_F(ServerFaultTest, ARefusedLoginAndAMissingDatabaseAreNamedAsSuch) {
    if (!TestEngine::onServer())
        GTEST_SKIP() << "needs the test server";
    const QString url = qEnvironmentVariable("PELMORA_TEST_PG");
    ASSERT_FALSE(url.isEmpty());
    ConnectionSettings s = ConnectionSettings::fromUrl(url);
    ConnectionSettings stranger = s;
    stranger.user = QStringLiteral("kimse_degil");
    stranger.password = QStringLiteral("yanlis");
    EXPECT_EQ(openError(stranger), DatabaseErrorText::sentence(Kind::LoginRefused));
    ConnectionSettings missing = s;
    missing.database = QStringLiteral("olmayan_veritabani");
    EXPECT_EQ(openError(missing), DatabaseErrorText::sentence(Kind::NoSuchDatabase));
    // The password tried never reaches the log.
    QFile log(QDir(m_dir.path()).filePath(QStringLiteral("pelmora.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("yanlis"));
}

TEST_F(ServerFaultTest, ALostConnectionIsNamedAndLeavesNothingHalfWritten) {
    if (!TestEngine::onServer())
        GTEST_SKIP() << "needs the test server";
    const ConnectionSettings s =
        ConnectionSettings::fromUrl(qEnvironmentVariable("PELMORA_TEST_PG"));
    Database station;
    station.openServer(s, m_dir.path());
    station.exec(QStringLiteral("DROP TABLE IF EXISTS kayip"));
    station.exec(QStringLiteral("CREATE TABLE kayip (a INTEGER)"));
    const qint64 pid = station.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    station.transaction();
    station.exec(QStringLiteral("INSERT INTO kayip VALUES (?)"), {1});
    {
        // The server ends the station's session (a restart, a cable pulled) and waits for it.
        Database admin;
        admin.openServer(s, m_dir.path());
        EXPECT_TRUE(
            admin.scalar(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), {pid}).toBool());
    }
    try {
        station.exec(QStringLiteral("INSERT INTO kayip VALUES (?)"), {2});
        FAIL() << "wrote on a lost connection";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), DatabaseErrorText::sentence(Kind::ConnectionLost));
    }
    station.rollback();
    EXPECT_FALSE(station.inTransaction());
    Database other;
    other.openServer(s, m_dir.path());
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM kayip")).toInt(), 0);
    // The station connects again with its settings and goes on where it stopped.
    ASSERT_TRUE(station.reconnect());
    EXPECT_TRUE(station.isServer());
    station.transaction();
    station.exec(QStringLiteral("INSERT INTO kayip VALUES (?)"), {3});
    station.commit();
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM kayip")).toInt(), 1);
    other.exec(QStringLiteral("DROP TABLE kayip"));
}

// A station keeps the program's spelling and types of the server's columns; a table that
// another station (or connection) adds or changes afterwards is seen with its own, not with
// the server's lower-case names and guessed types.
TEST_F(ServerFaultTest, ColumnsChangedByAnotherConnectionAreSpelledRight) {
    if (!TestEngine::onServer())
        GTEST_SKIP() << "needs the test server";
    const ConnectionSettings s =
        ConnectionSettings::fromUrl(qEnvironmentVariable("PELMORA_TEST_PG"));
    Database station, other;
    station.openServer(s, m_dir.path());
    other.openServer(s, m_dir.path());
    other.exec(QStringLiteral("DROP TABLE IF EXISTS yenitablo"));
    station.serverColumns(); // the station has read the columns once
    TableDef def;
    def.name = QStringLiteral("YeniTablo");
    def.fields << FieldDef::fromSqlType(QStringLiteral("SinavTarihi"), QStringLiteral("DATE"))
               << FieldDef::fromSqlType(QStringLiteral("OgrAdi"), QStringLiteral("VARCHAR(20)"));
    Table(&other, def).create();
    other.exec(QStringLiteral("INSERT INTO yenitablo (sinavtarihi, ogradi) VALUES (?, ?)"),
               {QStringLiteral("2024-03-09"), QStringLiteral("Işıl")});
    Query q(&station);
    q.add(QStringLiteral("Select * From YeniTablo"));
    q.open();
    ASSERT_EQ(q.fieldDefs().size(), 2);
    EXPECT_EQ(q.fieldDefs().at(0).name, QStringLiteral("SinavTarihi"));
    EXPECT_EQ(q.fieldDefs().at(0).type, FieldType::Date);
    EXPECT_EQ(q.fieldDefs().at(1).name, QStringLiteral("OgrAdi"));
    EXPECT_EQ(q.fieldDefs().at(1).size, 20);
    q.close();
    other.exec(QStringLiteral("DROP TABLE yenitablo"));
}

} // namespace
