/*
 * Tests the report design picker (TRapor) and its naming window (TRaporAlt) against a
 * ReportDesignStore that keeps its designs in the TRAPOR table of a TDM created in a temporary
 * directory. Before each test, init registers one built-in template for the kind and prints once,
 * so the table starts with the single row "ORJ GNL Liste". Modal windows are driven by whenModal
 * callbacks queued before the blocking call that opens them. ScriptedDialogService answers
 * questions and records errors. RecordingModuleWindows records previews and design runs instead of
 * showing them. print() acts as a reports window and returns the Title text of whatever design the
 * store selects.
 */
#include "BuiltInTemplates.h"
#include "QtWarningGuard.h"
#include "RecordingModuleWindows.h"
#include "ReportDesignStore.h"
#include "ReportTemplateJson.h"
#include "ScriptedDialogService.h"
#include "TDM.h"
#include "TRapor.h"
#include "TRaporAlt.h"
#include "Table.h"
#include "TableModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// Kind key, used both as the FLAG value of every row this test writes and as the key passed to
// selectDesign and pickFor.
const QString kKind = QStringLiteral("GNLListe");

// Factory for a minimal template: one ReportTitle band whose only object is the text "Title".
// print() and addDesign look the title up by that object name, so designs are told apart only by
// its text.
ReportTemplate listTemplate() {
    ReportTemplate t;
    t.name = QStringLiteral("RGNLListe");
    ReportBand title;
    title.kind = ReportBandKind::ReportTitle;
    title.name = QStringLiteral("ReportTitle1");
    title.height = 100;
    title.objects.append(ReportObject::makeText(QStringLiteral("Title"), QRectF(0, 0, 1000, 80),
                                                QStringLiteral("GENEL DERECE LİSTESİ")));
    t.bands.append(title);
    return t;
}

// Answers the next modal dialog once it is up (the picker and the naming window are modal).
void whenModal(std::function<void(QWidget*)> answer) {
    // A zero-delay single shot runs only once control is back in an event loop, which the modal
    // window's own loop provides, so this must be queued before the call that opens the window.
    // QVERIFY inside the lambda only returns from the lambda, so a failure is recorded but the
    // caller keeps going.
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        answer(modal);
    });
}

// Searches every descendant by objectName. A missing button fails with the name as the message and
// returns from this helper only.
void click(QWidget* parent, const char* name) {
    auto* b = parent->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    b->click();
}

} // namespace

class TestStoredDesignWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void copyNamesTheCopyKopyaWithoutSpace();
    void pickedCopyIsUsedByTheNextPrint();
    void closingThePickerWithoutChoosingKeepsTheDesign();
    void newThenDesignThenSaveAddsBesideTheOld();
    void changeRenamesAndStoresTheTemplateInMemory();
    void vazgecStoresNothing();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deletingEveryDesignReseedsAtTheNextPrint();
    void runPreviewsTheCurrentDesign();
    void damagedDesignIsRefusedAndTheTemplateKept();
    void escapeCloses();

