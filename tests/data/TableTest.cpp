#include "DataError.h"
#include "DataFixture.h"
#include "TransactionGuard.h"

#include <QLocale>
#include <QSignalSpy>

namespace {

class TableTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        m_t = makeTable(studentDef());
        m_t->setIndexName(QStringLiteral("IDXNo"));
        addStudent(m_t, QStringLiteral("12"), QStringLiteral("B"), 30, QStringLiteral("Can"));
        addStudent(m_t, QStringLiteral("9"), QStringLiteral("A"), 10, QStringLiteral("ipek"));
        addStudent(m_t, QStringLiteral("9"), QStringLiteral("A"), 20, QStringLiteral("İpek"));
    }

    QStringList names() {
        QStringList out;
        for (m_t->first(); !m_t->eof(); m_t->next())
            out << m_t->asString(QStringLiteral("Ad"));
        return out;
    }

    Table* m_t = nullptr;
};

TEST_F(TableTest, ScansEveryRowOnceInIndexOrder) {
    EXPECT_EQ(names(), (QStringList{"ipek", "İpek", "Can"}));
    m_t->setIndexName(QString());
    EXPECT_EQ(names(), (QStringList{"Can", "ipek", "İpek"}));

    m_t->last();
    EXPECT_TRUE(m_t->eof());
    EXPECT_EQ(m_t->recNo(), 2);
    m_t->prior();
    m_t->prior();
    EXPECT_FALSE(m_t->bof());
    m_t->prior();
    EXPECT_TRUE(m_t->bof());
    EXPECT_EQ(m_t->recNo(), 0);
}

TEST_F(TableTest, EmptyTableIsAtBothEnds) {
    Table* e = makeTable([] {
        TableDef d = studentDef();
        d.name = QStringLiteral("Empty");
        return d;
    }());
    e->first();
    EXPECT_TRUE(e->eof());
    EXPECT_TRUE(e->bof());
    EXPECT_EQ(e->recNo(), -1);
    EXPECT_TRUE(e->isNull(QStringLiteral("Ad")));
    EXPECT_THROW(e->remove(), DataError);
}

TEST_F(TableTest, StatesFollowAppendEditPostCancel) {
    QSignalSpy states(m_t, &DataSet::stateChanged);
    m_t->locate(QStringLiteral("OgrNo"), {30});
    EXPECT_EQ(m_t->state(), Table::State::Browse);
    EXPECT_THROW(m_t->setValue(QStringLiteral("Ad"), QStringLiteral("x")), DataError);

    m_t->edit();
    EXPECT_EQ(m_t->state(), Table::State::Edit);
    m_t->setValue(QStringLiteral("Ad"), QStringLiteral("Cem"));
    EXPECT_EQ(m_t->asString(QStringLiteral("Ad")), QStringLiteral("Cem"));
    m_t->cancel();
    EXPECT_EQ(m_t->state(), Table::State::Browse);
    EXPECT_EQ(m_t->asString(QStringLiteral("Ad")), QStringLiteral("Can"));

    m_t->edit();
    m_t->setValue(QStringLiteral("Ad"), QStringLiteral("Cem"));
    m_t->post();
    EXPECT_EQ(m_t->asString(QStringLiteral("Ad")), QStringLiteral("Cem"));
    EXPECT_EQ(m_t->recordCount(), 3);

    m_t->append();
    EXPECT_EQ(m_t->state(), Table::State::Insert);
    EXPECT_TRUE(m_t->isNull(QStringLiteral("Ad")));
    m_t->cancel();
    EXPECT_EQ(m_t->recordCount(), 3);
    EXPECT_EQ(m_t->asString(QStringLiteral("Ad")), QStringLiteral("Cem"));
    EXPECT_EQ(states.count(), 6);
}

TEST_F(TableTest, MovingWhileEditingPostsTheEdits) {
    m_t->first();
    m_t->edit();
    m_t->setValue(QStringLiteral("Sube"), QStringLiteral("Z"));
    m_t->next();
    EXPECT_EQ(m_t->state(), Table::State::Browse);
    m_t->first();
    EXPECT_EQ(m_t->asString(QStringLiteral("Sube")), QStringLiteral("Z"));
}

