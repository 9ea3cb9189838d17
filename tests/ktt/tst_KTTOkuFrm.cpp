// The KTT reading window end to end: sheets drawn by the renderer and photographed like a
// webcam are read from a folder through the device list's folder entry, one per scan tick.

#include "CameraFrameSource.h"
#include "Database.h"
#include "FolderSummaryDialog.h"
#include "KTTOkuFrm.h"
#include "KttFilters.h"
#include "KttLessons.h"
#include "KttTestData.h"
#include "QtWarningGuard.h"
#include "Query.h"
#include "ScriptedDialogService.h"
#include "SoundPlayer.h"
#include "WindowLayoutCheck.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

using namespace ktttest;

namespace {

// selectExam picks this lesson from cbDers by the start of its text.
const QString kLesson = QStringLiteral("Matematik"); // a lesson delivered with the program
const QString kKey25A = QStringLiteral("ABCDEABCDEABCDEABCDEABCDE");
// Booklet C key, five blocks of one letter each. emptyBookletIsInferred expects a sheet without a
// booklet mark that matches this key to be scored as C.
const QString kKey25C = QStringLiteral("CCCCCDDDDDEEEEEAAAAABBBBB");
// Letter i is "EDCBA"[(i * 7 / 3) % 5] with integer division: i = 0 gives E, i = 1 gives 7 / 3 = 2
// and so C, i = 2 gives 14 / 3 = 4 and so A, i = 3 gives 7 % 5 = 2 and so C.
QString key100() {
    QString k;
    for (int i = 0; i < 100; ++i)
        k += QLatin1Char("EDCBA"[(i * 7 / 3) % 5]);
    return k;
}

// Records each path play() receives instead of playing it, so tests can count sounds and check
// which file was chosen.
class CountingPlayer : public SoundPlayer {
public:
    void play(const QString& path) override { played << path; }
    QStringList played;
};

} // namespace

// Before each test, init builds a fresh temporary data folder with three students, two exams and
// the settings record, then opens the window. cleanup closes the window, waits for it to be
// destroyed, and then releases the rest in reverse order.
class TestKTTOkuFrm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsSheetsEndToEnd_data();
    void readsSheetsEndToEnd();
    void rereadKeepsOneRecordAndSoundsOnce();
    void unknownNumberIsShownAndNotStored();
    void studentOfAnotherBranchIsRefused();
    void emptyBookletIsInferred();
    void bookletDWithoutKeyIsStoredAsA();
    void negativePercentageShowsNoBand();
    void deleteAllRemovesEveryBranch();
    void deleteOneAsksAndRemovesTheSelectedResult();
    void reEvaluationAfterCancellingAQuestion();
    void startNeedsLessonAndExam();
    void closingClearsTheFilters(); // and never filters the register's students
    void cameraSettingsWithoutACameraSaysSo();
    void enlargedStringsFollowTheRulerAndClose();
    void fitsA1366x768ScreenWithoutOverlap();
    void readingSettingsPanelEditsTheSettingsRecord();
    void refreshingDevicesKeepsTheRunningSession();
    void examWithoutKeyWarnsAndScanningGoesOn();
    void activationListsNewExamsAndKeepsTheChoice();
    void reEvaluationRunsNoTickOrSecondPassInside();
    void folderNamesEverySheetNotStoredAndSumsUp();
    void pickingAResultRowShowsIt();
    void aNewExamAppearsWithoutChoosingAgain();
    void aLongExamNameKeepsTheLayout();
    void everyBuiltInLessonIsReadUnderItsWholeName();
    void anotherChoiceClearsTheStudentShown();

private:
    void openWindow();
    void choose(QComboBox* box, const QString& textStart);
    void selectExam(const QString& code, const QString& branch = {});
    // Writes the sheets into a fresh folder and starts scanning it.
    void startFolder(const QList<QPair<SheetRenderer::Sheet, Marks>>& sheets,
                     const std::function<void(const QString&)>& addFiles = {});
    QLabel* label(const char* name) { return m_win->findChild<QLabel*>(QLatin1String(name)); }
    QPushButton* button(const char* name) {
        return m_win->findChild<QPushButton*>(QLatin1String(name));
    }
    // Counts stored results of one exam code across every lesson and branch.
    int results(const QString& code);

    // Holds the Data folder, the forms folders and the program dir. It is released last in
    // cleanup, after the TDM that uses it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    // Queued answers and file names for the window's dialogs; tests queue them before the click
    // that asks.
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    // Shared by all tests as a member, so init clears its list each time.
    CountingPlayer m_player;
    // QPointer becomes null once the window is destroyed; cleanup and closingClearsTheFilters wait
    // for that after close().
    QPointer<TKTTOkuFrm> m_win;
    // Numbers the forms folders, so each startFolder call in one test writes into a new folder.
    int m_folders = 0;
};

// The window is opened last, after the students, exams and settings exist.
void TestKTTOkuFrm::init() {
    failOnUnexpectedQtWarnings();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dm = std::make_unique<TDM>(m_dir->path() + QStringLiteral("/Data"));
    QVERIFY2(m_dm->startupError().isEmpty(), qPrintable(m_dm->startupError()));
    addStudent(*m_dm, {42, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("Ayşe"),
                       QStringLiteral("Yılmaz")});
    addStudent(*m_dm, {43, QStringLiteral("10"), QStringLiteral("B"), QStringLiteral("Mehmet"),
                       QStringLiteral("Öztürk")});
    addStudent(*m_dm, {12345, QStringLiteral("11"), QStringLiteral("C"), QStringLiteral("Zeynep"),
                       QStringLiteral("Kaya")});
    // KTT25 has keys for booklets A and C only, with the default DY 4 and MaxPuan 100.
    addExam(*m_dm, kLesson, QStringLiteral("KTT25"), kKey25A, QString(), kKey25C);
    // KTT100 has a booklet A key only, with DY 3 and MaxPuan 200.
    addExam(*m_dm, kLesson, QStringLiteral("KTT100"), key100(), QString(), QString(), QString(), 3,
            200);
    setSettings(*m_dm, true);
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_player.played.clear();
    openWindow();
}

// The window is closed and awaited before the dialog service, TDM and folder it uses are released.
void TestKTTOkuFrm::cleanup() {
    if (m_win)
        m_win->close();
    QTRY_VERIFY(m_win.isNull());
    m_dialogs.reset();
    m_dm.reset();
    m_dir.reset();
}

// setProgramDir makes sound paths resolve under the temporary folder, as readsSheetsEndToEnd
// checks with ses/iyi.wav.
void TestKTTOkuFrm::openWindow() {
    m_win = new TKTTOkuFrm(*m_dm);
    m_win->setSoundPlayer(&m_player);
    m_win->setProgramDir(m_dir->path());
    m_win->show();
}

