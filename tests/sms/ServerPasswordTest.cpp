/*
 * Tests that a station's server password is stored either in a keychain or, when no keychain
 * answers, in a sealed file, never as plain text, and that connections the program opens use it.
 * The fixture points XDG_CONFIG_HOME at a temporary folder and saves and clears PGPASSWORD. It
 * also installs a default factory so every PasswordStore is a SharedMemoryPasswordStore over the
 * fixture's own map and availability flag. The destructor undoes each of these. The first test
 * needs no server; the second needs the test cluster and calls Database::openServer with a right,
 * a wrong and an absent kept password.
 */
#include "ServerPassword.h"

#include "ConnectionSettings.h"
#include "CoreAppEnvironment.h"
#include "DataError.h"
#include "Database.h"
#include "DatabaseErrorText.h"
#include "SharedMemoryPasswordStore.h"
#include "TestEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The server password of a station: kept in the keychain, or sealed where none answers; never
// in the clear, and handed to every connection the program opens.
class ServerPasswordTest : public ::testing::Test {
protected:
    ServerPasswordTest() {
        // Files written under the user's configuration folder land in this test's temporary
        // directory, not in the real one.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // PGPASSWORD is saved and then cleared so a password from the environment cannot log in in
        // place of the kept one. The destructor puts it back only if it was set before.
        m_hadPgPassword = qEnvironmentVariableIsSet("PGPASSWORD");
        m_pgPassword = qgetenv("PGPASSWORD");
        qunsetenv("PGPASSWORD");
        // Each default store is given m_keychain and m_keychainAnswers, so the cases can empty the
        // map or turn the keychain off between runs. The lambda captures this, which is why the
        // destructor clears the factory.
        PasswordStore::setDefaultFactory([this](QObject* parent) {
            return new SharedMemoryPasswordStore(m_keychain, m_keychainAnswers, parent);
        });
        m_server.host = QStringLiteral("127.0.0.1");
        m_server.port = 5432;
        m_server.database = QStringLiteral("pelmora");
        m_server.user = QStringLiteral("okul");
    }
    ~ServerPasswordTest() override {
        // Both global hooks are reset to empty so no later test reaches this fixture or its
        // password source after it is gone.
        PasswordStore::setDefaultFactory({});
        Database::setPasswordSource({});
        qunsetenv("XDG_CONFIG_HOME");
        if (m_hadPgPassword)
            qputenv("PGPASSWORD", m_pgPassword);
    }
    ServerPassword::Place store(const QString& password) {
        return ServerPassword::store(m_server, password);
    }
    // An absent or unreadable sealed file yields an empty array, so the check that the password is
    // not in the clear passes trivially in the keychain case.
    QByteArray sealedFile() const {
        QFile f(ServerPassword::sealedFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_config;
    // Set to false by a case to get the path where no keychain service answers.
    bool m_keychainAnswers = true;
    QMap<QString, QString> m_keychain;
    ConnectionSettings m_server;
    bool m_hadPgPassword = false;
    QByteArray m_pgPassword;
};

TEST_F(ServerPasswordTest, IsKeptInTheKeychainOrSealedNeverInTheClear) {
    struct Case {
        const char* name;
        bool keychain;
        ServerPassword::Place place;
    } cases[] = {
        {"keychain answers", true, ServerPassword::Place::Keychain},
        {"no keychain service", false, ServerPassword::Place::Sealed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_keychainAnswers = c.keychain;
        // The map and the sealed file are both emptied so one case cannot read what the previous
        // case stored.
        m_keychain.clear();
        QFile::remove(ServerPassword::sealedFilePath());
        EXPECT_EQ(store(QStringLiteral("Gizli-Parola_7")), c.place);
        EXPECT_FALSE(sealedFile().contains("Gizli-Parola_7"));
        EXPECT_EQ(ServerPassword::read(m_server), QStringLiteral("Gizli-Parola_7"));
        if (c.keychain) {
            EXPECT_EQ(m_keychain.value(ServerPassword::key(m_server)),
                      QStringLiteral("Gizli-Parola_7"));
        } else {
            const QFileInfo sealed(ServerPassword::sealedFilePath());
            EXPECT_TRUE(sealed.exists());
            // Masking with the group and other read bits must leave no permissions, which means
            // only the owner can read the sealed file.
            EXPECT_EQ(sealed.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                      QFileDevice::Permissions());
        }
        // Another server's connection does not get it.
        ConnectionSettings other = m_server;
        // Only the database name differs, so the lookup must be keyed by more than host, port and
        // user.
        other.database = QStringLiteral("baska");
        EXPECT_EQ(ServerPassword::read(other), QString());
        // An emptied password is forgotten.
        store(QString());
        EXPECT_EQ(ServerPassword::read(m_server), QString());
    }
}

// A login that needs a password (the test cluster asks one of the role "pelmora_parolali"):
// the program connects with the kept password, and a wrong one is a refused login.
TEST_F(ServerPasswordTest, TheKeptPasswordOpensTheServer) {
    // Skipped, not failed, when no test server is configured.
    if (!TestEngine::onServer())
        GTEST_SKIP() << "needs the test server";
    // PELMORA_TEST_PG holds the admin connection URL; it is parsed into the settings used to
    // create and later drop the password role.
    const QString url = qEnvironmentVariable("PELMORA_TEST_PG");
    ASSERT_FALSE(url.isEmpty());
    const ConnectionSettings admin = ConnectionSettings::fromUrl(url);
    QTemporaryDir logDir;
    {
        Database db;
        db.openServer(admin, logDir.path());
        TestEngine::createPasswordRole(db, QStringLiteral("Dogru-Parola1"));
    }
    m_server = admin;
    m_server.user = TestEngine::passwordRole();
    // Installed once before the loop, so each openServer below asks for the password through
    // ServerPassword rather than through the settings or PGPASSWORD.
    ServerPassword::install();
    struct Case {
        const char* name;
        const char* kept;
        bool opens;
    } cases[] = {
        {"right password", "Dogru-Parola1", true},
        {"wrong password", "Yanlis-Parola", false},
        {"none kept", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty case stores an empty string, which forgets the password, so the login is tried
        // with none.
        store(QString::fromUtf8(c.kept));
        Database db;
        if (c.opens) {
            EXPECT_NO_THROW(db.openServer(m_server, logDir.path()));
            continue;
        }
        try {
            db.openServer(m_server, logDir.path());
            ADD_FAILURE() << "opened without the right password";
        } catch (const DataError& e) {
            // A wrong or missing password must surface as the same LoginRefused sentence, not as
            // some other DataError text.
            EXPECT_EQ(e.message(),
                      DatabaseErrorText::sentence(DatabaseErrorText::Kind::LoginRefused));
        }
    }
    QFile log(QDir(logDir.path()).filePath(QStringLiteral("pelmora.log")));
    if (log.open(QIODevice::ReadOnly)) {
        const QByteArray text = log.readAll();
        // Both the right and the wrong test passwords contain "Parola", so finding that text
        // anywhere in the log would mean a password was written there. If the log file does not
        // exist, the check is skipped.
        EXPECT_FALSE(text.contains("Parola"));
    }
    Database db;
    // The password source is cleared before the admin login so that login does not go through the
    // kept password of the test role.
    Database::setPasswordSource({});
    db.openServer(admin, logDir.path());
    TestEngine::dropPasswordRole(db);
}

} // namespace
