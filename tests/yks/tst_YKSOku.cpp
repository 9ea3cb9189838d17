// The YKS reading window end to end: both sessions' sheets (and a YGS sheet) drawn by the
// renderer and photographed like a webcam are read from a folder through the device list's
// folder entry, one per scan tick, and land in one row per student; evaluation after a
// corrected key; the checks, the deletes and closing.
//
// With YKS_WINDOW_SHOT=<file.png> set, the window after both sheets is also grabbed there.

#include "QtWarningGuard.h"
#include "ScanSession.h"
#include "ScriptedDialogService.h"
#include "StatusLamp.h"
#include "TYKSOku.h"
#include "WindowLayoutCheck.h"
#include "YksTestData.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace ykstest;

namespace {

const QString kCode = QStringLiteral("YKS1");

// `right` answers as the key, the rest blank (40 in all).
QString answers(const QString& key, int right) {
    QString a = key.left(right);
    return a.leftJustified(40, QLatin1Char(' '));
}

} // namespace

class TestYKSOku : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsBothSessionsThroughTheWindow();
    void evaluationAfterACorrectedKey();
    void actionsNeedClassAndExam();
    void pickedRowAndStudentOutsideTheBranch();
    void fitsA1366x768ScreenWithoutOverlap();
    void deletesAndClosing();
    void anotherChoiceClearsTheStudentShown();

private:
    void choose(QComboBox* box, const QString& textStart);
    void selectExam(const QString& branch = {});
    void startFolder(const QList<QPair<Marks, SheetRenderer::Sheet>>& sheets);
    QLabel* label(const char* name) { return m_win->findChild<QLabel*>(QLatin1String(name)); }
    QPushButton* button(const char* name) {
        return m_win->findChild<QPushButton*>(QLatin1String(name));
    }
    int results(int sinif);
    QVariantMap row(int number);
    // The TYT sheet of the score example (booklet A) and the AYT sheet (booklet B).
    Marks tyt(int number) const {
        const Keys k = fullKeys(0);
        return sheet(number, QLatin1Char('A'),
                     {answers(k[0], 30), answers(k[1], 10), answers(k[2], 20), answers(k[3], 10)});
    }
    Marks ayt(int number) const {
        const Keys k = fullKeys(1);
        return sheet(number, QLatin1Char('B'),
                     {answers(k[4], 20), QString(), answers(k[6], 30), answers(k[7], 10)});
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    QPointer<TYKSOku> m_win;
    int m_folders = 0;
};

void TestYKSOku::init() {
    failOnUnexpectedQtWarnings();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dm = std::make_unique<TDM>(m_dir->path() + QStringLiteral("/Data"));
    QVERIFY2(m_dm->startupError().isEmpty(), qPrintable(m_dm->startupError()));
    addStudent(*m_dm, {201, QStringLiteral("11"), QStringLiteral("A"), QStringLiteral("Zeynep"),
                       QStringLiteral("Kaya")});
    addStudent(*m_dm, {202, QStringLiteral("11"), QStringLiteral("B"), QStringLiteral("Ali"),
                       QStringLiteral("Şahin")});
    addExam(*m_dm, 11, kCode, fullKeys(0), fullKeys(1));
    addExam(*m_dm, 12, kCode, fullKeys(2), fullKeys(3));
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_win = new TYKSOku(*m_dm);
    m_win->show();
}

void TestYKSOku::cleanup() {
    if (m_win)
        m_win->close();
    QTRY_VERIFY(m_win.isNull());
    m_dialogs.reset();
    m_dm.reset();
    m_dir.reset();
}

