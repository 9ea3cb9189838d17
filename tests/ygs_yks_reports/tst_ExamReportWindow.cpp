// The YGS and YKS reports windows: requirement messages, the class selector's filters and
// their lifting on close, the detail analysis headings, and every button printing what
// print-report prints for the same choices.

#include "BuiltInTemplates.h"
#include "ExamReportFamily.h"
#include "ExamReportTestData.h"
#include "ExamReportWindow.h"
#include "QtWarningGuard.h"
#include "Query.h"
#include "ReportDesignStore.h"
#include "ReportJobs.h"
#include "ReportModuleWindows.h"
#include "ReportPrintCommand.h"
#include "SavedReportFixture.h"
#include "ScriptedDialogService.h"
#include "TDM.h"
#include "TMain.h"
#include "TYGSRAP.h"
#include "TYKSRAP.h"
#include "Table.h"
#include "WindowCatalog.h"
#include "WindowRegistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// What "Sorgu" holds: its statement and every row, one text a row.
QStringList dumpQuery(Query& q) {
    // The statement text comes first, then one entry per row with its cells joined by |. The list
    // size minus one is therefore the row count, and comparing two lists compares both statement
    // and data.
    QStringList out{q.text()};
    const auto fields = q.fieldDefs();
    for (int row = 0; row < q.recordCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < fields.size(); ++c)
            cells << q.valueAt(row, c).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The module's preview replaced by a record of what it would show.
class RecordingWindows : public ReportModuleWindows {
public:
    // Both base arguments are null; only show is replaced here.
    explicit RecordingWindows(TDM& dm) : ReportModuleWindows(nullptr, nullptr), m_dm(dm) {}

    // Records instead of showing: the template name, the text of its Ders and KT objects where
    // present, and Query1 as it stands at the moment of the call. It returns null, so no preview
    // window exists during the tests.
    ReportPreviewWindow* show(const ReportTemplate& report, QWidget*, Qt::WindowModality) override {
        Shown s;
        s.templateName = report.name;
        for (const char* name : {"Ders", "KT"})
            if (const ReportObject* o = report.object(QLatin1String(name)))
                s.memos << o->text;
        s.query = dumpQuery(*m_dm.Query1());
        shown << s;
        return nullptr;
    }

    // One record per show call; memos holds zero to two texts, depending on which of the two
    // objects the template has.
    struct Shown {
        QString templateName;
        QStringList memos;
        QStringList query;
    };
    // Kept in call order; the tests read its size and last entry, and clear it between families.
    QList<Shown> shown;

private:
    TDM& m_dm;
};

// A stand-in template for every kind of both families, with the detail's two headings.
void addStandInTemplates(BuiltInTemplates& builtIns) {
    for (const ExamReportFamily* f : {&ExamReportFamily::ygs(), &ExamReportFamily::yks()})
        for (const ExamReportKind& k : f->kinds) {
            const QString name = k.templateName;
            // The lambda holds its own copy of name and builds a template with one report-title
            // band holding two empty texts, Ders and KT. Any text recorded from them was therefore
            // set by the window before show.
            builtIns.add({k.kind, name, k.seedName, [name] {
                              ReportTemplate t;
                              t.name = name;
                              ReportBand title;
                              title.kind = ReportBandKind::ReportTitle;
                              title.name = QStringLiteral("ReportTitle1");
                              title.objects << ReportObject::makeText(
                                  QStringLiteral("Ders"), QRectF(0, 0, 500, 50), QString());
                              title.objects << ReportObject::makeText(
                                  QStringLiteral("KT"), QRectF(500, 0, 500, 50), QString());
                              t.bands << title;
                              return t;
                          }});
        }
    // A template with no bands for the item statistics kind, so its show records no memos.
    builtIns.add({QStringLiteral("MaddeAnaliz"), QStringLiteral("RMaddeAnaliz"),
                  QStringLiteral("ORJ Madde Analizi"), [] {
                      ReportTemplate t;
                      t.name = QStringLiteral("RMaddeAnaliz");
                      return t;
                  }});
}

// Ends the test program through qFatal when the named child is missing, so callers use the result
// without a check.
template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("missing child %s", name);
    return c;
}

