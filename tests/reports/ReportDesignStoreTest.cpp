/*
 * Tests the store that keeps report designs as rows of the RAPOR table. Each row's FLAG holds a
 * kind, its AD holds a design name and its DESIGN blob holds the template. Each test builds a
 * fresh data module in a temporary folder and registers two built-in kinds whose factories seed a
 * kind the first time it is printed. It then drives the store through selectDesign, copy, save,
 * delete, load, picker and blob calls. The checks cover row counts per kind, the cursor row of
 * RAPOR, the window's design name and the in-memory template returned. A last test checks that
 * data-set adapters walk a data module table without closing it or moving its cursor.
 */
#include "ReportDesignStore.h"

#include "BuiltInTemplates.h"
#include "DataSetReportSource.h"
#include "QStringPrinter.h"
#include "Query.h"
#include "ReportDataRegistry.h"
#include "ReportEngine.h"
#include "ReportTemplateJson.h"
#include "SampleReport.h"
#include "TDM.h"
#include "Table.h"
#include "Utf8Text.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The sample template under a new name, so a seeded or reloaded design shows by its name which
// factory built it.
ReportTemplate namedTemplate(const QString& name) {
    ReportTemplate t = SampleReport::makeTemplate();
    t.name = name;
    return t;
}

// A fresh data folder with its RAPOR table and two built-in kinds.
class ReportDesignStoreTest : public ::testing::Test {
protected:
    // The data module must exist before the store, because the store is given its RAPOR table
    // pointer. The built-ins are added before the store is built so that its first selectDesign
    // can seed either kind.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_dm = std::make_unique<TDM>(m_dir.filePath(QStringLiteral("Data")));
        ASSERT_TRUE(m_dm->startupError().isEmpty()) << m_dm->startupError().toStdString();
        // As the first test checks, the first field is the kind written to FLAG and the third is
        // the design name written to AD; the factory gives the template that is stored.
        m_builtIns.add({QStringLiteral("GNLListe"), QStringLiteral("RGNLListe"), u("ORJ GNL Liste"),
                        [] { return namedTemplate(QStringLiteral("RGNLListe")); }});
        m_builtIns.add({QStringLiteral("Karne"), QStringLiteral("RKarne"), u("ORJ Öğrenci Karnesi"),
                        [] { return namedTemplate(QStringLiteral("RKarne")); }});
        m_store = std::make_unique<ReportDesignStore>(rapor(), &m_builtIns);
    }

    Table* rapor() const { return m_dm->TRAPOR(); }

    // Counts through a separate SQL query instead of walking the RAPOR table, so a count taken
    // mid-test leaves the table's current row as the store set it.
    int rowsOfKind(const QString& kind) {
        Query q(m_dm->database());
        q.add(QStringLiteral("select count(*) as n from RAPOR where FLAG = :k"));
        q.bindValue(QStringLiteral("k"), kind);
        q.open();
        return q.asInteger(QStringLiteral("n"));
    }

    // Members are destroyed in reverse order: the store first, then the built-ins it points to,
    // then the data module, then the temporary folder holding its files.
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
    BuiltInTemplates m_builtIns;
    std::unique_ptr<ReportDesignStore> m_store;
};