// An empty textStart picks index 0; otherwise the first item whose text starts with textStart is
// picked. setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user
// choice would emit it.
void TestKTTOkuFrm::choose(QComboBox* box, const QString& textStart) {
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
    // On no match the test fails with the searched text; QVERIFY2 returns from choose only, not
    // from the calling test.
    QVERIFY2(index >= 0, qPrintable(textStart));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The exam is matched by its code plus a space, so "YENI" never picks "YENI2 ...". An empty branch
// picks the first branch entry.
void TestKTTOkuFrm::selectExam(const QString& code, const QString& branch) {
    choose(m_win->findChild<QComboBox*>(QStringLiteral("cbDers")), kLesson);
    choose(m_win->findChild<QComboBox*>(QStringLiteral("cbSinav")), code + QStringLiteral(" "));
    choose(m_win->findChild<QComboBox*>(QStringLiteral("cbSube")), branch);
}

// The files are named 001.png, 002.png and so on, each photographed with seed 11 + i. The window
// reads them one per scanTick in that order.
void TestKTTOkuFrm::startFolder(const QList<QPair<SheetRenderer::Sheet, Marks>>& sheets,
                                const std::function<void(const QString&)>& addFiles) {
    const QString folder = m_dir->path() + QStringLiteral("/forms%1").arg(++m_folders);
    QVERIFY(QDir().mkpath(folder));
    int i = 0;
    for (const auto& s : sheets) {
        ++i;
        writeSheet(folder, QStringLiteral("%1.png").arg(i, 3, 10, QLatin1Char('0')), s.first,
                   s.second, 11 + i);
    }
    // addFiles can add extra files before the folder is chosen, so they are read after the
    // rendered sheets.
    if (addFiles)
        addFiles(folder);
    // Choosing the folder entry asks for the folder at once.
    m_dialogs->queueFileName(folder);
    choose(m_win->findChild<QComboBox*>(QStringLiteral("cbDevices")),
           TKTTOkuFrm::folderEntryText());
    // The queued folder name must be used up by the choice, and the camera is then on with the
    // folder as its source.
    QVERIFY(m_win->isCameraOn());
    QCOMPARE(m_dialogs->pendingFileNames(), 0);
    // Scanning starts, but no tick runs by itself here; tests call scanTick for each sheet.
    button("btnTarama")->click();
    QVERIFY(m_win->isScanning());
    QCOMPARE(button("btnTarama")->text(), QStringLiteral("TARAMAYI DURDUR"));
}

// Reads through Query1 instead of TSnvSonuc, so the count does not depend on the window's filter
// on that cursor.
int TestKTTOkuFrm::results(const QString& code) {
    Query& q = *m_dm->Query1();
    q.close();
    q.clear();
    q.add(QStringLiteral("Select count(*) n From SnvSonuc Where SinavKd = :k"));
    q.bindValue(QStringLiteral(":k"), code);
    q.open();
    return q.asInteger(QStringLiteral("n"));
}

void TestKTTOkuFrm::readsSheetsEndToEnd_data() {
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("exam");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("cevap");
    QTest::addColumn<QString>("kontrol");
    QTest::addColumn<QList<double>>("counts"); // SS, D, Y, N, Puan, Yuzde
    QTest::addColumn<QString>("sound");

    // The sheet differs from the key on its first four questions: a wrong B, a blank, a double
    // mark and a wrong A. c25 is the stored Cevap: wrong letters in lower case, blank and '*'
    // kept. Kontrol marks the double mark Y like a wrong letter. Puan = N x MaxPuan / SS = 20.25 x
    // 100 / 25 = 81.
    QString a25 = kKey25A;
    a25[0] = QLatin1Char('B');
    a25[1] = QLatin1Char(' ');
    a25[2] = QLatin1Char('*');
    a25[3] = QLatin1Char('A');
    QString c25 = kKey25A;
    c25[0] = QLatin1Char('b');
    c25[1] = QLatin1Char(' ');
    c25[2] = QLatin1Char('*');
    c25[3] = QLatin1Char('a');
    // D 21, Y 3; N = 21 - 3/4 = 20.25; Yuzde 81
    QTest::newRow("25 questions") << int(SheetRenderer::Sheet::Ktt25) << "KTT25" << 42 << a25 << c25
                                  << (QStringLiteral("YBYY") + QString(21, QLatin1Char('D')))
                                  << QList<double>{25, 21, 3, 20.25, 81, 81} << "ses/iyi.wav";

    const QString k = key100();
    QString a100 = k;
    QString c100 = k;
    QString kontrol(100, QLatin1Char('D'));
    // The wrong letter is B where the key is A and A otherwise, so it always differs from the key.
    for (int i = 0; i < 100; i += 4) { // 25 wrong
        const QChar wrong = k.at(i) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        a100[i] = wrong;
        c100[i] = wrong.toLower();
        kontrol[i] = QLatin1Char('Y');
    }
    // The blanks at 1, 11, ..., 91 are never multiples of 4, so they never overlap the wrong
    // answers, and 100 - 25 - 10 leaves 65 right.
    for (int i = 1; i < 100; i += 10) { // 10 blank
        a100[i] = QLatin1Char(' ');
        c100[i] = QLatin1Char(' ');
        kontrol[i] = QLatin1Char('B');
    }
    // D 65, Y 25, DY 3: N = 65 - 8.33 = 56.67; Puan = 56.67 x 200 / 100; Yuzde 56.67
    QTest::newRow("100 questions")
        << int(SheetRenderer::Sheet::Ktt100) << "KTT100" << 12345 << a100 << c100 << kontrol
        << QList<double>{100, 65, 25, 56.67, 113.34, 56.67} << "ses/iyi.wav";
}

void TestKTTOkuFrm::readsSheetsEndToEnd() {
    QFETCH(int, sheet);
    QFETCH(QString, exam);
    QFETCH(int, number);
    QFETCH(QString, answers);
    QFETCH(QString, cevap);
    QFETCH(QString, kontrol);
    QFETCH(QList<double>, counts);
    QFETCH(QString, sound);

    // One tick reads the single sheet in the folder and stores it.
    selectExam(exam);
    startFolder({{SheetRenderer::Sheet(sheet), {number, QLatin1Char('A'), answers}}});
    m_win->scanTick();

    const KttStoreResult& r = m_win->lastResult();
    QCOMPARE(r.status, KttStoreResult::Status::Stored);
    // The window's result cursor must hold exactly this one row, positioned on it.
    Table& t = *m_dm->TSnvSonuc();
    QCOMPARE(t.recordCount(), 1);
    QCOMPARE(t.asInteger("OgrNo"), number);
    QCOMPARE(t.asString("KT"), QStringLiteral("A"));
    QCOMPARE(t.asString("Cevap"), cevap);
    QCOMPARE(t.asString("Kontrol"), kontrol);
    QCOMPARE(t.asInteger("SS"), int(counts[0]));
    QCOMPARE(t.asInteger("D"), int(counts[1]));
    QCOMPARE(t.asInteger("Y"), int(counts[2]));
    QCOMPARE(t.asFloat("N"), counts[3]);
    QCOMPARE(t.asFloat("Puan"), counts[4]);
    QCOMPARE(t.asFloat("Yuzde"), counts[5]);

    QCOMPARE(label("lblNo")->text(), QString::number(number));
    QCOMPARE(label("lblKitapcik")->text(), QStringLiteral("A Kitapçığı S.No:"));
    QCOMPARE(label("lblCevap")->text(), cevap);
    QCOMPARE(label("lblKontrol")->text(), kontrol);
    QCOMPARE(label("lblBuyukKontrol")->text(), kontrol);
    QCOMPARE(label("lblSS")->text(), QString::number(int(counts[0])));
    // Shown with the Turkish comma, as the grid shows them.
    QCOMPARE(label("lblN")->text(), QString::number(counts[3], 'f', 2).replace('.', ','));
    QCOMPARE(label("lblYuzde")->text(), QString::number(counts[5], 'f', 2).replace('.', ','));
    QVERIFY(label("ledDurum") == nullptr); // the lamp is no label
    QVERIFY(!label("imgDurum")->pixmap().isNull());
    QVERIFY(!label("imgSonuc")->pixmap().isNull());
    // Both rows expect ses/iyi.wav, resolved against the program dir set in openWindow, and
    // exactly one sound.
    QCOMPARE(m_player.played, QStringList{QDir(m_dir->path()).filePath(sound)});
    QCOMPARE(m_win->findChild<QTableView*>(QStringLiteral("gridSonuc"))->model()->rowCount(), 1);
}

// Three identical pictures stand for one sheet lying under the camera across three ticks. The
// second and third reads must reuse the same record and play nothing, so the last result is Stored
// but not appended.
void TestKTTOkuFrm::rereadKeepsOneRecordAndSoundsOnce() {
    selectExam(QStringLiteral("KTT25"));
    // The same sheet three times, as a sheet left under the camera is read every tick.
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}},
                 {SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}},
                 {SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}}});
    m_win->scanTick();
    m_win->scanTick();
    m_win->scanTick();
    QCOMPARE(results(QStringLiteral("KTT25")), 1);
    QCOMPARE(m_player.played.size(), 1);
    QVERIFY(m_win->lastResult().status == KttStoreResult::Status::Stored);
    QVERIFY(!m_win->lastResult().appended);
}

