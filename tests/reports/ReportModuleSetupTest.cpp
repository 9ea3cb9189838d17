/*
 * Tests the named report handlers that ReportModuleSetup registers, against a real TDM database in
 * a temporary folder. SetUp creates three students, where only 102 has a photo blob, and adds exam
 * results. It then registers the data adapters and handlers. Each test fills Query1, builds a
 * one-band or grouped template whose beforePrint names a registered handler, and checks the
 * prepared texts.
 */
#include "ReportModuleSetup.h"

#include "QStringPrinter.h"
#include "Query.h"
#include "ReportDataRegistry.h"
#include "ReportEngine.h"
#include "ReportHandlerRegistry.h"
#include "SampleReport.h"
#include "TDM.h"
#include "Table.h"
#include "Utf8Text.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ReportModuleSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The database lives under the temporary folder, so each test starts from an empty one.
        m_dm = std::make_unique<TDM>(m_dir.filePath(QStringLiteral("Data")));
        Table* students = m_dm->TOgrenci();
        const struct {
            int no;
            const char* name;
        } rows[] = {{101, "Ayşe"}, {102, "Işıl"}, {103, "Ömer"}};
        for (const auto& r : rows) {
            students->append();
            students->setValue(QStringLiteral("OgrNo"), r.no);
            students->setValue(QStringLiteral("Ad"), u(r.name));
            if (r.no == 102)
                students->setAsBlob(QStringLiteral("RESIMJPG"), SampleReport::samplePhotoJpeg());
            students->post();
        }
        Query insert(m_dm->database());
        insert.add(
            QStringLiteral("insert into SnvSonuc (OgrNo, Ders, Puan) values (102, 'Fizik', 60), "
                           "(102, 'Fizik', 80), (102, 'Kimya', 50), (101, 'Fizik', 10)"));
        insert.execute();
        ReportModuleSetup::registerAdapters(*m_dm, m_data);
        ReportModuleSetup::registerHandlers(*m_dm, m_handlers);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
    ReportDataRegistry m_data;
    ReportHandlerRegistry m_handlers;
};

TEST_F(ReportModuleSetupTest, CardHandlerPositionsTheStudentBeforeHisPhotoAndFields) {
    Query* sorgu = m_dm->Query1();
    sorgu->clear();
    sorgu->add(QStringLiteral("select 102 as OgrNo, 'Fizik' as Ders union all select 999, 'Fizik' "
                              "union all select 101, 'Kimya'"));
    sorgu->open();
    // Starts the student table on its first record, so that any move seen later comes from the
    // handler.
    m_dm->TOgrenci()->first();

    ReportTemplate t;
    t.beforePrint = QStringLiteral("RKarneBeforePrint");
    ReportBand md;
    md.kind = ReportBandKind::MasterData;
    md.name = QStringLiteral("MasterData1");
    md.dataSet = QStringLiteral("Sorgu");
    md.height = 300;
    md.objects << ReportObject::makeText(QStringLiteral("Picture1"), QRectF(0, 0, 100, 50),
                                         u("logo"));
    md.objects << ReportObject::makePicture(QStringLiteral("Foto"), QRectF(100, 0, 240, 290),
                                            u("<Ogrenci Bilgileri.\"RESIMJPG\">"));
    md.objects << ReportObject::makeText(QStringLiteral("Ad"), QRectF(400, 0, 600, 50),
                                         u("[<Sorgu.\"OgrNo\">]: [Ogrenci Bilgileri.\"Ad\"]"));
    t.bands << md;
    ReportPrepareOptions options;
    options.handlers = &m_handlers;
    const PreparedReport report = ReportEngine::prepare(t, m_data, options);
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join(QLatin1Char('\n')).toStdString();
    QStringList names;
    int photos = 0;
    for (const ReportPrimitive& p : report.pages[0].primitives) {
        if (p.objectName == QLatin1String("Ad"))
            names << p.text;
        photos += p.objectName == QLatin1String("Foto");
    }
    // An unknown number leaves the student table where it stood.
    EXPECT_EQ(names, (QStringList{u("102: Işıl"), u("999: Işıl"), u("101: Ayşe")}));
    // Only the two rows standing on Işıl, who has the photo blob, print a Foto primitive; Ayşe has
    // no blob.
    EXPECT_EQ(photos, 2);
    EXPECT_TRUE(sorgu->isOpen());
}

TEST_F(ReportModuleSetupTest, AllExamsHandlerQueriesTheStudentsLessonAverage) {
    Query* sorgu = m_dm->Query1();
    sorgu->clear();
    sorgu->add(
        QStringLiteral("select OgrNo, Ders, Puan from SnvSonuc where OgrNo = 102 order by Ders"));
    sorgu->open();

    ReportTemplate t;
    t.beforePrint = QStringLiteral("ROgrTSBeforePrint");
    ReportBand gh;
    gh.kind = ReportBandKind::GroupHeader;
    gh.name = QStringLiteral("GroupHeader1");
    gh.condition = u("<Sorgu.\"Ders\">");
    ReportBand md;
    md.kind = ReportBandKind::MasterData;
    md.name = QStringLiteral("MasterData1");
    md.dataSet = QStringLiteral("Sorgu");
    ReportBand gf;
    gf.kind = ReportBandKind::GroupFooter;
    gf.name = QStringLiteral("GroupFooter1");
    ReportObject avg = ReportObject::makeText(QStringLiteral("Ort"), QRectF(0, 0, 900, 50),
                                              u("[Sorgu.\"Ders\"] [<frdbOrtalama.\"puan\">]"));
    // %2.2f with the Turkish number format gives two decimals after a comma. Fizik averages (60 +
    // 80) / 2 = 70, printed "70,00".
    avg.displayFormat = QStringLiteral("%2.2f");
    gf.objects << avg;
    t.bands << gh << md << gf;
    ReportPrepareOptions options;
    options.handlers = &m_handlers;
    const PreparedReport report = ReportEngine::prepare(t, m_data, options);
    EXPECT_EQ(report.pages[0].texts(), (QStringList{u("Fizik 70,00"), u("Kimya 50,00")}));
}

} // namespace
