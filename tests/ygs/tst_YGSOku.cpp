// The YGS reading window end to end: YGS (and YKS) sheets drawn by the renderer and
// photographed like a webcam are read from a folder through the device list's folder entry,
// one per scan tick, scored and stored; evaluation after a corrected key; the checks.

#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"
#include "TYGSOku.h"
#include "WindowLayoutCheck.h"
#include "YgsTestData.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace ygstest;

namespace {

const QString kCode = QStringLiteral("DEN1");

QChar wrong(QChar c) {
    return QLatin1Char("BCDEA"[QStringLiteral("ABCDE").indexOf(c)]);
}

} // namespace

class TestYGSOku : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsSheetsThroughTheWindow();
    void yksSheetIsRefusedAndNothingStored();
    void evaluationAfterACorrectedKey();
    void startAndDeleteNeedClassAndExam();
    void deleteAllRemovesTheExamOfThatClass();
    void closingClearsTheFilters();
    void studentOutsideTheChoiceAndBookletWithoutKeysAreExplained();
    void fitsA1366x768ScreenWithoutOverlap();
    void anotherChoiceClearsTheStudentShown_data();
    void anotherChoiceClearsTheStudentShown();

private:
    void choose(QComboBox* box, const QString& textStart);
    void selectExam(const QString& branch = {});
    void startFolder(const QList<QPair<Marks, SheetRenderer::Sheet>>& sheets);
    void tickAll(int n);
    QLabel* label(const char* name) { return m_win->findChild<QLabel*>(QLatin1String(name)); }
    QPushButton* button(const char* name) {
        return m_win->findChild<QPushButton*>(QLatin1String(name));
    }
    int results(int sinif);
    QVariantMap row(int number);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    QPointer<TYGSOku> m_win;
    int m_folders = 0;
};

void TestYGSOku::init() {
    failOnUnexpectedQtWarnings();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dm = std::make_unique<TDM>(m_dir->path() + QStringLiteral("/Data"));
    QVERIFY2(m_dm->startupError().isEmpty(), qPrintable(m_dm->startupError()));
    addStudent(*m_dm, {101, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("Ayşe"),
                       QStringLiteral("Yılmaz")});
    addStudent(*m_dm, {102, QStringLiteral("10"), QStringLiteral("B"), QStringLiteral("Mehmet"),
                       QStringLiteral("Öztürk")});
    addStudent(*m_dm, {201, QStringLiteral("11"), QStringLiteral("A"), QStringLiteral("Zeynep"),
                       QStringLiteral("Kaya")});
    const Keys a = {pattern(0), pattern(0), pattern(0), pattern(0)};
    const Keys b = {pattern(1), pattern(1), pattern(1), pattern(1)};
    addExam(*m_dm, 10, kCode, a, b);
    addFormulas(*m_dm, 10, kCode,
                {{100, 3.3, 1.7, 3.3, 1.7},
                 {100, 3, 2, 3, 2},
                 {100, 4, 3, 2, 1},
                 {100, 2, 4, 2, 2},
                 {100, 2.5, 2.5, 2.5, 2.5},
                 {100, 1, 1, 4, 4}});
    addExam(*m_dm, 11, kCode, a, b);
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_win = new TYGSOku(*m_dm);
    m_win->show();
}

void TestYGSOku::cleanup() {
    if (m_win)
        m_win->close();
    QTRY_VERIFY(m_win.isNull());
    m_dialogs.reset();
    m_dm.reset();
    m_dir.reset();
}