private:
    // Prints the kind as a reports window does: selects its design; the title it would print.
    QString print();
    void addDesign(const QString& name, const QString& title);
    QStringList names() const;
    // The same table object that init hands to the store, so rows written or cursor moves made
    // here are what the store works on.
    Table* designs() const { return m_dm->TRAPOR(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<BuiltInTemplates> m_builtIns;
    std::unique_ptr<ReportDesignStore> m_store;
    std::unique_ptr<RecordingModuleWindows> m_windows;
    // Per-window selection state carried between print and pickFor calls, such as designName. init
    // resets it so each test starts unselected.
    ReportWindowDesign m_window;
};

// Creation order matters: the TDM lives under the temporary directory, and the store takes raw
// pointers to the TRAPOR table and the built-ins, so both must exist first.
void TestStoredDesignWindows::init() {
    failOnUnexpectedQtWarnings();
    m_dir = std::make_unique<QTemporaryDir>();
    m_dm = std::make_unique<TDM>(m_dir->path() + QStringLiteral("/Data"));
    m_builtIns = std::make_unique<BuiltInTemplates>();
    // Entry fields are the kind, the template name (matching listTemplate's t.name), the design
    // name shown in the table, and the factory passed uncalled.
    m_builtIns->add(
        {kKind, QStringLiteral("RGNLListe"), QStringLiteral("ORJ GNL Liste"), listTemplate});
    m_store = std::make_unique<ReportDesignStore>(m_dm->TRAPOR(), m_builtIns.get());
    m_windows = std::make_unique<RecordingModuleWindows>();
    m_window = {};
    // The first print seeds the kind with its built-in design.
    QCOMPARE(print(), QStringLiteral("GENEL DERECE LİSTESİ"));
    QCOMPARE(names(), QStringList{"ORJ GNL Liste"});
}

// Destroys in reverse of creation, so the windows and store go before the table and directory they
// point into.
void TestStoredDesignWindows::cleanup() {
    m_windows.reset();
    m_store.reset();
    m_builtIns.reset();
    m_dm.reset();
    m_dir.reset();
}

// Errors come back as text prefixed with "error: " so a failing QCOMPARE shows the store's
// message. A template with no Title object yields an empty string.
QString TestStoredDesignWindows::print() {
    QString error;
    ReportTemplate& t = m_store->selectDesign(m_window, kKind, &error);
    if (!error.isEmpty())
        return QStringLiteral("error: ") + error;
    const ReportObject* title = t.object(QStringLiteral("Title"));
    return title ? title->text : QString();
}

// Writes a row straight into the table, bypassing the windows: AD is the design name, DESIGN the
// JSON blob, FLAG the kind. The Title text is the only thing that differs from the built-in.
void TestStoredDesignWindows::addDesign(const QString& name, const QString& title) {
    ReportTemplate t = listTemplate();
    t.object(QStringLiteral("Title"))->text = title;
    Table* rapor = designs();
    rapor->append();
    rapor->setAsString(QStringLiteral("AD"), name);
    rapor->setAsBlob(QStringLiteral("DESIGN"), ReportTemplateJson::save(t));
    rapor->setAsString(QStringLiteral("FLAG"), kKind);
    rapor->post();
}

// Reads AD by row index through valueAt, in table order, which is the order the expectations list.
QStringList TestStoredDesignWindows::names() const {
    QStringList list;
    Table* t = designs();
    for (int row = 0; row < t->recordCount(); ++row)
        list << t->valueAt(row, t->fieldIndex(QStringLiteral("AD"))).toString();
    return list;
}

// SpeedButton3 copies the current row. The new name is "Kopya" glued to the old one with no space,
// FLAG is the same, and the DESIGN bytes are identical. The cursor stays on the copy, so value()
// reads the new row.
void TestStoredDesignWindows::copyNamesTheCopyKopyaWithoutSpace() {
    TRapor picker(m_store.get(), m_windows.get());
    click(&picker, "SpeedButton3");
    QCOMPARE(names(), (QStringList{"ORJ GNL Liste", "KopyaORJ GNL Liste"}));
    Table* t = designs();
    QCOMPARE(t->value("AD").toString(), QStringLiteral("KopyaORJ GNL Liste"));
    QCOMPARE(t->value("FLAG").toString(), kKind);
    QVERIFY(t->locate("AD", {QStringLiteral("ORJ GNL Liste")}));
    const QByteArray original = t->value("DESIGN").toByteArray();
    // locate moves the cursor, so the original blob is captured before moving to the copy.
    QVERIFY(t->locate("AD", {QStringLiteral("KopyaORJ GNL Liste")}));
    QCOMPARE(t->value("DESIGN").toByteArray(), original);
    // The copy shows in the grid, on the current row.
    QCOMPARE(picker.grid()->model()->rowCount(), 2);
    QCOMPARE(picker.model()->currentRow(), 1);
}

// The modal callback single-clicks row 1 to make it current, then double-clicks to pick it.
// pickFor returns true on a pick. The next two prints both return the copy's title, showing the
// choice sticks, and the row count of 2 shows picking adds nothing.
void TestStoredDesignWindows::pickedCopyIsUsedByTheNextPrint() {
    addDesign(QStringLiteral("Okul listesi"), QStringLiteral("OKULUN LİSTESİ"));
    designs()->first();
    QCOMPARE(print(), QStringLiteral("GENEL DERECE LİSTESİ"));
    QCOMPARE(m_window.designName, QStringLiteral("ORJ GNL Liste"));

    whenModal([](QWidget* modal) {
        auto* picker = qobject_cast<TRapor*>(modal);
        QVERIFY(picker);
        QTableView* grid = picker->grid();
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    });
    QVERIFY(TRapor::pickFor(m_store.get(), m_windows.get(), m_window, {kKind}, nullptr));
    QVERIFY(m_store->pickerMode());
    QCOMPARE(m_window.designName, QStringLiteral("Okul listesi"));
    QCOMPARE(print(), QStringLiteral("OKULUN LİSTESİ"));
    QCOMPARE(print(), QStringLiteral("OKULUN LİSTESİ"));
    QCOMPARE(names().size(), 2);

    // Enter picks too.
    whenModal([](QWidget* modal) {
        auto* picker = qobject_cast<TRapor*>(modal);
        QVERIFY(picker);
        picker->model()->setCurrentRow(0);
        QTest::keyClick(picker->grid(), Qt::Key_Return);
    });
    TRapor::pickFor(m_store.get(), m_windows.get(), m_window, {kKind}, nullptr);
    QCOMPARE(m_window.designName, QStringLiteral("ORJ GNL Liste"));
    QCOMPARE(print(), QStringLiteral("GENEL DERECE LİSTESİ"));
}

// Escape closes the picker without a choice. pickFor returns false, and designName keeps what
// init's print set.
void TestStoredDesignWindows::closingThePickerWithoutChoosingKeepsTheDesign() {
    addDesign(QStringLiteral("Okul listesi"), QStringLiteral("OKULUN LİSTESİ"));
    designs()->first();
    whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QVERIFY(!TRapor::pickFor(m_store.get(), m_windows.get(), m_window, {kKind}, nullptr));
    QCOMPARE(m_window.designName, QStringLiteral("ORJ GNL Liste"));
    QCOMPARE(print(), QStringLiteral("GENEL DERECE LİSTESİ"));
}

// SpeedButton1 opens the naming window in EKLE mode offering "Yeni Rapor". Tasarım runs one design
// through m_windows, whose result carries the " (renkli)" suffix checked below. Kaydet then adds a
// second row under the typed name.
void TestStoredDesignWindows::newThenDesignThenSaveAddsBesideTheOld() {
    TRapor picker(m_store.get(), m_windows.get());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    whenModal([](QWidget* modal) {
        auto* naming = qobject_cast<TRaporAlt*>(modal);
        QVERIFY(naming);
        QCOMPARE(naming->nameBox()->text(), QStringLiteral("Yeni Rapor"));
        QCOMPARE(TRaporAlt::modeText(naming->mode()), QStringLiteral("EKLE"));
        click(naming, "BitBtn3"); // Tasarım
        naming->nameBox()->setText(QStringLiteral("Renkli liste"));
        click(naming, "BitBtn1"); // Kaydet
    });
    click(&picker, "SpeedButton1");
    QCOMPARE(m_windows->designed, 1);
    QCOMPARE(names(), (QStringList{"ORJ GNL Liste", "Renkli liste"}));
    Table* t = designs();
    QCOMPARE(t->value("AD").toString(), QStringLiteral("Renkli liste"));
    QCOMPARE(t->value("FLAG").toString(), kKind);
    ReportTemplate stored;
    QString error;
    QVERIFY(ReportTemplateJson::load(t->value("DESIGN").toByteArray(), &stored, &error));
    QCOMPARE(stored.object("Title")->text, QStringLiteral("GENEL DERECE LİSTESİ (renkli)"));
    // The old design is untouched.
    QVERIFY(t->locate("AD", {QStringLiteral("ORJ GNL Liste")}));
    QVERIFY(ReportTemplateJson::load(t->value("DESIGN").toByteArray(), &stored, &error));
    QCOMPARE(stored.object("Title")->text, QStringLiteral("GENEL DERECE LİSTESİ"));
}

// Outside picker mode, Return on the grid opens the naming window in Change mode with the current
// name. Saving renames that row in place, so one row remains, and print returns the designed
// template rather than the built-in.
void TestStoredDesignWindows::changeRenamesAndStoresTheTemplateInMemory() {
    TRapor picker(m_store.get(), m_windows.get());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QString offered;
    whenModal([&offered](QWidget* modal) {
        auto* naming = qobject_cast<TRaporAlt*>(modal);
        QVERIFY(naming);
        offered = naming->nameBox()->text();
        QCOMPARE(naming->mode(), TRaporAlt::Mode::Change);
        click(naming, "BitBtn3");
        naming->nameBox()->setText(QStringLiteral("Sınıf listesi"));
        click(naming, "BitBtn1");
    });
    // Enter outside picker mode acts as "Degiştir".
    QTest::keyClick(picker.grid(), Qt::Key_Return);
    QCOMPARE(offered, QStringLiteral("ORJ GNL Liste"));
    QVERIFY(!m_store->picked());
    QCOMPARE(names(), QStringList{"Sınıf listesi"});
    QCOMPARE(print(), QStringLiteral("GENEL DERECE LİSTESİ (renkli)"));
}

// BitBtn2 cancels after a name was typed. No row is added and the table is back in Browse, not
// left mid-edit.
void TestStoredDesignWindows::vazgecStoresNothing() {
    TRapor picker(m_store.get(), m_windows.get());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    whenModal([](QWidget* modal) {
        auto* naming = qobject_cast<TRaporAlt*>(modal);
        QVERIFY(naming);
        naming->nameBox()->setText(QStringLiteral("Yarım kalan"));
        click(naming, "BitBtn2");
    });
    click(&picker, "SpeedButton2");
    QCOMPARE(names(), QStringList{"ORJ GNL Liste"});
    QCOMPARE(designs()->state(), DataSet::State::Browse);
}

// "yes" deletes the current first row and leaves only the added design. "no" leaves both rows.
void TestStoredDesignWindows::deleteAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("yes") << true << QStringList{"Okul listesi"};
    QTest::newRow("no") << false << QStringList{"ORJ GNL Liste", "Okul listesi"};
}

