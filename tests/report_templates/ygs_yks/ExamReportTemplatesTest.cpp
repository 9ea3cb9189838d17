/*
 * Tests the YGS and YKS built-in report templates. It checks that each kind is registered under
 * its template and seed names, and that preparing a template on fixture rows gives the expected
 * pages, texts, chart bars, images and layout. The fixture creates a data manager in a temporary
 * folder so the program's handlers can be registered, and fills the template registry once per
 * test. Each test fetches a template by kind and prepares it with `prepare`, which adds the
 * family's surrounding sources plus a "Sorgu" source. It then inspects the page primitives through
 * `texts`, `allTexts` and `chartBars`. `setField` rewrites one fixture column so a test can choose
 * the values a template computes from.
 */
#include "ExamReportTemplates.h"

#include "BuiltInTemplates.h"
#include "ExamTemplateFamily.h"
#include "ExamFixtures.h"
#include "ReportEngine.h"
#include "ReportHandlerRegistry.h"
#include "ReportModuleSetup.h"
#include "TDM.h"
#include "Utf8Text.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Prepares the built-in templates with the program's handlers on rows held in memory.
class ExamTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data manager is created inside this folder, so an invalid temporary directory would
        // make every later step meaningless; an ASSERT in SetUp ends the test here.
        ASSERT_TRUE(m_dir.isValid());
        m_dm = std::make_unique<TDM>(m_dir.filePath(QStringLiteral("Data")));
        // Handlers are registered against this data manager, which lives in the fixture for the
        // whole test.
        ReportModuleSetup::registerHandlers(*m_dm, m_handlers);
        ExamReportTemplates::registerAll(m_templates);
    }

    // Prepares the template of `kind` on the family's surrounding sources and the given `sorgu`
    // rows, with the registered handlers. EXPECT rather than ASSERT is used because this helper
    // returns a value. An unknown kind therefore gives an empty report, and any engine error fails
    // the test with all messages joined by newlines.
    PreparedReport prepare(const QString& kind, const ExamTemplateFamily& family,
                           std::shared_ptr<MemoryReportSource> sorgu) {
        ReportDataRegistry data;
        ExamFixtures::addSurroundings(family, data);
        // The rows under test are registered under the name "Sorgu", next to the fixture sources
        // added just above.
        data.add(QStringLiteral("Sorgu"), std::move(sorgu));
        const BuiltInTemplate* entry = m_templates.byKind(kind);
        EXPECT_NE(entry, nullptr) << kind.toStdString();
        // With no template there is nothing to prepare; the empty report has no pages, so a
        // caller's page-count assertion fails instead of indexing into nothing.
        if (!entry)
            return {};
        ReportPrepareOptions options;
        options.handlers = &m_handlers;
        PreparedReport report = ReportEngine::prepare(entry->make(), data, options);
        EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join(QLatin1Char('\n')).toStdString();
        return report;
    }

    // Texts of the objects named `name` on page `page`, in print order.
    static QStringList texts(const PreparedReport& report, int page, const QString& name) {
        QStringList out;
        // `page` must be below the report's page count; the tests assert the page count before
        // calling this.
        for (const ReportPrimitive& p : report.pages[size_t(page)].primitives)
            if (p.kind == ReportPrimitive::Kind::Text && p.objectName == name)
                out << p.text;
        return out;
    }

    // Collects every text primitive of the page whatever its object name, so captions that belong
    // to no particular object can be looked up with `contains`.
    static QStringList allTexts(const PreparedReport& report, int page) {
        QStringList out;
        for (const ReportPrimitive& p : report.pages[size_t(page)].primitives)
            if (p.kind == ReportPrimitive::Kind::Text)
                out << p.text;
        return out;
    }

    // A temporary folder that is removed with the fixture, so each test starts from an empty data
    // folder.
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
    ReportHandlerRegistry m_handlers;
    // Filled by `ExamReportTemplates::registerAll` in SetUp; every lookup by kind in the tests
    // goes through it.
    BuiltInTemplates m_templates;
};