void TestYGSOku::choose(QComboBox* box, const QString& textStart) {
    int index = 0;
    if (!textStart.isEmpty()) {
        index = -1;
        for (int i = 0; i < box->count(); ++i) {
            if (box->itemText(i).startsWith(textStart)) {
                index = i;
                break;
            }
        }
    }
    QVERIFY2(index >= 0, qPrintable(textStart));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void TestYGSOku::selectExam(const QString& branch) {
    choose(m_win->findChild<QComboBox*>(QStringLiteral("SinifCombo")),
           QStringLiteral("10. Sınıflar"));
    choose(m_win->findChild<QComboBox*>(QStringLiteral("SinavCombo")), kCode + QLatin1Char(' '));
    choose(m_win->findChild<QComboBox*>(QStringLiteral("SubeCombo")), branch);
}

void TestYGSOku::startFolder(const QList<QPair<Marks, SheetRenderer::Sheet>>& sheets) {
    const QString folder = m_dir->path() + QStringLiteral("/forms%1").arg(++m_folders);
    QVERIFY(QDir().mkpath(folder));
    int i = 0;
    for (const auto& s : sheets) {
        ++i;
        writeSheet(folder, QStringLiteral("%1.png").arg(i, 3, 10, QLatin1Char('0')), s.first,
                   30 + i, s.second);
    }
    // Choosing the folder entry asks for the folder at once.
    m_dialogs->queueFileName(folder);
    choose(m_win->findChild<QComboBox*>(QStringLiteral("cbDevices")), TYGSOku::folderEntryText());
    QVERIFY(m_win->isCameraOn());
    QCOMPARE(m_dialogs->pendingFileNames(), 0);
    button("btnTarama")->click();
    QVERIFY(m_win->isScanning());
    QCOMPARE(button("btnTarama")->text(), QStringLiteral("Durdur"));
}

int TestYGSOku::results(int sinif) {
    Query q(m_dm->database());
    q.add(QStringLiteral("Select count(*) n From YGSSONUC Where Sinif = :s"));
    q.bindValue(QStringLiteral(":s"), sinif);
    q.open();
    return q.asInteger(QStringLiteral("n"));
}

QVariantMap TestYGSOku::row(int number) {
    Query q(m_dm->database());
    q.add(QStringLiteral("Select * From YGSSONUC Where OgrNo = :n"));
    q.bindValue(QStringLiteral(":n"), number);
    q.open();
    QVariantMap m;
    if (!q.eof())
        for (const FieldDef& f : q.fieldDefs())
            m.insert(f.name.toUpper(), q.value(f.name));
    return m;
}

void TestYGSOku::readsSheetsThroughTheWindow() {
    selectExam();
    QCOMPARE(label("LTSS")->text(), QStringLiteral("40"));
    QCOMPARE(label("LTopSS")->text(), QStringLiteral("160"));
    QCOMPARE(label("LTDCevap")->text(), pattern(0));

    const QString k = pattern(0);
    QString sosyal = k;
    for (int i = 30; i < 40; ++i)
        sosyal[i] = wrong(k.at(i));
    Marks first;
    first.number = 101;
    first.answers = {k, sosyal, k.left(20), QString(8, QLatin1Char(' ')) + QString()};
    for (int i = 0; i < 8; ++i)
        first.answers[3][i] = wrong(k.at(i));
    Marks unknown = first;
    unknown.number = 999;
    Marks blankBooklet;
    blankBooklet.number = 102;
    blankBooklet.booklet = QLatin1Char(' ');
    blankBooklet.answers = {pattern(1), pattern(1), QString(), QString()};
    startFolder({{first, SheetRenderer::Sheet::Ygs},
                 {unknown, SheetRenderer::Sheet::Ygs},
                 {blankBooklet, SheetRenderer::Sheet::Ygs},
                 {first, SheetRenderer::Sheet::Ygs}});

    m_win->scanTick();
    QCOMPARE(m_win->lastResult().status, YgsStoreResult::Status::Stored);
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("101"));
    QCOMPARE(label("LSube")->text(), QStringLiteral("10-A"));
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:A"));
    QCOMPARE(label("LSN")->text(), QStringLiteral("27,50"));
    QCOMPARE(label("LFN")->text(), QStringLiteral("0,00"));
    QCOMPARE(label("LTopN")->text(), QStringLiteral("87,50"));
    QCOMPARE(label("LYGS1")->text(), QStringLiteral("344,750"));
    QCOMPARE(label("LOgrSay")->text(), QStringLiteral("Okunan Öğrenci Sayısı 1 Adet"));
    QVERIFY(!label("imgSonuc")->pixmap().isNull());
    const QVariantMap r = row(101);
    QCOMPARE(r.value("DINY").toInt(), 5);
    QCOMPARE(r.value("DINN").toDouble(), -1.25);
    QCOMPARE(r.value("FIZN").toDouble(), -2.0);
    QCOMPARE(r.value("YGS1").toDouble(), 344.75);

    m_win->scanTick();
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("Öğrenci Bulunamadı."));
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("999"));
    QVERIFY(label("LSube")->text().isEmpty());
    QCOMPARE(results(10), 1);

    m_win->scanTick();
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:B"));
    QCOMPARE(row(102).value("TD").toInt(), 40);

    // The first sheet again: still one row for the student.
    m_win->scanTick();
    QCOMPARE(m_win->lastResult().appended, false);
    QCOMPARE(results(10), 2);
    auto* grid = m_win->findChild<QTableView*>(QStringLiteral("gridSonuc"));
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("KT"));

    // Picking Mehmet's row shows his result in the panels.
    int row102 = -1;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 2).data().toInt() == 102)
            row102 = r;
    QVERIFY(row102 >= 0);
    QCOMPARE(grid->model()->index(row102, 3).data().toString(), QStringLiteral("B"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row102, 4)).center());
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("Mehmet Öztürk"));
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("102"));
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:B"));
    QCOMPARE(label("LTD")->text(), QStringLiteral("40"));
    QCOMPARE(label("LTDCevap")->text(), pattern(1));
    QCOMPARE(label("LTCevap")->text(), pattern(1));
    QCOMPARE(label("LYGS1")->text(),
             QString::number(row(102).value("YGS1").toDouble(), 'f', 3).replace('.', ','));
}