void TestYKSOku::choose(QComboBox* box, const QString& textStart) {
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

void TestYKSOku::selectExam(const QString& branch) {
    choose(m_win->findChild<QComboBox*>(QStringLiteral("SinifCombo")),
           QStringLiteral("11. Sınıflar"));
    choose(m_win->findChild<QComboBox*>(QStringLiteral("SinavCombo")), kCode + QLatin1Char(' '));
    choose(m_win->findChild<QComboBox*>(QStringLiteral("SubeCombo")), branch);
}

void TestYKSOku::startFolder(const QList<QPair<Marks, SheetRenderer::Sheet>>& sheets) {
    const QString folder = m_dir->path() + QStringLiteral("/forms%1").arg(++m_folders);
    QVERIFY(QDir().mkpath(folder));
    int i = 0;
    for (const auto& s : sheets) {
        ++i;
        ygstest::writeSheet(folder, QStringLiteral("%1.png").arg(i, 3, 10, QLatin1Char('0')),
                            s.first, 40 + i, s.second);
    }
    // Choosing the folder entry asks for the folder at once.
    m_dialogs->queueFileName(folder);
    choose(m_win->findChild<QComboBox*>(QStringLiteral("cbDevices")),
           ScanSession::folderEntryText());
    QVERIFY(m_win->isCameraOn());
    button("btnTarama")->click();
    QVERIFY(m_win->isScanning());
    QCOMPARE(button("btnTarama")->text(), QStringLiteral("Durdur"));
}

int TestYKSOku::results(int sinif) {
    Query q(m_dm->database());
    q.add(QStringLiteral("Select count(*) n From YKSSONUC Where Sinif = :s"));
    q.bindValue(QStringLiteral(":s"), sinif);
    q.open();
    return q.asInteger(QStringLiteral("n"));
}

QVariantMap TestYKSOku::row(int number) {
    Query q(m_dm->database());
    q.add(QStringLiteral("Select * From YKSSONUC Where OgrNo = :n"));
    q.bindValue(QStringLiteral(":n"), number);
    q.open();
    QVariantMap m;
    if (!q.eof())
        for (const FieldDef& f : q.fieldDefs())
            m.insert(f.name.toUpper(), q.value(f.name));
    return m;
}

void TestYKSOku::readsBothSessionsThroughTheWindow() {
    selectExam();
    // The booklet A keys and their lengths; the total leaves out T. Sosyal and T. Fen.
    QCOMPARE(label("LTSS")->text(), QStringLiteral("40"));
    QCOMPARE(label("LTSSS")->text(), QStringLiteral("20"));
    QCOMPARE(label("LTopSS")->text(), QStringLiteral("240"));
    QCOMPARE(label("LEDCevap")->text(), fullKeys(0)[4]);

    Marks unknown = tyt(999);
    startFolder({{tyt(201), SheetRenderer::Sheet::YksPart1},
                 {tyt(201), SheetRenderer::Sheet::Ygs},
                 {unknown, SheetRenderer::Sheet::YksPart1},
                 {ayt(201), SheetRenderer::Sheet::YksPart2}});

    m_win->scanTick();
    QCOMPARE(m_win->lastResult().status, YksStoreResult::Status::Stored);
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("Zeynep Kaya"));
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("201"));
    QCOMPARE(label("LSube")->text(), QStringLiteral("11-A"));
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:A"));
    // Read from a folder, the line names the picture.
    QCOMPARE(label("lblDurum")->text(), QStringLiteral("001.png: kaydedildi"));
    QCOMPARE(label("LTN")->text(), QStringLiteral("30,00"));
    QCOMPARE(label("LTSN")->text(), QStringLiteral("10,00"));
    QCOMPARE(label("LTYT")->text(), QStringLiteral("333,333"));
    QCOMPARE(label("LEA")->text(), QStringLiteral("193,333"));
    QCOMPARE(label("LOgrSay")->text(), QStringLiteral("Okunan Öğrenci Sayısı 1 Adet"));

    // A YGS sheet has no sheet-type mark: refused, nothing stored, scanning goes on.
    m_win->scanTick();
    QCOMPARE(m_win->lastReadStatus(), YksSheetRead::Status::WrongForm);
    QCOMPARE(label("lblDurum")->text(), QStringLiteral("002.png: okunamadı: Yanlış Form"));
    QVERIFY(m_win->isScanning());

    m_win->scanTick();
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("Öğrenci Bulunamadı."));
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("999"));
    // As the YKS Part has it: "Öğrenci Bulunamadı" in the status line, the lamp off.
    QCOMPARE(label("lblDurum")->text(),
             QStringLiteral("003.png: kaydedilmedi: Öğrenci Bulunamadı"));
    QVERIFY(!m_win->findChild<StatusLamp*>()->isLit());
    QCOMPARE(results(11), 1);

    // The AYT sheet completes the same row.
    m_win->scanTick();
    QCOMPARE(m_win->lastResult().appended, false);
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:B"));
    QCOMPARE(label("LTN")->text(), QStringLiteral("30,00"));
    QCOMPARE(label("LMN")->text(), QStringLiteral("30,00"));
    QCOMPARE(label("LTopN")->text(), QStringLiteral("130,00"));
    QCOMPARE(label("LTYT")->text(), QStringLiteral("333,333"));
    QCOMPARE(label("LEA")->text(), QStringLiteral("343,333"));
    QCOMPARE(label("LSAY")->text(), QStringLiteral("313,333"));
    QCOMPARE(label("LSOZ")->text(), QStringLiteral("253,333"));
    QCOMPARE(label("LTDCevap")->text(), fullKeys(0)[0]);
    QCOMPARE(label("LMDCevap")->text(), fullKeys(1)[6]);
    QCOMPARE(results(11), 1);
    const QVariantMap r = row(201);
    QCOMPARE(r.value("KT").toString(), QStringLiteral("A"));
    QCOMPARE(r.value("KT2").toString(), QStringLiteral("B"));
    QCOMPARE(r.value("EA").toDouble(), 343.333);
    QCOMPARE(r.value("SOZ").toDouble(), 253.333);
    QCOMPARE(m_win->findChild<QTableView*>(QStringLiteral("gridSonuc"))->model()->rowCount(), 1);

    const QString shot = qEnvironmentVariable("YKS_WINDOW_SHOT");
    if (!shot.isEmpty())
        QVERIFY(m_win->grab().save(shot));
}

