/*
 * Drives the results-grid action and the sheet picture dialog against a fresh temporary data
 * module for each test. Some tests fill a results table and trigger the attached action. Others
 * build the dialog directly from entries of session number, read time and JPEG bytes. They then
 * check the caption, the shown image, the zoomed pixmap, the session combo box, and what save and
 * print produce. Messages and file names pass through a ScriptedDialogService, so a test can read
 * back what was shown and queue what a file dialog returns.
 */
#include "QtWarningGuard.h"
#include "ScriptedDialogService.h"
#include "SheetPictureAction.h"
#include "SheetPictureDialog.h"
#include "SheetPictureStore.h"
#include "TDM.h"
#include "Table.h"
#include "TableModel.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Encodes a plain grey image of the requested size as JPEG bytes in memory, so tests can compare
// decoded sizes and, after saving, exact bytes.
QByteArray jpegOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::lightGray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Returns the first visible SheetPictureDialog among top-level widgets, or null when the action
// showed a message instead of opening one.
SheetPictureDialog* openDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<SheetPictureDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

// "Formu Göster" on a results grid and the picture dialog it opens.
class TestSheetPictureDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void chosenRowOpensItsPictureWithNameExamTimeAndScore_data();
    void chosenRowOpensItsPictureWithNameExamTimeAndScore();
    void aResultWithoutAPictureIsSaidSo();
    void zoomShowsThePicturesOwnPixelsAtOneHundredPercent();
    void yksShowsTheSheetOfEitherSession();
    void saveWritesTheKeptJpegAndPrintPaintsAPage();

private:
    void addResult(Table& results, const QString& family, int no, const QVariant& score);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    QDateTime m_readAt = QDateTime(QDate(2026, 11, 20), QTime(10, 42, 7));
};

// Each test gets its own temporary folder and a data module rooted in its Data subfolder, and the
// test fails at once if the module reports a startup error.
void TestSheetPictureDialog::init() {
    failOnUnexpectedQtWarnings();
    m_dir = std::make_unique<QTemporaryDir>();
    m_dm = std::make_unique<TDM>(m_dir->filePath(QStringLiteral("Data")));
    QVERIFY(m_dm->startupError().isEmpty());
}

// Dialogs opened by the action are top-level widgets owned by nothing in the test, so they are
// deleted here first, then the data module, then the folder it writes into.
void TestSheetPictureDialog::cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<SheetPictureDialog*>(w))
            delete w;
    m_dm.reset();
    m_dir.reset();
}

// Appends and posts one result row whose column names depend on the family: KTT uses SinavAd, Ad,
// Ders and Puan, while the others use Sinavad, AD and Sinif, with the score in YGS1 for YGS and in
// TYT for any other family, so family YGS with 87.5 sets YGS1 to 87.5.
void TestSheetPictureDialog::addResult(Table& results, const QString& family, int no,
                                       const QVariant& score) {
    const bool ktt = family == QLatin1String("KTT");
    results.append();
    results.setValue(QStringLiteral("SinavKd"), QStringLiteral("D1"));
    results.setValue(ktt ? QStringLiteral("SinavAd") : QStringLiteral("Sinavad"),
                     QStringLiteral("1. Deneme"));
    results.setValue(QStringLiteral("OgrNo"), no);
    results.setValue(ktt ? QStringLiteral("Ad") : QStringLiteral("AD"), QStringLiteral("Ayşe"));
    results.setValue(QStringLiteral("Soyad"), QStringLiteral("Yılmaz"));
    if (ktt)
        results.setValue(QStringLiteral("Ders"), QStringLiteral("FİZİK"));
    else
        results.setValue(QStringLiteral("Sinif"), 12);
    results.setValue(family == QLatin1String("KTT")   ? QStringLiteral("Puan")
                     : family == QLatin1String("YGS") ? QStringLiteral("YGS1")
                                                      : QStringLiteral("TYT"),
                     score);
    results.post();
}