// Each kind must resolve to its template and seed name, and the built template must carry the
// template name. Seed names are not unique: YGSOGRTS1 and YGSSNFTS1, for instance, share one seed.
TEST_F(ExamTemplatesTest, EveryKindIsRegisteredUnderItsTemplateAndSeedName) {
    const struct {
        const char* kind;
        const char* templateName;
        const char* seed;
    } cases[] = {
        {"YGSListe1", "RYGSL1", "ORJ YGS Liste -1-"},
        {"YGSListe2", "RYGSL2", "ORJ YGS Liste -2-"},
        {"YKSListe1", "RYKSL1", "ORJ YKS Liste -1-"},
        {"YKSListe2", "RYKSL2", "ORJ YKS Liste -2-"},
        {"YGSK01", "RYGSK01", "ORJ YGS KARNE -1-"},
        {"YKSK01", "RYKSK01", "ORJ YKS KARNE -1-"},
        {"YGSOGRTS1", "RYGSOGRTS1", "ORJ YGS ÖĞR SINAV KARŞILAŞTIRMA-1-"},
        {"YGSSNFTS1", "RYGSSNFTS1", "ORJ YGS ÖĞR SINAV KARŞILAŞTIRMA-1-"},
        {"YGSSNFTS2", "RYGSSNFTS2", "ORJ YGS ÖĞR SINAV KARŞILAŞTIRMA-2-"},
        {"YGSGNLTS", "RYGSGNLTS", "ORJ YGS GENEL SINAV KARŞILAŞTIRMA-2-"},
        {"YKSOGRTS1", "RYKSOGRTS1", "ORJ YKS ÖĞR SINAV KARŞILAŞTIRMA-1-"},
        {"YKSSNFTS1", "RYKSSNFTS1", "ORJ YKS ÖĞR SINAV KARŞILAŞTIRMA-1-"},
        {"YKSSNFTS2", "RYKSSNFTS2", "ORJ YKS ÖĞR SINAV KARŞILAŞTIRMA-2-"},
        {"YKSGNLTS", "RYKSGNLTS", "ORJ YKS GENEL SINAV KARŞILAŞTIRMA-2-"},
        {"YGSDETAY", "RYGSDetay", "YGS Detaylı Sınav Analizi"},
        {"YKSDETAY", "RYKSDetay", "YKS Detaylı Sınav Analizi"},
    };
    for (const auto& c : cases) {
        const BuiltInTemplate* e = m_templates.byKind(u(c.kind));
        ASSERT_NE(e, nullptr) << c.kind;
        EXPECT_EQ(e->templateName, u(c.templateName));
        EXPECT_EQ(e->seedName, u(c.seed));
        // Building the template must give it the same name the registry entry reports, so the
        // registry and the template itself cannot disagree.
        EXPECT_EQ(e->make().name, u(c.templateName));
    }
}

// The item analyses are the KTT document with the exam lines of the family's exam data set
// and the KTT counters.
TEST_F(ExamTemplatesTest, DetailAnalysesReadTheirFamilysExamLines) {
    // `code` is the expected ending of the SinavKd object's text, and `section` says whether the
    // template has a BolumAdi object; only the YKS analysis has one.
    const struct {
        const char* kind;
        const char* code;
        bool section;
    } cases[] = {{"YGSDETAY", "[YGS SNV TAN.\"Sinavkd\"]", false},
                 {"YKSDETAY", "[YKS_SINAV.\"SinavKD\"]", true}};
    for (const auto& c : cases) {
        const ReportTemplate t = m_templates.byKind(u(c.kind))->make();
        ASSERT_NE(t.object(QStringLiteral("SinavKd")), nullptr) << c.kind;
        EXPECT_TRUE(t.object(QStringLiteral("SinavKd"))->text.endsWith(u(c.code))) << c.kind;
        EXPECT_EQ(t.beforePrint, QStringLiteral("RDetayBeforePrint"));
        // The presence of BolumAdi is compared as a bool, so an unexpected extra object fails the
        // test as surely as a missing one.
        EXPECT_EQ(t.object(QStringLiteral("BolumAdi")) != nullptr, c.section) << c.kind;
    }
}