void TestYKSOku::evaluationAfterACorrectedKey() {
    selectExam();
    startFolder(
        {{tyt(201), SheetRenderer::Sheet::YksPart1}, {ayt(202), SheetRenderer::Sheet::YksPart2}});
    m_win->scanTick();
    m_win->scanTick();
    QCOMPARE(row(201).value("TD").toInt(), 30);
    QCOMPARE(row(202).value("TYT").toDouble(), 100.0);

    // Question 1 of the booklet A Türkçe key corrected; DY 0.
    QString corrected = fullKeys(0)[0];
    corrected[0] = QLatin1Char(corrected.at(0) == QLatin1Char('E') ? 'A' : 'E');
    Query q(m_dm->database());
    q.add(QStringLiteral("Update YKSSNV Set TACevap = :k, DY = 0 Where Sinif = 11"));
    q.bindValue(QStringLiteral(":k"), corrected);
    q.execute();

    auto* bar = m_win->findChild<QProgressBar*>(QStringLiteral("PG"));
    bool sawBar = false;
    // While the pass runs the bar is shown and a scan tick does nothing (a tick that stores
    // a sheet shows its time in the title).
    const QString marker = QStringLiteral("değerlendirme sürüyor");
    QStringList shownTN; // the Türkçe net shown as each row is re-scored
    connect(bar, &QProgressBar::valueChanged, this, [&] {
        if (!m_win->isEvaluating())
            return;
        sawBar = sawBar || bar->isVisible();
        if (bar->value() > 0)
            shownTN << label("LTN")->text();
        m_win->setWindowTitle(marker);
        m_win->scanTick();
    });
    // The operator is on 202's row.
    auto* grid = m_win->findChild<QTableView*>(QStringLiteral("gridSonuc"));
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 2).data().toInt() == 202)
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(r, 4)).center());
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("202"));
    button("btnDegerlendir")->click();
    // Each row was shown re-scored (201: 29 right, no deduction; 202: no TYT sheet) ...
    QCOMPARE(shownTN, (QStringList{QStringLiteral("29,00"), QStringLiteral("0,00")}));
    // ... and the window ends on the operator's row.
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("202"));
    QVERIFY(sawBar);
    QCOMPARE(m_win->windowTitle(), marker);
    QVERIFY(!m_win->isEvaluating());
    QVERIFY(!bar->isVisible());
    const QVariantMap r = row(201);
    QCOMPARE(r.value("TD").toInt(), 29);
    QCOMPARE(r.value("TY").toInt(), 1);
    QCOMPARE(r.value("TN").toDouble(), 29.0); // DY 0: no deduction
    QCOMPARE(r.value("TDCEVAP").toString(), corrected);
    QCOMPARE(r.value("TKONTROL").toString().left(2), QStringLiteral("YD"));
    // 202 read only its AYT sheet (booklet B): its TYT side stays empty and scores 100.
    QVERIFY(row(202).value("KT").isNull());
    QCOMPARE(row(202).value("TYT").toDouble(), 100.0);
    QCOMPARE(label("lblDurum")->text(), QStringLiteral("2 sonuç değerlendirildi."));
}