// 77 is in no register row: it is named on screen, nothing is stored and no sound plays.
void TestKTTOkuFrm::unknownNumberIsShownAndNotStored() {
    selectExam(QStringLiteral("KTT25"));
    startFolder({{SheetRenderer::Sheet::Ktt25, {77, QLatin1Char('A'), kKey25A}}});
    m_win->scanTick();
    QCOMPARE(label("lblAdSoyad")->text(), QStringLiteral("77 Nolu Öğrenci Bulunamadı"));
    QCOMPARE(results(QStringLiteral("KTT25")), 0);
    QVERIFY(m_player.played.isEmpty());
    QVERIFY(!label("imgSonuc")->pixmap().isNull()); // the sampling is still shown
}

// Branch A is chosen, so 42 (10-A) is stored, 43 (10-B) is refused and 77 is unknown.
void TestKTTOkuFrm::studentOfAnotherBranchIsRefused() {
    selectExam(QStringLiteral("KTT25"), QStringLiteral("A "));
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}},
                 {SheetRenderer::Sheet::Ktt25, {43, QLatin1Char('A'), kKey25A}},
                 {SheetRenderer::Sheet::Ktt25, {77, QLatin1Char('A'), kKey25A}}});
    m_win->scanTick();
    QCOMPARE(label("lblAdSoyad")->text(), QStringLiteral("Ayşe Yılmaz"));
    // 43 is in the register, in branch B: said so, and nothing of Ayşe's stays on screen.
    m_win->scanTick();
    QCOMPARE(label("lblAdSoyad")->text(), QStringLiteral("43 Nolu öğrenci seçili şubede değil"));
    for (const char* name : {"lblNo", "lblSinif", "lblCevap", "lblKontrol"})
        QVERIFY2(label(name)->text().isEmpty(), name);
    // The cleared counts read 0, not empty.
    QCOMPARE(label("lblSS")->text(), QStringLiteral("0"));
    QCOMPARE(label("lblDurum")->text(),
             QStringLiteral("002.png: kaydedilmedi: 43 Nolu öğrenci seçili şubede değil"));
    // A number that is nowhere in the register is still "not found".
    m_win->scanTick();
    QCOMPARE(label("lblAdSoyad")->text(), QStringLiteral("77 Nolu Öğrenci Bulunamadı"));
    // Only student 42's sheet was stored.
    QCOMPARE(results(QStringLiteral("KTT25")), 1);
}

// No booklet mark, with every answer equal to the C key: the window stores C, and all 25 answers
// are right.
void TestKTTOkuFrm::emptyBookletIsInferred() {
    selectExam(QStringLiteral("KTT25"));
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char(' '), kKey25C}}});
    m_win->scanTick();
    QCOMPARE(m_dm->TSnvSonuc()->asString("KT"), QStringLiteral("C"));
    QCOMPARE(label("lblKitapcik")->text(), QStringLiteral("C Kitapçığı S.No:"));
    QCOMPARE(m_dm->TSnvSonuc()->asInteger("D"), 25);
}

// KTT25 has no booklet D key, so the sheet is scored with A, and DCevap holds the A key that was
// used.
void TestKTTOkuFrm::bookletDWithoutKeyIsStoredAsA() {
    selectExam(QStringLiteral("KTT25"));
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('D'), kKey25A}}});
    m_win->scanTick();
    QCOMPARE(label("lblDurum")->text(),
             QStringLiteral("001.png: kaydedildi; D kitapçığının cevap anahtarı yok; A kitapçığı "
                            "ile değerlendirildi."));
    QCOMPARE(m_dm->TSnvSonuc()->asString("KT"), QStringLiteral("A"));
    QCOMPARE(m_dm->TSnvSonuc()->asString("DCevap"), kKey25A);
    QCOMPARE(m_dm->TSnvSonuc()->asInteger("D"), 25);
}

void TestKTTOkuFrm::negativePercentageShowsNoBand() {
    // 4 right, 21 wrong: N = 4 - 5.25 = -1.25, Yuzde -5
    QString answers = kKey25A;
    // Each of questions 4 to 24 is moved to the next letter of ABCDE, with E wrapping to A, so
    // each one is wrong. Yuzde = -1.25 / 25 x 100 = -5.
    for (int i = 4; i < 25; ++i)
        answers[i] = QLatin1Char("BCDEA"[QStringLiteral("ABCDE").indexOf(kKey25A.at(i))]);
    selectExam(QStringLiteral("KTT25"));
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), answers}}});
    m_win->scanTick();
    QCOMPARE(m_dm->TSnvSonuc()->asFloat("Yuzde"), -5.0);
    QVERIFY(label("imgDurum")->pixmap().isNull());
    QVERIFY(m_player.played.isEmpty());
}

