// The YKS definition windows: a new exam with the class defaults and the formula page with
// its maxima, the save checks in order, the formula page stored and loaded again, deleting an
// exam with its results and formula rows.

#include "DefinitionsWindowFixture.h"
#include "QtWarningGuard.h"
#include "TYKSSNV.h"
#include "TYKSSNVALT.h"
#include "YksDefinitionsData.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace yksdefs;

class TestYKSSNV : public QObject, DefinitionsWindowFixture<TYKSSNV> {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newExamWithClassDefaultsAndMaxima();
    void saveChecksInOrder();
    void formulaPageIsStoredAndLoadedAgain();
    void deleteAsksAndTakesResultsAndFormulas();

private:
    void typeInto(const char* name, const QString& text);
    int count(const QString& sql) { return scalar(*m_dm, sql).toInt(); }
};

void TestYKSSNV::init() {
    failOnUnexpectedQtWarnings();
    openList();
}

void TestYKSSNV::cleanup() {
    closeList();
}

void TestYKSSNV::typeInto(const char* name, const QString& text) {
    auto* edit = detail<QLineEdit>(name);
    QVERIFY2(edit, name);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void TestYKSSNV::newExamWithClassDefaultsAndMaxima() {
    listButton("btnYeni")->click();
    TYKSSNVALT* w = m_list->detailWindow();
    QVERIFY(w);
    QCOMPARE(w->objectName(), QStringLiteral("YKSSNVALT"));
    QCOMPARE(detail<QLineEdit>("SinavTar")->text(),
             QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(detail<QSpinBox>("DY")->value(), 4);
    QCOMPARE(detail<QComboBox>("SinifCombo")->currentData().toInt(), 0);
    QVERIFY(detail<QLineEdit>("SinavKd")->isEnabled());

    // Class 11 brings its default counts, replacing typed ones.
    detail<QSpinBox>("TTarihSS")->setValue(9);
    chooseClass(detail<QComboBox>("SinifCombo"), 11);
    QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
    const std::vector<int> expected = {5,  5,  5,  5, 7,  7, 6,  24, 10, 6,
                                       11, 11, 12, 6, 40, 0, 14, 13, 13};
    const std::vector<YksSubject> subjects = YksTests::subjects();
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        auto* spin = detail<QSpinBox>(subjects[i].examCount.toLatin1().constData());
        QVERIFY2(spin, qPrintable(subjects[i].examCount));
        QCOMPARE(spin->value(), expected[i]);
        QCOMPARE(m_dm->TYKSSNV()->asInteger(subjects[i].examCount), expected[i]);
    }

    typeInto("SinavKd", QStringLiteral("yks1"));
    QCOMPARE(detail<QLineEdit>("SinavKd")->text(), QStringLiteral("YKS1"));
    // Keys are upper case, A to E and "*", and no longer than their test.
    for (const YksTest& t : YksTests::all())
        typeInto(t.keyA.toLatin1().constData(), key(t.width + 5).toLower());
    QCOMPARE(detail<QLineEdit>("TSACevap")->text(), key(20));
    QCOMPARE(m_dm->TYKSSNV()->asString(QStringLiteral("TACevap")), key(40));
    typeInto("TBCevap", QStringLiteral("ab*x1e"));
    QCOMPARE(detail<QLineEdit>("TBCevap")->text(), QStringLiteral("AB*E"));

    // The default formulas give 500 in every column with full keys.
    detailButton("btnFormuller")->click();
    QCOMPARE(w->currentPage(), int(TYKSSNVALT::kFormulaPage));
    QCOMPARE(w->cell(0, 1), 5.0);
    QCOMPARE(w->cell(3, 4), 3.0);
    for (const char* name : {"max1", "Max2", "Max3", "Max4"})
        QCOMPARE(detail<QDoubleSpinBox>(name)->value(), 500.0);
    // Shown with the Turkish comma and no grouping, so the box reads back what it shows.
    QCOMPARE(detail<QDoubleSpinBox>("max1")->text(), QStringLiteral("500,000"));

    // A typed maximum is recomputed at once; a shorter key counts at the next cell change.
    detail<QDoubleSpinBox>("Max2")->setValue(7);
    QCOMPARE(w->cell(1, TYKSSNVALT::kMaxRow), 500.0);
    detailButton("btnCevapAnahtari")->click();
    QCOMPARE(w->currentPage(), int(TYKSSNVALT::kKeysPage));
    typeInto("TACevap", key(30));
    QCOMPARE(w->cell(0, TYKSSNVALT::kMaxRow), 500.0);
    detail<QDoubleSpinBox>("P1Tab")->setValue(100);
    detail<QDoubleSpinBox>("P4Sos")->setValue(2);
    QCOMPARE(w->cell(0, TYKSSNVALT::kMaxRow), 450.0);
    QCOMPARE(w->cell(3, TYKSSNVALT::kMaxRow), 100 + 2 * 30 + 2 * 40 + 3 * 40 + 2 * 40.0);

    detailButton("btnKaydet")->click();
    QTRY_VERIFY(m_list->detailWindow() == nullptr);
    QCOMPARE(count(QStringLiteral("Select count(*) From YKSSNV Where SinavKD = 'YKS1' And "
                                  "Sinif = 11 And DY = 4 And TBCevap = 'AB*E'")),
             1);
    QCOMPARE(count(QStringLiteral("Select count(*) From YKSSNVFORMUL Where Sinavkd = 'YKS1'")), 4);
    QCOMPARE(count(QStringLiteral("Select MaxPuan From YKSSNVFORMUL Where sira = 1")), 450);
    QCOMPARE(count(QStringLiteral("Select MaxPuan From YKSSNVFORMUL Where sira = 4")), 440);
}

void TestYKSSNV::saveChecksInOrder() {
    addExam(*m_dm, 12, QStringLiteral("VAR"));
    listButton("btnYeni")->click();
    TYKSSNVALT* w = m_list->detailWindow();
    const QString fillFirst =
        QStringLiteral("Lütfen Öncelikle Sinif ve Sınav Bilgilerinizi Doldurunuz.");
    // 1. No class and no code; the formula page asks the same and stays closed.
    detailButton("btnKaydet")->click();
    QCOMPARE(m_dialogs->lastMessage(), fillFirst);
    detailButton("btnFormuller")->click();
    QCOMPARE(m_dialogs->lastMessage(), fillFirst);
    QCOMPARE(w->currentPage(), int(TYKSSNVALT::kKeysPage));
    QCOMPARE(w->cell(0, 0), 0.0);
    chooseClass(detail<QComboBox>("SinifCombo"), 12);
    detailButton("btnKaydet")->click();
    QCOMPARE(m_dialogs->lastMessage(), fillFirst);
    // 2. A code already used in that class: the row stays open for correction.
    typeInto("SinavKd", QStringLiteral(" VAR "));
    const int before = m_dialogs->messages().size();
    detailButton("btnKaydet")->click();
    QCOMPARE(m_dialogs->messages().size(), before + 1);
    QCOMPARE(m_dialogs->lastMessage(), QStringLiteral("Bu Sınav Kodu Daha Önce Kullanılmıştır.\n"
                                                      "Lütfen Sınav Kodunu Degiştirip Tekrar "
                                                      "Deneyiniz."));
    QCOMPARE(m_dm->TYKSSNV()->state(), Table::State::Insert);
    QCOMPARE(count(QStringLiteral("Select count(*) From YKSSNV")), 1);
    // The same code in another class is saved, even with an empty formula page.
    chooseClass(detail<QComboBox>("SinifCombo"), 11);
    detailButton("btnKaydet")->click();
    QTRY_VERIFY(m_list->detailWindow() == nullptr);
    QCOMPARE(count(QStringLiteral("Select count(*) From YKSSNV Where SinavKD = 'VAR'")), 2);
    QCOMPARE(count(QStringLiteral("Select count(*) From YKSSNVFORMUL Where Sinif = 11")), 4);
}

void TestYKSSNV::formulaPageIsStoredAndLoadedAgain() {
    addExam(*m_dm, 10, QStringLiteral("ESKİ"));
    chooseClass(m_list->findChild<QComboBox*>(QStringLiteral("SinifCombo")), 10);
    listButton("btnIncele")->click();
    TYKSSNVALT* w = m_list->detailWindow();
    QVERIFY(w);
    QVERIFY(!detail<QLineEdit>("SinavKd")->isEnabled());
    QVERIFY(!detail<QComboBox>("SinifCombo")->isEnabled());
    // No stored page yet: the defaults fill it; a column with a base of its own keeps it.
    w->setCell(1, 0, 120);
    w->setCell(1, 3, 1.5);
    detailButton("btnFormuller2")->click();
    QCOMPARE(w->cell(0, 0), 100.0);
    QCOMPARE(w->cell(1, 0), 120.0);
    QCOMPARE(w->cell(1, 3), 1.5);
    QCOMPARE(w->cell(1, 5), 0.0);
    w->setCell(2, 6, 3.75);
    detailButton("btnKaydet")->click();
    QTRY_VERIFY(m_list->detailWindow() == nullptr);

    // Opened again, the page shows what was typed, not the defaults.
    listButton("btnIncele")->click();
    w = m_list->detailWindow();
    QVERIFY(w);
    QCOMPARE(w->cell(1, 0), 120.0);
    QCOMPARE(w->cell(1, 3), 1.5);
    QCOMPARE(w->cell(2, 6), 3.75);
    QCOMPARE(w->cell(2, TYKSSNVALT::kMaxRow), 100 + 2 * 40 + 2 * 40 + 3 * 40 + 3.75 * 40);
    detailButton("btnFormuller")->click();
    QCOMPARE(w->cell(2, 6), 3.75);
    // Closing drops the edits of the exam row and writes nothing.
    w->setCell(0, 0, 1);
    typeInto("SinavAdi", QStringLiteral("baska"));
    detailButton("btnKapat")->click();
    QTRY_VERIFY(m_list->detailWindow() == nullptr);
    QCOMPARE(m_dm->TYKSSNV()->state(), Table::State::Browse);
    QCOMPARE(count(QStringLiteral("Select Taban From YKSSNVFORMUL Where sira = 1")), 100);
    QCOMPARE(scalar(*m_dm, QStringLiteral("Select SinavAd From YKSSNV")).toString(),
             QStringLiteral("ESKİ DENEMESİ"));
}

void TestYKSSNV::deleteAsksAndTakesResultsAndFormulas() {
    for (int sinif : {11, 12}) {
        addExam(*m_dm, sinif, QStringLiteral("SİL"), fullKeys(), false);
        YksDefinitions::save(*m_dm, {});
        addResult(*m_dm, sinif, QStringLiteral("SİL"), sinif);
    }
    chooseClass(m_list->findChild<QComboBox*>(QStringLiteral("SinifCombo")), 11);
    QCOMPARE(m_dm->TYKSSNV()->recordCount(), 1);
    m_dialogs->queueAnswer(false);
    listButton("btnSil")->click();
    QCOMPARE(m_dialogs->lastMessage(),
             QStringLiteral("Sınav ile İlgili Tüm Kayıtlar Silinecek Onaylıyormusunuz.?"));
    QCOMPARE(count(QStringLiteral("Select count(*) From YKSSNV")), 2);
    m_dialogs->queueAnswer(true);
    listButton("btnSil")->click();
    QCOMPARE(count(QStringLiteral("Select count(*) From YKSSNV")), 1);
    QCOMPARE(count(QStringLiteral("Select Sinif From YKSSONUC")), 12);
    QCOMPARE(count(QStringLiteral("Select count(*) From YKSSONUC")), 1);
    QCOMPARE(count(QStringLiteral("Select count(*) From YKSSNVFORMUL Where Sinif = 11")), 0);
    QCOMPARE(count(QStringLiteral("Select count(*) From YKSSNVFORMUL Where Sinif = 12")), 4);
}

QTEST_MAIN(TestYKSSNV)
#include "tst_YKSSNV.moc"