void TestYKSOku::pickedRowAndStudentOutsideTheBranch() {
    selectExam(QStringLiteral("A"));
    startFolder(
        {{tyt(201), SheetRenderer::Sheet::YksPart1}, {tyt(202), SheetRenderer::Sheet::YksPart1}});
    m_win->scanTick();
    QCOMPARE(label("LTYT")->text(), QStringLiteral("333,333"));
    // Ali is in the register, in branch B: said so, and Zeynep's result no longer stands there.
    m_win->scanTick();
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("202 Nolu öğrenci seçili şubede değil"));
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("202"));
    QVERIFY(label("LSube")->text().isEmpty());
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:"));
    QCOMPARE(label("LTD")->text(), QStringLiteral("0"));
    QVERIFY(label("LTYT")->text().isEmpty());
    QVERIFY(label("LTCevap")->text().isEmpty());
    QCOMPARE(label("lblDurum")->text(),
             QStringLiteral("002.png: kaydedilmedi: 202 Nolu öğrenci seçili şubede değil"));
    QVERIFY(!m_win->findChild<StatusLamp*>()->isLit());
    QCOMPARE(results(11), 1);

    // Picking Zeynep's row shows her result again, booklet column included.
    auto* grid = m_win->findChild<QTableView*>(QStringLiteral("gridSonuc"));
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("KT"));
    QCOMPARE(grid->model()->index(0, 3).data().toString(), QStringLiteral("A"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 4)).center());
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("Zeynep Kaya"));
    QCOMPARE(label("LSube")->text(), QStringLiteral("11-A"));
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:A"));
    QCOMPARE(label("LTN")->text(), QStringLiteral("30,00"));
    QCOMPARE(label("LTDCevap")->text(), fullKeys(0)[0]);
    QCOMPARE(label("LTYT")->text(), QStringLiteral("333,333"));
}

void TestYKSOku::actionsNeedClassAndExam() {
    button("btnTarama")->click();
    QCOMPARE(m_dialogs->lastMessage(), QStringLiteral("Öncelikle Sınıf Seçiniz."));
    QVERIFY(!m_win->isScanning());
    auto* exams = m_win->findChild<QComboBox*>(QStringLiteral("SinavCombo"));
    choose(m_win->findChild<QComboBox*>(QStringLiteral("SinifCombo")),
           QStringLiteral("11. Sınıflar"));
    // The class chosen, the exam list opens: the next choice is one click.
    QTRY_VERIFY(exams->view()->isVisible());
    exams->hidePopup();
    for (const char* b : {"btnTarama", "btnSil", "btnTumunuSil", "btnDegerlendir"}) {
        button(b)->click();
        QCOMPARE(m_dialogs->lastMessage(), QStringLiteral("Öncelikle Sınav Seçiniz."));
        QTRY_VERIFY(exams->view()->isVisible());
        exams->hidePopup();
    }
    QVERIFY(!m_win->isScanning());
    // The class's exams only, and its branches.
    QCOMPARE(m_win->findChild<QComboBox*>(QStringLiteral("SinavCombo"))->count(), 2);
    QCOMPARE(m_win->findChild<QComboBox*>(QStringLiteral("SubeCombo"))->count(), 3);
}

