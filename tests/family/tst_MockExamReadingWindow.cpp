// What the YGS and YKS reading windows do alike, each case run for both families: the
// checks before an action, the deletes, closing, a new choice clearing the student shown, a
// student outside the choice, a booklet without keys, the evaluation loop and the layout.
// Each family's own test keeps what only it does (its scores, its refused sheets).

#include "QtWarningGuard.h"
#include "ReadingWindowHarness.h"
#include "StatusLamp.h"
#include "TYGSOku.h"
#include "TYKSOku.h"
#include "WindowLayoutCheck.h"
#include "YksTestData.h"

#include <QAbstractItemView>
#include <QProgressBar>
#include <QScreen>
#include <functional>

using familytest::Sheets;
using ygstest::Marks;

namespace familytest {

// A family as these tests meet it. Its data: students 101 (branch A), 102 (branch B) and
// 103 (branch A) in `sinif`, 201 in the next class, and the exam `code` in both classes.
struct FamilyUnderTest {
    QString name;
    int sinif = 0;
    QString code;
    QString resultTable;
    SheetRenderer::Sheet sheet = SheetRenderer::Sheet::Ygs;
    // The exam with these keys of booklet A (and B when given) in the class.
    std::function<void(TDM&, int sinif, const QString& code, bool withB)> addExam;
    // A sheet of booklet A answering every question as the key.
    std::function<Marks(int number)> fullMarks;
    // The booklet A Türkçe key, and the exam table's field of it.
    QString turkceKey;
    std::function<MockExamReadingWindow*(TDM&)> open;
    Table* (TDM::*exams)() const = nullptr;
    Table* (TDM::*results)() const = nullptr;
    QString scoreLabel; // the first score's value cell
    // A student outside the branch: the lamp stays lit.
    bool lampLitOutside = true;
    QStringList layoutNames;
};

} // namespace familytest

using familytest::FamilyUnderTest;

namespace {

FamilyUnderTest ygs() {
    FamilyUnderTest f;
    f.name = QStringLiteral("YGS");
    f.sinif = 10;
    f.code = QStringLiteral("DEN1");
    f.resultTable = QStringLiteral("YGSSONUC");
    f.sheet = SheetRenderer::Sheet::Ygs;
    f.addExam = [](TDM& dm, int sinif, const QString& code, bool withB) {
        using ygstest::pattern;
        const ygstest::Keys b = {pattern(1), pattern(1), pattern(1), pattern(1)};
        ygstest::addExam(dm, sinif, code, {pattern(0), pattern(0), pattern(0), pattern(0)},
                         withB ? b : ygstest::Keys{});
        ygstest::addFormulas(dm, sinif, code, ygstest::exampleFormulas());
    };
    f.fullMarks = [](int number) {
        Marks m;
        m.number = number;
        const QString k = ygstest::pattern(0);
        m.answers = {k, k, k, k};
        return m;
    };
    f.turkceKey = ygstest::pattern(0);
    f.open = [](TDM& dm) { return new TYGSOku(dm); };
    f.exams = &TDM::TYGSSNV;
    f.results = &TDM::TYGSSONUC;
    f.scoreLabel = QStringLiteral("LYGS1");
    f.layoutNames = {"imgPreview", "imgSonuc", "LOgrAd",    "LOgrNo",  "LSube",
                     "imgResim",   "LKT",      "lblCetvel", "LTCevap", "LSDCevap",
                     "LTopN",      "LYGS6",    "gridSonuc", "LOgrSay", "lblDurum"};
    return f;
}

FamilyUnderTest yks() {
    FamilyUnderTest f;
    f.name = QStringLiteral("YKS");
    f.sinif = 11;
    f.code = QStringLiteral("YKS1");
    f.resultTable = QStringLiteral("YKSSONUC");
    f.sheet = SheetRenderer::Sheet::YksPart1;
    f.addExam = [](TDM& dm, int sinif, const QString& code, bool withB) {
        ykstest::addExam(dm, sinif, code, ykstest::fullKeys(0),
                         withB ? ykstest::fullKeys(1) : ykstest::Keys{});
    };
    f.fullMarks = [](int number) {
        const ykstest::Keys k = ykstest::fullKeys(0);
        return ykstest::sheet(number, QLatin1Char('A'), {k[0], k[1], k[2], k[3]});
    };
    f.turkceKey = ykstest::fullKeys(0)[0];
    f.open = [](TDM& dm) { return new TYKSOku(dm); };
    f.exams = &TDM::TYKSSNV;
    f.results = &TDM::TYKSSONUC;
    f.scoreLabel = QStringLiteral("LTYT");
    // "Öğrenci Bulunamadı" and a student outside the choice alike: the lamp off.
    f.lampLitOutside = false;
    f.layoutNames = {"imgPreview", "imgSonuc", "LOgrAd",    "LOgrNo",  "LSube",
                     "imgResim",   "LKT",      "lblCetvel", "LTCevap", "LFCevap",
                     "LTopN",      "LSOZ",     "gridSonuc", "LOgrSay", "lblDurum"};
    return f;
}

QList<FamilyUnderTest> families() {
    return {ygs(), yks()};
}

} // namespace

class TestMockExamReadingWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void actionsNeedClassAndExam_data() { familyRows(); }
    void actionsNeedClassAndExam();
    void deletesAskFirstAndKeepOtherClasses_data() { familyRows(); }
    void deletesAskFirstAndKeepOtherClasses();
    void closingClearsOnlyItsOwnFilter_data();
    void closingClearsOnlyItsOwnFilter();
    void anotherChoiceClearsTheStudentShown_data();
    void anotherChoiceClearsTheStudentShown();
    void studentOutsideTheChoiceIsNamed_data() { familyRows(); }
    void studentOutsideTheChoiceIsNamed();
    void bookletWithoutKeysIsScoredWithA_data() { familyRows(); }
    void bookletWithoutKeysIsScoredWithA();
    void evaluationShowsEachRowAndEndsOnTheOperatorsRow_data() { familyRows(); }
    void evaluationShowsEachRowAndEndsOnTheOperatorsRow();
    void fitsA1366x768ScreenWithoutOverlap_data() { familyRows(); }
    void fitsA1366x768ScreenWithoutOverlap();

private:
    void familyRows();
    // The family of the current row, its data, its window open.
    void openFamily();
    void selectExam(const QString& branch = {}) { m_h.selectExam(m_f.sinif, m_f.code, branch); }
    void startFolder(const QList<int>& numbers);
    QLabel* label(const char* name) const { return m_h.label(name); }
    QPushButton* button(const char* name) const { return m_h.button(name); }

    FamilyUnderTest m_f;
    familytest::ReadingWindowHarness m_h;
};

void TestMockExamReadingWindow::familyRows() {
    QTest::addColumn<int>("family");
    const QList<FamilyUnderTest> all = families();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(qPrintable(all[i].name)) << i;
}

void TestMockExamReadingWindow::init() {
    failOnUnexpectedQtWarnings();
}