// Selects the item whose data equals value, then emits activated by hand, since setCurrentIndex
// does not emit it but a user's pick does. A missing item records a failure and returns from this
// helper only.
void chooseData(QWidget* w, const char* box, const QVariant& value) {
    auto* combo = child<QComboBox>(w, box);
    const int i = combo->findData(value);
    QVERIFY2(i >= 0, box);
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// Works as chooseData does, but finds the item by its shown text.
void chooseText(QWidget* w, const char* box, const QString& text) {
    auto* combo = child<QComboBox>(w, box);
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

} // namespace

class TestExamReportWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void raporlarOpensTheFamilysWindow();
    void requirementMessages();
    void buttonsPrintWhatPrintReportPrints_data();
    void buttonsPrintWhatPrintReportPrints();
    void designIsSeededOnceAndShownInTheBox();
    void classFiltersAreLiftedOnClose();
    void designButtonOpensAtAnyTimeOnTheChosenKind();
    void designStateIsOneForAllWindows();
    void leftOutPrintReportOptionsAreTheWindowsInitialValues();
    void itemAnalysisRunsItsJobForTheChosenTest();
    void savedReportOpensFromTheWindow();

private:
    // Builds the YGS window for "ygs" and the YKS window for any other key, wired to this test's
    // design store and recorder.
    std::unique_ptr<ExamReportWindow> open(const QString& family);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<BuiltInTemplates> m_builtIns;
    std::unique_ptr<ReportDesignStore> m_store;
    std::unique_ptr<RecordingWindows> m_windows;
};

// Each test gets a fresh temporary folder with its data under Data, the YGS and YKS fixture rows,
// the templates from addStandInTemplates, and a design store on this data's TRAPOR table.
void TestExamReportWindow::init() {
    failOnUnexpectedQtWarnings();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_dm = std::make_unique<TDM>(m_dir->path() + QStringLiteral("/Data"));
    examtest::fillYgs(*m_dm);
    examtest::fillYks(*m_dm);
    m_builtIns = std::make_unique<BuiltInTemplates>();
    addStandInTemplates(*m_builtIns);
    // Designs the store seeds land in TRAPOR, where the tests count them.
    m_store = std::make_unique<ReportDesignStore>(m_dm->TRAPOR(), m_builtIns.get());
    m_windows = std::make_unique<RecordingWindows>(*m_dm);
}

// Torn down in dependency order: the recorder and store before the data they use, and the folder
// last, after TDM is gone.
void TestExamReportWindow::cleanup() {
    m_windows.reset();
    m_store.reset();
    m_dm.reset();
    m_dialogs.reset();
    m_dir.reset();
}

std::unique_ptr<ExamReportWindow> TestExamReportWindow::open(const QString& family) {
    std::unique_ptr<ExamReportWindow> w;
    if (family == QLatin1String("ygs"))
        w = std::make_unique<TYGSRAP>(*m_dm);
    else
        w = std::make_unique<TYKSRAP>(*m_dm);
    // Deletion on close is turned off so close() leaves the object to the unique_ptr, which
    // deletes it once.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // Every window opened here prints through the test's design store and the recorder.
    w->setReportModule(m_store.get(), m_windows.get());
    return w;
}

