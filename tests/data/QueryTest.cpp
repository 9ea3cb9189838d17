/*
 * Tests of the SQL layer. SqlDialect splits script text into statements and rewrites ALTER TABLE
 * for the engine, and Query opens results, binds parameters and runs statements on a DataFixture
 * database. Before each case, QueryTest seeds Ogr with three students: 1 Ali, 2 Ayşe and 3 Can,
 * who has no Sube. It drops its Query before the fixture closes the database. The cases fix the
 * names and types of result fields, texts cut at the field size, all-or-nothing runs of several
 * statements, and the text a failed statement carries.
 */
#include "Query.h"

#include "DataError.h"
#include "DataFixture.h"
#include "SqlDialect.h"

namespace {

struct SplitCase {
    const char* text;
    int statements;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsOnSemicolonsOutsideQuotesAndComments) {
    EXPECT_EQ(SqlDialect::splitStatements(QString::fromUtf8(GetParam().text)).size(),
              GetParam().statements);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitTest,
    ::testing::Values(SplitCase{"select 1", 1}, SplitCase{"select 1;", 1},
                      SplitCase{"insert into t values('a;b'); select 2", 2},
                      SplitCase{"insert into t values('it''s; fine');\ninsert into t values('x');",
                                2},
                      SplitCase{"-- a; comment\nselect 1", 1}, SplitCase{"/* ; */ select 1; ;", 1},
                      SplitCase{"select \"a;b\" from t", 1}, SplitCase{"", 0}));

// The input statement and the statements SQLite must receive for it; an empty list means nothing
// runs.
struct AlterCase {
    const char* statement;
    std::vector<const char*> engine;
};

class AlterTest : public DataFixture, public ::testing::WithParamInterface<AlterCase> {};

TEST_P(AlterTest, TranslatesClausesForTheEngine) {
    // The expected texts are SQLite's; the server's result is checked by
    // AlterWithSeveralClausesChangesTheTableOnce.
    SQLITE_FILE_ONLY();
    // T starts with columns A and B, so IF EXISTS and IF NOT EXISTS are decided against these real
    // columns.
    m_db->exec(QStringLiteral("CREATE TABLE T (A INTEGER, B VARCHAR(10))"));
    QStringList expected;
    for (const char* s : GetParam().engine)
        expected << QString::fromUtf8(s);
    EXPECT_EQ(SqlDialect::translate(QString::fromUtf8(GetParam().statement), *m_db), expected);
}

// IF NOT EXISTS A vanishes because A exists and IF EXISTS X yields nothing because X does not. One
// ALTER with several clauses becomes one statement per clause, a repeated clause appears once, ADD
// gains COLUMN and names get double quotes in their given spelling. RENAME and other statements
// pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Statements, AlterTest,
    ::testing::Values(
        AlterCase{"Alter Table T\nDrop Column IF EXISTS B",
                  {"ALTER TABLE \"T\" DROP COLUMN \"B\""}},
        AlterCase{"Alter Table T\nDrop Column IF EXISTS X", {}},
        AlterCase{"Alter Table t\nAdd Column IF NOT EXISTS A Float,\nAdd Column IF NOT EXISTS C "
                  "Integer,\n"
                  "Add Column IF NOT EXISTS D Integer",
                  {"ALTER TABLE \"t\" ADD COLUMN \"C\" Integer",
                   "ALTER TABLE \"t\" ADD COLUMN \"D\" Integer"}},
        AlterCase{
            "ALTER TABLE T ADD COLUMN C Integer, DROP COLUMN B",
            {"ALTER TABLE \"T\" ADD COLUMN \"C\" Integer", "ALTER TABLE \"T\" DROP COLUMN \"B\""}},
        AlterCase{"alter table T add E Decimal(10,2), drop b",
                  {"ALTER TABLE \"T\" ADD COLUMN \"E\" Decimal(10,2)",
                   "ALTER TABLE \"T\" DROP COLUMN \"b\""}},
        AlterCase{
            "Alter Table T Add Column IF NOT EXISTS C Integer, Add Column IF NOT EXISTS C Integer",
            {"ALTER TABLE \"T\" ADD COLUMN \"C\" Integer"}},
        // Without IF the engine decides (and reports the error).
        AlterCase{"Alter Table T Add Column A Integer",
                  {"ALTER TABLE \"T\" ADD COLUMN \"A\" Integer"}},
        AlterCase{"Alter Table T Rename To U", {"Alter Table T Rename To U"}},
        AlterCase{"select * from T", {"select * from T"}}));

class QueryTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        m_t = makeTable(studentDef());
        addStudent(m_t, QStringLiteral("9"), QStringLiteral("A"), 1, QStringLiteral("Ali"));
        addStudent(m_t, QStringLiteral("9"), QStringLiteral("B"), 2, QStringLiteral("Ayşe"));
        addStudent(m_t, QStringLiteral("10"), QString(), 3, QStringLiteral("Can"));
        m_q = std::make_unique<Query>(m_db.get());
    }
    // The Query is released before DataFixture::TearDown resets the database it points to.
    void TearDown() override {
        m_q.reset();
        DataFixture::TearDown();
    }
    // Counts Ogr rows through the database directly, not through Query; the default 1=1 counts
    // every row.
    int count(const QString& where = QStringLiteral("1=1")) {
        return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Ogr WHERE ") + where).toInt();
    }
    Table* m_t = nullptr;
    std::unique_ptr<Query> m_q;
};

TEST_F(QueryTest, OpensAResultWithTheSourceFieldsAndTypes) {
    // add appends lines to the statement text; distinct(Sinif) and the extra space must still
    // yield the plain field names.
    m_q->add(QStringLiteral("Select distinct(Sinif),Sube  from Ogr"));
    m_q->add(QStringLiteral("Where Sube<>''"));
    m_q->open();
    EXPECT_EQ(m_q->fieldNames(), (QStringList{"Sinif", "Sube"}));
    EXPECT_EQ(m_q->recordCount(), 2);
    // A result field taken from a source column keeps that column's definition, here Sube's size
    // of 10, and the lookup ignores case.
    EXPECT_EQ(m_q->fieldDef(QStringLiteral("sube")).size, 10);

    m_q->setText(QStringLiteral("Select count(*) basarisiz, avg(OgrNo) ort from Ogr"));
    m_q->open();
    EXPECT_EQ(m_q->asInteger(QStringLiteral("basarisiz")), 3);
    // avg gives a Float field: (1 + 2 + 3) / 3 = 2.0.
    EXPECT_EQ(m_q->fieldDef(QStringLiteral("ort")).type, FieldType::Float);
    EXPECT_DOUBLE_EQ(m_q->asFloat(QStringLiteral("ort")), 2.0);

    QStringList seen;
    m_q->setText(QStringLiteral("Select Ad from Ogr order by OgrNo desc"));
    m_q->open();
    for (m_q->first(); !m_q->eof(); m_q->next())
        seen << m_q->asString(QStringLiteral("Ad"));
    EXPECT_EQ(seen, (QStringList{"Can", "Ayşe", "Ali"}));
}

TEST_F(QueryTest, BoundValuesAreDataNeverSql) {
    // A value that would delete every row if it were pasted into the statement text.
    const QString hostile = QStringLiteral("x'); DELETE FROM Ogr; --");
    m_q->add(QStringLiteral("insert into Ogr (OgrNo, Ad) values (:no, :ad)"));
    m_q->bindValue(QStringLiteral(":no"), 4);
    // A parameter binds by name with or without the leading colon.
    m_q->bindValue(QStringLiteral("ad"), hostile);
    m_q->execute();
    // Four rows means the insert ran once and the DELETE inside the value never ran.
    EXPECT_EQ(count(), 4);

    m_q->clear();
    m_q->add(QStringLiteral("select * from Ogr where Ad = :ad"));
    m_q->bindValue(QStringLiteral("ad"), QStringLiteral("') OR (1=1"));
    m_q->open();
    // The bound value is compared as a whole, so no name matches.
    EXPECT_EQ(m_q->recordCount(), 0);

    m_q->setText(QStringLiteral("select * from Ogr where Ad like :ad"));
    m_q->bindValue(QStringLiteral("ad"), QStringLiteral("x'); DELETE FROM Ogr%"));
    m_q->open();
    // The stored Ad is the 20-character cut x'); DELETE FROM Ogr, which the pattern ending in %
    // matches; no other row does.
    ASSERT_EQ(m_q->recordCount(), 1);
    // "*" is the table's fields in their own spelling, on every engine.
    EXPECT_EQ(m_q->fieldNames(), studentDef().fieldNames());
    // Statements too store texts cut at the field's size.
    EXPECT_EQ(m_q->asString(QStringLiteral("Ad")), hostile.left(20));
}