// Two KTT25 results in branches A and B, plus a KTT100 result stored through KttSheetScorer with a
// minimal exam. Choosing branch A narrows the cursor to one row, yet confirming the delete removes
// KTT25 results of every branch, leaves KTT100 alone and stops the scan.
void TestKTTOkuFrm::deleteAllRemovesEveryBranch() {
    selectExam(QStringLiteral("KTT25"));
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}},
                 {SheetRenderer::Sheet::Ktt25, {43, QLatin1Char('A'), kKey25A}}});
    m_win->scanTick();
    m_win->scanTick();
    QCOMPARE(results(QStringLiteral("KTT25")), 2);
    // Another exam's result stays.
    KttSheetScorer(*m_dm).store(QStringLiteral("12345"), QStringLiteral("A"), key100(), [&] {
        KttExam e;
        e.lesson = kLesson;
        e.code = QStringLiteral("KTT100");
        e.keys[0] = key100();
        return e;
    }());
    choose(m_win->findChild<QComboBox*>(QStringLiteral("cbSube")), QStringLiteral("A "));
    QCOMPARE(m_dm->TSnvSonuc()->recordCount(), 1);
    // The yes answer is queued before the click, because the question is asked inside it.
    m_dialogs->queueAnswer(true);
    button("btnTumunuSil")->click();
    QVERIFY(!m_win->isScanning());
    QCOMPARE(m_dialogs->lastMessage(),
             QStringLiteral("KTT25Nolu Sınavda TÜM Öğrenciler Silinecek Eminmisiniz ?"));
    QCOMPARE(results(QStringLiteral("KTT25")), 0);
    QCOMPARE(results(QStringLiteral("KTT100")), 1);
    QCOMPARE(m_dm->TSnvSonuc()->recordCount(), 0);
}

// locate puts the cursor on 43, whose name appears in the question. A no answer keeps both
// results, and a yes answer removes only 43.
void TestKTTOkuFrm::deleteOneAsksAndRemovesTheSelectedResult() {
    selectExam(QStringLiteral("KTT25"));
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}},
                 {SheetRenderer::Sheet::Ktt25, {43, QLatin1Char('A'), kKey25A}}});
    m_win->scanTick();
    m_win->scanTick();
    QVERIFY(m_dm->TSnvSonuc()->locate(QStringLiteral("OgrNo"), {43}));
    m_dialogs->queueAnswer(false);
    button("btnSil")->click();
    QCOMPARE(results(QStringLiteral("KTT25")), 2);
    QCOMPARE(m_dialogs->lastMessage(),
             QStringLiteral("Mehmet Öztürk Adlı Öğrencinin Sınav Kaydı Silinecek Eminmisiniz ?"));
    m_dialogs->queueAnswer(true);
    button("btnSil")->click();
    QCOMPARE(results(QStringLiteral("KTT25")), 1);
    QVERIFY(!m_dm->TSnvSonuc()->locate(QStringLiteral("OgrNo"), {43}));
}

void TestKTTOkuFrm::reEvaluationAfterCancellingAQuestion() {
    selectExam(QStringLiteral("KTT25"));
    QString answers = kKey25A;
    // The key has B at index 6, so E is one wrong answer.
    answers[6] = QLatin1Char('E'); // wrong on question 7
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), answers}}});
    m_win->scanTick();
    QCOMPARE(m_dm->TSnvSonuc()->asInteger("Y"), 1);
    QVERIFY(!m_win->isScanning()); // the end of the folder stopped the scan
    // '*' in the key at question 7 makes it count for nobody. SS drops from 25 to 24, the wrong
    // answer is gone, and Yuzde is 24 / 24 = 100. Locating KTT100 afterwards moves the shared
    // cursor, which must still be there after the re-evaluation.
    Table& exams = *m_dm->TSnvTanim();
    // The definitions window shares the exam table: it corrects the key and moves on.
    QVERIFY(exams.locate(QStringLiteral("Ders;SinavKd"), {kLesson, QStringLiteral("KTT25")}));
    exams.edit();
    QString key = kKey25A;
    key[6] = QLatin1Char('*');
    exams.setValue(QStringLiteral("CevapA"), key);
    exams.post();
    QVERIFY(exams.locate(QStringLiteral("Ders;SinavKd"), {kLesson, QStringLiteral("KTT100")}));

    // The click returns only when the re-evaluation is over: nothing is running and the bar is
    // hidden again.
    button("btnYeniden")->click();
    QVERIFY(!m_win->isReEvaluating());
    QVERIFY(m_win->findChild<QProgressBar*>(QStringLiteral("pbYeniden"))->isHidden());
    Table& t = *m_dm->TSnvSonuc();
    QVERIFY(t.locate(QStringLiteral("OgrNo"), {42}));
    QCOMPARE(t.asString("Kontrol").at(6), QLatin1Char('*'));
    QCOMPARE(t.asInteger("SS"), 24);
    QCOMPARE(t.asInteger("Y"), 0);
    QCOMPARE(t.asInteger("D"), 24);
    QCOMPARE(t.asString("DCevap"), key);
    QCOMPARE(t.asFloat("Yuzde"), 100.0);
    // The row on screen is shown re-scored, and the line says how many were.
    QCOMPARE(label("lblKontrol")->text().at(6), QLatin1Char('*'));
    QCOMPARE(label("lblSS")->text(), QStringLiteral("24"));
    QCOMPARE(label("lblY")->text(), QStringLiteral("0"));
    QCOMPARE(label("lblDCevap")->text(), key);
    QCOMPARE(label("lblDurum")->text(), QStringLiteral("1 sonuç yeniden değerlendirildi."));
    // The window read the keys without taking the exam table away from the other window.
    QCOMPARE(exams.asString("SinavKd"), QStringLiteral("KTT100"));
}

// Without a lesson, and then without an exam, the start button only shows a message; the camera
// and the scan stay off.
void TestKTTOkuFrm::startNeedsLessonAndExam() {
    if (CameraFrameSource::deviceNames().isEmpty()) // the usual test machine: no webcam
        QVERIFY(
            label("lblDurum")->text().startsWith(QStringLiteral("Bağlı bir kamera bulunamadı")));
    button("btnTarama")->click();
    QCOMPARE(m_dialogs->lastMessage(), QStringLiteral("Öncelikle Ders Seçiniz."));
    choose(m_win->findChild<QComboBox*>(QStringLiteral("cbDers")), kLesson);
    button("btnTarama")->click();
    QCOMPARE(m_dialogs->lastMessage(), QStringLiteral("Öncelikle Sınav Seçiniz."));
    QVERIFY(!m_win->isScanning());
    QVERIFY(!m_win->isCameraOn());
}

