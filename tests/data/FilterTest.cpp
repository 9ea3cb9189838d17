/*
 * Tests of Table filtering and of the Turkish folding behind case-insensitive filters, on a
 * DataFixture database. FilterTest fills a nine-student table ordered by the IDXNo index. For each
 * filter text it checks which OgrNo values stay visible, that recordCount agrees, and that
 * switching filtering off brings all nine back. BadFilterTest feeds malformed or injecting filters
 * and requires a DataError while the earlier filter, its visible rows and the table survive. A
 * separate check fixes how names sort on either engine.
 */
#include "DataError.h"
#include "DataFixture.h"
#include "Query.h"
#include "TurkishFold.h"

namespace {

// One filter text, whether it compares without case, and the rows it must leave visible.
struct FilterCase {
    const char* filter;
    bool caseInsensitive;
    std::vector<int> numbers; // OgrNo of the visible rows, in index order
};

// Lets Google Test name a case by its filter text, with [ci] marking case-insensitive ones,
// instead of printing raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.filter << (c.caseInsensitive ? " [ci]" : "");
}

class FilterTest : public DataFixture, public ::testing::WithParamInterface<FilterCase> {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        m_t = makeTable(studentDef());
        m_t->setIndexName(QStringLiteral("IDXNo"));
        const QList<std::tuple<const char*, const char*, int, const char*>> rows = {
            {"9", "A", 1, "IŞIK"},      {"9", "B", 2, "ışık"},   {"10", "A", 3, "İpek"},
            {"10", nullptr, 4, "ipek"}, {"11", "C", 5, "Şule"},  {"12", "A", 6, "O'Brien"},
            {"12", "B", 7, "ÇAĞRI"},    {"12", "C", 8, "Irmak"}, {"11", "A", 9, "Ümit"}};
        // Entered out of order: the index decides the order.
        for (int i = int(rows.size()) - 1; i >= 0; --i) {
            const auto& [sinif, sube, no, ad] = rows[i];
            addStudent(m_t, QString::fromUtf8(sinif),
                       sube ? QVariant(QString::fromUtf8(sube)) : QVariant(), no,
                       QString::fromUtf8(ad));
        }
    }

    // Walks the current view from first to eof collecting OgrNo, so the result shows both which
    // rows pass and their index order; it moves the table's cursor.
    std::vector<int> visible() {
        std::vector<int> out;
        m_t->first();
        while (!m_t->eof()) {
            out.push_back(m_t->asInteger(QStringLiteral("OgrNo")));
            m_t->next();
        }
        return out;
    }

    Table* m_t = nullptr;
};

// Both engines sort texts by their characters' code points (SQLite's BINARY, the server's
// collation "C"), so a list sorted by name is the same list on either.
TEST_F(FilterTest, TextsSortTheSameOnEveryEngine) {
    Query q(m_db.get());
    q.setText(QStringLiteral("select Ad from Ogr order by Ad"));
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.asString(QStringLiteral("Ad"));
    // ASCII capitals come first, then ASCII lower case, then the Turkish letters by code point: Ç
    // (U+00C7), Ü (U+00DC), İ (U+0130), ı (U+0131), Ş (U+015E); Irmak precedes IŞIK because r
    // (U+0072) is below Ş.
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QString::fromUtf8("Irmak,IŞIK,O'Brien,ipek,ÇAĞRI,Ümit,İpek,ışık,Şule"));
}

