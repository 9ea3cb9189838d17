// Every YGS and YKS template printed with the longest values its fields can hold (20-letter
// first and last names, 30-character exam codes, 50-character exam names, 40-letter answer
// strings): no text object loses a character or runs out of its box, and the PDF's text
// carries every value whole.

#include "BuiltInTemplates.h"
#include "ExamFixtures.h"
#include "ExamReportTemplates.h"
#include "ExamTemplateFamily.h"
#include "LongestValues.h"
#include "ReportEngine.h"
#include "ReportExporter.h"
#include "ReportHandlerRegistry.h"
#include "ReportModuleSetup.h"
#include "ReportTextLayout.h"
#include "TDM.h"
#include "Utf8Text.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace longestvalues;

namespace {

// Each test gets a fresh temporary folder for the TDM data, handlers registered through it, and
// every exam template.
class ExamLongestValues : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assert here stops the test before any data is written into an invalid folder.
        ASSERT_TRUE(m_dir.isValid());
        m_dm = std::make_unique<TDM>(m_dir.filePath(QStringLiteral("Data")));
        ReportModuleSetup::registerHandlers(*m_dm, m_handlers);
        ExamReportTemplates::registerAll(m_templates);
    }

    // Adds the surrounding sources and registers, under the family's definition name, a row
    // holding the longest exam code and name. The given rows go in as Sorgu, and the chosen
    // template is then prepared with the fixture's handlers.
    PreparedReport prepare(const QString& kind, const ExamTemplateFamily& family,
                           const std::shared_ptr<MemoryReportSource>& sorgu) {
        ReportDataRegistry data;
        ExamFixtures::addSurroundings(family, data);
        auto def = std::make_shared<MemoryReportSource>(
            QStringList{QStringLiteral("SinavKD"), QStringLiteral("SinavAd"),
                        QStringLiteral("SnvTar"), QStringLiteral("Sinif")});
        def->addRow({examCode(), examName(), QDate(2026, 11, 21), 11});
        def->moveTo(0);
        data.add(family.definitions, def);
        data.add(QStringLiteral("Sorgu"), sorgu);
        ReportPrepareOptions options;
        options.handlers = &m_handlers;
        return ReportEngine::prepare(m_templates.byKind(kind)->make(), data, options);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
    ReportHandlerRegistry m_handlers;
    BuiltInTemplates m_templates;
};

TEST_F(ExamLongestValues, EveryTemplatePrintsEveryValueWhole) {
    // The item analysis reads the chosen test under generic names.
    const QStringList detail{
        QStringLiteral("Cevap"), QStringLiteral("DCevap"), QStringLiteral("D"), QStringLiteral("Y"),
        QStringLiteral("N"),     QStringLiteral("Yuzde"),  QStringLiteral("Ad")};
    for (const ExamTemplateFamily* family :
         {&ExamTemplateFamily::ygs(), &ExamTemplateFamily::yks()}) {
        const QString k = family->key;
        const QStringList exams{examCode()};
        // Each kind gets data of the shape it reads: student results for the lists, card, student
        // and detail reports, and averages for the class and general ones. The general one gets a
        // single empty branch.
        const struct {
            QString kind;
            std::shared_ptr<MemoryReportSource> rows;
        } cases[] = {
            {k + QStringLiteral("Liste1"), ExamFixtures::results(*family, 3)},
            {k + QStringLiteral("Liste2"), ExamFixtures::results(*family, 3)},
            {k + QStringLiteral("K01"), ExamFixtures::results(*family, 2)},
            {k + QStringLiteral("OGRTS1"), ExamFixtures::results(*family, 1, exams)},
            {k + QStringLiteral("SNFTS1"),
             ExamFixtures::averages(*family, {QStringLiteral("A")}, exams)},
            {k + QStringLiteral("SNFTS2"),
             ExamFixtures::averages(*family, {QStringLiteral("A")}, exams)},
            {k + QStringLiteral("GNLTS"), ExamFixtures::averages(*family, {QString()}, exams)},
            {k + QStringLiteral("DETAY"), ExamFixtures::results(*family, 3)},
        };
        for (const auto& c : cases) {
            // The kind is named in every failure message from this iteration.
            SCOPED_TRACE(c.kind.toStdString());
            const PreparedReport report = prepare(c.kind, *family, longest(*c.rows, detail));
            ASSERT_GT(report.pageCount(), 0);
            // Any text cutTexts reports fails the test, and the cut texts are listed.
            const QStringList cut = cutTexts(report);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
            const QString pdf = m_dir.filePath(c.kind + QStringLiteral(".pdf"));
            QString error;
            ASSERT_TRUE(ReportExporter::exportPdf(report, pdf, &error)) << error.toStdString();
            const QString text = pdfText(pdf);
            // An empty extraction skips the text comparison, leaving only the layout check for
            // that kind.
            if (!text.isEmpty()) {
                const QStringList missing = missingInPdf(report, text);
                EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
            }
        }
    }
}

