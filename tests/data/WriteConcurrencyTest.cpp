// Several writers on one data folder: engine errors as sentences, the write lock taken at the
// start of a write and waited for, one result per identity.

#include "DataError.h"
#include "DataFixture.h"
#include "DatabaseBusyError.h"
#include "DatabaseErrorText.h"
#include "DatabaseLog.h"
#include "IdentityUpsert.h"
#include "ImmediateWrite.h"
#include "Schema.h"
#include "TDM.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <sqlite3.h>
#include <thread>

namespace {

using Kind = DatabaseErrorText::Kind;

// Reads the whole log file of the folder, or gives an empty string when it cannot be opened, so a
// missing log makes the contains() checks fail instead of throwing.
QString logText(const QString& dataDir) {
    QFile f(QDir(dataDir).filePath(DatabaseLog::fileName()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Another station: its own connection to the same file, holding the write lock.
struct OtherStation {
    Database db;
    // The transaction begun here is what holds the lock: the fixture's connection is refused at
    // its own begin (see the busy throw below), so the lock is taken when the transaction starts.
    explicit OtherStation(const QString& dataDir) {
        db.open(dataDir);
        db.transaction();
    }
    // Commits only if still open, so leaving the scope releases the lock and the fixture's
    // connection can write again afterwards.
    ~OtherStation() {
        if (db.inTransaction())
            db.commit();
    }
};

class WriteConcurrency : public DataFixture {
protected:
    QString dataDir() const { return m_db->dataDir(); }
    // R has no unique index; the test that needs a duplicate error adds one itself.
    void makeResults() { m_db->exec(QStringLiteral("CREATE TABLE R (K TEXT, V INTEGER)")); }
    int rows() { return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM R")).toInt(); }
};

// Extended codes sit next to their primary ones and must fall into the same kind, except
// constraints: UNIQUE is Duplicate while TRIGGER stays Other.
TEST(DatabaseErrorTextTest, EngineCodesFallIntoTheKindsTheUserIsToldAbout) {
    const struct {
        int code;
        Kind kind;
    } cases[] = {
        {SQLITE_BUSY, Kind::Busy},
        {SQLITE_BUSY_SNAPSHOT, Kind::Busy},
        {SQLITE_LOCKED, Kind::Busy},
        {SQLITE_READONLY, Kind::ReadOnly},
        {SQLITE_READONLY_DBMOVED, Kind::ReadOnly},
        {SQLITE_FULL, Kind::DiskFull},
        {SQLITE_CORRUPT, Kind::Damaged},
        {SQLITE_NOTADB, Kind::Damaged},
        {SQLITE_IOERR_WRITE, Kind::DiskError},
        {SQLITE_CANTOPEN, Kind::CannotOpen},
        {SQLITE_CONSTRAINT_UNIQUE, Kind::Duplicate},
        {SQLITE_CONSTRAINT_TRIGGER, Kind::Other},
        {SQLITE_ERROR, Kind::Other},
    };
    // The streamed code names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(DatabaseErrorText::kindOf(c.code), c.kind) << c.code;
    // Every known kind says what to do, not only what happened: it ends on a polite imperative.
    const QRegularExpression advice(QStringLiteral("(ınız|iniz|unuz|ünüz)\\.$"));
    // Duplicate and Other are left out of the advice check.
    for (Kind k : {Kind::Busy, Kind::ReadOnly, Kind::DiskFull, Kind::Damaged, Kind::DiskError,
                   Kind::CannotOpen})
        EXPECT_TRUE(advice.match(DatabaseErrorText::sentence(k)).hasMatch())
            << DatabaseErrorText::sentence(k).toStdString();
}

TEST_F(WriteConcurrency, EngineErrorsReachTheUserAsSentencesAndTheLogKeepsTheDetails) {
    makeResults();
    // With this index the second 'a' row below breaks a unique constraint, which must reach the
    // caller as the Duplicate sentence and not as engine text.
    m_db->exec(QStringLiteral("CREATE UNIQUE INDEX R_K ON R (K)"));
    m_db->exec(QStringLiteral("INSERT INTO R VALUES ('a', 1)"));

    // A second row of the same identity.
    try {
        m_db->exec(QStringLiteral("INSERT INTO R VALUES ('a', 2)"));
        FAIL() << "stored twice";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), DatabaseErrorText::sentence(Kind::Duplicate));
    }
    // A folder nobody may write to.
    const bool server = m_db->isServer();
    m_db->exec(server ? QStringLiteral("SET default_transaction_read_only = on")
                      : QStringLiteral("PRAGMA query_only = ON"));
    try {
        m_db->exec(QStringLiteral("INSERT INTO R VALUES ('b', 1)"));
        FAIL() << "wrote";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), DatabaseErrorText::sentence(Kind::ReadOnly));
    }
    // Switched back so the connection can begin a transaction again in the block below.
    m_db->exec(server ? QStringLiteral("SET default_transaction_read_only = off")
                      : QStringLiteral("PRAGMA query_only = OFF"));
    // Another station holding the write lock: the type callers catch to try again.
    {
        OtherStation other(dataDir());
        // A 50 ms wait keeps the refused begin quick.
        m_db->setBusyTimeout(50);
        EXPECT_THROW(m_db->transaction(), DatabaseBusyError);
        // A refused begin leaves no transaction half open.
        EXPECT_FALSE(m_db->inTransaction());
    }
    // Read after the block, when the other station has committed and both failures above should be
    // logged.
    const QString log = logText(dataDir());
    EXPECT_TRUE(log.contains(server ? QStringLiteral("duplicate key value")
                                    : QStringLiteral("UNIQUE constraint failed")))
        << log.toStdString();
    // The log keeps the statement that failed, which the user's sentence leaves out.
    EXPECT_TRUE(log.contains(QStringLiteral("INSERT INTO R VALUES ('b', 1)")));
    // A busy moment is no fault: only a writer that gives up says so (below).
    EXPECT_FALSE(log.contains(QStringLiteral("BEGIN IMMEDIATE")));
}

TEST_F(WriteConcurrency, ADamagedFileIsNamedAsSuchAndNotShownAsEngineText) {
    SQLITE_FILE_ONLY();
    const QString dir = m_dir.filePath(QStringLiteral("Bozuk"));
    ASSERT_TRUE(QDir().mkpath(dir));
    QFile f(QDir(dir).filePath(Database::fileName()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' stand where the database file is expected, so opening meets a file that is
    // not a database and must report it as Damaged.
    f.write(QByteArray(8192, 'x'));
    f.close();
    TDM dm(dir);
    EXPECT_EQ(dm.startupError(), DatabaseErrorText::sentence(Kind::Damaged));
    // No query text may leak into what the user is shown; the engine's words go only to the log.
    EXPECT_FALSE(dm.startupError().contains(QStringLiteral("Select")));
    EXPECT_TRUE(logText(dir).contains(QStringLiteral("file is not a database")));
}

TEST_F(WriteConcurrency, ADatabaseDamagedInsideIsRefusedAtOpeningAndLeftUntouched) {
    SQLITE_FILE_ONLY();
    // A sound data folder with enough results that the damage lands inside a table's pages.
    const QString dir = m_dir.filePath(QStringLiteral("Hasarli"));
    {
        TDM dm(dir);
        ASSERT_TRUE(dm.startupError().isEmpty());
        Database& db = *dm.database();
        db.transaction();
        // 3000 rows make the file larger than 64 KB (asserted below), so the middle of the file
        // lies inside table pages.
        for (int i = 0; i < 3000; ++i)
            db.exec(QStringLiteral("INSERT INTO SnvSonuc (SinavKd, Ders, OgrNo, Ad, Cevap) "
                                   "VALUES ('S1', 'MATEMATİK', ?, ?, ?)"),
                    {i, QStringLiteral("Öğrenci %1").arg(i), QString(40, QLatin1Char('A'))});
        db.commit();
        // The checkpoint moves the rows out of the write-ahead log into the main file, so the
        // noise written below hits the data itself.
        ASSERT_TRUE(db.checkpoint());
    }
    const QString file = QDir(dir).filePath(Database::fileName());
    QByteArray bytes;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 64 * 1024);
        // 4 KB of noise in the middle of the file, the same noise on every run.
        QByteArray noise(4096, Qt::Uninitialized);
        // Xorshift steps from a fixed seed give the same 4096 bytes on every run, so a failure can
        // be repeated.
        quint32 x = 2463534242u;
        for (char& c : noise) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = char(x);
        }
        // Writes at half the file size, over the rows inserted above.
        f.seek(f.size() / 2);
        f.write(noise);
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The damaged bytes are kept to prove later that opening did not change them.
        bytes = f.readAll();
    }
    // The log so far is kept so only lines from the second opening are checked.
    const QString before = logText(dir);
    {
        TDM dm(dir);
        EXPECT_EQ(dm.startupError(), DatabaseErrorText::sentence(Kind::Damaged));
        EXPECT_TRUE(dm.startupError().contains(QStringLiteral("\"Yedek Al\"")));
        // Opening stops at the damage and leaves the database closed, so the delete below must
        // throw.
        EXPECT_FALSE(dm.database()->isOpen());
        // Nothing reaches the file: no settings record, no result.
        EXPECT_THROW(dm.database()->exec(QStringLiteral("DELETE FROM SnvSonuc")), DataError);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == bytes) << "the damaged file was written to";
    // No write-ahead log with content either, so nothing waits to be replayed into the file.
    EXPECT_FALSE(QFileInfo(file + QStringLiteral("-wal")).size() > 0);
    const QString log = logText(dir).mid(before.size());
    EXPECT_TRUE(log.contains(QStringLiteral("bütünlük denetiminden geçmedi"))) << log.toStdString();
}

