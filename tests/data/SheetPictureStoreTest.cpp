#include "SheetPictureStore.h"

#include "Database.h"
#include "TDM.h"
#include "Table.h"
#include "TestEngine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One result of each family, as its result table names it.
struct FamilyCase {
    const char* family;
    const char* table;
    const char* insert; // the result row: exam, lesson or class, student
    SheetPictureStore::Key key;
};

QList<FamilyCase> familyCases() {
    return {
        {"KTT",
         "SnvSonuc",
         "INSERT INTO SnvSonuc (SinavKd, Ders, OgrNo) VALUES ('S1', 'Fizik', ?)",
         {QStringLiteral("KTT"), QStringLiteral("S1"), QStringLiteral("Fizik"), 0, 0, 1}},
        {"YGS",
         "YGSSONUC",
         "INSERT INTO YGSSONUC (SinavKd, Sinif, OgrNo) VALUES ('S1', 10, ?)",
         {QStringLiteral("YGS"), QStringLiteral("S1"), QString(), 10, 0, 1}},
        {"YKS",
         "YKSSONUC",
         "INSERT INTO YKSSONUC (SinavKd, Sinif, OgrNo) VALUES ('S1', 12, ?)",
         {QStringLiteral("YKS"), QStringLiteral("S1"), QString(), 12, 0, 1}},
    };
}

QByteArray jpegBytes(char tag) {
    // A picture's bytes as the store sees them: any blob, kept exactly.
    QByteArray b("\xFF\xD8\xFF\xE0", 4);
    b.append(QByteArray(3000, tag));
    b.append('\0');
    b.append("\xFF\xD9");
    return b;
}

class SheetPictureStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        TestEngine::prepareDataFolder(dataDir());
    }
    void TearDown() override { SheetPictureStore::setProcessChoice(std::nullopt); }
    QString dataDir() const { return m_dir.filePath(QStringLiteral("Data")); }

    static void addStudent(TDM& dm, int no) {
        dm.database()->exec(QStringLiteral("INSERT INTO Ogrenci (OgrNo, Ad) VALUES (?, 'Ad')"),
                            {no});
    }
    static SheetPictureStore::Key keyOf(const FamilyCase& c, int no, int half = 1) {
        SheetPictureStore::Key k = c.key;
        k.ogrNo = no;
        k.half = half;
        return k;
    }

    QTemporaryDir m_dir;
};

TEST_F(SheetPictureStoreTest, APictureIsKeptReplacedAndDeletedWithItsResult) {
    TDM dm(dataDir());
    ASSERT_EQ(dm.startupError(), QString());
    SheetPictureStore& store = *dm.pictures();
    const QDateTime readAt(QDate(2026, 3, 2), QTime(9, 15, 30));
    for (const FamilyCase& c : familyCases()) {
        SCOPED_TRACE(c.family);
        Database& db = *dm.database();
        for (int no : {7, 8})
            db.exec(QString::fromLatin1(c.insert), {no});
        store.keep(keyOf(c, 7), jpegBytes('a'), readAt);
        store.keep(keyOf(c, 8), jpegBytes('b'), readAt);

        // A re-read replaces the picture of its half; YKS keeps the other session's half.
        store.keep(keyOf(c, 7), jpegBytes('c'), readAt.addSecs(60));
        store.keep(keyOf(c, 7, 2), jpegBytes('d'), readAt);
        QList<SheetPictureStore::Picture> kept = store.pictures(keyOf(c, 7));
        ASSERT_EQ(kept.size(), 2);
        EXPECT_EQ(kept[0].half, 1);
        EXPECT_EQ(kept[0].jpeg, jpegBytes('c'));
        EXPECT_EQ(kept[0].readAt, readAt.addSecs(60));
        EXPECT_EQ(kept[1].half, 2);
        EXPECT_EQ(kept[1].jpeg, jpegBytes('d'));

        // A re-read without a picture leaves no picture of an earlier reading behind.
        store.keep(keyOf(c, 7, 2), QByteArray(), readAt);
        EXPECT_EQ(store.pictures(keyOf(c, 7)).size(), 1);

        // Deleting the result, by any statement, deletes its pictures and no other.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE OgrNo = 7").arg(QLatin1String(c.table)));
        EXPECT_TRUE(store.pictures(keyOf(c, 7)).isEmpty());
        ASSERT_EQ(store.pictures(keyOf(c, 8)).size(), 1);
        EXPECT_EQ(store.pictures(keyOf(c, 8))[0].jpeg, jpegBytes('b'));
    }
    // The same student number in another family's exam is another result.
    EXPECT_EQ(store.count(), 3);
}