void TestStoredDesignWindows::deleteAsksFirst() {
    QFETCH(bool, yes);
    QFETCH(QStringList, left);
    addDesign(QStringLiteral("Okul listesi"), QStringLiteral("OKULUN LİSTESİ"));
    // Moves to the original row so it is the one the delete targets.
    designs()->first();
    // Set up before the click so the single confirmation question is answered from the queue.
    ScriptedDialogService dialogs;
    dialogs.queueAnswer(yes);
    TRapor picker(m_store.get(), m_windows.get());
    click(&picker, "SpeedButton7");
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown().constFirst().kind, ScriptedDialogService::Kind::Question);
    QCOMPARE(dialogs.lastMessage(), QStringLiteral("KAYIT SİLİNECEK.  Onaylıyormusunuz?"));
    QCOMPARE(names(), left);
}

// With the only design deleted, delete, copy and run are no-ops. Only the first delete asked a
// question and nothing was previewed. The next print reseeds the kind with its built-in design.
void TestStoredDesignWindows::deletingEveryDesignReseedsAtTheNextPrint() {
    ScriptedDialogService dialogs;
    dialogs.setDefaultAnswer(true);
    TRapor picker(m_store.get(), m_windows.get());
    click(&picker, "SpeedButton7");
    QVERIFY(names().isEmpty());
    // With nothing left, the buttons that need a design do nothing and ask nothing.
    click(&picker, "SpeedButton7");
    click(&picker, "SpeedButton3");
    click(&picker, "SpeedButton5");
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY(m_windows->shownTitles.isEmpty());
    QCOMPARE(print(), QStringLiteral("GENEL DERECE LİSTESİ"));
    QCOMPARE(names(), QStringList{"ORJ GNL Liste"});
}

