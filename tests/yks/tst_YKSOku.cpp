// The YKS reading window's own behaviour end to end: both sessions' sheets (and a YGS sheet)
// drawn by the renderer and photographed like a webcam are read from a folder through the
// device list's folder entry, one per scan tick, and land in one row per student with the
// four YKS scores; evaluation after a corrected key. What the YGS and YKS windows do alike is
// tested once for both in tests/family.
//
// With YKS_WINDOW_SHOT=<file.png> set, the window after both sheets is also grabbed there.

#include "QtWarningGuard.h"
#include "ReadingWindowHarness.h"
#include "StatusLamp.h"
#include "TYKSOku.h"
#include "YksTestData.h"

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

private:
    TYKSOku* win() const { return static_cast<TYKSOku*>(m_h.window()); }
    void selectExam() { m_h.selectExam(11, kCode); }
    void startFolder(const familytest::Sheets& sheets) { m_h.startFolder(sheets, 40); }
    QLabel* label(const char* name) const { return m_h.label(name); }
    int results(int sinif) const { return m_h.results(sinif); }
    QVariantMap row(int number) const { return m_h.row(number); }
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

    familytest::ReadingWindowHarness m_h;
};

void TestYKSOku::init() {
    failOnUnexpectedQtWarnings();
    m_h.setUp(QStringLiteral("YKSSONUC"));
    TDM& dm = m_h.dm();
    addStudent(dm, {201, QStringLiteral("11"), QStringLiteral("A"), QStringLiteral("Zeynep"),
                    QStringLiteral("Kaya")});
    addStudent(dm, {202, QStringLiteral("11"), QStringLiteral("B"), QStringLiteral("Ali"),
                    QStringLiteral("Şahin")});
    addExam(dm, 11, kCode, fullKeys(0), fullKeys(1));
    addExam(dm, 12, kCode, fullKeys(2), fullKeys(3));
    m_h.open(new TYKSOku(dm));
}

void TestYKSOku::cleanup() {
    m_h.tearDown();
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

    win()->scanTick();
    QCOMPARE(win()->lastResult().status, YksStoreResult::Status::Stored);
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
    win()->scanTick();
    QCOMPARE(win()->lastReadStatus(), YksSheetRead::Status::WrongForm);
    QCOMPARE(label("lblDurum")->text(), QStringLiteral("002.png: okunamadı: Yanlış Form"));
    QVERIFY(win()->isScanning());

    win()->scanTick();
    QCOMPARE(label("LOgrAd")->text(), QStringLiteral("Öğrenci Bulunamadı."));
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("999"));
    // As the YKS Part has it: "Öğrenci Bulunamadı" in the status line, the lamp off.
    QCOMPARE(label("lblDurum")->text(),
             QStringLiteral("003.png: kaydedilmedi: Öğrenci Bulunamadı"));
    QVERIFY(!win()->findChild<StatusLamp*>()->isLit());
    QCOMPARE(results(11), 1);

    // The AYT sheet completes the same row.
    win()->scanTick();
    QCOMPARE(win()->lastResult().appended, false);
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
    QCOMPARE(m_h.grid()->model()->rowCount(), 1);

    const QString shot = qEnvironmentVariable("YKS_WINDOW_SHOT");
    if (!shot.isEmpty())
        QVERIFY(win()->grab().save(shot));

    // Picking the row again shows both sessions as stored.
    m_h.pickRow(201);
    QCOMPARE(label("LTN")->text(), QStringLiteral("30,00"));
    QCOMPARE(label("LTDCevap")->text(), fullKeys(0)[0]);
    QCOMPARE(label("LTYT")->text(), QStringLiteral("333,333"));
    QCOMPARE(label("LEA")->text(), QStringLiteral("343,333"));
}

void TestYKSOku::evaluationAfterACorrectedKey() {
    selectExam();
    startFolder(
        {{tyt(201), SheetRenderer::Sheet::YksPart1}, {ayt(202), SheetRenderer::Sheet::YksPart2}});
    win()->scanTick();
    win()->scanTick();
    QCOMPARE(row(201).value("TD").toInt(), 30);
    QCOMPARE(row(202).value("TYT").toDouble(), 100.0);

    // Question 1 of the booklet A Türkçe key corrected; DY 0.
    QString corrected = fullKeys(0)[0];
    corrected[0] = QLatin1Char(corrected.at(0) == QLatin1Char('E') ? 'A' : 'E');
    Query q(m_h.dm().database());
    q.add(QStringLiteral("Update YKSSNV Set TACevap = :k, DY = 0 Where Sinif = 11"));
    q.bindValue(QStringLiteral(":k"), corrected);
    q.execute();

    // The operator is on 202's row. (Each row shown as it is re-scored, the progress and
    // the ticks held off meanwhile are tested for both families in tests/family.)
    m_h.pickRow(202);
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("202"));
    m_h.button("btnDegerlendir")->click();
    // The window ends on the operator's row: no TYT sheet, nothing right in Türkçe.
    QCOMPARE(label("LOgrNo")->text(), QStringLiteral("202"));
    QCOMPARE(label("LTN")->text(), QStringLiteral("0,00"));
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

QTEST_MAIN(TestYKSOku)
#include "tst_YKSOku.moc"