// Each row pairs a family with its result table and the score text the caption must contain, where
// 87.5 is expected written as 87,50.
void TestSheetPictureDialog::chosenRowOpensItsPictureWithNameExamTimeAndScore_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("score");
    QTest::newRow("KTT") << "KTT"
                         << "SnvSonuc"
                         << "Puan: 87,50";
    QTest::newRow("YGS") << "YGS"
                         << "YGSSONUC"
                         << "YGS1: 87,50";
    QTest::newRow("YKS") << "YKS"
                         << "YKSSONUC"
                         << "TYT: 87,50";
}

void TestSheetPictureDialog::chosenRowOpensItsPictureWithNameExamTimeAndScore() {
    QFETCH(QString, family);
    QFETCH(QString, table);
    QFETCH(QString, score);
    ScriptedDialogService dialogs;
    Table& results = *m_dm->table(table);
    // Row 41 with a null score is added before row 42, so the test depends on the located row
    // rather than whichever row is current after posting.
    addResult(results, family, 41, QVariant());
    addResult(results, family, 42, 87.5);
    const QByteArray jpeg = jpegOf(300, 420);
    // The key is built through a getter that reads fields of the table's current row, so the kept
    // picture is filed under that result's identity.
    SheetPictureStore::Key key = SheetPictureStore::resultKey(
        family, [&results](const QString& f) { return results.value(f); });
    m_dm->pictures()->keep(key, jpeg, m_readAt);

    QTableView grid;
    TableModel model(&results);
    grid.setModel(&model);
    // currentResult lets the action read whichever row is current when it fires, so locating row
    // 42 before triggering decides which picture opens.
    QAction* action = SheetPictureAction::attach(
        &grid, *m_dm, SheetPictureAction::currentResult(&results, family));
    QCOMPARE(action->text(), QStringLiteral("Formu Göster"));
    QVERIFY(grid.actions().contains(action));
    QVERIFY(results.locate(QStringLiteral("OgrNo"), {42}));
    action->trigger();

    SheetPictureDialog* dialog = openDialog();
    QVERIFY(dialog);
    // When a picture exists, no message box may appear.
    QVERIFY(dialogs.shown().isEmpty());
    const QString caption = dialog->caption();
    QVERIFY2(caption.contains(QStringLiteral("Ayşe Yılmaz")), qPrintable(caption));
    QVERIFY2(caption.contains(QStringLiteral("1. Deneme")), qPrintable(caption));
    QVERIFY2(caption.contains(QStringLiteral("20.11.2026 10:42:07")), qPrintable(caption));
    QVERIFY2(caption.contains(score), qPrintable(caption));
    // The kept 300 by 420 JPEG is shown at its own size, and one kept picture gives one session.
    QCOMPARE(dialog->currentImage().size(), QSize(300, 420));
    QCOMPARE(dialog->pictureCount(), 1);
}

void TestSheetPictureDialog::aResultWithoutAPictureIsSaidSo() {
    ScriptedDialogService dialogs;
    Table& results = *m_dm->TSnvSonuc();
    addResult(results, QStringLiteral("KTT"), 42, 50);
    QTableView grid;
    QAction* action = SheetPictureAction::attach(
        &grid, *m_dm, SheetPictureAction::currentResult(&results, QStringLiteral("KTT")));
    action->trigger();
    // With no kept picture, no dialog opens and exactly one information message with noPictureText
    // is shown.
    QVERIFY(!openDialog());
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Information), 1);
    QCOMPARE(dialogs.lastMessage(), SheetPictureAction::noPictureText());
    // An empty grid has no row to show: the operator is told to choose one.
    results.setFilter(QStringLiteral("OgrNo = 1"));
    results.setFiltered(true);
    // Clearing the recorded messages makes the count of one below refer only to the second
    // trigger.
    dialogs.clearShown();
    action->trigger();
    QVERIFY(!openDialog());
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Information), 1);
    QCOMPARE(dialogs.lastMessage(), SheetPictureAction::noRowText());
}