TEST_F(ExamTemplatesTest, YksGeneralListIsLandscapeWithNarrowSideMargins) {
    const ReportTemplate t = m_templates.byKind(QStringLiteral("YKSListe1"))->make();
    EXPECT_EQ(t.orientation, QPageLayout::Landscape);
    // The side margins are checked on the template itself, before any preparation.
    EXPECT_DOUBLE_EQ(t.marginLeft, 50.0);
    EXPECT_DOUBLE_EQ(t.marginRight, 50.0);
    // Five result rows are prepared, and the participation line must count exactly those five
    // students.
    const PreparedReport report = prepare(QStringLiteral("YKSListe1"), ExamTemplateFamily::yks(),
                                          ExamFixtures::results(ExamTemplateFamily::yks(), 5));
    ASSERT_EQ(report.pageCount(), 1);
    // The landscape orientation is confirmed on the prepared page: its width must exceed its
    // height.
    EXPECT_GT(report.pages[0].size.width(), report.pages[0].size.height());
    EXPECT_EQ(texts(report, 0, QStringLiteral("Baslik")), QStringList{u("11  SINIFLAR")});
    EXPECT_EQ(texts(report, 0, QStringLiteral("Katilim")), QStringList{u("Katılım 5 Öğrenci")});
    const QStringList all = allTexts(report, 0);
    for (const char* caption : {"T.Sosyal", "T.Matematik", "T.Fen", "Edebiyat", "YKS PUANLARI",
                                "TYT", "SÖZ", "SAY", "EA", "Doğ.", "Yan."})
        EXPECT_TRUE(all.contains(u(caption))) << caption;
    EXPECT_TRUE(all.contains(u("Sınav Adı     : YKS Deneme Sınavı 1")));
    EXPECT_TRUE(all.contains(u("Sınav Tarihi : 21.11.2026")));
}

// Sets one field of every row of a result fixture.
void setField(MemoryReportSource& rows, const QString& field, const QVariantList& values) {
    // Rewrites one field by copying every row, replacing that column and loading the rows back.
    // Row r gets values[r % values.size()], so three values over five rows give rows 3 and 4
    // values[0] and values[1]. `values` must not be empty.
    const int column = rows.column(field);
    QList<QVariantList> all;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Each row is read through the cursor, so the source is moved to row r before its columns
        // are read.
        rows.moveTo(r);
        QVariantList row;
        for (int c = 0; c < rows.fieldNames().size(); ++c)
            row << rows.columnValue(c);
        row[column] = values[r % values.size()];
        all << row;
    }
    // The field list is saved before `clear` and restored with `setFields` before the rows are
    // added back.
    const QStringList fields = rows.fieldNames();
    rows.clear();
    rows.setFields(fields);
    for (const QVariantList& row : all)
        rows.addRow(row);
}