TEST_F(WriteConcurrency, ReadersDoNotWaitForAWriter) {
    SQLITE_FILE_ONLY(); // the write-ahead log; server readers never wait for writers
    EXPECT_EQ(m_db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
              QStringLiteral("wal"));
    makeResults();
    OtherStation other(dataDir());
    // Inserted inside the other station's open transaction, so the row stays uncommitted while
    // this connection reads.
    other.db.exec(QStringLiteral("INSERT INTO R VALUES ('x', 1)"));
    // A zero timeout makes any wait for the lock fail at once, so a count of 0 proves the read did
    // not wait.
    m_db->setBusyTimeout(0);
    EXPECT_EQ(rows(), 0); // the uncommitted row is not seen, and reading is not refused
}

TEST_F(WriteConcurrency, AWriteGivesUpAfterItsBudgetAndLeavesNothing) {
    makeResults();
    OtherStation other(dataDir());
    // A budget of 400 ms; the other station never lets go within this test, so every attempt
    // fails.
    ImmediateWrite write(*m_db, 400);
    int runs = 0;
    QElapsedTimer clock;
    clock.start();
    try {
        write.run([&] {
            ++runs;
            m_db->exec(QStringLiteral("INSERT INTO R VALUES ('a', 1)"));
        });
        FAIL() << "wrote under another station's lock";
    } catch (const DatabaseBusyError& e) {
        EXPECT_EQ(e.message(), DatabaseErrorText::busyAfterWaiting(1));
    }
    // At least the whole budget was spent waiting, but well under three seconds.
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(runs, 0); // the lock is taken before the body runs
    EXPECT_TRUE(logText(dataDir()).contains(QStringLiteral("Yazma kilidi")));
    EXPECT_FALSE(m_db->inTransaction());
    // The connection's busy timeout is back at its default once the write gives up.
    EXPECT_EQ(m_db->busyTimeout(), Database::kDefaultBusyTimeoutMs);
}

