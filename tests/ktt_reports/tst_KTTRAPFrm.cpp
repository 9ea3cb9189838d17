// The KTT reports window: each button runs its kind's job with the boxes' values (the job
// print-report runs), refusals show the window's message, the lesson box narrows the exam box,
// and the frequency computation holds every other action until it ends.

#include "BuiltInTemplates.h"
#include "ItemAnalysisJobs.h"
#include "KttLookupBox.h"
#include "KttReportJobs.h"
#include "KttReportKind.h"
#include "KttReportTemplates.h"
#include "KttReportsFixture.h"
#include "QtWarningGuard.h"
#include "Query.h"
#include "ReportDesignStore.h"
#include "ReportModuleWindows.h"
#include "SavedReportFixture.h"
#include "ScriptedDialogService.h"
#include "TKTTRAPFrm.h"
#include "TMain.h"
#include "WindowCatalog.h"
#include "WindowRegistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The preview replaced by a note of what it would show and of the rows "Sorgu" held then.
class RecordingWindows : public ReportModuleWindows {
public:
    // show records the design's name and Query1's row count at that moment and returns no window.
    // Each print therefore adds a name to shown, and adds to rows the row count its job left in
    // the shared query.
    explicit RecordingWindows(TDM& dm) : ReportModuleWindows(nullptr, nullptr), m_dm(dm) {}
    ReportPreviewWindow* show(const ReportTemplate& report, QWidget*, Qt::WindowModality) override {
        shown << report.name;
        rows << m_dm.Query1()->recordCount();
        return nullptr;
    }
    TDM& m_dm;
    QStringList shown;
    QList<int> rows;
};

} // namespace

class TestKTTRAPFrm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buttonsRunTheirKindsJobWithTheBoxes();
    void refusalsShowTheMessageAndOpenTheMissingBox();
    void lessonBoxNarrowsTheExamBox();
    void typingDropsTheListDownAndBoxesClear();
    void frequencyHoldsEveryOtherAction();
    void designButtonOpensAtAnyTime();
    void savedReportOpensFromTheWindow();
    void closingTheRegisterGoesBackToTheReportsWindow();
    void reportsButtonOfTheMainWindowOpensIt();

private:
    void recordJobs();
    // m_dir and m_dm live for the whole test case, so every test sees the data fillSchool wrote
    // once in initTestCase. m_window is a QPointer, so cleanup skips the delete when the window is
    // already gone. m_requests collects every request the recorder saw since init.
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<RecordingWindows> m_windows;
    QPointer<TKTTRAPFrm> m_window;
    QList<ReportRequest> m_requests;
};

// Runs once. It creates the data folder, fills in the school's data, and registers the KTT
// templates and the item-analysis jobs.
void TestKTTRAPFrm::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_dm = std::make_unique<TDM>(m_dir.path());
    QVERIFY(m_dm->startupError().isEmpty());
    kttreports::fillSchool(*m_dm);
    KttReportTemplates::registerAll(BuiltInTemplates::instance());
    ItemAnalysisJobs::registerAll(ReportJobs::instance());
}

// Every KTT job goes through a recorder that keeps the request and runs the real job.
void TestKTTRAPFrm::recordJobs() {
    // The lambda captures this, so it records into the running test's m_requests. It then passes
    // the unchanged request to ItemAnalysisJobs::ktt for the item analysis kind and to
    // KttReportJobs::run for every other kind.
    for (const KttReportKind::Button& b : KttReportKind::buttons()) {
        const bool items = b.kind == KttReportKind::itemAnalysisKind();
        ReportJobs::instance().add(
            KttReportKind::family(), b.kind, [this, items](TDM& dm, const ReportRequest& r) {
                m_requests << r;
                return items ? ItemAnalysisJobs::ktt(dm, r) : KttReportJobs::run(dm, r);
            });
    }
}