// Through the main window, for each family: the Reports button opens the window named for the
// family inside an MDI subwindow, and a second press returns the same window. Its heading must
// match the family, and closing it deletes it.
void TestExamReportWindow::raporlarOpensTheFamilysWindow() {
    WindowRegistry registry;
    WindowCatalog::fill(registry);
    TMain main(m_dm.get(), registry, m_dir->path() + QLatin1Char('/'));
    for (auto [family, name] :
         {std::pair{WindowFamily::Ygs, "YGSRAP"}, std::pair{WindowFamily::Yks, "YKSRAP"}}) {
        main.setFamily(family);
        QPointer<QWidget> w = main.openWindow(MainButton::Reports);
        QVERIFY(w);
        QCOMPARE(w->objectName(), QLatin1String(name));
        QVERIFY(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        QCOMPARE(main.openWindow(MainButton::Reports), w.data());
        QCOMPARE(child<QLabel>(w.data(), "Baslik")->text(),
                 family == WindowFamily::Ygs ? QStringLiteral("YGS SINAV RAPORLARI")
                                             : QStringLiteral("YKS SINAV RAPORLARI"));
        w->close();
        // QTRY_VERIFY runs the event loop until the QPointer turns null, that is, until the window
        // closed by the line above has been deleted.
        QTRY_VERIFY(w.isNull());
    }
}

// Without class and exam every button says so and prints nothing; the detail analysis
// also needs its test and puts the focus on the class list.
void TestExamReportWindow::requirementMessages() {
    for (const QString& family : {QStringLiteral("ygs"), QStringLiteral("yks")}) {
        // Shown and made active so focus changes can be checked.
        auto w = open(family);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const ExamReportFamily& f = w->family();
        // Presses every button of the family. An empty expected text means no message at all; any
        // other means exactly that one message. Focus is first put on Sube, so a detail button
        // moving it to SinifCombo can be seen.
        auto pressAll = [&](const QString& expectedSeven, const QString& expectedDetail) {
            for (const ExamReportKind& k : f.kinds) {
                m_dialogs->clearShown();
                child<QLineEdit>(w.get(), "Sube")->setFocus();
                child<QToolButton>(w.get(), qPrintable(k.buttonName))->click();
                const bool detail = k.query == ExamReportQuery::Detail;
                const QString expected = detail ? expectedDetail : expectedSeven;
                if (expected.isEmpty()) {
                    QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(k.kind));
                    continue;
                }
                QCOMPARE(m_dialogs->messages(), QStringList{expected});
                if (detail)
                    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w.get(), "SinifCombo"));
            }
        };
        const QString seven = QStringLiteral("Lütfen Öncelikle Sınıf ve Sınav Kodunu Seçiniz.");
        const QString detail = QStringLiteral("Öncelikle Sınıf,Sınav ve DERS Seçiniz.");
        pressAll(seven, detail);
        // Class 10 for YGS and 12 for YKS, the classes the fixture's Y1 and K1 exams are chosen
        // under.
        const int sinif = family == QLatin1String("ygs") ? 10 : 12;
        chooseData(w.get(), "SinifCombo", sinif);
        pressAll(seven, detail);
        // A class alone is not enough: nothing has printed yet.
        QCOMPARE(m_windows->shown.size(), 0);
        chooseData(w.get(), "Sinavkd", family == QLatin1String("ygs") ? "Y1" : "K1");
        pressAll(QString(), detail);
        // With an exam chosen, the seven buttons other than the detail analysis print once each,
        // while the detail still asks for its test.
        QCOMPARE(m_windows->shown.size(), 7);
        chooseText(w.get(), "Ders", QStringLiteral("TÜRKÇE"));
        pressAll(QString(), QString());
        // With the test chosen as well, all eight buttons print, 7 + 8 = 15 records in all.
        QCOMPARE(m_windows->shown.size(), 15);
        // Cleared so the next family counts from zero.
        m_windows->shown.clear();
    }
}