TEST_P(FilterTest, ShowsExactlyTheMatchingRows) {
    const FilterCase& c = GetParam();
    m_t->setFilterCaseInsensitive(c.caseInsensitive);
    m_t->setFilter(QString::fromUtf8(c.filter));
    m_t->setFiltered(true);
    EXPECT_EQ(visible(), c.numbers);
    EXPECT_EQ(m_t->recordCount(), int(c.numbers.size()));
    // Turning filtering off must restore all nine rows, so a filter only hides rows.
    m_t->setFiltered(false);
    EXPECT_EQ(m_t->recordCount(), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FilterTest,
    ::testing::Values(
        FilterCase{"Ad = 'IŞIK'", false, {1}}, FilterCase{"Ad = 'ışık'", true, {1, 2}},
        FilterCase{"Ad = 'IŞIK'", true, {1, 2}}, FilterCase{"Ad = 'İPEK'", true, {3, 4}},
        FilterCase{"Ad = 'ipek'", false, {4}},
        // Dotless and dotted I are different letters in Turkish.
        FilterCase{"Ad = 'IPEK'", true, {}}, FilterCase{"Ad = 'irmak'", true, {}},
        FilterCase{"Ad = 'ırmak'", true, {8}}, FilterCase{"Ad = 'çağrı'", true, {7}},
        FilterCase{"Ad = 'ÜMİT'", true, {9}}, FilterCase{"Ad like 'ş%'", true, {5}},
        FilterCase{"Ad like 'ş%'", false, {}}, FilterCase{"Ad LIKE 'Ş%'", false, {5}},
        FilterCase{"Ad like 'i%'", false, {4}}, FilterCase{"Ad like '%ı%'", true, {1, 2, 7, 8}},
        FilterCase{"Ad = 'O''Brien'", false, {6}},
        // A value can never change what the filter does.
        FilterCase{"Ad = ''') OR (1=1'", false, {}}, FilterCase{"Ad = ''' OR ''1''=''1'", true, {}},
        FilterCase{"Sinif = '9' And Sube = 'A'", false, {1}},
        FilterCase{"Sinif='9' or Sinif='10'", false, {1, 2, 3, 4}},
        FilterCase{"(Sinif = '12' Or Sinif = '11') And Sube <> 'C'", false, {6, 7, 9}},
        FilterCase{"Not (Sinif = '12') And Sinif <> '9'", false, {3, 4, 5, 9}},
        FilterCase{"OgrNo > 7", false, {8, 9}}, FilterCase{"OgrNo >= 7", false, {7, 8, 9}},
        FilterCase{"OgrNo < 2", false, {1}}, FilterCase{"OgrNo <= 2", false, {1, 2}},
        FilterCase{"OgrNo <> 1 and OgrNo<>9 and OgrNo != 5", false, {2, 3, 4, 6, 7, 8}},
        FilterCase{"OgrNo = '3'", false, {3}}, FilterCase{"Sinif = 9", false, {1, 2}},
        FilterCase{"ad = 'Şule'", false, {5}}, FilterCase{"[Ad] = 'Şule'", false, {5}},
        FilterCase{"Sube = ''", false, {4}}, FilterCase{"Sube is null", false, {4}},
        FilterCase{"Sube <> ''", false, {1, 2, 3, 5, 6, 7, 8, 9}},
        FilterCase{"Sube in ('B', 'C')", false, {2, 5, 7, 8}},
        FilterCase{"", false, {1, 2, 3, 4, 5, 6, 7, 8, 9}}));

struct BadFilter {
    const char* filter;
};

void PrintTo(const BadFilter& c, std::ostream* os) {
    *os << c.filter;
}

class BadFilterTest : public DataFixture, public ::testing::WithParamInterface<BadFilter> {};

// The table is first filtered to one row, so the checks after the refused text show setFilter
// changed neither the stored filter nor the visible rows; exists() shows the DROP TABLE text did
// not run.
TEST_P(BadFilterTest, IsRejectedWithATextAndTheTableStaysAsItWas) {
    Table* t = makeTable(studentDef());
    addStudent(t, QStringLiteral("9"), QStringLiteral("A"), 1, QStringLiteral("Ali"));
    addStudent(t, QStringLiteral("9"), QStringLiteral("B"), 2, QStringLiteral("Veli"));
    t->setFilter(QStringLiteral("OgrNo = 1"));
    t->setFiltered(true);
    ASSERT_EQ(t->recordCount(), 1);
    try {
        t->setFilter(QString::fromUtf8(GetParam().filter));
        // Reached only if setFilter returned without throwing.
        FAIL() << "accepted";
    } catch (const DataError& e) {
        // A refusal must carry a message.
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(t->filter(), QStringLiteral("OgrNo = 1"));
    EXPECT_EQ(t->recordCount(), 1);
    t->setFiltered(false);
    EXPECT_EQ(t->recordCount(), 2);
    EXPECT_TRUE(t->exists());
}

// Nope is no field of Ogr and like gets a number; the rest are unclosed quotes or parentheses, a
// dangling And, a missing operator or SQL appended after a value.
INSTANTIATE_TEST_SUITE_P(Syntax, BadFilterTest,
                         ::testing::Values(BadFilter{"Nope = 1"}, BadFilter{"Ad = 'abc"},
                                           BadFilter{"Ad = 'a' And"}, BadFilter{"Ad 'a'"},
                                           BadFilter{"Ad = x') OR (1=1"},
                                           BadFilter{"Ad = 'a'; DROP TABLE Ogr"},
                                           BadFilter{"(Ad = 'a'"}, BadFilter{"Ad like 5"},
                                           BadFilter{"Ad = 'a' OR 1=1"}));

TEST(TurkishFoldTest, FoldsTurkishLettersByTheirOwnRules) {
    EXPECT_EQ(TurkishFold::fold(QStringLiteral("IİŞĞÜÖÇ")), QStringLiteral("ıişğüöç"));
    EXPECT_EQ(TurkishFold::fold(QStringLiteral("ISPARTA iğdır")), QStringLiteral("ısparta iğdır"));
}

} // namespace