void TestKTTOkuFrm::closingClearsTheFilters() {
    // The definitions window, open beside it, shows the exams of another lesson, and the
    // register a search that hides the students being read.
    const QString definitionsFilter = KttFilters::lessonExams(QStringLiteral("Fizik"));
    m_dm->TSnvTanim()->setFilter(definitionsFilter);
    m_dm->TSnvTanim()->setFiltered(true);
    const QString registerFilter = QStringLiteral("OgrNo = 43");
    m_dm->TOgrenci()->setFilter(registerFilter);
    m_dm->TOgrenci()->setFiltered(true);
    // Only the window's own choices are made here; the filters set above belong to the other
    // window and to the register.
    selectExam(QStringLiteral("KTT25"), QStringLiteral("A "));
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}},
                 {SheetRenderer::Sheet::Ktt25, {44, QLatin1Char('A'), kKey25A}}});
    // A student entered in the register while the scan runs is found by the next sheet.
    addStudent(*m_dm, {44, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("Ece"),
                       QStringLiteral("Demir")});
    m_win->scanTick();
    m_win->scanTick();
    QCOMPARE(results(QStringLiteral("KTT25")), 2);
    // The branch being read filters the window's own cursor: the register's search stands.
    QCOMPARE(m_dm->TOgrenci()->filter(), registerFilter);
    QVERIFY(m_dm->TOgrenci()->filtered());
    QVERIFY(m_dm->TSnvSonuc()->filtered());
    // Closing drops the filter on TSnvSonuc, and the register keeps its own filter.
    m_win->close();
    QTRY_VERIFY(m_win.isNull());
    QCOMPARE(m_dm->TOgrenci()->filter(), registerFilter);
    QVERIFY(m_dm->TOgrenci()->filtered());
    QVERIFY(!m_dm->TSnvSonuc()->filtered());
    // The reading window never touched the exams' filter: it belongs to the definitions window.
    QVERIFY(m_dm->TSnvTanim()->filtered());
    QCOMPARE(m_dm->TSnvTanim()->filter(), definitionsFilter);
}

void TestKTTOkuFrm::cameraSettingsWithoutACameraSaysSo() {
    selectExam(QStringLiteral("KTT25"));
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}}});
    // While scanning, the button only stops the scan; the session stays.
    button("btnKameraAyar")->click();
    // The click while scanning shows exactly one information message, and the folder source stays
    // open.
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Information), 1);
    QVERIFY(!m_win->isScanning());
    QVERIFY(m_win->isCameraOn());
    // Idle: it never starts a scan.
    button("btnKameraAyar")->click();
    QVERIFY(!m_win->isScanning());
}

// Clicking the ruler label shows pnlBuyuk, and clicking lblKitapcik while it is shown hides it.
// After a second click on lblKitapcik, btnBuyukKapat leaves the panel hidden.
void TestKTTOkuFrm::enlargedStringsFollowTheRulerAndClose() {
    auto* big = m_win->findChild<QWidget*>(QStringLiteral("pnlBuyuk"));
    QVERIFY(!big->isVisible());
    QTest::mouseClick(label("lblCetvel"), Qt::LeftButton);
    QVERIFY(big->isVisible());
    QTest::mouseClick(label("lblKitapcik"), Qt::LeftButton);
    QVERIFY(!big->isVisible());
    QTest::mouseClick(label("lblKitapcik"), Qt::LeftButton);
    button("btnBuyukKapat")->click();
    QVERIFY(!big->isVisible());
}

void TestKTTOkuFrm::fitsA1366x768ScreenWithoutOverlap() {
    // A 100-question result with a blank answer and a preview frame fill the labels before the
    // layout is checked.
    selectExam(QStringLiteral("KTT100"));
    QString answers = key100();
    answers[3] = QLatin1Char(' ');
    startFolder({{SheetRenderer::Sheet::Ktt100, {12345, QLatin1Char('A'), answers}}});
    m_win->scanTick();
    m_win->previewTick();

    // What the operator must see at once: both views, the student and the strings.
    const QStringList names = {"imgPreview", "imgSonuc",  "lblAdSoyad", "lblNo",     "lblSinif",
                               "imgResim",   "lblCetvel", "lblCevap",   "lblDCevap", "lblKontrol",
                               "lblSS",      "lblN",      "lblPuan",    "imgDurum",  "gridSonuc"};
    const QString problem = readingWindowLayoutProblem(m_win, names);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The strings are not cut: each label is wide enough for its 100 characters.
    for (const char* name : {"lblCevap", "lblDCevap", "lblKontrol", "lblCetvel"}) {
        QLabel* l = label(name);
        // The label is wide enough when the pixel advance of its whole text is no more than its
        // width.
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), name);
    }
    // Only when the screenshot directory variable is set: it saves the window, the whole screen,
    // and the window with the settings and ruler panels open.
    const QString shots = qEnvironmentVariable("PELMORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QVERIFY(QTest::qWaitForWindowExposed(m_win));
        m_win->grab().save(shots + QStringLiteral("/KTTOkuFrm.png"));
        if (QScreen* screen = m_win->screen())
            screen->grabWindow(0).save(shots + QStringLiteral("/KTTOkuFrm-screen.png"));
        button("btnOkumaAyarlari")->click();
        QTest::mouseClick(label("lblCetvel"), Qt::LeftButton);
        m_win->grab().save(shots + QStringLiteral("/KTTOkuFrm-panels.png"));
    }
}

// After one tick, 42 is stored and 43 waits. A queued tick and a queued click run inside the
// re-evaluation's event processing. The bar reaches 1 once per pass over the single result, so
// passes counts re-evaluation runs. barShown stays true only if, on every value change, the bar is
// visible and delete and start are disabled.
void TestKTTOkuFrm::reEvaluationRunsNoTickOrSecondPassInside() {
    selectExam(QStringLiteral("KTT25"));
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}},
                 {SheetRenderer::Sheet::Ktt25, {43, QLatin1Char('A'), kKey25A}}});
    m_win->scanTick(); // student 42 stored; the next sheet (43) waits in the folder
    QCOMPARE(results(QStringLiteral("KTT25")), 1);
    // Queued while idle, these run inside the re-evaluation's event processing: the tick
    // and the second re-evaluation must do nothing there.
    QMetaObject::invokeMethod(m_win, "scanTick", Qt::QueuedConnection);
    QMetaObject::invokeMethod(button("btnYeniden"), "click", Qt::QueuedConnection);
    int passes = 0;
    bool barShown = true;
    auto* bar = m_win->findChild<QProgressBar*>(QStringLiteral("pbYeniden"));
    connect(bar, &QProgressBar::valueChanged, this, [&](int v) {
        passes += v == 1 ? 1 : 0;
        barShown = barShown && bar->isVisible() && m_win->isReEvaluating() &&
                   !button("btnSil")->isEnabled() && !button("btnTarama")->isEnabled();
    });
    // This click starts the only re-evaluation; the queued tick and click are delivered inside it
    // and must do nothing.
    button("btnYeniden")->click();
    QCOMPARE(passes, 1);
    QVERIFY(barShown); // visible, and the disturbing actions blocked, while it ran
    QVERIFY(bar->isHidden());
    QVERIFY(button("btnSil")->isEnabled());
    // Still one result: the queued tick read no sheet.
    QCOMPARE(results(QStringLiteral("KTT25")), 1);
    QVERIFY(!m_win->isReEvaluating());
    // Afterwards ticks read again.
    m_win->scanTick();
    QCOMPARE(results(QStringLiteral("KTT25")), 2);
}