// One row per family and kind: the window's choices, the number of rows Sorgu must hold, and the
// texts the Ders and KT objects must get.
void TestExamReportWindow::buttonsPrintWhatPrintReportPrints_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("sinif");
    QTest::addColumn<QString>("exam");
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("test"); // text of the Ders list
    QTest::addColumn<QString>("booklet");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("memos");

    // Kinds other than the detail analysis take no test.
    const QString noTest;
    QTest::newRow("YGS list by YGS3")
        << "ygs"
        << "YGSListe1" << 10 << "Y1"
        << ""
        << "YGS3 Puan Sıralı" << noTest << "A" << 5 << QStringList{"", ""};
    QTest::newRow("YGS list 2 by name")
        << "ygs"
        << "YGSListe2" << 10 << "Y1"
        << ""
        << "Öğrenci Ad Sıralı Liste" << noTest << "A" << 5 << QStringList{"", ""};
    QTest::newRow("YGS cards of branch B")
        << "ygs"
        << "YGSK01" << 10 << "Y1"
        << "B"
        << "Toplam Net Sıralı" << noTest << "A" << 2 << QStringList{"", ""};
    QTest::newRow("YGS branch history")
        << "ygs"
        << "YGSSNFTS2" << 10 << "Y2"
        << "A"
        << "Öğrenci Numara Sıralı Liste" << noTest << "A" << 4 << QStringList{"", ""};
    QTest::newRow("YGS branch comparison")
        << "ygs"
        << "YGSSNFTS1" << 10 << "Y1"
        << ""
        << "Öğrenci Numara Sıralı Liste" << noTest << "A" << 3 << QStringList{"", ""};
    QTest::newRow("YGS student history")
        << "ygs"
        << "YGSOGRTS1" << 10 << "Y1"
        << "A"
        << "Öğrenci Numara Sıralı Liste" << noTest << "A" << 4 << QStringList{"", ""};
    QTest::newRow("YGS exam comparison")
        << "ygs"
        << "YGSGNLTS" << 10 << "Y1"
        << ""
        << "Öğrenci Numara Sıralı Liste" << noTest << "A" << 2 << QStringList{"", ""};
    // Detail rows expect the test name and the booklet heading as memos; the other rows expect two
    // empty texts.
    QTest::newRow("YGS detail Fen B") << "ygs"
                                      << "YGSDETAY" << 10 << "Y1"
                                      << ""
                                      << "YGS1 Puan Sıralı"
                                      << "FEN BİLİMLERİ"
                                      << "B" << 2 << QStringList{"FEN BİLİMLERİ", "B Kitapçıgı"};
    // A branch text holding quotes and an Or clause must select no student, through the window and
    // through print-report alike.
    QTest::newRow("YGS hostile branch")
        << "ygs"
        << "YGSListe1" << 10 << "Y1"
        << "A' Or '1'='1"
        << "Öğrenci Numara Sıralı Liste" << noTest << "A" << 0 << QStringList{"", ""};
    QTest::newRow("YKS list 2 by surname")
        << "yks"
        << "YKSListe2" << 12 << "K1"
        << ""
        << "Öğrenci Soyad Sıralı Liste" << noTest << "A" << 4 << QStringList{"", ""};
    QTest::newRow("YKS cards branch A by TYT")
        << "yks"
        << "YKSK01" << 12 << "K2"
        << "A"
        << "TYT Puan Sıralı" << noTest << "A" << 2 << QStringList{"", ""};
    QTest::newRow("YKS branch comparison")
        << "yks"
        << "YKSSNFTS1" << 12 << "K1"
        << "B"
        << "SOZ Puan Sıralı" << noTest << "A" << 2 << QStringList{"", ""};
    QTest::newRow("YKS detail Matematik A") << "yks"
                                            << "YKSDETAY" << 12 << "K1"
                                            << ""
                                            << "SAY Puan Sıralı"
                                            << "MATEMATİK"
                                            << "A" << 3 << QStringList{"MATEMATİK", "A Kitapçıgı"};
    QTest::newRow("YKS detail Edebiyat") << "yks"
                                         << "YKSDETAY" << 12 << "K1"
                                         << ""
                                         << "Öğrenci Numara Sıralı Liste"
                                         << "EDEBİYAT"
                                         << "A" << 3 << QStringList{"EDEBİYAT", "A Kitapçıgı"};
}