// Follows one kind from seeding through copy, save, reload and picking, and checks that the picked
// copy stays the kind's design across another kind and a new store.
TEST_F(ReportDesignStoreTest, FirstPrintSeedsTheKindOnceAndAPickedCopyIsUsedNext) {
    ReportWindowDesign window;
    QString error;
    ReportTemplate& t = m_store->selectDesign(window, QStringLiteral("GNLListe"), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(rowsOfKind(QStringLiteral("GNLListe")), 1);
    EXPECT_EQ(rapor()->asString(QStringLiteral("AD")), u("ORJ GNL Liste"));
    EXPECT_EQ(window.designName, u("ORJ GNL Liste"));
    EXPECT_TRUE(window.loaded);
    EXPECT_EQ(t.name, u("RGNLListe"));
    EXPECT_EQ(m_store->currentKind(), u("GNLListe"));

    // A second print of a seeded kind finds its row and adds none.
    m_store->selectDesign(window, QStringLiteral("GNLListe"), &error);
    EXPECT_EQ(rowsOfKind(QStringLiteral("GNLListe")), 1);

    // "Kopyala": the copy is named without a space and keeps design and kind.
    m_store->copyCurrentDesign();
    // The copy is the current row afterwards, so AD and FLAG below are read from it.
    EXPECT_EQ(rowsOfKind(QStringLiteral("GNLListe")), 2);
    EXPECT_EQ(rapor()->asString(QStringLiteral("AD")), u("KopyaORJ GNL Liste"));
    EXPECT_EQ(rapor()->asString(QStringLiteral("FLAG")), u("GNLListe"));

    // The copy is changed in the designer and saved under its name ("Degiştir").
    m_store->memoryTemplate(QStringLiteral("GNLListe")).name = u("Değiştirilmiş liste");
    // Writes the changed memory template into the copy's row, found by the given name.
    m_store->saveCurrentDesign(u("KopyaORJ GNL Liste"));

    // Back on the original, then the user picks the copy in the picker.
    rapor()->first();
    // The first row is the original seed, so loading it replaces the memory template's changed
    // name with the factory's RGNLListe.
    m_store->loadCurrent();
    EXPECT_EQ(m_store->memoryTemplate(QStringLiteral("GNLListe")).name, u("RGNLListe"));
    // Opening the picker over both kinds puts the store in picker mode; locate then moves the
    // cursor to the copy as a user's choice would.
    m_store->preparePicker({QStringLiteral("GNLListe"), QStringLiteral("Karne")});
    EXPECT_TRUE(m_store->pickerMode());
    ASSERT_TRUE(rapor()->locate(QStringLiteral("AD"), {u("KopyaORJ GNL Liste")}));
    m_store->pick();
    // Closing the picker carries the picked row's AD into the window's design name.
    m_store->pickerClosed(window);
    EXPECT_EQ(window.designName, u("KopyaORJ GNL Liste"));
    const ReportTemplate& printed =
        m_store->selectDesign(window, QStringLiteral("GNLListe"), &error);
    EXPECT_EQ(printed.name, u("Değiştirilmiş liste"));
    EXPECT_EQ(rowsOfKind(QStringLiteral("GNLListe")), 2);

    // Another kind in between: the picked design stays the design of its kind, also for a
    // later run of the program (a new store on the same table).
    m_store->selectDesign(window, QStringLiteral("Karne"), &error);
    EXPECT_EQ(rowsOfKind(QStringLiteral("Karne")), 1);
    EXPECT_EQ(window.designName, u("ORJ Öğrenci Karnesi"));
    const ReportTemplate& again = m_store->selectDesign(window, QStringLiteral("GNLListe"), &error);
    EXPECT_EQ(again.name, u("Değiştirilmiş liste"));
    EXPECT_EQ(window.designName, u("KopyaORJ GNL Liste"));
    // A new store on the same table has no memory of the pick, so finding the copy again shows the
    // choice is kept in the table itself.
    ReportDesignStore restarted(rapor(), &m_builtIns);
    ReportWindowDesign fresh;
    EXPECT_EQ(restarted.selectDesign(fresh, QStringLiteral("GNLListe"), &error).name,
              u("Değiştirilmiş liste"));
    EXPECT_EQ(fresh.designName, u("KopyaORJ GNL Liste"));
}

// A design is only ever loaded into the template of its own kind: a table left standing on
// another kind's design (another window filtered it) is filtered again before loading.
TEST_F(ReportDesignStoreTest, ADesignIsOnlyLoadedIntoItsOwnKind) {
    // Two stores share one RAPOR table here; the second leaves its cursor on a Karne row, the
    // situation a second window produces.
    ReportWindowDesign window;
    QString error;
    m_store->selectDesign(window, QStringLiteral("GNLListe"), &error);
    ReportDesignStore other(rapor(), &m_builtIns);
    ReportWindowDesign otherWindow;
    other.selectDesign(otherWindow, QStringLiteral("Karne"), &error);
    EXPECT_EQ(rapor()->asString(QStringLiteral("FLAG")), QStringLiteral("Karne"));
    const ReportTemplate& printed =
        m_store->selectDesign(window, QStringLiteral("GNLListe"), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(printed.name, u("RGNLListe"));
    EXPECT_EQ(window.designName, u("ORJ GNL Liste"));
}

TEST_F(ReportDesignStoreTest, DeletingTheLastDesignReseedsAtTheNextPrint) {
    ReportWindowDesign window;
    m_store->selectDesign(window, QStringLiteral("GNLListe"));
    // A name no factory gives, so the reseeded template below proves it was rebuilt rather than
    // kept from memory.
    m_store->memoryTemplate(QStringLiteral("GNLListe")).name = QStringLiteral("Eski");
    m_store->deleteCurrentDesign();
    EXPECT_EQ(rowsOfKind(QStringLiteral("GNLListe")), 0);
    const ReportTemplate& t = m_store->selectDesign(window, QStringLiteral("GNLListe"));
    EXPECT_EQ(rowsOfKind(QStringLiteral("GNLListe")), 1);
    EXPECT_EQ(window.designName, u("ORJ GNL Liste"));
    EXPECT_EQ(t.name, u("RGNLListe"));
}

// Edits a template, appends it as a new row, then reopens the data module from disk and checks the
// blob holds the same JSON document.
TEST_F(ReportDesignStoreTest, DesignRoundTripThroughRapor) {
    ReportWindowDesign window;
    m_store->selectDesign(window, QStringLiteral("Karne"));
    ReportTemplate& t = m_store->memoryTemplate(QStringLiteral("Karne"));
    // SetFrMemo succeeds only for a text object: the picture object and an unknown name both
    // return false.
    ASSERT_TRUE(SetFrMemo(t, QStringLiteral("Baslik"), u("ÖĞRENCİ SINAV SONUÇ KARNESİ")));
    EXPECT_FALSE(SetFrMemo(t, QStringLiteral("Picture1"), u("resim değil")));
    EXPECT_FALSE(SetFrMemo(t, QStringLiteral("Yok"), u("yok")));
    // A changed display format makes the stored document differ from the seed, so the comparison
    // after reopening means something.
    t.object(QStringLiteral("Puan"))->displayFormat = QStringLiteral("%2.2n");
    // Captured before appending, as the reference for every later load.
    const QByteArray expected = ReportTemplateJson::save(t);
    m_store->appendDesign(u("Yeni Rapor"));
    const qint64 id = rapor()->currentRowId();

    // Reopened from the file, the stored design is the same document.
    m_store.reset();
    // The store holds the table of this data module, so it is released first; reopening the same
    // folder then reads only what reached the file.
    m_dm.reset();
    m_dm = std::make_unique<TDM>(m_dir.filePath(QStringLiteral("Data")));
    Table* table = rapor();
    table->first();
    // Walks to the appended row by its row id, since its position after reopening is not assumed.
    while (!table->eof() && table->currentRowId() != id)
        table->next();
    ASSERT_EQ(table->currentRowId(), id);
    EXPECT_EQ(table->asString(QStringLiteral("AD")), u("Yeni Rapor"));
    ReportTemplate loaded;
    QString error;
    ASSERT_TRUE(ReportDesignStore::LoadReportFromBlobField(table, QStringLiteral("DESIGN"), &loaded,
                                                           &error))
        << error.toStdString();
    EXPECT_EQ(ReportTemplateJson::save(loaded), expected);
    EXPECT_EQ(loaded.object(QStringLiteral("Baslik"))->text, u("ÖĞRENCİ SINAV SONUÇ KARNESİ"));

    // Saving needs the edit or insert state.
    EXPECT_FALSE(ReportDesignStore::SaveReportToBlobField(table, QStringLiteral("DESIGN"),
                                                          ReportTemplate()));
    // The refused save left the blob as it was, so the same document still loads.
    ASSERT_TRUE(ReportDesignStore::LoadReportFromBlobField(table, QStringLiteral("DESIGN"), &loaded,
                                                           &error));
    EXPECT_EQ(ReportTemplateJson::save(loaded), expected);
}

// Writes a truncated JSON document into the seeded row and checks that printing reports it and
// keeps the memory template.
TEST_F(ReportDesignStoreTest, DamagedStoredDesignIsRefusedCleanly) {
    ReportWindowDesign window;
    m_store->selectDesign(window, QStringLiteral("GNLListe"));
    // The blob is written straight through the table in edit state and posted, bypassing the
    // store.
    rapor()->edit();
    rapor()->setAsBlob(
        QStringLiteral("DESIGN"),
        QByteArray("{\"format\":\"pelmora-rapor\",\"version\":1,\"bands\":[{\"kind\""));
    rapor()->post();
    ReportTemplate& t = m_store->memoryTemplate(QStringLiteral("GNLListe"));
    // A marker name for the memory template, so the returned template shows it was not replaced by
    // anything read from the damaged row.
    t.name = QStringLiteral("Bellekteki");
    QString error;
    const ReportTemplate& printed =
        m_store->selectDesign(window, QStringLiteral("GNLListe"), &error);
    EXPECT_TRUE(error.contains(u("bozuk"))) << error.toStdString();
    EXPECT_EQ(printed.name, u("Bellekteki"));
    // The band count equals the sample's, so the kept template is whole and not partly filled by
    // the failed load.
    EXPECT_EQ(printed.bands.size(), SampleReport::makeTemplate().bands.size());
}

TEST_F(ReportDesignStoreTest, AdaptersWalkTheDataModuleWithoutClosingIt) {
    Table* lessons = m_dm->TDersler();
    ASSERT_GT(lessons->recordCount(), 3);
    // Index 2 is the third record; the report must leave the cursor here.
    lessons->moveTo(2);
    const QString third = lessons->asString(QStringLiteral("DersAdi"));

    ReportDataRegistry data;
    data.add(QStringLiteral("Dersler"), std::make_shared<DataSetReportSource>(lessons));
    // The true flag makes this source show only the current record, as the second half of the test
    // checks.
    data.add(u("Seçili Ders"), std::make_shared<DataSetReportSource>(lessons, true));
    ReportTemplate t;
    ReportBand md;
    md.kind = ReportBandKind::MasterData;
    md.name = QStringLiteral("MasterData1");
    md.dataSet = QStringLiteral("Dersler");
    md.objects << ReportObject::makeText(QStringLiteral("Ad"), QRectF(0, 0, 900, 50),
                                         u("[<Dersler.\"DersAdi\">]"));
    t.bands << md;
    ReportBand title;
    title.kind = ReportBandKind::ReportTitle;
    title.name = QStringLiteral("Baslik");
    title.objects << ReportObject::makeText(QStringLiteral("Secili"), QRectF(0, 0, 900, 50),
                                            u("[Seçili Ders.\"DersAdi\"]"));
    // Prepended, the title becomes band 0 and the master band 1, which is why later steps change
    // t.bands[1].
    t.bands.prepend(title);

    const PreparedReport report = ReportEngine::prepare(t, data);
    int rows = 0;
    for (const PreparedPage& page : report.pages)
        for (const ReportPrimitive& p : page.primitives)
            rows += p.objectName == QLatin1String("Ad");
    EXPECT_EQ(rows, lessons->recordCount());
    // The title, printed first, shows the field of the record under the cursor.
    EXPECT_TRUE(report.pages[0].texts().first() == third);
    EXPECT_TRUE(lessons->isOpen());
    EXPECT_EQ(lessons->recNo(), 2);

    // A master that shows only the current record prints that one row.
    t.bands[1].dataSet = u("Seçili Ders");
    const PreparedReport one = ReportEngine::prepare(t, data);
    // Two bands on the page: the title and one master row for the current record.
    EXPECT_EQ(one.pages[0].bands.size(), 2);
    EXPECT_EQ(lessons->recNo(), 2);

    // A closed query is an empty data set, never an error that stops the report.
    Query closed(m_dm->database());
    // Registered under the name the master band uses, a query never opened stands in for its data.
    data.add(QStringLiteral("Dersler"), std::make_shared<DataSetReportSource>(&closed));
    t.bands[1].dataSet = QStringLiteral("Dersler");
    const PreparedReport none = ReportEngine::prepare(t, data);
    // The report still prepares one page, and the query is left closed rather than opened by the
    // adapter.
    EXPECT_EQ(none.pageCount(), 1);
    EXPECT_FALSE(closed.isOpen());
}

} // namespace
