// The KTT reading window while another station holds the database's write lock: the tick says
// so in the status line and keeps scanning, and the sheet is stored once the lock is free.

#include "Database.h"
#include "KTTOkuFrm.h"
#include "KttTestData.h"
#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace ktttest;

// Each test gets a fresh temporary data folder, database, dialog service and reading window from
// init, and cleanup removes them all again.
class TestKttReadingBusy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void busyDatabaseIsALineInTheStatusBarNotABox();

private:
    void choose(const char* box, const QString& textStart);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    // QPointer becomes null once the window is destroyed, and cleanup waits for that before it
    // frees the database the window was built on.
    QPointer<TKTTOkuFrm> m_win;
};

void TestKttReadingBusy::init() {
    failOnUnexpectedQtWarnings();
    m_dir = std::make_unique<QTemporaryDir>();
    m_dm = std::make_unique<TDM>(m_dir->path() + QStringLiteral("/Data"));
    QVERIFY2(m_dm->startupError().isEmpty(), qPrintable(m_dm->startupError()));
    // Student 42 is the number the scanned sheet carries later, so the stored result has a student
    // to match.
    addStudent(*m_dm, {42, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("Ayşe"),
                       QStringLiteral("Yılmaz")});
    // The exam's key is the same 25 letters the sheet is filled with.
    addExam(*m_dm, QStringLiteral("Matematik"), QStringLiteral("KTT25"),
            QStringLiteral("ABCDEABCDEABCDEABCDEABCDE"));
    setSettings(*m_dm, false);
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_win = new TKTTOkuFrm(*m_dm);
    m_win->setProgramDir(m_dir->path());
    m_win->show();
}

void TestKttReadingBusy::cleanup() {
    if (m_win)
        m_win->close();
    // The window must be gone before the database it holds a reference to is reset in the next
    // step.
    QTRY_VERIFY(m_win.isNull());
    m_dialogs.reset();
    m_dm.reset();
    m_dir.reset();
}

// Selects the first item whose text starts with textStart, or item 0 when textStart is empty, then
// fires activated as a user's pick would.
void TestKttReadingBusy::choose(const char* name, const QString& textStart) {
    auto* box = m_win->findChild<QComboBox*>(QLatin1String(name));
    QVERIFY(box);
    // An empty prefix starts at 0, so the loop is skipped; otherwise -1 keeps the loop running
    // until a match.
    int index = textStart.isEmpty() ? 0 : -1;
    for (int i = 0; i < box->count() && index < 0; ++i)
        if (box->itemText(i).startsWith(textStart))
            index = i;
    QVERIFY2(index >= 0, qPrintable(textStart));
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, and the window's handlers react to activated.
    emit box->activated(index);
}

void TestKttReadingBusy::busyDatabaseIsALineInTheStatusBarNotABox() {
    choose("cbDers", QStringLiteral("Matematik"));
    choose("cbSinav", QStringLiteral("KTT25 "));
    const QString folder = m_dir->path() + QStringLiteral("/forms");
    QVERIFY(QDir().mkpath(folder));
    writeSheet(folder, QStringLiteral("001.png"), SheetRenderer::Sheet::Ktt25,
               {42, QLatin1Char('A'), QStringLiteral("ABCDEABCDEABCDEABCDEABCDE")});
    choose("cbDevices", TKTTOkuFrm::folderEntryText());
    // Answers the window's folder prompt with the folder that holds the written sheet.
    m_dialogs->queueFileName(folder);
    m_win->findChild<QPushButton*>(QStringLiteral("btnTarama"))->click();
    QVERIFY(m_win->isScanning());
    auto* status = m_win->findChild<QLabel*>(QStringLiteral("lblDurum"));
    QVERIFY(status);
    // Only dialogs shown from here on count in the checks below.
    m_dialogs->clearShown();

    // Another station in the middle of its write.
    auto other = std::make_unique<Database>();
    other->open(m_dm->dataDir());
    other->transaction();
    // Two ticks show that a busy tick leaves the window scanning and can repeat without raising a
    // box.
    m_win->scanTick();
    m_win->scanTick();
    QCOMPARE(status->text(), QStringLiteral("Veritabanı meşgul, tekrar deneniyor…"));
    QVERIFY(m_win->isScanning());
    QVERIFY(m_dialogs->shown().isEmpty());
    // Nothing is written while the other connection holds the lock.
    QCOMPARE(m_dm->database()->scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc")).toInt(), 0);

    other->commit();
    // Closing the other connection frees the lock before the next tick.
    other.reset();
    m_win->scanTick(); // the sheet is still under the camera
    QCOMPARE(m_win->lastResult().status, KttStoreResult::Status::Stored);
    QVERIFY(m_win->lastResult().appended);
    QCOMPARE(m_dm->database()->scalar(QStringLiteral("SELECT COUNT(*) FROM SnvSonuc")).toInt(), 1);
    QVERIFY(status->text() != QStringLiteral("Veritabanı meşgul, tekrar deneniyor…"));
    QVERIFY(m_dialogs->shown().isEmpty());
}

QTEST_MAIN(TestKttReadingBusy)
#include "tst_KttReadingBusy.moc"