void TestSheetPictureDialog::zoomShowsThePicturesOwnPixelsAtOneHundredPercent() {
    // The dialog is built from a caption and a list of entries, each holding a session number, a
    // read time and JPEG bytes.
    SheetPictureDialog dialog(QStringLiteral("başlık"), {{1, m_readAt, jpegOf(200, 280)}});
    dialog.show();
    auto* view = dialog.findChild<QLabel*>(QStringLiteral("imgForm"));
    QVERIFY(view);
    // At zoom 1.0 one image pixel is one label pixel, 200 by 280, and at 2.0 both sides double to
    // 400 by 560.
    dialog.setZoom(1.0);
    QCOMPARE(view->pixmap().size(), QSize(200, 280));
    dialog.zoomIn();
    QVERIFY(view->pixmap().width() > 200);
    dialog.setZoom(2.0);
    QCOMPARE(view->pixmap().size(), QSize(400, 560));
    dialog.setZoom(100); // held at the largest zoom
    // A zoom of 100 is clamped to at most 6.0.
    QVERIFY(dialog.zoom() <= 6.0);
    dialog.fitToWindow();
    // Fitting to the window keeps the pixmap no taller than the dialog.
    QVERIFY(view->pixmap().height() <= dialog.height());
}

void TestSheetPictureDialog::yksShowsTheSheetOfEitherSession() {
    // Two entries give two combo items labelled by session number.
    SheetPictureDialog dialog(
        QStringLiteral("başlık"),
        {{1, m_readAt, jpegOf(200, 100)}, {2, m_readAt.addDays(1), jpegOf(220, 110)}});
    auto* sessions = dialog.findChild<QComboBox*>(QStringLiteral("cbOturum"));
    QVERIFY(sessions);
    QCOMPARE(sessions->count(), 2);
    QCOMPARE(sessions->itemText(1), QStringLiteral("2. Oturum"));
    // The first session's 200-wide image shows initially, and choosing index 1 shows the 220-wide
    // image and puts its read time, one day later, into the caption.
    QCOMPARE(dialog.currentImage().width(), 200);
    sessions->setCurrentIndex(1);
    QCOMPARE(dialog.currentImage().width(), 220);
    QVERIFY(dialog.caption().contains(QStringLiteral("21.11.2026")));
}

void TestSheetPictureDialog::saveWritesTheKeptJpegAndPrintPaintsAPage() {
    ScriptedDialogService dialogs;
    const QByteArray jpeg = jpegOf(200, 280);
    SheetPictureDialog dialog(QStringLiteral("Ayşe Yılmaz"), {{1, m_readAt, jpeg}});
    // An empty file name from the file dialog counts as cancelled, so save returns false.
    dialogs.queueFileName(QString()); // cancelled
    QVERIFY(!dialog.save());
    const QString path = m_dir->filePath(QStringLiteral("form.jpg"));
    dialogs.queueFileName(path);
    QVERIFY(dialog.save());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The written file must equal the kept JPEG bytes exactly, not a new encoding of the shown
    // image.
    QCOMPARE(saved.readAll(), jpeg);
    // A folder that is not there: said with the reason, and nothing is left behind.
    const QString nowhere = m_dir->filePath(QStringLiteral("yok/form.jpg"));
    dialogs.queueFileName(nowhere);
    QVERIFY(!dialog.save());
    // Exactly one error is counted because the cancelled save and the successful save showed none.
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 1);
    QVERIFY(dialogs.lastMessage().startsWith(QStringLiteral("Dosya yazılamadı: ")));
    QVERIFY(!QFile::exists(nowhere));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_dir->filePath(QStringLiteral("form.pdf"));
    printer.setOutputFileName(pdf);
    // Printing goes to a PDF file, whose size is checked as evidence that a page with the image
    // was painted rather than left empty.
    dialog.printTo(printer);
    QVERIFY(QFileInfo(pdf).size() > 1000);
}

QTEST_MAIN(TestSheetPictureDialog)
#include "tst_SheetPictureDialog.moc"
