#include "DatabaseCopy.h"

#include "ConnectionSettings.h"
#include "DataError.h"
#include "Database.h"
#include "DatabaseSnapshot.h"
#include "IdentityUpsert.h"
#include "ImmediateWrite.h"
#include "Schema.h"
#include "TDM.h"
#include "TestEngine.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every row of every table as text, in row order: two databases with the same lines hold the
// same data.
QStringList contents(Database& db) {
    QStringList out;
    QStringList tables = db.tableNames();
    for (QString& t : tables)
        t = t.toLower();
    tables.sort();
    for (const QString& t : tables) {
        QStringList cols;
        for (const auto& c : db.columns(t))
            cols << db.quote(c.first);
        QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                  .arg(cols.join(QLatin1Char(',')), db.quote(t)));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < cols.size(); ++i) {
                const QVariant v = q.value(i);
                if (v.isNull())
                    values << QStringLiteral("<null>");
                else if (v.typeId() == QMetaType::QByteArray)
                    values << QString::number(qHash(v.toByteArray()));
                else if (v.typeId() == QMetaType::QDate)
                    values << v.toDate().toString(Qt::ISODate);
                else
                    values << v.toString();
            }
            out << t + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    return out;
}

// A school's folder: every table with its seed rows, pictures and results, Turkish texts.
void fillSchool(const QString& dataDir) {
    TDM dm(dataDir);
    ASSERT_TRUE(dm.startupError().isEmpty()) << dm.startupError().toStdString();
    Database& db = *dm.database();
    ImmediateWrite write(db);
    for (int no = 1; no <= 30; ++no) {
        IdentityUpsert r(db, Schema::table(QStringLiteral("SnvSonuc")));
        r.set(QStringLiteral("SinavKd"), QStringLiteral("D1"));
        r.set(QStringLiteral("Ders"), QString::fromUtf8("TÜRK DİLİ VE EDEBİYATI"));
        r.set(QStringLiteral("OgrNo"), no);
        r.set(QStringLiteral("Ad"), QString::fromUtf8("IŞIL İpek ığdır"));
        r.set(QStringLiteral("SinavTar"), QDate(2024, 3, 9));
        r.set(QStringLiteral("Puan"), 87.25 + no);
        r.store(write);
    }
}

class DatabaseCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The middle of the round trip: the test server on the server run, a folder else.
        TestEngine::prepareDataFolder(path("orta"));
    }
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(DatabaseCopyTest, ARoundTripKeepsEveryRowAndRefusesToOverwrite) {
    fillSchool(path("okul"));
    Database school, middle, back;
    school.open(path("okul"));
    middle.open(path("orta"));
    const auto there = DatabaseCopy::copy(school, middle, false);
    EXPECT_EQ(there.size(), Schema::tables().size());
    DatabaseCopy::open(back, path("geri"), QString());
    DatabaseCopy::copy(middle, back, false);

    const QStringList original = contents(school);
    EXPECT_GT(original.size(), 100);
    EXPECT_EQ(contents(back), original);
    EXPECT_EQ(back.storedVersion(), school.storedVersion());

    // A target with rows is kept unless replacing is asked for.
    EXPECT_THROW(DatabaseCopy::copy(school, middle, false), DataError);
    EXPECT_EQ(contents(middle).size(), original.size());
    DatabaseCopy::copy(school, middle, true);
    EXPECT_EQ(contents(middle).size(), original.size());

    // The copy keeps the one-result rule: a second row of a student is refused.
    EXPECT_THROW(
        middle.exec(QStringLiteral("INSERT INTO SnvSonuc (SinavKd, Ders, OgrNo) "
                                   "VALUES (?, ?, ?)"),
                    {QStringLiteral("D1"), QString::fromUtf8("TÜRK DİLİ VE EDEBİYATI"), 1}),
        DataError);
}

// "Yedek Al" on either engine: the snapshot is one SQLite file, which opens as a new data
// folder as it is and which the copy puts back onto a server (or another folder), with every
// row; a station's connection setting beside it in the backup does not lead the copy astray.
TEST_F(DatabaseCopyTest, ABackupSnapshotRestoresIntoANewFolderAndBackOntoTheServer) {
    fillSchool(path("okul"));
    Database school, live;
    school.open(path("okul"));
    live.open(path("orta"));
    DatabaseCopy::copy(school, live, false);
    const QStringList original = contents(school);

    ASSERT_TRUE(QDir().mkpath(path("yedek")));
    const QString file = DatabaseSnapshot::write(live, path("yedek"));
    EXPECT_FALSE(live.inTransaction());
    // The backup also holds the station's baglanti.ini where the data folder is.
    QFile::copy(QDir(path("orta")).filePath(ConnectionSettings::iniFileName()),
                QDir(path("yedek")).filePath(ConnectionSettings::iniFileName()));
    {
        Database laptop;
        laptop.openFile(path("yedek"));
        EXPECT_FALSE(laptop.isServer());
        EXPECT_EQ(contents(laptop), original);
    }
    struct Target {
        const char* name;
        QString location;
    } targets[] = {{"new data folder", path("yeni")}, {"the live database again", path("orta")}};
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        Database from, to;
        DatabaseCopy::open(from, file, QString(), true);
        EXPECT_FALSE(from.isServer());
        DatabaseCopy::open(to, t.location, QString());
        DatabaseCopy::copy(from, to, true);
        EXPECT_EQ(contents(to), original);
        EXPECT_EQ(to.storedVersion(), school.storedVersion());
    }
    // A snapshot needs a folder without a database.
    EXPECT_THROW(DatabaseSnapshot::write(live, path("yedek")), DataError);
}

} // namespace