void TestYGSOku::yksSheetIsRefusedAndNothingStored() {
    selectExam();
    Marks m;
    m.number = 101;
    m.answers = {pattern(0), pattern(0), pattern(0), pattern(0)};
    startFolder({{m, SheetRenderer::Sheet::YksPart1}, {m, SheetRenderer::Sheet::Ygs}});
    m_win->scanTick();
    QCOMPARE(m_win->lastReadStatus(), YgsSheetRead::Status::YksSheet);
    // Read from a folder, the line names the picture.
    QCOMPARE(label("lblDurum")->text(),
             QStringLiteral("001.png: okunamadı: YKS formu, YGS ekranında okunamaz"));
    QCOMPARE(results(10), 0);
    QVERIFY(m_win->isScanning());
}

void TestYGSOku::evaluationAfterACorrectedKey() {
    selectExam();
    const QString k = pattern(0);
    Marks a;
    a.number = 101;
    a.answers = {k, k, k, k};
    // A second student of the branch, who left the first ten Türkçe questions blank.
    addStudent(*m_dm, {103, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("Can"),
                       QStringLiteral("Er")});
    Marks b;
    b.number = 103;
    b.answers = {QString(10, QLatin1Char(' ')) + k.mid(10), k, k, k};
    startFolder({{a, SheetRenderer::Sheet::Ygs}, {b, SheetRenderer::Sheet::Ygs}});
    m_win->scanTick();
    m_win->scanTick();
    QCOMPARE(row(101).value("TD").toInt(), 40);
    QCOMPARE(row(103).value("TD").toInt(), 30);

    QString corrected = k;
    corrected[2] = QLatin1Char('D');
    Query q(m_dm->database());
    q.add(QStringLiteral("Update YGSSNV Set TACevap = :k Where Sinif = 10"));
    q.bindValue(QStringLiteral(":k"), corrected);
    q.execute();

    auto* bar = m_win->findChild<QProgressBar*>(QStringLiteral("PG"));
    bool sawBar = false;
    // While the loop runs the bar is shown and a scan tick does nothing (a tick that stores
    // a sheet shows its time in the title).
    const QString marker = QStringLiteral("değerlendirme sürüyor");
    QStringList shown; // the Türkçe right answers and key shown as each row is re-scored
    connect(bar, &QProgressBar::valueChanged, this, [&] {
        if (!m_win->isEvaluating())
            return;
        sawBar = sawBar || bar->isVisible();
        if (bar->value() > 0)
            shown << label("LTD")->text() + QLatin1Char('/') + label("LTDCevap")->text();
        m_win->setWindowTitle(marker);
        m_win->scanTick();
    });
    // The operator is on 103's row.
    auto* grid = m_win->findChild<QTableView*>(QStringLiteral("gridSonuc"));
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 2).data().toInt() == 103)
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(r, 4)).center());
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("103"));
    button("btnDegerlendir")->click();
    // Each row was shown re-scored with the corrected key ...
    QCOMPARE(shown,
             (QStringList{QStringLiteral("39/") + corrected, QStringLiteral("30/") + corrected}));
    // ... and the window ends on the operator's row.
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("103"));
    QVERIFY(sawBar);
    QCOMPARE(m_win->windowTitle(), marker);
    QVERIFY(!m_win->isEvaluating());
    QVERIFY(!bar->isVisible());
    QCOMPARE(row(101).value("TD").toInt(), 39);
    QCOMPARE(row(101).value("TDCEVAP").toString(), corrected);
    QCOMPARE(row(101).value("TKONTROL").toString().left(3), QStringLiteral("DDY"));
    QCOMPARE(label("LTD")->text(), QStringLiteral("30"));
    QCOMPARE(label("LTDCevap")->text(), corrected);
    QCOMPARE(label("lblDurum")->text(), QStringLiteral("2 sonuç değerlendirildi."));
}