// Opening the panel puts TAyar into an edit state, and the spin box writes MinOkuma to the record
// as it changes.
void TestKTTOkuFrm::readingSettingsPanelEditsTheSettingsRecord() {
    selectExam(QStringLiteral("KTT25"));
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}}});
    button("btnOkumaAyarlari")->click();
    auto* panel = m_win->findChild<QWidget*>(QStringLiteral("pnlOkumaAyarlari"));
    QVERIFY(panel->isVisible());
    Table& ayar = *m_dm->TAyar();
    QVERIFY(ayar.state() != Table::State::Browse);
    auto* minimum = m_win->findChild<QSpinBox*>(QStringLiteral("spMinOkuma"));
    QCOMPARE(minimum->value(), 10);
    // No square has more than 81 dark pixels: with this minimum nothing reads as filled, and
    // the next tick already reads with it.
    minimum->setValue(81);
    m_win->scanTick();
    QCOMPARE(results(QStringLiteral("KTT25")), 0);
    // Closing posts the record, so it is back in Browse with 81.
    button("btnAyarKapat")->click();
    QVERIFY(!panel->isVisible());
    QCOMPARE(ayar.state(), Table::State::Browse);
    QCOMPARE(ayar.asInteger("MinOkuma"), 81);
    minimum->setValue(10); // hidden panel: no longer bound to the record
    QCOMPARE(ayar.asInteger("MinOkuma"), 81);
}

void TestKTTOkuFrm::refreshingDevicesKeepsTheRunningSession() {
    selectExam(QStringLiteral("KTT25"));
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}}});
    auto* devices = m_win->findChild<QComboBox*>(QStringLiteral("cbDevices"));
    // Refreshing rebuilds the device list and keeps the folder entry last and selected, with
    // camera and scan still on.
    m_win->refreshDevices();
    QVERIFY(m_win->isCameraOn());
    QVERIFY(m_win->isScanning());
    QCOMPARE(devices->currentText(), TKTTOkuFrm::folderEntryText());
    QCOMPARE(devices->itemText(devices->count() - 1), TKTTOkuFrm::folderEntryText());
    m_win->scanTick();
    QCOMPARE(results(QStringLiteral("KTT25")), 1);
    // Camera off stops everything.
    button("btnKamera")->click();
    QVERIFY(!m_win->isCameraOn());
    QVERIFY(!m_win->isScanning());
    QCOMPARE(button("btnTarama")->text(), QStringLiteral("Başla"));
}

// BOS has all four keys empty. Choosing it shows the no-key warning, and starting counts a second
// information message. The sheet is still stored, with SS 0 and an empty Kontrol.
void TestKTTOkuFrm::examWithoutKeyWarnsAndScanningGoesOn() {
    addExam(*m_dm, kLesson, QStringLiteral("BOS"), QString());
    choose(m_win->findChild<QComboBox*>(QStringLiteral("cbDers")), kLesson);
    choose(m_win->findChild<QComboBox*>(QStringLiteral("cbSinav")), QStringLiteral("BOS "));
    const QString noKey = QStringLiteral("Seçilen Sınava Ait Cevap Anahtarı Girilmemiş.! LÜTFEN "
                                         "ÖNCELİKLE CEVAP ANAHTARINI GİRİNİZ.!");
    QCOMPARE(m_dialogs->lastMessage(), noKey);
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}}});
    QCOMPARE(m_dialogs->count(ScriptedDialogService::Kind::Information), 2);
    m_win->scanTick();
    QCOMPARE(results(QStringLiteral("BOS")), 1);
    QCOMPARE(m_dm->TSnvSonuc()->asInteger("SS"), 0);
    QCOMPARE(m_dm->TSnvSonuc()->asString("Kontrol"), QString());
}

void TestKTTOkuFrm::activationListsNewExamsAndKeepsTheChoice() {
    selectExam(QStringLiteral("KTT25"));
    auto* exams = m_win->findChild<QComboBox*>(QStringLiteral("cbSinav"));
    const int before = exams->count();
    // No window is active while the other window adds an exam and moves the shared cursor to its
    // first row.
    QApplication::setActiveWindow(nullptr);
    // Meanwhile the definitions window adds an exam and browses another one.
    addExam(*m_dm, kLesson, QStringLiteral("YENI"), kKey25A);
    Table& table = *m_dm->TSnvTanim();
    table.first();
    const int row = table.recNo();
    // Activation refreshes cbSinav with the new exam, keeps KTT25 chosen and leaves the cursor's
    // record number where the other window put it.
    QApplication::setActiveWindow(m_win);
    QTRY_COMPARE(exams->count(), before + 1);
    QVERIFY(exams->currentText().startsWith(QStringLiteral("KTT25 ")));
    QCOMPARE(table.recNo(), row);
}