// Row 1 is the added design, so SpeedButton5 previews its title. SpeedButton4 neither designs nor
// adds rows in this window.
void TestStoredDesignWindows::runPreviewsTheCurrentDesign() {
    addDesign(QStringLiteral("Okul listesi"), QStringLiteral("OKULUN LİSTESİ"));
    TRapor picker(m_store.get(), m_windows.get());
    picker.model()->setCurrentRow(1);
    click(&picker, "SpeedButton5");
    QCOMPARE(m_windows->shownTitles, QStringList{"OKULUN LİSTESİ"});
    // "Tasarım" of the picker does nothing.
    click(&picker, "SpeedButton4");
    QCOMPARE(m_windows->designed, 0);
    QCOMPARE(names().size(), 2);
}

// The DESIGN blob is truncated JSON. Running the just-posted damaged row shows exactly one error
// and no preview. The store's in-memory template for the kind still holds the built-in title.
void TestStoredDesignWindows::damagedDesignIsRefusedAndTheTemplateKept() {
    ScriptedDialogService dialogs;
    Table* t = designs();
    t->append();
    t->setAsString("AD", QStringLiteral("Bozuk"));
    t->setAsBlob("DESIGN", QByteArray("{\"version\": 1, \"bands\": [ {"));
    t->setAsString("FLAG", kKind);
    t->post();
    TRapor picker(m_store.get(), m_windows.get());
    click(&picker, "SpeedButton5");
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 1);
    QVERIFY(!dialogs.lastMessage().isEmpty());
    QVERIFY(m_windows->shownTitles.isEmpty());
    const ReportObject* title = m_store->memoryTemplate(kKind).object(QStringLiteral("Title"));
    QVERIFY(title);
    QCOMPARE(title->text, QStringLiteral("GENEL DERECE LİSTESİ"));
}

// Escape hides the picker, and nothing counts as picked.
void TestStoredDesignWindows::escapeCloses() {
    TRapor picker(m_store.get(), m_windows.get());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTest::keyClick(&picker, Qt::Key_Escape);
    QVERIFY(!picker.isVisible());
    QVERIFY(!m_store->picked());
}

// QTEST_MAIN creates the QApplication the widgets need. The moc include is required because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestStoredDesignWindows)
#include "tst_StoredDesignWindows.moc"