void TestYGSOku::startAndDeleteNeedClassAndExam() {
    button("btnTarama")->click();
    QCOMPARE(m_dialogs->lastMessage(), QStringLiteral("Öncelikle Sınıf Seçiniz."));
    QVERIFY(!m_win->isScanning());
    choose(m_win->findChild<QComboBox*>(QStringLiteral("SinifCombo")),
           QStringLiteral("10. Sınıflar"));
    button("btnTarama")->click();
    QCOMPARE(m_dialogs->lastMessage(), QStringLiteral("Öncelikle Sınav Seçiniz."));
    button("btnSil")->click();
    QCOMPARE(m_dialogs->lastMessage(), QStringLiteral("Öncelikle Sınav Seçiniz."));
    button("btnDegerlendir")->click();
    QCOMPARE(m_dialogs->lastMessage(), QStringLiteral("Öncelikle Sınav Seçiniz."));
    QVERIFY(!m_win->isScanning());
    // The class's exams only, and its branches.
    auto* exams = m_win->findChild<QComboBox*>(QStringLiteral("SinavCombo"));
    QCOMPARE(exams->count(), 2);
    auto* branches = m_win->findChild<QComboBox*>(QStringLiteral("SubeCombo"));
    QCOMPARE(branches->count(), 3);
}

void TestYGSOku::deleteAllRemovesTheExamOfThatClass() {
    selectExam();
    const QString k = pattern(0);
    Marks a;
    a.number = 101;
    a.answers = {k, k, k, k};
    Marks b = a;
    b.number = 102;
    startFolder({{a, SheetRenderer::Sheet::Ygs}, {b, SheetRenderer::Sheet::Ygs}});
    m_win->scanTick();
    m_win->scanTick();
    QCOMPARE(results(10), 2);
    // A result of the same code in class 11 stays.
    Query q(m_dm->database());
    q.add(QStringLiteral("Insert Into YGSSONUC (SinavKd, Sinif, OgrNo) Values (:k, 11, 201)"));
    q.bindValue(QStringLiteral(":k"), kCode);
    q.execute();

    // Delete one: asked by name; No keeps it.
    m_dialogs->queueAnswer(false);
    button("btnSil")->click();
    QVERIFY(!m_win->isScanning());
    QVERIFY(m_dialogs->lastMessage().endsWith(
        QStringLiteral(" Adlı Öğrencinin Sınav Kaydı Silinecek Eminmisiniz ?")));
    QCOMPARE(results(10), 2);
    m_dialogs->queueAnswer(true);
    button("btnTumunuSil")->click();
    QCOMPARE(m_dialogs->lastMessage(),
             kCode + QStringLiteral("Nolu Sınavda TÜM Öğrenciler Silinecek Eminmisiniz ?"));
    QCOMPARE(results(10), 0);
    QCOMPARE(results(11), 1);
    QCOMPARE(label("LOgrSay")->text(), QStringLiteral("Okunan Öğrenci Sayısı 0 Adet"));
}

void TestYGSOku::closingClearsTheFilters() {
    // The register, open beside it, lists a search that hides the student being read.
    const QString registerFilter = QStringLiteral("OgrNo = 201");
    m_dm->TOgrenci()->setFilter(registerFilter);
    m_dm->TOgrenci()->setFiltered(true);
    selectExam(QStringLiteral("A"));
    const QString k = pattern(0);
    Marks a;
    a.number = 101;
    a.answers = {k, k, k, k};
    startFolder({{a, SheetRenderer::Sheet::Ygs}});
    m_win->scanTick();
    QCOMPARE(results(10), 1);
    QCOMPARE(m_dm->TOgrenci()->filter(), registerFilter);
    QVERIFY(m_dm->TYGSSONUC()->filtered());
    // The exam table is listed through queries: its filter stays the definitions window's.
    QVERIFY(!m_dm->TYGSSNV()->filtered());
    QVERIFY(!m_dm->TYGSSNVFORMUL()->filtered());
    m_win->close();
    QTRY_VERIFY(m_win.isNull());
    QVERIFY(m_dm->TOgrenci()->filtered());
    QCOMPARE(m_dm->TOgrenci()->filter(), registerFilter);
    QVERIFY(!m_dm->TYGSSONUC()->filtered());
}