void TestMockExamReadingWindow::openFamily() {
    QFETCH(int, family);
    m_f = families().at(family);
    m_h.setUp(m_f.resultTable);
    TDM& dm = m_h.dm();
    const QString sinif = QString::number(m_f.sinif);
    const QString next = QString::number(m_f.sinif + 1);
    ygstest::addStudent(
        dm, {101, sinif, QStringLiteral("A"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz")});
    ygstest::addStudent(
        dm, {102, sinif, QStringLiteral("B"), QStringLiteral("Mehmet"), QStringLiteral("Öztürk")});
    ygstest::addStudent(
        dm, {103, sinif, QStringLiteral("A"), QStringLiteral("Can"), QStringLiteral("Er")});
    ygstest::addStudent(
        dm, {201, next, QStringLiteral("A"), QStringLiteral("Zeynep"), QStringLiteral("Kaya")});
    m_f.addExam(dm, m_f.sinif, m_f.code, true);
    m_f.addExam(dm, m_f.sinif + 1, m_f.code, true);
    m_h.open(m_f.open(dm));
}

void TestMockExamReadingWindow::cleanup() {
    m_h.tearDown();
}

void TestMockExamReadingWindow::startFolder(const QList<int>& numbers) {
    Sheets sheets;
    for (int n : numbers)
        sheets.append({m_f.fullMarks(n), m_f.sheet});
    m_h.startFolder(sheets, 30);
}

void TestMockExamReadingWindow::actionsNeedClassAndExam() {
    openFamily();
    button("btnTarama")->click();
    QCOMPARE(m_h.dialogs().lastMessage(), QStringLiteral("Öncelikle Sınıf Seçiniz."));
    QVERIFY(!m_h.window()->isScanning());
    QComboBox* exams = m_h.combo(QStringLiteral("SinavCombo"));
    m_h.choose(m_h.combo(QStringLiteral("SinifCombo")), QStringLiteral("%1.").arg(m_f.sinif));
    // The class chosen, the exam list opens: the next choice is one click.
    QTRY_VERIFY(exams->view()->isVisible());
    exams->hidePopup();
    for (const char* b : {"btnTarama", "btnSil", "btnTumunuSil", "btnDegerlendir"}) {
        button(b)->click();
        QCOMPARE(m_h.dialogs().lastMessage(), QStringLiteral("Öncelikle Sınav Seçiniz."));
        QTRY_VERIFY(exams->view()->isVisible());
        exams->hidePopup();
    }
    QVERIFY(!m_h.window()->isScanning());
    // The class's exams only, and its branches.
    QCOMPARE(exams->count(), 2);
    QCOMPARE(m_h.combo(QStringLiteral("SubeCombo"))->count(), 3);
}

void TestMockExamReadingWindow::deletesAskFirstAndKeepOtherClasses() {
    openFamily();
    selectExam();
    startFolder({101, 102});
    m_h.window()->scanTick();
    m_h.window()->scanTick();
    QCOMPARE(m_h.results(m_f.sinif), 2);
    // A result of the same code in the next class stays.
    Query q(m_h.dm().database());
    q.add(QStringLiteral("Insert Into %1 (SinavKd, Sinif, OgrNo) Values (:k, :s, 201)")
              .arg(m_f.resultTable));
    q.bindValue(QStringLiteral(":k"), m_f.code);
    q.bindValue(QStringLiteral(":s"), m_f.sinif + 1);
    q.execute();

    // Delete one: asked by name; No keeps it, and scanning stops.
    m_h.dialogs().queueAnswer(false);
    button("btnSil")->click();
    QVERIFY(!m_h.window()->isScanning());
    QVERIFY(m_h.dialogs().lastMessage().endsWith(
        QStringLiteral(" Adlı Öğrencinin Sınav Kaydı Silinecek Eminmisiniz ?")));
    QCOMPARE(m_h.results(m_f.sinif), 2);
    m_h.dialogs().queueAnswer(true);
    button("btnSil")->click();
    QCOMPARE(m_h.results(m_f.sinif), 1);
    QCOMPARE(label("LOgrSay")->text(), QStringLiteral("Okunan Öğrenci Sayısı 1 Adet"));
    m_h.dialogs().queueAnswer(true);
    button("btnTumunuSil")->click();
    QCOMPARE(m_h.dialogs().lastMessage(),
             m_f.code + QStringLiteral("Nolu Sınavda TÜM Öğrenciler Silinecek Eminmisiniz ?"));
    QCOMPARE(m_h.results(m_f.sinif), 0);
    QCOMPARE(m_h.results(m_f.sinif + 1), 1);
    QCOMPARE(label("LOgrSay")->text(), QStringLiteral("Okunan Öğrenci Sayısı 0 Adet"));
}

void TestMockExamReadingWindow::closingClearsOnlyItsOwnFilter_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("registerFilter");
    const QList<FamilyUnderTest> all = families();
    for (int i = 0; i < all.size(); ++i) {
        QTest::addRow("%s, register open", qPrintable(all[i].name)) << i << QString();
        // The register, open beside it, lists a search that hides the student being read.
        QTest::addRow("%s, register searched", qPrintable(all[i].name))
            << i << QStringLiteral("OgrNo = 201");
    }
}

void TestMockExamReadingWindow::closingClearsOnlyItsOwnFilter() {
    QFETCH(QString, registerFilter);
    openFamily();
    TDM& dm = m_h.dm();
    Table& students = *dm.TOgrenci();
    if (!registerFilter.isEmpty()) {
        students.setFilter(registerFilter);
        students.setFiltered(true);
    }
    selectExam(QStringLiteral("A"));
    startFolder({101});
    m_h.window()->scanTick();
    QCOMPARE(m_h.results(m_f.sinif), 1);
    // The class being read filters the window's own cursor, never the register's.
    QCOMPARE(students.filtered(), !registerFilter.isEmpty());
    QCOMPARE(students.filter(), registerFilter);
    QVERIFY((dm.*m_f.results)()->filtered());
    // The exam table is listed through queries: its filter stays the definitions window's.
    QVERIFY(!(dm.*m_f.exams)()->filtered());
    QVERIFY(!dm.TYGSSNVFORMUL()->filtered());
    m_h.window()->close();
    QTRY_VERIFY(m_h.closed());
    QCOMPARE(students.filtered(), !registerFilter.isEmpty());
    QCOMPARE(students.filter(), registerFilter);
    QVERIFY(!(dm.*m_f.results)()->filtered());
}

void TestMockExamReadingWindow::anotherChoiceClearsTheStudentShown_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("box");
    const QList<FamilyUnderTest> all = families();
    for (int i = 0; i < all.size(); ++i)
        for (const char* box : {"SubeCombo", "SinavCombo", "SinifCombo"})
            QTest::addRow("%s, %s", qPrintable(all[i].name), box) << i << QString::fromLatin1(box);
}

void TestMockExamReadingWindow::anotherChoiceClearsTheStudentShown() {
    // Whatever choice changes what is read, the last student's panels go with it.
    QFETCH(QString, box);
    openFamily();
    selectExam();
    startFolder({101});
    m_h.window()->scanTick();
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(label("LTD")->text(), QString::number(m_f.turkceKey.size()));
    QVERIFY(!m_h.label(qPrintable(m_f.scoreLabel))->text().isEmpty());
    QComboBox* combo = m_h.combo(box);
    QVERIFY(combo->count() > 1);
    m_h.choose(combo, combo->itemText(combo->currentIndex() == 0 ? 1 : 0));
    QVERIFY(label("LOgrAd")->text().isEmpty());
    QVERIFY(label("LOgrNo")->text().isEmpty());
    QVERIFY(label("LSube")->text().isEmpty());
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:"));
    QVERIFY(m_h.label(qPrintable(m_f.scoreLabel))->text().isEmpty());
    QVERIFY(label("LTCevap")->text().isEmpty());
    QCOMPARE(label("LTD")->text(), QStringLiteral("0"));
    QCOMPARE(label("LTN")->text(), QStringLiteral("0"));
    QCOMPARE(label("LTopN")->text(), QStringLiteral("0"));
}

void TestMockExamReadingWindow::studentOutsideTheChoiceIsNamed() {
    openFamily();
    selectExam(QStringLiteral("A"));
    startFolder({101, 102, 201});
    m_h.window()->scanTick();
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:A"));
    QVERIFY(!m_h.label(qPrintable(m_f.scoreLabel))->text().isEmpty());
    // In the register, in branch B: said so, and Ayşe's result no longer stands there.
    m_h.window()->scanTick();
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("102 Nolu öğrenci seçili şubede değil"));
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("102"));
    QVERIFY(label("LSube")->text().isEmpty());
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:"));
    QCOMPARE(label("LTD")->text(), QStringLiteral("0"));
    QVERIFY(m_h.label(qPrintable(m_f.scoreLabel))->text().isEmpty());
    QVERIFY(label("LTCevap")->text().isEmpty());
    QCOMPARE(label("lblDurum")->text(),
             QStringLiteral("002.png: kaydedilmedi: 102 Nolu öğrenci seçili şubede değil"));
    QCOMPARE(m_h.window()->findChild<StatusLamp*>()->isLit(), m_f.lampLitOutside);
    // With the class alone chosen, a student of the next class is outside the class.
    m_h.choose(m_h.combo(QStringLiteral("SubeCombo")), QString());
    m_h.window()->scanTick();
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("201 Nolu öğrenci seçili sınıfta değil"));
    QCOMPARE(m_h.results(m_f.sinif), 1);
    QCOMPARE(m_h.results(m_f.sinif + 1), 0);

    // Picking Ayşe's row shows her result again, booklet column included.
    QTableView* grid = m_h.grid();
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("KT"));
    QCOMPARE(grid->model()->index(0, 3).data().toString(), QStringLiteral("A"));
    m_h.pickRow(101);
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(label("LSube")->text(), QStringLiteral("%1-A").arg(m_f.sinif));
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:A"));
    QCOMPARE(label("LTDCevap")->text(), m_f.turkceKey);
    QCOMPARE(label("LTCevap")->text(), m_f.turkceKey);
    QVERIFY(!m_h.label(qPrintable(m_f.scoreLabel))->text().isEmpty());
}