void TestYKSOku::deletesAndClosing() {
    selectExam();
    startFolder(
        {{tyt(201), SheetRenderer::Sheet::YksPart1}, {tyt(202), SheetRenderer::Sheet::YksPart1}});
    m_win->scanTick();
    m_win->scanTick();
    QCOMPARE(results(11), 2);
    // A result of the same code in class 12 stays.
    Query q(m_dm->database());
    q.add(QStringLiteral("Insert Into YKSSONUC (SinavKd, Sinif, OgrNo) Values (:k, 12, 301)"));
    q.bindValue(QStringLiteral(":k"), kCode);
    q.execute();

    m_dialogs->queueAnswer(false);
    button("btnSil")->click();
    QVERIFY(!m_win->isScanning());
    QVERIFY(m_dialogs->lastMessage().endsWith(
        QStringLiteral(" Adlı Öğrencinin Sınav Kaydı Silinecek Eminmisiniz ?")));
    QCOMPARE(results(11), 2);
    m_dialogs->queueAnswer(true);
    button("btnSil")->click();
    QCOMPARE(results(11), 1);
    m_dialogs->queueAnswer(true);
    button("btnTumunuSil")->click();
    QCOMPARE(m_dialogs->lastMessage(),
             kCode + QStringLiteral("Nolu Sınavda TÜM Öğrenciler Silinecek Eminmisiniz ?"));
    QCOMPARE(results(11), 0);
    QCOMPARE(results(12), 1);
    QCOMPARE(label("LOgrSay")->text(), QStringLiteral("Okunan Öğrenci Sayısı 0 Adet"));

    // The class being read filters the window's own cursor, never the register's.
    QVERIFY(!m_dm->TOgrenci()->filtered());
    QVERIFY(m_dm->TYKSSONUC()->filtered());
    // The exam table is listed through queries: its filter stays the definitions window's.
    QVERIFY(!m_dm->TYKSSNV()->filtered());
    m_win->close();
    QTRY_VERIFY(m_win.isNull());
    QVERIFY(!m_dm->TOgrenci()->filtered());
    QVERIFY(!m_dm->TYKSSONUC()->filtered());
}

void TestYKSOku::fitsA1366x768ScreenWithoutOverlap() {
    selectExam();
    startFolder({{tyt(201), SheetRenderer::Sheet::YksPart1}});
    m_win->scanTick();
    const QStringList names = {"imgPreview", "imgSonuc", "LOgrAd",    "LOgrNo",  "LSube",
                               "imgResim",   "LKT",      "lblCetvel", "LTCevap", "LFCevap",
                               "LTopN",      "LSOZ",     "gridSonuc", "LOgrSay", "lblDurum"};
    const QString problem = readingWindowLayoutProblem(m_win, names);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestYKSOku::anotherChoiceClearsTheStudentShown() {
    selectExam();
    startFolder({{tyt(201), SheetRenderer::Sheet::YksPart1}});
    m_win->scanTick();
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("Zeynep Kaya"));
    QCOMPARE(label("LTN")->text(), QStringLiteral("30,00"));
    choose(m_win->findChild<QComboBox*>(QStringLiteral("SubeCombo")), QStringLiteral("A"));
    QVERIFY(label("LOgrAd")->text().isEmpty());
    QVERIFY(label("LOgrNo")->text().isEmpty());
    QVERIFY(label("LTYT")->text().isEmpty());
    QVERIFY(label("LTCevap")->text().isEmpty());
    QCOMPARE(label("LTN")->text(), QStringLiteral("0"));
}

QTEST_MAIN(TestYKSOku)
#include "tst_YKSOku.moc"