void TestYGSOku::studentOutsideTheChoiceAndBookletWithoutKeysAreExplained() {
    addExam(*m_dm, 10, QStringLiteral("NOB"), {pattern(0), pattern(0), pattern(0), pattern(0)});
    choose(m_win->findChild<QComboBox*>(QStringLiteral("SinifCombo")),
           QStringLiteral("10. Sınıflar"));
    choose(m_win->findChild<QComboBox*>(QStringLiteral("SinavCombo")), QStringLiteral("NOB "));
    choose(m_win->findChild<QComboBox*>(QStringLiteral("SubeCombo")), QStringLiteral("A"));
    Marks b;
    b.number = 101;
    b.booklet = QLatin1Char('B');
    b.answers = {pattern(0), pattern(0), pattern(0), pattern(0)};
    Marks otherBranch = b;
    otherBranch.number = 102;
    Marks otherClass = b;
    otherClass.number = 201;
    startFolder({{b, SheetRenderer::Sheet::Ygs},
                 {otherBranch, SheetRenderer::Sheet::Ygs},
                 {otherClass, SheetRenderer::Sheet::Ygs}});
    m_win->scanTick();
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:A"));
    QCOMPARE(label("lblDurum")->text(),
             QStringLiteral("001.png: kaydedildi; B kitapçığının cevap anahtarı yok; A kitapçığı "
                            "ile değerlendirildi."));
    // In the register, in branch B: said so, and Ayşe's result no longer stands there.
    m_win->scanTick();
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("102 Nolu öğrenci seçili şubede değil"));
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("102"));
    QVERIFY(label("LSube")->text().isEmpty());
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:"));
    QCOMPARE(label("LTD")->text(), QStringLiteral("0"));
    QVERIFY(label("LYGS1")->text().isEmpty());
    QVERIFY(label("LTCevap")->text().isEmpty());
    QCOMPARE(label("lblDurum")->text(),
             QStringLiteral("002.png: kaydedilmedi: 102 Nolu öğrenci seçili şubede değil"));
    // With the class alone chosen, a student of class 11 is outside the class.
    choose(m_win->findChild<QComboBox*>(QStringLiteral("SubeCombo")), QString());
    m_win->scanTick();
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("201 Nolu öğrenci seçili sınıfta değil"));
    QCOMPARE(results(10), 1);
    QCOMPARE(results(11), 0);
}

void TestYGSOku::fitsA1366x768ScreenWithoutOverlap() {
    selectExam();
    Marks a;
    a.number = 101;
    a.answers = {pattern(0), pattern(0), pattern(0), pattern(0)};
    startFolder({{a, SheetRenderer::Sheet::Ygs}});
    m_win->scanTick();
    const QStringList names = {"imgPreview", "imgSonuc", "LOgrAd",    "LOgrNo",  "LSube",
                               "imgResim",   "LKT",      "lblCetvel", "LTCevap", "LSDCevap",
                               "LTopN",      "LYGS6",    "gridSonuc", "LOgrSay", "lblDurum"};
    const QString problem = readingWindowLayoutProblem(m_win, names);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString shots = qEnvironmentVariable("PELMORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QVERIFY(QTest::qWaitForWindowExposed(m_win));
        m_win->grab().save(shots + QStringLiteral("/YGSOku.png"));
        if (QScreen* screen = m_win->screen())
            screen->grabWindow(0).save(shots + QStringLiteral("/YGSOku-screen.png"));
    }
}

void TestYGSOku::anotherChoiceClearsTheStudentShown_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("branch") << QStringLiteral("SubeCombo");
    QTest::newRow("exam") << QStringLiteral("SinavCombo");
    QTest::newRow("class") << QStringLiteral("SinifCombo");
}

void TestYGSOku::anotherChoiceClearsTheStudentShown() {
    // Whatever choice changes what is read, the last student's panels go with it.
    QFETCH(QString, box);
    selectExam();
    const QString k = pattern(0);
    Marks a;
    a.number = 101;
    a.answers = {k, k, k, k};
    startFolder({{a, SheetRenderer::Sheet::Ygs}});
    m_win->scanTick();
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(label("LTD")->text(), QStringLiteral("40"));
    QVERIFY(!label("LYGS1")->text().isEmpty());
    auto* combo = m_win->findChild<QComboBox*>(box);
    QVERIFY(combo->count() > 1);
    choose(combo, combo->itemText(combo->currentIndex() == 0 ? 1 : 0));
    QVERIFY(label("LOgrAd")->text().isEmpty());
    QVERIFY(label("LOgrNo")->text().isEmpty());
    QVERIFY(label("LSube")->text().isEmpty());
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:"));
    QVERIFY(label("LYGS1")->text().isEmpty());
    QVERIFY(label("LTCevap")->text().isEmpty());
    QCOMPARE(label("LTD")->text(), QStringLiteral("0"));
    QCOMPARE(label("LTopN")->text(), QStringLiteral("0"));
}

QTEST_MAIN(TestYGSOku)
#include "tst_YGSOku.moc"