TEST_F(QueryTest, StatementsCutTextsAtTheFieldSize) {
    // Sube holds 10 characters, so ABCDEFGHIJKLMNOP is stored as ABCDEFGHIJ; Sinif likewise cuts
    // 1234567890123 to 1234567890.
    m_q->setText(
        QStringLiteral("update Ogr set Sube = 'ABCDEFGHIJKLMNOP', Ad = 'Ali' where OgrNo = 1"));
    m_q->execute();
    m_q->setText(QStringLiteral("insert into Ogr (OgrNo, Sinif) values (9, '1234567890123')"));
    m_q->execute();
    EXPECT_EQ(m_db->scalar(QStringLiteral("select Sube from Ogr where OgrNo = 1")).toString(),
              QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(m_db->scalar(QStringLiteral("select Sinif from Ogr where OgrNo = 9")).toString(),
              QStringLiteral("1234567890"));
    // The autoinc field of a row inserted by a statement gets max+1.
    EXPECT_EQ(m_db->scalar(QStringLiteral("select REF from Ogr where OgrNo = 9")).toInt(), 4);
}

TEST_F(QueryTest, MissingParameterIsAnError) {
    // A :name inside quotes is text, not a parameter, so only :ad needs a value, and opening
    // without it throws.
    m_q->setText(QStringLiteral("select * from Ogr where Ad = :ad and Sinif = ':notaparam'"));
    EXPECT_THROW(m_q->open(), DataError);
    // Names match without regard to case: AD fills :ad.
    m_q->bindValue(QStringLiteral("AD"), QStringLiteral("Ali"));
    m_q->open();
    EXPECT_EQ(m_q->recordCount(), 0);
}

TEST_F(QueryTest, SeveralStatementsRunAsOneTransaction) {
    // The semicolon inside 'a;b' and the doubled quote in 'it''s' must not split the text into
    // extra statements.
    m_q->add(QStringLiteral("insert into Ogr(OgrNo,Ad) values(10,'a;b');"));
    m_q->add(QStringLiteral("insert into Ogr(OgrNo,Ad) values(11,'it''s');"));
    m_q->execute();
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(count(QStringLiteral("Ad = 'it''s'")), 1);

    m_q->clear();
    m_q->add(QStringLiteral("delete from Ogr where OgrNo >= 10;"));
    // The delete alone would succeed, but the missing table fails the second statement, so the
    // whole text must be undone.
    m_q->add(QStringLiteral("insert into Nope values(1);"));
    try {
        m_q->execute();
        FAIL() << "executed";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().contains(TestEngine::missingTableText(QStringLiteral("Nope"))))
            << e.message().toStdString();
    }
    // Still five rows: the delete of students 10 and 11 was rolled back, and no transaction is
    // left open after the error.
    EXPECT_EQ(count(), 5);
    EXPECT_FALSE(m_db->inTransaction());
}

TEST_F(QueryTest, AlterWithSeveralClausesChangesTheTableOnce) {
    // Three clauses on one table; IF NOT EXISTS and IF EXISTS make the same ALTER safe to run
    // again.
    m_q->add(QStringLiteral("Alter Table Ogr"));
    m_q->add(QStringLiteral("Add Column IF NOT EXISTS DinN Float,"));
    m_q->add(QStringLiteral("Add Column IF NOT EXISTS DinSS Integer,"));
    m_q->add(QStringLiteral("Drop Column IF EXISTS Resim"));
    m_q->execute();
    m_q->execute(); // a second run changes nothing
    QStringList cols;
    for (const auto& c : m_db->columns(QStringLiteral("Ogr")))
        cols << c.first;
    // Resim is gone, and DinN and DinSS appear once each at the end even after two runs.
    EXPECT_EQ(cols, (QStringList{"Sinif", "Sube", "OgrNo", "Ad", "REF", "Puan", "Tarih", "DinN",
                                 "DinSS"}));

    // IF NOT EXISTS does not hide a missing table: the statement still throws.
    m_q->setText(QStringLiteral("Alter Table Missing Add Column IF NOT EXISTS X Integer"));
    EXPECT_THROW(m_q->execute(), DataError);
}

TEST_F(QueryTest, TablesSeeStatementChangesAfterRefresh) {
    // Puts the table on its first row, student 1, whose Ad is read again after the update.
    m_t->first();
    m_q->setText(QStringLiteral("update Ogr set Ad = 'Veli' where OgrNo = 1"));
    m_q->execute();
    EXPECT_EQ(m_q->rowsAffected(), 1);
    // Cached contents are dropped at once; the row set follows on refresh().
    EXPECT_EQ(m_t->asString(QStringLiteral("Ad")), QStringLiteral("Veli"));
    m_q->setText(QStringLiteral("delete from Ogr where OgrNo = 3"));
    m_q->execute();
    // Only after refresh does the deleted row leave the row set: three rows become two.
    m_t->refresh();
    EXPECT_EQ(m_t->recordCount(), 2);
}

TEST_F(QueryTest, EngineErrorsCarryReadableText) {
    m_q->setText(QStringLiteral("select * from Nope"));
    try {
        m_q->open();
        FAIL() << "opened";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().contains(TestEngine::missingTableText(QStringLiteral("Nope"))));
        // what() returns the same text as message(), so callers using what() see it too.
        EXPECT_STREQ(e.what(), e.message().toStdString().c_str());
    }
    // A failed open leaves the query closed.
    EXPECT_FALSE(m_q->isOpen());
}

} // namespace