// The same choices made in the window and given to print-report fill "Sorgu" with the same
// statement and rows, and give the detail analysis the same headings.
void TestExamReportWindow::buttonsPrintWhatPrintReportPrints() {
    QFETCH(QString, family);
    QFETCH(QString, kind);
    QFETCH(int, sinif);
    QFETCH(QString, exam);
    QFETCH(QString, branch);
    QFETCH(QString, order);
    QFETCH(QString, test);
    QFETCH(QString, booklet);
    QFETCH(int, rows);
    QFETCH(QStringList, memos);

    // The class is chosen before the exam, because choosing a class narrows the exam list. The
    // branch is typed with setText, and the lists are picked with activated emitted.
    auto w = open(family);
    const ExamReportFamily& f = w->family();
    chooseData(w.get(), "SinifCombo", sinif);
    chooseData(w.get(), "Sinavkd", exam);
    child<QLineEdit>(w.get(), "Sube")->setText(branch);
    chooseText(w.get(), "Siralama", order);
    chooseText(w.get(), "Ktur", booklet);
    if (!test.isEmpty())
        chooseText(w.get(), "Ders", test);
    // The button comes from the kind's description, so each row only names its kind.
    child<QToolButton>(w.get(), qPrintable(f.kind(kind)->buttonName))->click();
    QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join(';')));
    QCOMPARE(m_windows->shown.size(), 1);
    const RecordingWindows::Shown fromWindow = m_windows->shown.first();
    QCOMPARE(fromWindow.templateName, f.kind(kind)->templateName);
    // One is subtracted for the statement line at the top of the dump.
    QCOMPARE(fromWindow.query.size() - 1, rows);
    QCOMPARE(fromWindow.memos, memos);

    // print-report's options, as a user would type them.
    QStringList args{"--data",    m_dir->path() + "/Data",
                     "--family",  family,
                     "--kind",    kind,
                     "--class",   QString::number(sinif),
                     "--exam",    exam,
                     "--order",   order,
                     "--booklet", booklet,
                     "--out",     m_dir->path() + "/r.pdf"};
    // An empty branch or test is left out, as a user would leave it. The test goes as its value
    // from the family, not as its list text.
    if (!branch.isEmpty())
        args << "--branch" << branch;
    if (!test.isEmpty())
        args << "--test" << f.test(test)->value;
    QString error;
    const auto options = ReportPrintCommand::parse(args, &error);
    QVERIFY2(options, qPrintable(error));
    // Query1 is closed and cleared so whatever it holds afterwards came from the job alone, not
    // from the window's print.
    m_dm->Query1()->close();
    m_dm->Query1()->clear();
    // The job registered for this family and kind runs on the same data with the parsed request
    // and must not refuse.
    const ReportJob* job = ReportJobs::instance().find(family, kind);
    QVERIFY(job);
    const ReportJobResult result = (*job)(*m_dm, options->request);
    QVERIFY(result.refusal.isEmpty());
    QCOMPARE(dumpQuery(*m_dm->Query1()), fromWindow.query);
    QStringList cliMemos;
    for (const auto& m : result.memos)
        cliMemos << m.second;
    // A job without memos counts as two empty texts, the same as the window's record of its
    // template's two empty objects.
    if (cliMemos.isEmpty())
        cliMemos = QStringList{QString(), QString()};
    QCOMPARE(cliMemos, memos);
}

// The first print of a kind stores its template as a design under the seed name, which
// the design box shows; the second print stores none.
void TestExamReportWindow::designIsSeededOnceAndShownInTheBox() {
    auto w = open(QStringLiteral("yks"));
    chooseData(w.get(), "SinifCombo", 12);
    chooseData(w.get(), "Sinavkd", "K1");
    // TRAPOR is unfiltered so recordCount covers every stored design.
    Table& rapor = *m_dm->TRAPOR();
    rapor.setFiltered(false);
    const int before = rapor.recordCount();
    // The first press of the first list button stores its design and shows the design's name in
    // the box.
    child<QToolButton>(w.get(), "RzToolButton1")->click();
    QCOMPARE(child<QLineEdit>(w.get(), "RaporAd")->text(), QStringLiteral("ORJ YKS Liste -1-"));
    child<QToolButton>(w.get(), "RzToolButton1")->click();
    child<QToolButton>(w.get(), "RzToolButton8")->click(); // refused: no test chosen
    QCOMPARE(child<QLineEdit>(w.get(), "RaporAd")->text(), QStringLiteral("ORJ YKS Liste -1-"));
    // Unfiltered again before counting so no filter set meanwhile hides rows. The result is one
    // design more than before and two prints, since the refused press added neither.
    rapor.setFiltered(false);
    QCOMPARE(rapor.recordCount(), before + 1);
    QCOMPARE(m_windows->shown.size(), 2);
}

