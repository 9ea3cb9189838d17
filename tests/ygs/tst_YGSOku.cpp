// The YGS reading window's own behaviour end to end: YGS (and YKS) sheets drawn by the
// renderer and photographed like a webcam are read from a folder through the device list's
// folder entry, one per scan tick, scored with the six YGS scores and stored; a YKS sheet is
// refused; evaluation after a corrected key re-scores the sub-subjects. What the YGS and YKS
// windows do alike is tested once for both in tests/family.

#include "QtWarningGuard.h"
#include "ReadingWindowHarness.h"
#include "TYGSOku.h"
#include "YgsTestData.h"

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

private:
    TYGSOku* win() const { return static_cast<TYGSOku*>(m_h.window()); }
    void selectExam() { m_h.selectExam(10, kCode); }
    void startFolder(const familytest::Sheets& sheets) { m_h.startFolder(sheets, 30); }
    QLabel* label(const char* name) const { return m_h.label(name); }
    int results(int sinif) const { return m_h.results(sinif); }
    QVariantMap row(int number) const { return m_h.row(number); }

    familytest::ReadingWindowHarness m_h;
};

void TestYGSOku::init() {
    failOnUnexpectedQtWarnings();
    m_h.setUp(QStringLiteral("YGSSONUC"));
    TDM& dm = m_h.dm();
    addStudent(dm, {101, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("Ayşe"),
                    QStringLiteral("Yılmaz")});
    addStudent(dm, {102, QStringLiteral("10"), QStringLiteral("B"), QStringLiteral("Mehmet"),
                    QStringLiteral("Öztürk")});
    addStudent(dm, {201, QStringLiteral("11"), QStringLiteral("A"), QStringLiteral("Zeynep"),
                    QStringLiteral("Kaya")});
    const Keys a = {pattern(0), pattern(0), pattern(0), pattern(0)};
    const Keys b = {pattern(1), pattern(1), pattern(1), pattern(1)};
    addExam(dm, 10, kCode, a, b);
    addFormulas(dm, 10, kCode, exampleFormulas());
    addExam(dm, 11, kCode, a, b);
    m_h.open(new TYGSOku(dm));
}

void TestYGSOku::cleanup() {
    m_h.tearDown();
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

    win()->scanTick();
    QCOMPARE(win()->lastResult().status, YgsStoreResult::Status::Stored);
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

    win()->scanTick();
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("Öğrenci Bulunamadı."));
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("999"));
    QVERIFY(label("LSube")->text().isEmpty());
    QCOMPARE(results(10), 1);

    win()->scanTick();
    QCOMPARE(label("LKT")->text(), QStringLiteral("KT:B"));
    QCOMPARE(row(102).value("TD").toInt(), 40);

    // The first sheet again: still one row for the student.
    win()->scanTick();
    QCOMPARE(win()->lastResult().appended, false);
    QCOMPARE(results(10), 2);
    QTableView* grid = m_h.grid();
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("KT"));

    // Mehmet's row shows his booklet; picking it shows his result in the panels.
    QCOMPARE(grid->model()->index(m_h.gridRow(102), 3).data().toString(), QStringLiteral("B"));
    m_h.pickRow(102);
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
    win()->scanTick();
    QCOMPARE(win()->lastReadStatus(), YgsSheetRead::Status::YksSheet);
    // Read from a folder, the line names the picture.
    QCOMPARE(label("lblDurum")->text(),
             QStringLiteral("001.png: okunamadı: YKS formu, YGS ekranında okunamaz"));
    QCOMPARE(results(10), 0);
    QVERIFY(win()->isScanning());
}

void TestYGSOku::evaluationAfterACorrectedKey() {
    selectExam();
    const QString k = pattern(0);
    Marks a;
    a.number = 101;
    a.answers = {k, k, k, k};
    // A second student of the branch, who left the first ten Türkçe questions blank.
    addStudent(m_h.dm(), {103, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("Can"),
                          QStringLiteral("Er")});
    Marks b;
    b.number = 103;
    b.answers = {QString(10, QLatin1Char(' ')) + k.mid(10), k, k, k};
    startFolder({{a, SheetRenderer::Sheet::Ygs}, {b, SheetRenderer::Sheet::Ygs}});
    win()->scanTick();
    win()->scanTick();
    QCOMPARE(row(101).value("TD").toInt(), 40);
    QCOMPARE(row(103).value("TD").toInt(), 30);

    QString corrected = k;
    corrected[2] = QLatin1Char('D');
    Query q(m_h.dm().database());
    q.add(QStringLiteral("Update YGSSNV Set TACevap = :k Where Sinif = 10"));
    q.bindValue(QStringLiteral(":k"), corrected);
    q.execute();

    // The operator is on 103's row. (Each row shown as it is re-scored, the progress and
    // the ticks held off meanwhile are tested for both families in tests/family.)
    m_h.pickRow(103);
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("103"));
    m_h.button("btnDegerlendir")->click();
    // The window ends on the operator's row, re-scored with the corrected key.
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("103"));
    QCOMPARE(row(101).value("TD").toInt(), 39);
    QCOMPARE(row(101).value("TDCEVAP").toString(), corrected);
    QCOMPARE(row(101).value("TKONTROL").toString().left(3), QStringLiteral("DDY"));
    QCOMPARE(label("LTD")->text(), QStringLiteral("30"));
    QCOMPARE(label("LTDCevap")->text(), corrected);
    QCOMPARE(label("lblDurum")->text(), QStringLiteral("2 sonuç değerlendirildi."));
}

QTEST_MAIN(TestYGSOku)
#include "tst_YGSOku.moc"