TEST_F(TableTest, EditOnAnEmptyTableStartsANewRecord) {
    Table* e = makeTable([] {
        TableDef d = studentDef();
        d.name = QStringLiteral("Settings");
        return d;
    }());
    e->edit();
    EXPECT_EQ(e->state(), Table::State::Insert);
    e->setValue(QStringLiteral("OgrNo"), 1);
    e->post();
    EXPECT_EQ(e->recordCount(), 1);
}

TEST_F(TableTest, RemoveDeletesTheCurrentRecordAndStaysInPlace) {
    m_t->locate(QStringLiteral("OgrNo"), {20});
    m_t->remove();
    EXPECT_EQ(m_t->recordCount(), 2);
    EXPECT_EQ(m_t->asInteger(QStringLiteral("OgrNo")), 30);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Ogr")).toInt(), 2);
}

struct LocateCase {
    const char* fields;
    QVariantList values;
    int expectedNo; // 0: not found
};

class LocateTest : public TableTest, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(LocateTest, FindsTheFirstExactMatchInIndexOrder) {
    const LocateCase& c = GetParam();
    m_t->last();
    const bool found = m_t->locate(QString::fromUtf8(c.fields), c.values);
    EXPECT_EQ(found, c.expectedNo != 0);
    // Not found leaves the current record where it was.
    EXPECT_EQ(m_t->asInteger(QStringLiteral("OgrNo")), c.expectedNo ? c.expectedNo : 30);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocateTest,
    ::testing::Values(LocateCase{"Ad", {QStringLiteral("ipek")}, 10},
                      LocateCase{"Ad", {QString::fromUtf8("İpek")}, 20},
                      LocateCase{"Ad", {QStringLiteral("IPEK")}, 0},
                      LocateCase{"Ad", {QStringLiteral("ipe")}, 0},
                      LocateCase{"Sinif;Sube", {QStringLiteral("9"), QStringLiteral("A")}, 10},
                      LocateCase{"Sinif;Ad", {9, QString::fromUtf8("İpek")}, 20},
                      LocateCase{"OgrNo", {QStringLiteral("20")}, 20},
                      LocateCase{"Ad", {QStringLiteral("x' OR '1'='1")}, 0},
                      LocateCase{"Sube", {QVariant()}, 0}));

TEST_F(TableTest, LocateRespectsTheFilter) {
    m_t->setFilter(QStringLiteral("OgrNo > 15"));
    m_t->setFiltered(true);
    EXPECT_FALSE(m_t->locate(QStringLiteral("OgrNo"), {10}));
    EXPECT_TRUE(m_t->locate(QStringLiteral("Ad"), {QString::fromUtf8("İpek")}));
    EXPECT_EQ(m_t->recNo(), 0);
    EXPECT_THROW(m_t->locate(QStringLiteral("Nope"), {1}), DataError);
    EXPECT_THROW(m_t->locate(QStringLiteral("Ad;Sube"), {1}), DataError);
}

TEST_F(TableTest, LocateFollowsTheRowsAsTheyChange) {
    // Each look-up lands on the right record however the rows moved since the last one.
    ASSERT_TRUE(m_t->locate(QStringLiteral("OgrNo"), {20}));
    ASSERT_TRUE(m_t->locate(QStringLiteral("OgrNo"), {30}));
    m_t->remove(); // the rows after it move up
    ASSERT_TRUE(m_t->locate(QStringLiteral("OgrNo"), {20}));
    EXPECT_EQ(m_t->asString(QStringLiteral("Ad")), QString::fromUtf8("İpek"));
    EXPECT_FALSE(m_t->locate(QStringLiteral("OgrNo"), {30}));
    // Written behind the table's back: found once the table has read its rows again.
    m_db->exec(QStringLiteral("INSERT INTO Ogr (Sinif, Sube, OgrNo, Ad) "
                              "VALUES ('10', 'C', 5, 'Ece')"));
    m_t->refresh();
    ASSERT_TRUE(m_t->locate(QStringLiteral("OgrNo"), {5}));
    EXPECT_EQ(m_t->asString(QStringLiteral("Ad")), QStringLiteral("Ece"));
    m_t->setFilter(QStringLiteral("Sube = 'A'"));
    m_t->setFiltered(true);
    ASSERT_TRUE(m_t->locate(QStringLiteral("OgrNo"), {10}));
    EXPECT_EQ(m_t->asString(QStringLiteral("Ad")), QStringLiteral("ipek"));
    EXPECT_FALSE(m_t->locate(QStringLiteral("OgrNo"), {5}));
}