// The card percentage is net over question count, printed with a comma decimal: 30/40 gives
// "75,00", 12.5/20 gives "62,50", and 0 questions gives an empty text. The third case checks a
// second YKS test prefix, "TS", to show the rule is per test and not tied to "T".
TEST_F(ExamTemplatesTest, CardPercentIsNetOverQuestionsAndEmptyWithoutQuestions) {
    const struct {
        const ExamTemplateFamily* family;
        const char* kind;
        const char* test;
    } cases[] = {{&ExamTemplateFamily::ygs(), "YGSK01", "T"},
                 {&ExamTemplateFamily::yks(), "YKSK01", "T"},
                 {&ExamTemplateFamily::yks(), "YKSK01", "TS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind + std::string(" ") + c.test);
        auto rows = ExamFixtures::results(*c.family, 3);
        const QString t = QString::fromLatin1(c.test);
        // The fields are the test prefix followed by "N" for net and "SS" for question count, e.g.
        // "TN" and "TSS".
        setField(*rows, t + QStringLiteral("N"), {30.0, 30.0, 12.5});
        setField(*rows, t + QStringLiteral("SS"), {40, 0, 20});
        const PreparedReport report = prepare(QString::fromLatin1(c.kind), *c.family, rows);
        // Three rows at two cards a page give two pages: the first with rows 0 and 1, the second
        // with row 2 alone.
        ASSERT_EQ(report.pageCount(), 2); // two cards a page
        EXPECT_EQ(texts(report, 0, QStringLiteral("Yuzde") + t),
                  (QStringList{QStringLiteral("75,00"), QString()}));
        EXPECT_EQ(texts(report, 1, QStringLiteral("Yuzde") + t),
                  QStringList{QStringLiteral("62,50")});
        // Each card prints its own Baslik, so the first page carries two.
        EXPECT_EQ(texts(report, 0, QStringLiteral("Baslik")).size(), 2);
    }
}

TEST_F(ExamTemplatesTest, CardShowsTheStudentExamScoresSubjectsAndAnswers) {
    auto rows = ExamFixtures::results(ExamTemplateFamily::ygs(), 1);
    const PreparedReport report = prepare(QStringLiteral("YGSK01"), ExamTemplateFamily::ygs(), rows);
    ASSERT_EQ(report.pageCount(), 1);
    // The cursor is put on the only row so `rows->value` below reads the values the card was
    // prepared from.
    rows->moveTo(0);
    const QStringList all = allTexts(report, 0);
    for (const char* expected :
         {"YGS ÖĞRENCİ KARNESİ", "Öğrencinin Adı ve Soyadı :Ayşe Yılmaz",
          "Sınıf: 11   Şubesi:A   No: 1201   ", ": YGS Deneme Sınavı 1 ", ": 21.11.2026 ",
          ": YGS-03 ", "Yüzde:", "YGS -6-", " Bioloji", " Dil ve Anlatım", "SORU ANALİZLERİ",
          "1234567890123456789012345678901234567890", " Öğrenci Cevapları", " Cevap Anahtarı"})
        EXPECT_TRUE(all.contains(u(expected))) << expected;
    // The answer strings must appear exactly as stored in the row.
    EXPECT_EQ(texts(report, 0, QStringLiteral("MDCevap")),
              QStringList{rows->value(QStringLiteral("MDCevap")).toString()});
    EXPECT_EQ(texts(report, 0, QStringLiteral("FKontrol")),
              QStringList{rows->value(QStringLiteral("FKontrol")).toString()});
    // Passes only if some primitive named Picture2 is an image primitive with a non-null image.
    bool photo = false;
    for (const ReportPrimitive& p : report.pages[0].primitives)
        photo = photo || (p.objectName == QStringLiteral("Picture2") &&
                          p.kind == ReportPrimitive::Kind::Image && !p.image.isNull());
    EXPECT_TRUE(photo);
}

// Chart bars and category labels of `page`, in print order.
int chartBars(const PreparedReport& report, int page) {
    // Only bar primitives of Chart1 are counted; the chart's category labels are text primitives
    // and are read with `texts`. Each match adds 1 through the bool-to-int conversion.
    int n = 0;
    for (const ReportPrimitive& p : report.pages[size_t(page)].primitives)
        n += p.objectName == QStringLiteral("Chart1") && p.kind == ReportPrimitive::Kind::Bar;
    return n;
}

// Averages for branches A, B and C in one exam must fit on one page, with one table row per
// branch. The chart must have one bar per branch for each score, e.g. 3 × 4 = 12 bars for a family
// with four scores.
TEST_F(ExamTemplatesTest, ThreeBranchesOfOneExamGiveOnePageWithThreeRowsAndThreeBarGroups) {
    const QStringList branches{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const struct {
        const ExamTemplateFamily* family;
        const char* kind;
        const char* subtitle;
    } cases[] = {{&ExamTemplateFamily::ygs(), "YGSSNFTS1", "SINIFLARIN KARŞILAŞTIRILMASI"},
                 {&ExamTemplateFamily::yks(), "YKSSNFTS1", "ŞUBE KARŞILAŞTIRILMASI"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The exam code is the family key plus "-03", e.g. "YGS-03", and it is placed in the
        // expected title with `arg`.
        const QString exam = c.family->key + QStringLiteral("-03");
        const PreparedReport report = prepare(QString::fromLatin1(c.kind), *c.family,
                                              ExamFixtures::averages(*c.family, branches, {exam}));
        ASSERT_EQ(report.pageCount(), 1);
        EXPECT_EQ(texts(report, 0, QStringLiteral("Baslik")),
                  QStringList{u("11. SINIFLAR %1  NOLU SINAVIN ").arg(exam)});
        EXPECT_EQ(texts(report, 0, QStringLiteral("Baslik2")), QStringList{u(c.subtitle)});
        EXPECT_EQ(
            texts(report, 0, QStringLiteral("SinifSube")),
            (QStringList{QStringLiteral("11-A"), QStringLiteral("11-B"), QStringLiteral("11-C")}));
        const QStringList labels = texts(report, 0, QStringLiteral("Chart1"));
        for (const QString& b : branches)
            EXPECT_EQ(labels.count(b), 1) << b.toStdString();
        EXPECT_EQ(chartBars(report, 0), 3 * int(c.family->scores.size()));
        for (const ExamTemplateFamily::Score& s : c.family->scores)
            EXPECT_TRUE(labels.contains(s.shortCaption)) << s.shortCaption.toStdString();
    }
}

// Two students with three exams each give one page per student. Each page lists the three exams in
// order and ends with a chart of 3 bars per score. The same YKS exam codes are used for both
// families.
TEST_F(ExamTemplatesTest, TwoStudentsGiveTwoPagesEachEndingWithTheirScoreChart) {
    const QStringList exams{QStringLiteral("YKS-01"), QStringLiteral("YKS-02"),
                            QStringLiteral("YKS-03")};
    for (const ExamTemplateFamily* family : {&ExamTemplateFamily::ygs(), &ExamTemplateFamily::yks()}) {
        SCOPED_TRACE(family->key.toStdString());
        const QString kind = family->key + QStringLiteral("OGRTS1");
        const PreparedReport report =
            prepare(kind, *family, ExamFixtures::results(*family, 2, exams));
        ASSERT_EQ(report.pageCount(), 2);
        const QStringList names{u("Adı Soyadı : Ayşe Yılmaz"), u("Adı Soyadı : Çağrı Öztürk")};
        for (int page = 0; page < 2; ++page) {
            EXPECT_EQ(texts(report, page, QStringLiteral("AdSoyad")), QStringList{names[page]});
            EXPECT_EQ(texts(report, page, QStringLiteral("SinavKd")), exams);
            EXPECT_EQ(chartBars(report, page), 3 * int(family->scores.size()));
            // The chart is the last thing of the student's page, under his rows.
            double rowsBottom = 0, chartTop = 1e9;
            for (const ReportPrimitive& p : report.pages[size_t(page)].primitives) {
                if (p.objectName == QStringLiteral("SinavKd"))
                    rowsBottom = qMax(rowsBottom, p.rect.bottom());
                if (p.objectName == QStringLiteral("Chart1"))
                    chartTop = qMin(chartTop, p.rect.top());
            }
            EXPECT_LT(rowsBottom, chartTop);
        }
        // The page title differs by family and is checked on the first page only.
        EXPECT_EQ(texts(report, 0, QStringLiteral("Baslik")),
                  QStringList{family->key == QLatin1String("YKS")
                                  ? u("ÖĞRENCİ TÜM SINAV KARŞILAŞTIRMALARI")
                                  : u("11.SINIFLAR")});
    }
}

// Three groupings are checked. YGSSNFTS2 gives one page per branch, so two branches give two pages
// with B on the second. YKSSNFTS2 gets a title with a different spacing. YKSGNLTS, given one empty
// branch, gives one page for the whole class.
TEST_F(ExamTemplatesTest, ExamComparisonsGroupByBranchAndByClass) {
    const QStringList exams{QStringLiteral("YGS-01"), QStringLiteral("YGS-02")};
    const PreparedReport byBranch =
        prepare(QStringLiteral("YGSSNFTS2"), ExamTemplateFamily::ygs(),
                ExamFixtures::averages(ExamTemplateFamily::ygs(),
                                       {QStringLiteral("A"), QStringLiteral("B")}, exams));
    ASSERT_EQ(byBranch.pageCount(), 2);
    EXPECT_EQ(texts(byBranch, 1, QStringLiteral("Baslik")),
              QStringList{u("11. SINIFLAR B ŞUBESİ")});
    EXPECT_EQ(texts(byBranch, 1, QStringLiteral("SinavKd")), exams);
    const PreparedReport yksBranch =
        prepare(QStringLiteral("YKSSNFTS2"), ExamTemplateFamily::yks(),
                ExamFixtures::averages(ExamTemplateFamily::yks(), {QStringLiteral("A")}, exams));
    EXPECT_EQ(texts(yksBranch, 0, QStringLiteral("Baslik")),
              QStringList{u("11  SINIFLAR A ŞUBESİ")});
    const PreparedReport byClass =
        prepare(QStringLiteral("YKSGNLTS"), ExamTemplateFamily::yks(),
                ExamFixtures::averages(ExamTemplateFamily::yks(), {QString()}, exams));
    ASSERT_EQ(byClass.pageCount(), 1);
    // The branch is empty here, which leaves the trailing space after "SINIFLAR" in the title.
    EXPECT_EQ(texts(byClass, 0, QStringLiteral("Baslik")), QStringList{u("11. SINIFLAR ")});
    EXPECT_EQ(texts(byClass, 0, QStringLiteral("Sinavkd")), exams);
    EXPECT_EQ(texts(byClass, 0, QStringLiteral("TYT")).size(), 2);
    // Two exams with four bars each give eight bars.
    EXPECT_EQ(chartBars(byClass, 0), 2 * 4);
}

} // namespace