// The card's answer block keeps its type size: 40 questions, ruler and key line up at the
// size the card is made with, none of them shrunk to fit a box too narrow.
TEST_F(ExamLongestValues, CardAnswerStringsFitAtTheirOwnSize) {
    for (const ExamTemplateFamily* family : {&ExamTemplateFamily::ygs(), &ExamTemplateFamily::yks()}) {
        const QString kind = family->key + QStringLiteral("K01");
        SCOPED_TRACE(kind.toStdString());
        const ReportTemplate t = m_templates.byKind(kind)->make();
        const PreparedReport report = prepare(kind, *family, longest(*ExamFixtures::results(*family, 1)));
        ASSERT_GT(report.pageCount(), 0);
        int checked = 0;
        // Only the first page is examined.
        for (const ReportPrimitive& p : report.pages[0].primitives) {
            const ReportObject* o = t.object(p.objectName);
            // Only text primitives drawn for a template object named Cetvel… or …Cevap are
            // checked.
            if (p.kind != ReportPrimitive::Kind::Text || !o ||
                !(p.objectName.startsWith(QLatin1String("Cetvel")) ||
                  p.objectName.endsWith(QLatin1String("Cevap"))))
                continue;
            ++checked;
            // The printed size must equal the object's own size, so nothing was shrunk, and the
            // text must stay on one line.
            EXPECT_DOUBLE_EQ(p.font.pointSizeF(), o->font.pointSizeF()) << p.objectName.toStdString();
            ASSERT_EQ(p.lines.size(), 1) << p.objectName.toStdString();
        }
        // At least two ruler texts plus two per card test must be seen; four card tests need at
        // least 10, so an empty match cannot pass.
        EXPECT_GE(checked, 2 + 2 * int(family->cardTests.size()));
    }
}

// "Bölüm Adı :" of the YKS item analysis stands above the table header, not under it.
TEST_F(ExamLongestValues, YksDetailSectionLineEndsAboveTheTableHeader) {
    const ReportTemplate t = m_templates.byKind(QStringLiteral("YKSDETAY"))->make();
    const ReportObject* section = t.object(QStringLiteral("BolumAdi"));
    const ReportObject* number = t.object(QStringLiteral("Soru01"));
    ASSERT_NE(section, nullptr);
    ASSERT_NE(number, nullptr);
    // Rectangles use Qt coordinates, where y grows downward, so bottom <= top means the section
    // line ends above the first question number.
    EXPECT_LE(section->rect.bottom(), number->rect.top());
    // Starting at -1 lets the first object pass at any non-negative top.
    double previous = -1;
    // The header lines must stack in this order, each starting no higher than the previous one
    // ends.
    for (const char* name : {"SinavAdi", "SinavTar", "SinavKd", "BolumAdi"}) {
        const ReportObject* o = t.object(QLatin1String(name));
        ASSERT_NE(o, nullptr) << name;
        EXPECT_GE(o->rect.top(), previous) << name;
        previous = o->rect.bottom();
    }
}

} // namespace