void TestKTTRAPFrm::init() {
    // Armed before each test, so Qt warnings raised during it are checked.
    failOnUnexpectedQtWarnings();
    recordJobs();
    m_requests.clear();
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_windows = std::make_unique<RecordingWindows>(*m_dm);
    m_window = new TKTTRAPFrm(*m_dm);
    // With the recording windows set, the window's prints reach RecordingWindows::show instead of
    // opening a preview.
    m_window->setModuleWindows(m_windows.get());
    m_window->resize(1200, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestKTTRAPFrm::cleanup() {
    if (m_window) {
        // Open lists are closed before the window is deleted.
        m_window->lessonBox()->hidePopup();
        m_window->examBox()->hidePopup();
        delete m_window;
    }
    // lessonClosedUp filters the shared exam definitions, and m_dm outlives the window, so the
    // filter is dropped here before the next test. The recording windows are reset only after the
    // window that points at them is gone.
    m_dm->TSnvTanim()->setFiltered(false);
    m_windows.reset();
    m_dialogs.reset();
}

void TestKTTRAPFrm::buttonsRunTheirKindsJobWithTheBoxes() {
    TKTTRAPFrm& w = *m_window;
    w.lessonBox()->setValue(QStringLiteral("MATEMATİK"));
    w.examBox()->setValue(QStringLiteral("MAT-1"));
    w.classBox()->setText(QStringLiteral("10"));
    w.bookletBox()->setCurrentText(QStringLiteral("B"));
    w.orderBox()->setCurrentText(QStringLiteral("Öğrenci Numara Sıralı Liste"));
    QCOMPARE(w.orderBox()->count(), 6);

    int printed = 0;
    // Each button must run exactly one job carrying every box's value and open exactly one
    // preview. printed counts the clicks, and both counts are checked against it.
    for (const KttReportKind::Button& b : KttReportKind::buttons()) {
        QPushButton* button = w.button(b.kind);
        QVERIFY(button);
        QCOMPARE(button->objectName(), b.objectName);
        QCOMPARE(button->text(), b.caption);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(m_requests.size(), printed + 1);
        const ReportRequest& r = m_requests.last();
        QCOMPARE(r.family, QStringLiteral("ktt"));
        QCOMPARE(r.kind, b.kind);
        QCOMPARE(r.lesson, QStringLiteral("MATEMATİK"));
        QCOMPARE(r.exam, QStringLiteral("MAT-1"));
        QCOMPARE(r.classText, QStringLiteral("10"));
        QCOMPARE(r.booklet, QStringLiteral("B"));
        QCOMPARE(r.order, QStringLiteral("Öğrenci Numara Sıralı Liste"));
        QCOMPARE(m_windows->shown.size(), ++printed);
        // The design box names the design the kind printed with.
        const BuiltInTemplate* builtIn = BuiltInTemplates::instance().byKind(b.kind);
        if (builtIn) {
            QCOMPARE(m_windows->shown.last(), builtIn->templateName);
            QCOMPARE(w.designBox()->text(), builtIn->seedName);
        }
        QCOMPARE(w.lastKind(), b.kind);
    }
    // Karne of class 10, booklet irrelevant: the eight students of class 10 took MAT-1.
    QCOMPARE(m_windows->rows.at(1), 8);
    // The item analysis of booklet B in class 10: students 104 and 108.
    QCOMPARE(m_windows->rows.at(4), 2);

    // Same job, same rows as without the window.
    ReportRequest again = m_requests.at(1);
    QVERIFY(KttReportJobs::run(*m_dm, again).refusal.isEmpty());
    QCOMPARE(m_dm->Query1()->recordCount(), 8);
}

void TestKTTRAPFrm::refusalsShowTheMessageAndOpenTheMissingBox() {
    TKTTRAPFrm& w = *m_window;
    // With no lesson and no exam, the refusal asks for both and opens the lesson list, the first
    // missing box.
    QTest::mouseClick(w.button(QStringLiteral("GNLListe")), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastMessage(), QStringLiteral("Öncelikle Ders ve Sınav Seçiniz."));
    QVERIFY(w.lessonBox()->view()->isVisible());
    w.lessonBox()->hidePopup();

    w.lessonBox()->setValue(QStringLiteral("MATEMATİK"));
    QTest::mouseClick(w.button(QStringLiteral("SnfCompare")), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastMessage(), QStringLiteral("Öncelikle Sınav Seçiniz."));
    QVERIFY(w.examBox()->view()->isVisible());
    w.examBox()->hidePopup();

    w.examBox()->setValue(QStringLiteral("MAT-1"));
    // A student number containing a letter is refused with KttReportJobs' message, and no preview
    // opens.
    w.studentBox()->setValue(QStringLiteral("10a"));
    QTest::mouseClick(w.button(QStringLiteral("Karne")), Qt::LeftButton);
    QCOMPARE(m_dialogs->lastMessage(), KttReportJobs::badStudentNumber());
    QVERIFY(m_windows->shown.isEmpty());

    // One student's card only.
    w.studentBox()->setValue(QStringLiteral("105"));
    QTest::mouseClick(w.button(QStringLiteral("Karne")), Qt::LeftButton);
    QCOMPARE(m_windows->rows, QList<int>{1});
}

void TestKTTRAPFrm::lessonBoxNarrowsTheExamBox() {
    TKTTRAPFrm& w = *m_window;
    // All three exams show while no lesson is chosen, and the lesson list holds more than the two
    // lessons fillSchool used.
    QCOMPARE(w.examBox()->rowCount(), 3);
    QVERIFY(w.lessonBox()->rowCount() > 5); // the lessons delivered with the program
    w.lessonBox()->setValue(QStringLiteral("FİZİK"));
    w.lessonClosedUp();
    // Only FİZ-1 belongs to FİZİK, and the exam list opens so it can be chosen.
    QCOMPARE(w.examBox()->rowCount(), 1);
    QCOMPARE(w.examBox()->itemText(0), QStringLiteral("FİZ-1"));
    QVERIFY(m_dm->TSnvTanim()->filtered());
    QVERIFY(w.examBox()->view()->isVisible());
    w.examBox()->hidePopup();

    // A lesson name with a quote is one value of the filter.
    w.lessonBox()->setValue(QStringLiteral("FİZİK' or Ders <> '"));
    w.lessonClosedUp();
    // No exam has that lesson, so the list is empty rather than widened.
    QCOMPARE(w.examBox()->rowCount(), 0);
    w.examBox()->hidePopup();

    // An empty lesson removes the filter, brings back all three exams and leaves the exam list
    // closed.
    w.lessonBox()->setValue(QString());
    w.lessonClosedUp();
    QVERIFY(!m_dm->TSnvTanim()->filtered());
    QCOMPARE(w.examBox()->rowCount(), 3);
    QVERIFY(!w.examBox()->view()->isVisible());

    // Choosing an exam positions the exam definitions on it.
    w.examBox()->setValue(QStringLiteral("MAT-2"));
    // activated is emitted by hand with MAT-2's index, as a user's choice would emit it.
    emit w.examBox()->activated(w.examBox()->findText(QStringLiteral("MAT-2")));
    QCOMPARE(m_dm->TSnvTanim()->asString(QStringLiteral("SinavKd")), QStringLiteral("MAT-2"));
}

void TestKTTRAPFrm::typingDropsTheListDownAndBoxesClear() {
    TKTTRAPFrm& w = *m_window;
    // Each lookup box has a clear button. Focus passes through all three boxes before the exam box
    // takes it.
    for (KttLookupBox* box : {w.lessonBox(), w.examBox(), w.studentBox()}) {
        QVERIFY(box->lineEdit()->isClearButtonEnabled());
        box->lineEdit()->setFocus();
    }
    w.examBox()->lineEdit()->setFocus();
    QTest::keyClicks(w.examBox()->lineEdit(), QStringLiteral("MAT"));
    QAbstractItemView* popup = w.examBox()->typingCompleter()->popup();
    QVERIFY(popup->isVisible());
    // MAT matches MAT-1 and MAT-2 but not FİZ-1.
    QCOMPARE(popup->model()->rowCount(), 2);
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!popup->isVisible());

    w.studentBox()->lineEdit()->setFocus();
    QTest::keyClicks(w.studentBox()->lineEdit(), QStringLiteral("11"));
    QVERIFY(w.studentBox()->typingCompleter()->popup()->isVisible());
    // Of the student numbers 101 to 112, only 110, 111 and 112 begin with 11.
    QCOMPARE(w.studentBox()->typingCompleter()->popup()->model()->rowCount(), 3); // 110..112
    QTest::keyClick(w.studentBox()->typingCompleter()->popup(), Qt::Key_Escape);
}

void TestKTTRAPFrm::frequencyHoldsEveryOtherAction() {
    TKTTRAPFrm& w = *m_window;
    w.lessonBox()->setValue(QStringLiteral("MATEMATİK"));
    w.examBox()->setValue(QStringLiteral("MAT-1"));
    int ticks = 0;
    bool closed = true;
    // The handler runs on each progress tick while the computation runs. done counts up by one
    // from 1, and on every tick the gauge shows done, the window is busy, and all buttons,
    // including close and design, are disabled.
    connect(&w, &TKTTRAPFrm::frequencyProgress, this, [&](int done, int total) {
        ++ticks;
        QCOMPARE(total, 9); // booklet A: nine of the twelve
        QCOMPARE(done, ticks);
        QVERIFY(w.isBusy());
        QVERIFY(w.gauge()->isVisible());
        QCOMPARE(w.gauge()->value(), done);
        for (const KttReportKind::Button& b : KttReportKind::buttons())
            QVERIFY(!w.button(b.kind)->isEnabled());
        QVERIFY(!w.closeButton()->isEnabled());
        QVERIFY(!w.designButton()->isEnabled());
        // On the third tick, a close and a second print are tried in the middle of the run.
        if (ticks == 3) {
            closed = w.close();
            w.print(QStringLiteral("GNLListe")); // would refill the shared query
        }
    });
    QTest::mouseClick(w.button(QStringLiteral("SoruAnaliz")), Qt::LeftButton);
    // After the click returns, nine ticks have come, the close was refused and the window still
    // exists. Only the item analysis request and its preview happened.
    QCOMPARE(ticks, 9);
    QVERIFY(!closed);
    QVERIFY(m_window);
    QCOMPARE(m_requests.size(), 1); // the other print did nothing
    QCOMPARE(m_windows->shown.size(), 1);
    QVERIFY(!w.isBusy());
    QVERIFY(!w.gauge()->isVisible());
    QVERIFY(w.closeButton()->isEnabled());
    // QFrekans holds one row per question of MAT-1's 25-letter key. Query1 still holds the item
    // analysis query with its booklet condition, which shows the GNLListe print did not refill it.
    QCOMPARE(m_dm->QFrekans()->recordCount(), 25);
    QVERIFY(m_dm->Query1()->text().contains(QStringLiteral("KT =")));
    QVERIFY(w.close());
}

// The design button opens the picker at any time: before a print on the window's first
// kind, after a print on the kind printed.
// A report saved from the preview last week opens here without preparing anything; choosing
// no file opens nothing.
void TestKTTRAPFrm::savedReportOpensFromTheWindow() {
    const QString file = m_dir.filePath(QStringLiteral("liste.hrp"));
    // A report file is written first. opensThroughButton returns an empty reason when clicking the
    // button opened that file.
    QVERIFY(savedreport::write(file, 2));
    auto* button = m_window->findChild<QPushButton*>(QStringLiteral("KayitliRaporAc"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Kayıtlı Rapor Aç"));
    const QString why = savedreport::opensThroughButton(button, *m_dialogs, file, 2);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // Opening a saved report runs no job.
    QCOMPARE(m_requests.size(), 0);
}

void TestKTTRAPFrm::designButtonOpensAtAnyTime() {
    TKTTRAPFrm& w = *m_window;
    // A program that has printed nothing yet (the state is one for the whole program).
    ReportDesignStore::shared(m_dm->TRAPOR()).setCurrentKind(QString());
    QStringList opened;
    auto closeModal = [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            auto* kinds = modal->findChild<QComboBox*>(QStringLiteral("RaporTuru"));
            opened << modal->objectName() << (kinds ? kinds->currentData().toString() : QString());
            modal->close();
        }
    };
    // The single shot runs once the click has opened the modal picker. It records the picker's
    // object name and its RaporTuru choice, then closes it so the click returns.
    QTimer::singleShot(0, closeModal);
    QTest::mouseClick(w.designButton(), Qt::LeftButton);
    QCOMPARE(opened, (QStringList{QStringLiteral("Rapor"), QStringLiteral("GNLListe")}));

    opened.clear();
    w.lessonBox()->setValue(QStringLiteral("MATEMATİK"));
    w.examBox()->setValue(QStringLiteral("MAT-1"));
    QTest::mouseClick(w.button(QStringLiteral("Karne")), Qt::LeftButton);
    QTimer::singleShot(0, closeModal);
    QTest::mouseClick(w.designButton(), Qt::LeftButton);
    // After a Karne print, the picker starts on Karne.
    QCOMPARE(opened, (QStringList{QStringLiteral("Rapor"), QStringLiteral("Karne")}));
}

void TestKTTRAPFrm::reportsButtonOfTheMainWindowOpensIt() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // This test builds its own data folder and main window rather than using the shared m_dm.
    TDM dm(dir.path() + QStringLiteral("/Data"));
    WindowRegistry registry;
    WindowCatalog::fill(registry);
    TMain main(&dm, registry, dir.path() + QLatin1Char('/'));
    main.setFamily(WindowFamily::Ktt);
    QPointer<QWidget> w = main.openWindow(MainButton::Reports);
    QVERIFY(qobject_cast<TKTTRAPFrm*>(w));
    QCOMPARE(w->objectName(), QStringLiteral("KTTRAPFrm"));
    QCOMPARE(w->windowTitle(), QStringLiteral("KONU TARAMA TESTLERİ SINAV RAPORLARI"));
    // A second Reports click returns the window already open rather than a new one.
    QCOMPARE(main.openWindow(MainButton::Reports), w.data());
    qobject_cast<TKTTRAPFrm*>(w)->closeButton()->click();
    // QTRY_VERIFY waits until the closed window has been deleted.
    QTRY_VERIFY(w.isNull());
}

// Choosing a student in the register opened over the reports window, then closing the
// register, brings back the reports window, not the KTT definitions opened before it.
void TestKTTRAPFrm::closingTheRegisterGoesBackToTheReportsWindow() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TDM dm(dir.path() + QStringLiteral("/Data"));
    kttreports::fillSchool(dm);
    WindowRegistry registry;
    WindowCatalog::fill(registry);
    TMain main(&dm, registry, dir.path() + QLatin1Char('/'));
    main.resize(1366, 768);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.setFamily(WindowFamily::Ktt);
    // Definitions, Reports and Students open in that order, so Students is active last.
    QVERIFY(main.openWindow(MainButton::Definitions));
    QWidget* reports = main.openWindow(MainButton::Reports);
    QVERIFY(qobject_cast<TKTTRAPFrm*>(reports));
    QPointer<QWidget> students = main.openWindow(MainButton::Students);
    QVERIFY(students);
    auto* area = main.findChild<QMdiArea*>();
    QCOMPARE(area->activeSubWindow()->widget(), students.data());
    auto* grid = students->findChild<QTableView*>();
    QVERIFY(grid);
    const QModelIndex row = grid->model()->index(3, 0);
    // Clicking row 3 chooses a student in the register.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(row).center());
    QVERIFY(students->close());
    QTRY_VERIFY(students.isNull());
    // The reports window, opened second, becomes active again rather than the definitions opened
    // first.
    QCOMPARE(area->activeSubWindow()->widget(), reports);
}

QTEST_MAIN(TestKTTRAPFrm)
#include "tst_KTTRAPFrm.moc"