void TestMockExamReadingWindow::bookletWithoutKeysIsScoredWithA() {
    openFamily();
    m_f.addExam(m_h.dm(), m_f.sinif, QStringLiteral("NOB"), false);
    m_h.selectExam(m_f.sinif, QStringLiteral("NOB"));
    Marks b = m_f.fullMarks(101);
    b.booklet = QLatin1Char('B');
    m_h.startFolder({{b, m_f.sheet}}, 30);
    m_h.window()->scanTick();
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:A"));
    QCOMPARE(label("LTD")->text(), QString::number(m_f.turkceKey.size()));
    QCOMPARE(label("lblDurum")->text(),
             QStringLiteral("001.png: kaydedildi; B kitapçığının cevap anahtarı yok; A kitapçığı "
                            "ile değerlendirildi."));
    QCOMPARE(m_h.results(m_f.sinif), 1);
}

void TestMockExamReadingWindow::evaluationShowsEachRowAndEndsOnTheOperatorsRow() {
    openFamily();
    selectExam();
    startFolder({101, 103});
    m_h.window()->scanTick();
    m_h.window()->scanTick();
    const int full = static_cast<int>(m_f.turkceKey.size());
    QCOMPARE(m_h.row(101).value("TD").toInt(), full);

    // Question 3 of the booklet A Türkçe key corrected.
    QString corrected = m_f.turkceKey;
    corrected[2] = QLatin1Char(corrected.at(2) == QLatin1Char('E') ? 'A' : 'E');
    Query q(m_h.dm().database());
    q.add(QStringLiteral("Update %1 Set TACevap = :k Where Sinif = :s")
              .arg(m_f.resultTable.left(3) + QStringLiteral("SNV")));
    q.bindValue(QStringLiteral(":k"), corrected);
    q.bindValue(QStringLiteral(":s"), m_f.sinif);
    q.execute();

    auto* bar = m_h.window()->findChild<QProgressBar*>(QStringLiteral("PG"));
    bool sawBar = false;
    // While the loop runs the bar is shown and a scan tick does nothing (a tick that stores
    // a sheet shows its time in the title).
    const QString marker = QStringLiteral("değerlendirme sürüyor");
    QStringList shown; // the Türkçe right answers and key shown as each row is re-scored
    connect(bar, &QProgressBar::valueChanged, this, [&] {
        if (!m_h.window()->isEvaluating())
            return;
        sawBar = sawBar || bar->isVisible();
        if (bar->value() > 0)
            shown << label("LTD")->text() + QLatin1Char('/') + label("LTDCevap")->text();
        m_h.window()->setWindowTitle(marker);
        m_h.window()->scanTick();
    });
    m_h.pickRow(103);
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("103"));
    button("btnDegerlendir")->click();
    const QString rescored = QString::number(full - 1) + QLatin1Char('/') + corrected;
    QCOMPARE(shown, (QStringList{rescored, rescored}));
    // The window ends on the operator's row.
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("103"));
    QCOMPARE(label("LTD")->text(), QString::number(full - 1));
    QVERIFY(sawBar);
    QCOMPARE(m_h.window()->windowTitle(), marker);
    QVERIFY(!m_h.window()->isEvaluating());
    QVERIFY(!bar->isVisible());
    QCOMPARE(m_h.row(101).value("TD").toInt(), full - 1);
    QCOMPARE(m_h.row(101).value("TDCEVAP").toString(), corrected);
    QCOMPARE(label("lblDurum")->text(), QStringLiteral("2 sonuç değerlendirildi."));
    QCOMPARE(label("LOgrSay")->text(), QStringLiteral("Okunan Öğrenci Sayısı 2 Adet"));
}

void TestMockExamReadingWindow::fitsA1366x768ScreenWithoutOverlap() {
    openFamily();
    selectExam();
    startFolder({101});
    m_h.window()->scanTick();
    const QString problem = readingWindowLayoutProblem(m_h.window(), m_f.layoutNames);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString shots = qEnvironmentVariable("PELMORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QVERIFY(QTest::qWaitForWindowExposed(m_h.window()));
        const QString name = m_f.name + QStringLiteral("Oku");
        m_h.window()->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (QScreen* screen = m_h.window()->screen())
            screen->grabWindow(0).save(shots + QLatin1Char('/') + name +
                                       QStringLiteral("-screen.png"));
    }
}

QTEST_MAIN(TestMockExamReadingWindow)
#include "tst_MockExamReadingWindow.moc"