// Four files: a stored sheet, an unknown number, a file that is not an image and a blank white
// page. Each tick reads one and states the result in lblDurum.
void TestKTTOkuFrm::folderNamesEverySheetNotStoredAndSumsUp() {
    selectExam(QStringLiteral("KTT25"));
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}},
                 {SheetRenderer::Sheet::Ktt25, {77, QLatin1Char('A'), kKey25A}}},
                [](const QString& folder) {
                    QFile bad(folder + QStringLiteral("/003.png"));
                    QVERIFY(bad.open(QIODevice::WriteOnly));
                    bad.write("no picture in here");
                    bad.close();
                    QImage blank(640, 480, QImage::Format_RGB32);
                    blank.fill(Qt::white);
                    QVERIFY(blank.save(folder + QStringLiteral("/004.png")));
                });
    const QRegularExpression elapsed(QStringLiteral("^\\d+:\\d+\\.\\d+$"));
    const QStringList lines = {QStringLiteral("001.png: kaydedildi"),
                               QStringLiteral("002.png: kaydedilmedi: 77 Nolu Öğrenci Bulunamadı"),
                               QStringLiteral("003.png: okunamadı: resim dosyası açılamadı"),
                               QStringLiteral("004.png: okunamadı: form bulunamadı")};
    for (const QString& line : lines) {
        QVERIFY2(m_win->isScanning(), qPrintable(line));
        // The title is reset before each tick, so a match proves that this tick wrote its elapsed
        // time. 003.png, which could not be opened, is not required to.
        m_win->setWindowTitle(QStringLiteral("önceki"));
        m_win->scanTick();
        QCOMPARE(label("lblDurum")->text(), line);
        // Every tick with a picture shows its time, a sheet stored or not.
        if (!line.startsWith(QStringLiteral("003")))
            QVERIFY2(elapsed.match(m_win->windowTitle()).hasMatch(), qPrintable(line));
    }
    // Only 42 was stored.
    QCOMPARE(results(QStringLiteral("KTT25")), 1);
    // The last picture ends the scan and the summary names the three not stored.
    QVERIFY(!m_win->isScanning());
    // The summary dialog lists the three sheets not stored, in reading order.
    auto* summary = m_win->findChild<FolderSummaryDialog*>(QStringLiteral("dlgKlasorOzeti"));
    QVERIFY(summary);
    QVERIFY(summary->isVisible());
    QCOMPARE(summary->summary()->text(),
             QStringLiteral("Klasördeki son form okundu. 4 form okundu: 1 kaydedildi, 3 "
                            "kaydedilmedi."));
    QCOMPARE(summary->list()->count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(summary->list()->item(i)->text(), lines.at(i + 1));
    // A refused file opens in the painted sheet view.
    label("imgSonuc")->clear();
    summary->list()->setCurrentRow(0);
    summary->findChild<QPushButton*>(QStringLiteral("btnFormuGoster"))->click();
    QVERIFY(!label("imgSonuc")->pixmap().isNull());
    QCOMPARE(label("lblDurum")->text(), lines.at(1));
    summary->list()->setCurrentRow(1);
    summary->findChild<QPushButton*>(QStringLiteral("btnFormuGoster"))->click();
    QCOMPARE(label("imgSonuc")->text(), QStringLiteral("Resim açılamadı"));
    QCOMPARE(label("lblDurum")->text(), lines.at(2));
    const QString shots = qEnvironmentVariable("PELMORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        summary->list()->setCurrentRow(0);
        summary->findChild<QPushButton*>(QStringLiteral("btnFormuGoster"))->click();
        QVERIFY(QTest::qWaitForWindowExposed(summary));
        if (QScreen* screen = m_win->screen())
            screen->grabWindow(0).save(shots + QStringLiteral("/KTTOkuFrm-folder.png"));
    }
    // Starting again reads the folder again from its first picture.
    button("btnTarama")->click();
    QVERIFY(m_win->isScanning());
    m_win->scanTick();
    QCOMPARE(label("lblDurum")->text(), lines.at(0));
}

// Two stored results, one with a wrong first answer. The row of 42 is found by column 0 because
// the row order is not assumed. A click on any of its cells shows that result, and the arrow key
// moves to the other row.
void TestKTTOkuFrm::pickingAResultRowShowsIt() {
    selectExam(QStringLiteral("KTT25"));
    QString answers = kKey25A;
    answers[0] = QLatin1Char('E'); // Mehmet has the first question wrong
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}},
                 {SheetRenderer::Sheet::Ktt25, {43, QLatin1Char('A'), answers}}});
    m_win->scanTick();
    m_win->scanTick();
    QCOMPARE(label("lblAdSoyad")->text(), QStringLiteral("Mehmet Öztürk"));
    auto* grid = m_win->findChild<QTableView*>(QStringLiteral("gridSonuc"));
    // The booklet each result was scored with has its column.
    QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("KT"));
    int row42 = -1;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 0).data().toInt() == 42)
            row42 = r;
    QVERIFY(row42 >= 0);
    const QModelIndex cell = grid->model()->index(row42, 4);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QCOMPARE(label("lblAdSoyad")->text(), QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(label("lblNo")->text(), QStringLiteral("42"));
    QCOMPARE(label("lblSinif")->text(), QStringLiteral("10-A"));
    QCOMPARE(label("lblKitapcik")->text(), QStringLiteral("A Kitapçığı S.No:"));
    QCOMPARE(label("lblCevap")->text(), kKey25A);
    QCOMPARE(label("lblKontrol")->text(), QString(25, QLatin1Char('D')));
    QCOMPARE(label("lblD")->text(), QStringLiteral("25"));
    QCOMPARE(label("lblY")->text(), QStringLiteral("0"));
    // Puan 100 with the Turkish comma: 25 right of 25 with MaxPuan 100.
    QCOMPARE(label("lblPuan")->text(), QStringLiteral("100,00"));
    // Two plays from the two stored sheets; showing a row adds none.
    QVERIFY(m_player.played.size() == 2); // looking at a row plays nothing
    // The arrow key moves to the other row and shows it.
    QApplication::setActiveWindow(m_win);
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, row42 == 0 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(label("lblAdSoyad")->text(), QStringLiteral("Mehmet Öztürk"));
    // The wrong answer appears in lower case in lblCevap, as it is stored in Cevap.
    QCOMPARE(label("lblCevap")->text().at(0), QLatin1Char('e'));
    QCOMPARE(label("lblY")->text(), QStringLiteral("1"));
}

// No activation is needed: QTRY waits while the window stays in front. FIZ1 belongs to Fizik and
// must not be listed, so the count grows by 2 only with YENI2.
void TestKTTOkuFrm::aNewExamAppearsWithoutChoosingAgain() {
    selectExam(QStringLiteral("KTT25"));
    auto* exams = m_win->findChild<QComboBox*>(QStringLiteral("cbSinav"));
    const int before = exams->count();
    // Defined in the definitions window while this one stays in front.
    addExam(*m_dm, kLesson, QStringLiteral("YENI"), kKey25A);
    QTRY_COMPARE(exams->count(), before + 1);
    QVERIFY(exams->currentText().startsWith(QStringLiteral("KTT25 ")));
    // Another lesson's exam is not listed under this lesson; the one after it is.
    addExam(*m_dm, QStringLiteral("Fizik"), QStringLiteral("FIZ1"), kKey25A);
    addExam(*m_dm, kLesson, QStringLiteral("YENI2"), kKey25A);
    QTRY_COMPARE(exams->count(), before + 2);
    QCOMPARE(exams->findText(QStringLiteral("FIZ1"), Qt::MatchStartsWith), -1);
}