// Choosing a class narrows the exam and student lists through filters on the shared
// tables; closing the window gives the tables back their filters of before, unless another
// window has set its own since.
void TestExamReportWindow::classFiltersAreLiftedOnClose() {
    // The fixture has three YGS exams, two for class 10 and one for class 11, five class-10
    // students, and ten students in all.
    Table& exams = *m_dm->TYGSSNV();
    Table& students = *m_dm->TOgrenci();
    {
        auto w = open(QStringLiteral("ygs"));
        auto* examBox = child<QComboBox>(w.get(), "Sinavkd");
        QCOMPARE(examBox->count(), 3);
        chooseData(w.get(), "SinifCombo", 10);
        QVERIFY(exams.filtered());
        QVERIFY(students.filtered());
        QCOMPARE(examBox->count(), 2);
        QCOMPARE(child<QComboBox>(w.get(), "Numara")->count(), 5);
        // Data 0 lifts the exam filter, while the student filter stays until close.
        chooseData(w.get(), "SinifCombo", 0);
        QVERIFY(!exams.filtered());
        QVERIFY(students.filtered()); // stays while the window is open
        chooseData(w.get(), "SinifCombo", 11);
        QCOMPARE(examBox->count(), 1);
        // Closing lifts both filters, and the whole student table is back.
        w->close();
        QVERIFY(!exams.filtered());
        QVERIFY(!students.filtered());
        QCOMPARE(students.recordCount(), 10);
    }
    {
        // Another window's filter from before comes back.
        students.setFilter(QStringLiteral("Sube = 'A'"));
        // The filter set before the window opened is the one the window's close puts back, after
        // the window replaced it with its class filter.
        students.setFiltered(true);
        auto w = open(QStringLiteral("yks"));
        chooseData(w.get(), "SinifCombo", 12);
        QCOMPARE(students.filter(), QStringLiteral("Sinif = '12'"));
        w->close();
        QVERIFY(students.filtered());
        QCOMPARE(students.filter(), QStringLiteral("Sube = 'A'"));
        students.setFiltered(false);
    }
    {
        // A filter set by another window after this one's stays when this one closes.
        auto w = open(QStringLiteral("ygs"));
        // Only the text changes after the window's class filter, so the table stays filtered with
        // the new text, which close leaves in place. The exam filter, which nothing else changed,
        // is lifted.
        chooseData(w.get(), "SinifCombo", 10);
        students.setFilter(QStringLiteral("Sube = 'B'"));
        w->close();
        QVERIFY(students.filtered());
        QCOMPARE(students.filter(), QStringLiteral("Sube = 'B'"));
        QVERIFY(!exams.filtered());
        students.setFiltered(false);
    }
}