struct WriteCase {
    const char* field;
    QVariant written;
    const char* locale;
    QVariant stored; // as read back with value()
    const char* shown;
};

class WriteTest : public TableTest, public ::testing::WithParamInterface<WriteCase> {
protected:
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        TableTest::TearDown();
    }
};

TEST_P(WriteTest, StoresTheValueTheFieldCanHold) {
    const WriteCase& c = GetParam();
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    m_t->first();
    m_t->edit();
    m_t->setValue(QString::fromUtf8(c.field), c.written);
    m_t->post();
    m_t->refresh();
    EXPECT_EQ(m_t->value(QString::fromUtf8(c.field)), c.stored);
    EXPECT_EQ(m_t->asString(QString::fromUtf8(c.field)), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, WriteTest,
    ::testing::Values(
        WriteCase{"Sube", QStringLiteral("ABCDEFGHIJKL"), "C", QStringLiteral("ABCDEFGHIJ"),
                  "ABCDEFGHIJ"},
        WriteCase{"Ad", QString::fromUtf8("ŞĞÜÖÇİışğüöçŞĞÜÖÇİışğüöç"), "C",
                  QString::fromUtf8("ŞĞÜÖÇİışğüöçŞĞÜÖÇİış"), "ŞĞÜÖÇİışğüöçŞĞÜÖÇİış"},
        WriteCase{"Ad", QString(), "C", QVariant(), ""},
        WriteCase{"Puan", QStringLiteral("12,5"), "tr_TR", 12.5, "12,5"},
        WriteCase{"Puan", QStringLiteral("12.5"), "tr_TR", 12.5, "12,5"},
        WriteCase{"Puan", QStringLiteral("1.234"), "tr_TR", 1.234, "1,234"},
        WriteCase{"Puan", QStringLiteral("12.5"), "C", 12.5, "12.5"},
        WriteCase{"Puan", QStringLiteral("87,25"), "tr_TR", 87.25, "87,25"},
        WriteCase{"Puan", 7, "C", 7.0, "7"},
        WriteCase{"OgrNo", QStringLiteral(" 42 "), "C", qlonglong(42), "42"},
        WriteCase{"Tarih", QDate(2024, 3, 9), "C", QDate(2024, 3, 9), "09.03.2024"},
        WriteCase{"Tarih", QStringLiteral("09.03.2024"), "C", QDate(2024, 3, 9), "09.03.2024"},
        WriteCase{"Tarih", QStringLiteral("2024-03-09"), "C", QDate(2024, 3, 9), "09.03.2024"}));

struct BadWrite {
    const char* field;
    const char* text;
};

class BadWriteTest : public TableTest, public ::testing::WithParamInterface<BadWrite> {};

TEST_P(BadWriteTest, IsRefusedAndTheBufferKeepsItsValue) {
    m_t->first();
    m_t->edit();
    const QVariant before = m_t->value(QString::fromUtf8(GetParam().field));
    EXPECT_THROW(
        m_t->setAsString(QString::fromUtf8(GetParam().field), QString::fromUtf8(GetParam().text)),
        DataError);
    EXPECT_EQ(m_t->value(QString::fromUtf8(GetParam().field)), before);
    m_t->cancel();
}

INSTANTIATE_TEST_SUITE_P(Values, BadWriteTest,
                         ::testing::Values(BadWrite{"Puan", "abc"}, BadWrite{"OgrNo", "12a"},
                                           BadWrite{"Tarih", "31.02.2024"},
                                           BadWrite{"OgrNo", "99999999999"}));

TEST_F(TableTest, AutoincGivesMaxPlusOneAndKeepsExplicitRepeatedValues) {
    m_t->setIndexName(QString());
    m_t->last();
    EXPECT_EQ(m_t->asInteger(QStringLiteral("REF")), 3);
    for (int i = 0; i < 2; ++i) {
        m_t->append();
        m_t->setValue(QStringLiteral("REF"), 1);
        m_t->setValue(QStringLiteral("OgrNo"), 100 + i);
        m_t->post();
    }
    m_t->append();
    m_t->setValue(QStringLiteral("OgrNo"), 200);
    m_t->post();
    EXPECT_EQ(m_t->asInteger(QStringLiteral("REF")), 4);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Ogr WHERE REF = 1")).toInt(), 3);
}

TEST_F(TableTest, AFailedPostRollsBackAndKeepsTheEdit) {
    SQLITE_FILE_ONLY(); // the failing trigger below is written in SQLite's dialect
    m_db->exec(QStringLiteral("CREATE TRIGGER no_x BEFORE INSERT ON Ogr WHEN NEW.Ad = 'X' "
                              "BEGIN SELECT RAISE(ABORT, 'Ad X olamaz'); END"));
    m_t->append();
    m_t->setValue(QStringLiteral("Ad"), QStringLiteral("X"));
    try {
        m_t->post();
        FAIL() << "posted";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Ad X olamaz")))
            << e.message().toStdString();
    }
    EXPECT_EQ(m_t->state(), Table::State::Insert);
    EXPECT_FALSE(m_db->inTransaction());
    m_t->setValue(QStringLiteral("Ad"), QStringLiteral("Y"));
    m_t->post();
    EXPECT_EQ(m_t->recordCount(), 4);
}

TEST_F(TableTest, WritesInsideAFailedTransactionAreAllUndone) {
    try {
        TransactionGuard guard(*m_db);
        addStudent(m_t, QStringLiteral("10"), QStringLiteral("C"), 40, QStringLiteral("Ece"));
        m_t->first();
        m_t->remove();
        throw DataError(QStringLiteral("stop"));
    } catch (const DataError&) {
    }
    m_t->refresh();
    EXPECT_EQ(m_t->recordCount(), 3);
    EXPECT_TRUE(m_t->locate(QStringLiteral("OgrNo"), {10}));
    EXPECT_FALSE(m_t->locate(QStringLiteral("OgrNo"), {40}));
}

TEST_F(TableTest, DatesAreStoredAsIsoTextAndFilterByDate) {
    m_t->first();
    m_t->edit();
    m_t->setAsDate(QStringLiteral("Tarih"), QDate(2024, 12, 1));
    m_t->post();
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT Tarih FROM Ogr WHERE OgrNo = 10")).toString(),
              QStringLiteral("2024-12-01"));
    m_t->setFilter(QStringLiteral("Tarih >= '15.11.2024'"));
    m_t->setFiltered(true);
    EXPECT_EQ(m_t->recordCount(), 1);
    EXPECT_EQ(m_t->asDate(QStringLiteral("Tarih")), QDate(2024, 12, 1));
}

TEST_F(TableTest, BlobsRoundTripAsBytes) {
    const QByteArray jpeg("\xFF\xD8\xFF\x00\x01 picture", 14);
    m_t->first();
    m_t->edit();
    m_t->setAsBlob(QStringLiteral("Resim"), jpeg);
    m_t->post();
    m_t->refresh();
    EXPECT_EQ(m_t->asBlob(QStringLiteral("Resim")), jpeg);
}

TEST_F(TableTest, ReadsRowsChangedByAStatementAfterRefresh) {
    m_db->exec(QStringLiteral("INSERT INTO Ogr (OgrNo, Ad) VALUES (5, 'Ada')"));
    m_db->exec(QStringLiteral("UPDATE Ogr SET Ad = 'Cansu' WHERE OgrNo = 30"));
    m_t->refresh();
    EXPECT_EQ(names(), (QStringList{"Ada", "ipek", "İpek", "Cansu"}));
}

} // namespace