void TestKTTOkuFrm::aLongExamNameKeepsTheLayout() {
    selectExam(QStringLiteral("KTT25"));
    addExam(*m_dm, kLesson, QStringLiteral("UZUN"), kKey25A);
    Table& t = *m_dm->TSnvTanim();
    QVERIFY(t.locate(QStringLiteral("Ders;SinavKd"), {kLesson, QStringLiteral("UZUN")}));
    t.edit();
    t.setValue(QStringLiteral("SinavAdi"),
               QStringLiteral("BİRİNCİ DÖNEM İKİNCİ ORTAK YAZILI SINAVI TELAFİ UZUN ADI"));
    t.post();
    auto* exams = m_win->findChild<QComboBox*>(QStringLiteral("cbSinav"));
    QTRY_VERIFY(exams->findText(QStringLiteral("UZUN"), Qt::MatchStartsWith) >= 0);
    // Rectangles relative to the window, taken after processEvents so that pending layout changes
    // are applied, before and after the long-named exam is chosen.
    auto place = [this](const char* name) {
        auto* w = m_win->findChild<QWidget*>(QLatin1String(name));
        return QRect(w->mapTo(m_win, QPoint(0, 0)), w->size());
    };
    QApplication::processEvents();
    const QRect sheet = place("imgSonuc");
    const QRect grid = place("gridSonuc");
    const QRect box = place("cbSinav");
    choose(exams, QStringLiteral("UZUN"));
    QApplication::processEvents();
    QCOMPARE(place("imgSonuc"), sheet);
    QCOMPARE(place("gridSonuc"), grid);
    QCOMPARE(place("cbSinav"), box);
    // The open list still shows the whole name.
    QVERIFY(exams->view()->minimumWidth() >=
            exams->fontMetrics().horizontalAdvance(exams->currentText()));
}

// An exam HER is added under every lesson in TDersler, with one sheet per lesson in the folder.
// Each lesson is chosen in turn and one tick reads the next sheet. The stored row is counted by
// the whole lesson name as a bound parameter.
void TestKTTOkuFrm::everyBuiltInLessonIsReadUnderItsWholeName() {
    // Every lesson delivered with the program, the long ones ("Din Kültürü ve Ahlak Bilgisi")
    // included: its exam is listed under it, read, stored and found again under it.
    QStringList lessons;
    Table& dersler = *m_dm->TDersler();
    for (dersler.first(); !dersler.eof(); dersler.next())
        lessons << dersler.asString(QStringLiteral("DersAdi"));
    QVERIFY(lessons.size() >= 30);
    for (const QString& lesson : lessons)
        addExam(*m_dm, lesson, QStringLiteral("HER"), kKey25A);
    QList<QPair<SheetRenderer::Sheet, Marks>> sheets;
    for (int i = 0; i < lessons.size(); ++i)
        sheets.append({SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), kKey25A}});
    auto* ders = m_win->findChild<QComboBox*>(QStringLiteral("cbDers"));
    auto* sinav = m_win->findChild<QComboBox*>(QStringLiteral("cbSinav"));
    // Listed in Turkish alphabetical order, as the definitions window lists them.
    QStringList listed;
    // Index 0 of cbDers is skipped; the compared list starts at the first lesson.
    for (int i = 1; i < ders->count(); ++i)
        listed << ders->itemText(i);
    QCOMPARE(listed, KttLessons::names(*m_dm));
    QVERIFY(listed.indexOf(QStringLiteral("Coğrafya")) <
            listed.indexOf(QStringLiteral("Çağdaş Türk ve Dünya Tarihi")));
    QVERIFY(listed.indexOf(QStringLiteral("Çağdaş Türk ve Dünya Tarihi")) <
            listed.indexOf(QStringLiteral("Demokrasi ve İnsan Hakları")));
    choose(ders, kLesson);
    choose(sinav, QStringLiteral("HER "));
    startFolder(sheets);
    for (const QString& lesson : lessons) {
        const int at = ders->findText(lesson);
        QVERIFY2(at > 0, qPrintable(lesson));
        ders->setCurrentIndex(at);
        emit ders->activated(at);
        // The empty entry and the lesson's exam (and the two that init() gave Matematik).
        QCOMPARE(sinav->count(), lesson == kLesson ? 4 : 2);
        choose(sinav, QStringLiteral("HER "));
        m_win->scanTick();
        QVERIFY2(m_win->lastResult().status == KttStoreResult::Status::Stored, qPrintable(lesson));
        QCOMPARE(m_dm->database()
                     ->scalar(QStringLiteral("Select count(*) From SnvSonuc Where Ders = ? And "
                                             "SinavKd = 'HER'"),
                              {lesson})
                     .toInt(),
                 1);
        // The grid shows the single result of the chosen lesson and exam.
        QCOMPARE(m_win->findChild<QTableView*>(QStringLiteral("gridSonuc"))->model()->rowCount(),
                 1);
    }
}

// Three identical sheets, one for each change. Each round chooses KTT25 again, reads a sheet
// showing Ayşe, then changes the exam, the branch or the lesson. The shown fields must then be
// empty, with Y and N at 0.
void TestKTTOkuFrm::anotherChoiceClearsTheStudentShown() {
    selectExam(QStringLiteral("KTT25"));
    QString answers = kKey25A;
    // A wrong first answer makes Y 1 and N = 24 - 1/4 = 23.75, so the reset of both to 0 is
    // visible.
    answers[0] = QLatin1Char('E');
    startFolder({{SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), answers}},
                 {SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), answers}},
                 {SheetRenderer::Sheet::Ktt25, {42, QLatin1Char('A'), answers}}});
    const auto shown = [this] {
        return QStringList{label("lblAdSoyad")->text(), label("lblNo")->text(),
                           label("lblCevap")->text(), label("lblY")->text(), label("lblN")->text()};
    };
    const QStringList empty = {QString(), QString(), QString(), QStringLiteral("0"),
                               QStringLiteral("0")};
    auto* ders = m_win->findChild<QComboBox*>(QStringLiteral("cbDers"));
    auto* sinav = m_win->findChild<QComboBox*>(QStringLiteral("cbSinav"));
    auto* sube = m_win->findChild<QComboBox*>(QStringLiteral("cbSube"));
    const QList<std::function<void()>> choices = {
        [&] { choose(sinav, QStringLiteral("KTT100 ")); },
        [&] { choose(sube, QStringLiteral("A ")); },
        [&] { choose(ders, QStringLiteral("Fizik")); },
    };
    for (const auto& change : choices) {
        selectExam(QStringLiteral("KTT25"));
        m_win->scanTick();
        QCOMPARE(label("lblAdSoyad")->text(), QStringLiteral("Ayşe Yılmaz"));
        change();
        QCOMPARE(shown(), empty);
        QVERIFY(label("imgDurum")->pixmap().isNull()); // no band picture of the old result
    }
}

QTEST_MAIN(TestKTTOkuFrm)
#include "tst_KTTOkuFrm.moc"