// "(...)" does nothing before one of the window's reports has printed; afterwards it opens
// the design picker on that report's designs.
// The "(...)" button opens the picker at any time. Before anything was printed it shows
// the designs of the window's first report (seeded from its template); its "Rapor Türü"
// list, opened and clicked as a user does, shows another kind's designs, and the design
// double-clicked there is the one the next print of that kind uses.
void TestExamReportWindow::designButtonOpensAtAnyTimeOnTheChosenKind() {
    auto w = open(QStringLiteral("ygs"));
    QStringList seen;
    // singleShot(0) fires once the picker's modal loop is running, because the click below does
    // not return until the picker closes. The lambda reads and drives the picker from inside that
    // loop.
    QTimer::singleShot(0, [&seen] {
        auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(picker);
        auto* kinds = child<QComboBox>(picker, "RaporTuru");
        auto* grid = child<QTableView>(picker, "DBGrid1");
        QVERIFY(kinds->isVisible());
        // First recorded: the window's first report kind and the first design in the grid for it.
        seen << kinds->currentText() << grid->model()->index(0, 0).data().toString();
        // The user opens the list and clicks "ŞUBELERİN KARŞILAŞTIRILMASI".
        kinds->showPopup();
        QAbstractItemView* view = kinds->view();
        const int row = kinds->findData(QStringLiteral("YGSSNFTS1"));
        QVERIFY(row >= 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
        seen << kinds->currentText() << grid->model()->index(0, 0).data().toString();
        QCOMPARE(grid->model()->rowCount(), 1);
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        // A click selects the only row, then a double-click chooses it and closes the picker with
        // that design.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    });
    child<QToolButton>(w.get(), "RaporAdButton")->click();
    QCOMPARE(seen, (QStringList{QStringLiteral("GENEL DERECE LİSTESİ (BÖLÜMLERE GÖRE)"),
                                QStringLiteral("ORJ YGS Liste -1-"),
                                QStringLiteral("ŞUBELERİN KARŞILAŞTIRILMASI"),
                                QStringLiteral("ORJ YGS ÖĞR SINAV KARŞILAŞTIRMA-1-")}));
    // After the picker closes, the window's box shows the design double-clicked there.
    QCOMPARE(child<QLineEdit>(w.get(), "RaporAd")->text(),
             QStringLiteral("ORJ YGS ÖĞR SINAV KARŞILAŞTIRMA-1-"));

    // The kind's design was seeded by the picker: printing it adds no second one.
    Table& rapor = *m_dm->TRAPOR();
    // Two designs in TRAPOR, one for each kind the picker showed, so the print of YGSSNFTS1
    // through RzToolButton5 added none.
    chooseData(w.get(), "SinifCombo", 10);
    chooseData(w.get(), "Sinavkd", "Y1");
    child<QToolButton>(w.get(), "RzToolButton5")->click();
    QCOMPARE(m_windows->shown.size(), 1);
    QCOMPARE(m_windows->shown.last().templateName, QStringLiteral("RYGSSNFTS1"));
    rapor.setFiltered(false);
    QCOMPARE(rapor.recordCount(), 2);
}

// The design selection is one state for the whole program: printing a kind in the YKS
// window between two prints in the YGS window never leaves the YGS window printing with
// the YKS design, and the box shows the design of the kind printed.
void TestExamReportWindow::designStateIsOneForAllWindows() {
    // Both windows on the program's own store, as the main window opens them.
    for (const ExamReportFamily* f : {&ExamReportFamily::ygs(), &ExamReportFamily::yks()})
        for (const ExamReportKind& k : f->kinds)
            if (const BuiltInTemplate* b = m_builtIns->byKind(k.kind))
                BuiltInTemplates::instance().add(*b);
    // The kinds' templates from the test's set are first copied into the program-wide
    // BuiltInTemplates, because a null store below leaves both windows on the program's own store.
    auto ygs = open(QStringLiteral("ygs"));
    auto yks = open(QStringLiteral("yks"));
    ygs->setReportModule(nullptr, m_windows.get());
    yks->setReportModule(nullptr, m_windows.get());
    // With a null store each window takes the program's store; this checks it is the same object
    // for both.
    QCOMPARE(ygs->designStore(), yks->designStore());
    chooseData(ygs.get(), "SinifCombo", 10);
    chooseData(ygs.get(), "Sinavkd", "Y1");
    chooseData(yks.get(), "SinifCombo", 12);
    chooseData(yks.get(), "Sinavkd", "K1");
    // Four presses alternate between the windows. Each must print its own family's first list
    // template and show that family's design, whatever the other window printed last.
    const struct {
        ExamReportWindow* window;
        const char* templateName;
        const char* design;
    } steps[] = {
        {ygs.get(), "RYGSL1", "ORJ YGS Liste -1-"},
        {yks.get(), "RYKSL1", "ORJ YKS Liste -1-"},
        {ygs.get(), "RYGSL1", "ORJ YGS Liste -1-"},
        {yks.get(), "RYKSL1", "ORJ YKS Liste -1-"},
    };
    for (const auto& s : steps) {
        child<QToolButton>(s.window, "RzToolButton1")->click();
        QCOMPARE(m_windows->shown.last().templateName, QLatin1String(s.templateName));
        QCOMPARE(child<QLineEdit>(s.window, "RaporAd")->text(), QString::fromUtf8(s.design));
    }
    // Four presses, four records.
    QCOMPARE(m_windows->shown.size(), 4);
}

// A print-report run that leaves options out prints what a press of the button in a window
// just opened prints: the same booklet, sort order and test.
void TestExamReportWindow::leftOutPrintReportOptionsAreTheWindowsInitialValues() {
    // For each family's first kind, print-report is given only data, family, kind and output.
    // completedRequest fills the missing options, which must equal what a freshly opened window's
    // request for that kind holds.
    for (const QString family : {QStringLiteral("ygs"), QStringLiteral("yks")}) {
        auto w = open(family);
        const QString kind = ExamReportFamily::byKey(family)->kinds.first().kind;
        QString error;
        const auto options = ReportPrintCommand::parse(
            {QStringLiteral("--data"), m_dir->path(), QStringLiteral("--family"), family,
             QStringLiteral("--kind"), kind, QStringLiteral("--out"), QStringLiteral("r.pdf")},
            &error);
        QVERIFY2(options, qPrintable(error));
        const ReportRequest printed = ReportPrintCommand::completedRequest(*options);
        const ReportRequest window = w->request(kind);
        QCOMPARE(printed.order, window.order);
        QCOMPARE(printed.booklet, window.booklet);
        QCOMPARE(printed.test, window.test);
        QCOMPARE(printed.classText, window.classText);
        QCOMPARE(printed.branch, window.branch);
        // The order must be set, so the match is not between two empty values.
        QVERIFY(!printed.order.isEmpty());
    }
}

// The item statistics button runs the report module's job of the family for the test
// chosen in the list, and prints what that job asks for.
void TestExamReportWindow::itemAnalysisRunsItsJobForTheChosenTest() {
    // A MaddeAnaliz job is registered for both families. It records the request it gets and asks
    // for the MaddeAnaliz print, whose template is RMaddeAnaliz from addStandInTemplates.
    QList<ReportRequest> seen;
    for (const QString family : {QStringLiteral("ygs"), QStringLiteral("yks")})
        ReportJobs::instance().add(family, QStringLiteral("MaddeAnaliz"),
                                   [&seen](TDM&, const ReportRequest& r) {
                                       seen << r;
                                       return ReportJobResult::print(QStringLiteral("MaddeAnaliz"));
                                   });
    auto w = open(QStringLiteral("yks"));
    chooseData(w.get(), "SinifCombo", 12);
    chooseData(w.get(), "Sinavkd", "K2");
    // The list text T.MATEMATİK must reach the job as the test value TM, and booklet B is chosen
    // to check that it is passed through.
    chooseText(w.get(), "Ders", QStringLiteral("T.MATEMATİK"));
    chooseText(w.get(), "Ktur", QStringLiteral("B"));
    child<QToolButton>(w.get(), "MaddeAnaliz")->click();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].family, QStringLiteral("yks"));
    QCOMPARE(seen[0].kind, QStringLiteral("MaddeAnaliz"));
    QCOMPARE(seen[0].test, QStringLiteral("TM"));
    QCOMPARE(seen[0].exam, QStringLiteral("K2"));
    QCOMPARE(seen[0].classText, QStringLiteral("12"));
    QCOMPARE(seen[0].booklet, QStringLiteral("B"));
    // One record, showing that the job's print went through the module's show.
    QCOMPARE(m_windows->shown.size(), 1);
    QCOMPARE(m_windows->shown[0].templateName, QStringLiteral("RMaddeAnaliz"));
}

// A report saved from the preview opens from either family's window without preparing
// anything; choosing no file opens nothing.
void TestExamReportWindow::savedReportOpensFromTheWindow() {
    const QString file = m_dir->filePath(QStringLiteral("liste.hrp"));
    QVERIFY(savedreport::write(file, 3));
    for (const QString family : {QStringLiteral("ygs"), QStringLiteral("yks")}) {
        auto w = open(family);
        w->show();
        auto* button = w->findChild<QToolButton*>(QStringLiteral("KayitliRaporAc"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("KAYITLI RAPOR AÇ"));
        // The helper drives the button with the scripted dialogs and the file; an empty result
        // means every check in it passed.
        const QString why = savedreport::opensThroughButton(button, *m_dialogs, file, 3);
        QVERIFY2(why.isEmpty(), qPrintable(family + QStringLiteral(": ") + why));
        // The recorder stays empty, so opening the file does not pass through the module's show.
        QVERIFY(m_windows->shown.isEmpty());
    }
}

// QTEST_MAIN builds the application the windows need and runs every private slot, with init before
// and cleanup after each.
QTEST_MAIN(TestExamReportWindow)
#include "tst_ExamReportWindow.moc"