TEST_F(SheetPictureStoreTest, DeletingAStudentDeletesTheirPicturesInEveryFamily) {
    TDM dm(dataDir());
    SheetPictureStore& store = *dm.pictures();
    Database& db = *dm.database();
    for (int no : {5, 6, 6})
        addStudent(dm, no); // 6 is entered twice (an import that repeated a row)
    for (const FamilyCase& c : familyCases())
        for (int no : {5, 6}) {
            db.exec(QString::fromLatin1(c.insert), {no});
            store.keep(keyOf(c, no), jpegBytes('x'), QDateTime::currentDateTime());
        }
    db.exec(QStringLiteral("DELETE FROM Ogrenci WHERE OgrNo = 5"));
    for (const FamilyCase& c : familyCases())
        EXPECT_TRUE(store.pictures(keyOf(c, 5)).isEmpty()) << c.family;
    // One of the two records of number 6 goes: the other still owns the pictures.
    db.exec(QStringLiteral("DELETE FROM Ogrenci WHERE rowid = (SELECT MIN(rowid) FROM Ogrenci "
                           "WHERE OgrNo = 6)"));
    EXPECT_EQ(store.count(), 3);
    db.exec(QStringLiteral("DELETE FROM Ogrenci WHERE OgrNo = 6"));
    EXPECT_EQ(store.count(), 0);
}

TEST_F(SheetPictureStoreTest, AnOlderFolderGetsTheTableAndKeepsPicturesByDefault) {
    {
        TDM dm(dataDir());
        // As a folder of the version before pictures: no picture table, no switch.
        Database& db = *dm.database();
        for (const auto& [name, statements] : SheetPictureStore::cascadeSql(db)) {
            Q_UNUSED(statements);
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1%2")
                        .arg(db.quote(name), db.isServer() ? QStringLiteral(" ON ") +
                                                                 db.quote(name.section('_', 1, 1))
                                                           : QString()));
        }
        db.exec(QStringLiteral("DROP TABLE SONUCFORM"));
        // The settings' size rules name every field; the next start makes them again.
        if (!db.isServer())
            for (const char* t : {"Ayar_size_insert", "Ayar_size_update"})
                db.exec(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(t)));
        db.exec(QStringLiteral("ALTER TABLE Ayar DROP COLUMN FormSakla"));
        db.exec(QString::fromLatin1(familyCases()[0].insert), {3});
    }
    TDM dm(dataDir());
    ASSERT_EQ(dm.startupError(), QString());
    ASSERT_TRUE(dm.TSONUCFORM()->isOpen());
    EXPECT_TRUE(dm.pictures()->enabled());
    // The result read before has no picture; a new one is kept and goes with its result.
    const FamilyCase ktt = familyCases()[0];
    EXPECT_TRUE(dm.pictures()->pictures(keyOf(ktt, 3)).isEmpty());
    dm.pictures()->keep(keyOf(ktt, 3), jpegBytes('n'), QDateTime::currentDateTime());
    EXPECT_EQ(dm.pictures()->count(), 1);
    dm.database()->exec(QStringLiteral("DELETE FROM SnvSonuc"));
    EXPECT_EQ(dm.pictures()->count(), 0);
}

TEST_F(SheetPictureStoreTest, TheSwitchOfTheSettingsAndTheProcessChoiceDecide) {
    TDM dm(dataDir());
    Table& ayar = *dm.TAyar();
    struct Case {
        const char* setting; // null: left empty
        std::optional<bool> process;
        bool kept;
    };
    const Case cases[] = {
        {nullptr, std::nullopt, true}, {"True", std::nullopt, true}, {"False", std::nullopt, false},
        {"False", true, true},         {"True", false, false},
    };
    for (const Case& c : cases) {
        ayar.first();
        ayar.edit();
        ayar.setValue(SheetPictureStore::settingField(),
                      c.setting ? QVariant(QString::fromLatin1(c.setting)) : QVariant());
        ayar.post();
        SheetPictureStore::setProcessChoice(c.process);
        EXPECT_EQ(dm.pictures()->enabled(), c.kept)
            << (c.setting ? c.setting : "(boş)") << " " << (c.process ? int(*c.process) : -1);
    }
}

} // namespace