TEST_F(WriteConcurrency, AWriteWaitsForTheOtherStationAndThenLands) {
    makeResults();
    std::atomic<bool> locked{false};
    // Holds the lock longer than one attempt waits, so the retry loop has to take over.
    std::thread station([&, dir = dataDir()] {
        Database other;
        other.open(dir);
        other.transaction();
        other.exec(QStringLiteral("INSERT INTO R VALUES ('other', 1)"));
        // Set only after the insert, so the main thread starts its write while the lock is held.
        locked = true;
        // 1400 ms, longer than one attempt waits, so the write needs at least two attempts.
        std::this_thread::sleep_for(std::chrono::milliseconds(1400));
        other.commit();
    });
    while (!locked)
        std::this_thread::yield();
    // A budget of 10 s is far more than the 1400 ms hold, so the write must land.
    ImmediateWrite write(*m_db, 10000);
    int told = 0;
    // Counts each retry reported to the observer; its arguments are not used here.
    write.setRetryObserver([&](int, qint64) { ++told; });
    write.run([&] {
        // Read, then write: under the lock nobody can slip in between.
        const int before = rows();
        // The lock is only granted after the other station commits, so rows() counts its row and
        // before is 1, which is the V checked below.
        m_db->exec(QStringLiteral("INSERT INTO R VALUES ('mine', ?)"), {before});
    });
    station.join();
    EXPECT_GE(write.attempts(), 2);
    EXPECT_GE(told, 1);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT V FROM R WHERE K = 'mine'")).toInt(), 1);
}

