#pragma once

#include "ConnectionSettings.h"
#include "Database.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

// Tests of the storing paths run once per engine: e.g. "data_tests" on SQLite data folders, and
// "data_tests_pg" (the same program with PELMORA_TEST_ENGINE=postgresql) on the server that
// test.sh starts, named by PELMORA_TEST_PG. On the server a data folder holds only
// "baglanti.ini" (and the log); every test starts with an empty database.
namespace TestEngine {

inline bool onServer() {
    return qEnvironmentVariable("PELMORA_TEST_ENGINE") == QLatin1String("postgresql");
}

// Points the data folder at the test server and empties the server's database. Fails the
// test when the server run was asked for and there is no server.
inline void prepareDataFolder(const QString& dataDir) {
    if (!onServer())
        return;
    const QString url = qEnvironmentVariable("PELMORA_TEST_PG");
    if (url.isEmpty()) {
        if (qEnvironmentVariableIsSet("PELMORA_TEST_PG_REQUIRED"))
            FAIL() << "PELMORA_TEST_PG is not set: no PostgreSQL server for the tests";
        GTEST_SKIP() << "no PostgreSQL server (PELMORA_TEST_PG); test.sh starts one";
    }
    const ConnectionSettings s = ConnectionSettings::fromUrl(url);
    ASSERT_TRUE(QDir().mkpath(dataDir));
    {
        QSettings ini(QDir(dataDir).filePath(ConnectionSettings::iniFileName()),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("host"), s.host);
        ini.setValue(QStringLiteral("port"), s.port);
        ini.setValue(QStringLiteral("database"), s.database);
        ini.setValue(QStringLiteral("user"), s.user);
    }
    Database db;
    db.openServer(s, dataDir);
    db.exec(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE"));
    db.exec(QStringLiteral("CREATE SCHEMA public"));
}

// The test cluster's one role that must give its password (scripts/pg-test-cluster.sh), made
// afresh with `password` and allowed to work in the test database; and removed with whatever
// it made.
inline QString passwordRole() {
    return QStringLiteral("pelmora_parolali");
}
inline void dropPasswordRole(Database& db) {
    db.exec(QStringLiteral("DO $$ BEGIN IF EXISTS (SELECT FROM pg_roles WHERE rolname = "
                           "'pelmora_parolali') THEN EXECUTE 'DROP OWNED BY pelmora_parolali'; "
                           "EXECUTE 'DROP ROLE pelmora_parolali'; END IF; END $$"));
}
inline void createPasswordRole(Database& db, const QString& password) {
    dropPasswordRole(db);
    // A literal (a role's password takes no bound value); the tests' passwords hold no quote.
    db.exec(QStringLiteral("CREATE ROLE pelmora_parolali LOGIN PASSWORD '%1'").arg(password));
    db.exec(QStringLiteral("GRANT USAGE, CREATE ON SCHEMA public TO pelmora_parolali"));
}

// The engine's own words for a missing table, which the user's sentence carries.
inline QString missingTableText(const QString& table) {
    return onServer() ? QStringLiteral("relation \"%1\" does not exist").arg(table.toLower())
                      : QStringLiteral("no such table: %1").arg(table);
}

} // namespace TestEngine

// A test that is about the SQLite file itself (damage, read-only media, the write-ahead log).
#define SQLITE_FILE_ONLY()                                                                         \
    do {                                                                                           \
        if (TestEngine::onServer())                                                                \
            GTEST_SKIP() << "about the SQLite file of a data folder";                              \
    } while (0)