TEST_F(WriteConcurrency, AnUpsertOverwritesItsIdentityAndInsertsOtherwise) {
    TableDef def;
    def.name = QStringLiteral("Sonuc");
    // Ad holds at most 4 characters, so "Fatma" is stored cut to "Fatm".
    def.fields = {field(QStringLiteral("REF"), FieldType::AutoInc),
                  field(QStringLiteral("Kod"), FieldType::String, 5),
                  field(QStringLiteral("No"), FieldType::Integer),
                  field(QStringLiteral("Ad"), FieldType::String, 4),
                  field(QStringLiteral("Tarih"), FieldType::Date)};
    // A row's identity is the pair Kod and No; a second store of the same pair updates instead of
    // inserting.
    def.identity = {QStringLiteral("Kod"), QStringLiteral("No")};
    makeTable(def);
    // Each call builds a fresh upsert and an ImmediateWrite with its default budget.
    auto store = [&](const QString& kod, int no, const QString& ad) {
        IdentityUpsert row(*m_db, def);
        row.set(QStringLiteral("Kod"), kod);
        row.set(QStringLiteral("No"), no);
        row.set(QStringLiteral("Ad"), ad);
        row.set(QStringLiteral("Tarih"), QDate(2026, 12, 1));
        ImmediateWrite write(*m_db);
        return row.store(write);
    };
    const auto first = store(QStringLiteral("K1"), 5, QStringLiteral("Ayşe"));
    const auto again = store(QStringLiteral("K1"), 5, QStringLiteral("Fatma"));
    // An empty QString for Ad is stored as NULL, as checked below.
    const auto other = store(QStringLiteral("K1"), 6, QString());
    EXPECT_TRUE(first.inserted);
    EXPECT_FALSE(again.inserted);
    EXPECT_EQ(again.rowId, first.rowId);
    EXPECT_TRUE(other.inserted);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sonuc")).toInt(), 2);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT Ad FROM Sonuc WHERE No = 5")).toString(),
              QStringLiteral("Fatm")); // cut at the field's size, as a Table writes it
    EXPECT_TRUE(m_db->scalar(QStringLiteral("SELECT Ad FROM Sonuc WHERE No = 6")).isNull());
    // The update of K1/5 used no new REF, so the second inserted row gets 2.
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT REF FROM Sonuc WHERE No = 6")).toInt(), 2);
    // The date is read back as ISO text.
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT Tarih FROM Sonuc WHERE No = 6")).toString(),
              QStringLiteral("2026-12-01"));
}

// Result tables of an older folder (or of two stations racing before the rule) hold
// duplicates; the next start keeps the newest of each and makes the rule the database's.
TEST_F(WriteConcurrency, StartUpMergesDuplicateResultsKeepingTheNewest) {
    const struct {
        const char* table;
        const char* second; // lesson (KTT) or class (YGS, YKS)
        QVariant a, b;
    } families[] = {
        {"SnvSonuc", "Ders", QStringLiteral("Matematik"), QStringLiteral("Fizik")},
        {"YGSSONUC", "Sinif", 11, 12},
        {"YKSSONUC", "Sinif", 11, 12},
    };
    const QString dir = m_dir.filePath(QStringLiteral("Eski"));
    {
        TDM dm(dir);
        ASSERT_TRUE(dm.startupError().isEmpty()) << dm.startupError().toStdString();
        for (const auto& f : families) {
            const QString t = QString::fromLatin1(f.table);
            // Dropping the identity index lets duplicate results be inserted, as an older folder
            // could hold them.
            dm.database()->exec(QStringLiteral("DROP INDEX %1_identity").arg(t));
            const QString insert =
                QStringLiteral("INSERT INTO %1 (SinavKd, %2, OgrNo, Soyad) VALUES (?, ?, ?, ?)")
                    .arg(t, QString::fromLatin1(f.second));
            // Seven rows: three of the same identity (eski, orta, yeni), one differing in the
            // second key, one in OgrNo, and two with no number; the merge removes the two older of
            // the three, leaving 5, so rows without a number are not merged.
            for (const QVariantList& v : QList<QVariantList>{{"K1", f.a, 5, "eski"},
                                                             {"K1", f.a, 5, "orta"},
                                                             {"K1", f.a, 5, "yeni"},
                                                             {"K1", f.b, 5, "baska"},
                                                             {"K1", f.a, 6, "baska"},
                                                             {"K1", f.a, QVariant(), "bos"},
                                                             {"K1", f.a, QVariant(), "bos"}})
                dm.database()->exec(insert, v);
        }
    }
    {
        TDM dm(dir);
        ASSERT_TRUE(dm.startupError().isEmpty()) << dm.startupError().toStdString();
        Database& db = *dm.database();
        for (const auto& f : families) {
            const QString t = QString::fromLatin1(f.table);
            SCOPED_TRACE(f.table);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 5);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT Soyad FROM %1 WHERE OgrNo = 5 AND %2 = ?")
                                    .arg(t, QString::fromLatin1(f.second)),
                                {f.a})
                          .toString(),
                      QStringLiteral("yeni"));
            // The rule is back: a second result for K1 and student 6 is refused.
            EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO %1 (SinavKd, %2, OgrNo) VALUES "
                                                "('K1', ?, 6)")
                                     .arg(t, QString::fromLatin1(f.second)),
                                 {f.a}),
                         DataError);
            EXPECT_TRUE(logText(dir).contains(
                QStringLiteral("%1: tek sonuç kuralı kuruldu; 2 yinelenen").arg(t)));
        }
    }
    // Counts the rule's log lines so the next start can be shown to add none.
    const int lines = int(logText(dir).count(QStringLiteral("tek sonuç kuralı")));
    TDM again(dir); // a second start changes nothing
    EXPECT_EQ(int(logText(dir).count(QStringLiteral("tek sonuç kuralı"))), lines);
}

} // namespace
