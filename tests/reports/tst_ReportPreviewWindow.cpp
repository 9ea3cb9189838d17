#include "FakePreviewDocument.h"
#include "PreviewPageView.h"
#include "PrintPlan.h"
#include "PrinterDialogs.h"
#include "QtWarningGuard.h"
#include "ReportDataRegistry.h"
#include "ReportModuleWindows.h"
#include "ReportPreviewWindow.h"
#include "SampleReport.h"
#include "ScriptedDialogService.h"
#include "SpreadsheetReader.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The printer dialog answered by the test: prints into a PDF file with the range and
// copies the test chose.
class ScriptedPrinterDialogs : public PrinterDialogs {
public:
    ScriptedPrinterDialogs() { PrinterDialogs::setInstance(this); }
    ~ScriptedPrinterDialogs() override { PrinterDialogs::setInstance(nullptr); }

    bool choosePrinter(QPrinter& printer, int pageCount, QWidget*) override {
        ++shown;
        offeredPages = pageCount;
        if (!accept)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        printer.setCopyCount(copies);
        return true;
    }
    bool pageSetup(QPrinter& printer, QWidget*) override {
        ++shown;
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    }

    bool accept = true;
    QString outputFile;
    int from = 0, to = 0, copies = 1;
    int shown = 0;
    int offeredPages = 0;
};

QVector<QStringList> sampleText() {
    return {
        {QStringLiteral("GENEL DERECE LİSTESİ"), QStringLiteral("1  Ayşe Yılmaz  85,00")},
        {QStringLiteral("2  Işık Demir  70,00"), QStringLiteral("3  İsmail Kaya  65,00")},
        {QStringLiteral("4  Can Öztürk  60,00")},
        {QStringLiteral("Katılım 4 Öğrenci"), QStringLiteral("Ortalamalar : 70,00")},
    };
}

int pdfPageCount(const QString& file) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    if (!info.waitForFinished(20000))
        return -1;
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

class TestReportPreviewWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnUnexpectedQtWarnings(); }

    void navigationMovesThroughThePages();
    void onlyPagesInSightArePainted();
    void zoomModesAndPercent();
    void findWalksThroughMatchesAcrossPages();
    void findReportsATextThatIsNotThere();
    void printPlanPagesAndCopies_data();
    void printPlanPagesAndCopies();
    void printWritesTheChosenRange();
    void cancelledPrinterDialogPrintsNothing();
    void pageSetupKeepsItsChangeForPrinting();
    void exportWritesPdfAndPictures();
    void exportOfAKindTheReportLacksShowsItsError();
    void sampleReportPreviewsFindsAndExports();

private:
    std::unique_ptr<ReportPreviewWindow> open(QVector<QStringList> pages = sampleText()) {
        auto w = std::make_unique<ReportPreviewWindow>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        auto doc = std::make_unique<FakePreviewDocument>(pages);
        m_doc = doc.get();
        w->setDocument(std::move(doc), QStringLiteral("Liste"));
        w->resize(1000, 700);
        w->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(w.get());
        return w;
    }
    static void trigger(QWidget* w, const char* action) {
        auto* a = w->findChild<QAction*>(QLatin1String(action));
        QVERIFY2(a, action);
        a->trigger();
    }

    FakePreviewDocument* m_doc = nullptr;
};

void TestReportPreviewWindow::navigationMovesThroughThePages() {
    auto w = open();
    auto* pageBox = w->findChild<QSpinBox*>(QStringLiteral("pageBox"));
    QCOMPARE(w->pageCount(), 4);
    QCOMPARE(w->currentPage(), 0);
    QCOMPARE(pageBox->value(), 1);
    QVERIFY(!w->findChild<QAction*>(QStringLiteral("actPrevious"))->isEnabled());

    trigger(w.get(), "actNext");
    QCOMPARE(w->currentPage(), 1);
    QCOMPARE(pageBox->value(), 2);
    trigger(w.get(), "actLast");
    QCOMPARE(w->currentPage(), 3);
    QVERIFY(!w->findChild<QAction*>(QStringLiteral("actNext"))->isEnabled());
    trigger(w.get(), "actPrevious");
    QCOMPARE(w->currentPage(), 2);
    trigger(w.get(), "actFirst");
    QCOMPARE(w->currentPage(), 0);

    // Typing a page number goes there; a number past the end stops at the last page.
    pageBox->setValue(3);
    QCOMPARE(w->currentPage(), 2);
    w->goToPage(99);
    QCOMPARE(w->currentPage(), 3);
    // The page list follows, and choosing in the list moves the view.
    QCOMPARE(w->pageList()->currentIndex().row(), 3);
    w->pageList()->setCurrentIndex(w->pageList()->model()->index(1, 0));
    QCOMPARE(w->currentPage(), 1);
    QCOMPARE(pageBox->value(), 2);
    // Page keys in the page view.
    QTest::keyClick(w->pageView(), Qt::Key_PageDown);
    QCOMPARE(w->currentPage(), 2);
}

void TestReportPreviewWindow::onlyPagesInSightArePainted() {
    QVector<QStringList> many;
    for (int i = 0; i < 300; ++i)
        many.append({QStringLiteral("Satır %1").arg(i + 1)});
    auto w = open(many);
    w->pageView()->setZoomPercent(100);
    QCoreApplication::processEvents();
    w->pageView()->viewport()->repaint();
    QCOMPARE(w->pageCount(), 300);
    QVERIFY2(w->pageView()->paintedPageCount() <= 3,
             qPrintable(QString::number(w->pageView()->paintedPageCount())));
    w->lastPage();
    w->pageView()->viewport()->repaint();
    QVERIFY(w->pageView()->paintedPageCount() <= 6);
    // Thumbnails are asked only for the rows in sight: far fewer paints than pages.
    QVERIFY2(m_doc->paintCalls < 40, qPrintable(QString::number(m_doc->paintCalls)));
}

void TestReportPreviewWindow::zoomModesAndPercent() {
    auto w = open();
    PreviewPageView* view = w->pageView();
    const int viewportWidth = view->viewport()->width();
    view->setZoomMode(PreviewPageView::ZoomMode::FitWidth);
    QVERIFY(std::abs(view->pageRect(0).width() - (viewportWidth - 36)) <= 24);
    QCOMPARE(w->zoomBox()->currentIndex(), 0);

    w->zoomBox()->setCurrentIndex(1);
    emit w->zoomBox()->activated(1);
    QCOMPARE(view->zoomMode(), PreviewPageView::ZoomMode::FitPage);
    QVERIFY(view->pageRect(0).height() <= view->viewport()->height());

    // Typed percent: 200 % of the real size is twice the page width of 100 %.
    view->setZoomPercent(100);
    const int at100 = view->pageRect(0).width();
    w->zoomBox()->setEditText(QStringLiteral("%200"));
    QTest::keyClick(w->zoomBox()->lineEdit(), Qt::Key_Return);
    QCOMPARE(view->zoomPercent(), 200);
    QVERIFY(std::abs(view->pageRect(0).width() - 2 * at100) <= 2);
    // Nonsense leaves the zoom as it was.
    w->zoomBox()->setEditText(QStringLiteral("çok"));
    QTest::keyClick(w->zoomBox()->lineEdit(), Qt::Key_Return);
    QCOMPARE(view->zoomPercent(), 200);
}

void TestReportPreviewWindow::findWalksThroughMatchesAcrossPages() {
    ScriptedDialogService dialogs;
    auto w = open();
    // Turkish case folding: "ışık" finds "Işık", "İSMAİL" finds "İsmail"; "00" is on
    // every page but the first's title.
    QVERIFY(w->findNext(QStringLiteral("ışık")));
    QCOMPARE(w->foundPage(), 1);
    QCOMPARE(w->currentPage(), 1);
    QVERIFY(w->findNext(QStringLiteral("İSMAİL")));
    QCOMPARE(w->foundPage(), 1);
    QCOMPARE(w->foundBox().top(), 260.0);

    w->firstPage();
    QVector<QPair<int, double>> seen;
    for (int i = 0; i < 7; ++i) {
        QVERIFY(w->findNext(QStringLiteral(",00")));
        seen.append({w->foundPage(), w->foundBox().top()});
    }
    const QVector<QPair<int, double>> expected = {{0, 260}, {1, 200}, {1, 260}, {2, 200},
                                                  {3, 260}, {0, 260}, {1, 200}};
    QCOMPARE(seen, expected);
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Information), 0);

    // Return in the search box searches too.
    w->findBox()->setText(QStringLiteral("Katılım"));
    QTest::keyClick(w->findBox(), Qt::Key_Return);
    QCOMPARE(w->foundPage(), 3);
}

void TestReportPreviewWindow::findReportsATextThatIsNotThere() {
    ScriptedDialogService dialogs;
    auto w = open();
    w->goToPage(2);
    QVERIFY(!w->findNext(QStringLiteral("Zeynep")));
    QCOMPARE(dialogs.lastMessage(), QStringLiteral("\"Zeynep\" raporda bulunamadı."));
    QCOMPARE(w->foundPage(), -1);
    QCOMPARE(w->currentPage(), 2);
    // An empty search does nothing and asks nothing.
    QVERIFY(!w->findNext(QStringLiteral("  ")));
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Information), 1);
}

void TestReportPreviewWindow::printPlanPagesAndCopies_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QVector<int>>("expected");
    QTest::newRow("all") << 3 << 0 << 0 << 1 << true << QVector<int>{0, 1, 2};
    QTest::newRow("range") << 5 << 2 << 3 << 1 << true << QVector<int>{1, 2};
    QTest::newRow("range past the end") << 3 << 2 << 9 << 1 << true << QVector<int>{1, 2};
    QTest::newRow("range beyond the report") << 3 << 4 << 6 << 1 << true << QVector<int>{};
    QTest::newRow("collated copies") << 2 << 0 << 0 << 2 << true << QVector<int>{0, 1, 0, 1};
    QTest::newRow("uncollated copies") << 2 << 0 << 0 << 2 << false << QVector<int>{0, 0, 1, 1};
    QTest::newRow("no copies is one") << 2 << 0 << 0 << 0 << true << QVector<int>{0, 1};
    QTest::newRow("empty report") << 0 << 0 << 0 << 1 << true << QVector<int>{};
}

void TestReportPreviewWindow::printPlanPagesAndCopies() {
    QFETCH(int, pages);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QVector<int>, expected);
    PrintPlan plan{pages, from, to, copies, collate};
    QCOMPARE(plan.pages(), expected);
}

void TestReportPreviewWindow::printWritesTheChosenRange() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScriptedPrinterDialogs printers;
    auto w = open();
    printers.outputFile = dir.filePath(QStringLiteral("print.pdf"));
    printers.from = 2;
    printers.to = 3;
    printers.copies = 2;
    trigger(w.get(), "actPrint");
    QCOMPARE(printers.offeredPages, 4);
    // A PDF "printer" makes no copies itself: two pages twice.
    QCOMPARE(pdfPageCount(printers.outputFile), 4);
    QVERIFY(dialogs.shown().isEmpty());
}

void TestReportPreviewWindow::cancelledPrinterDialogPrintsNothing() {
    QTemporaryDir dir;
    ScriptedPrinterDialogs printers;
    printers.accept = false;
    printers.outputFile = dir.filePath(QStringLiteral("print.pdf"));
    auto w = open();
    const int before = m_doc->paintCalls;
    w->print();
    QCOMPARE(printers.shown, 1);
    QVERIFY(!QFile::exists(printers.outputFile));
    QCOMPARE(m_doc->paintCalls, before);
}

void TestReportPreviewWindow::pageSetupKeepsItsChangeForPrinting() {
    ScriptedPrinterDialogs printers;
    auto w = open();
    QCOMPARE(w->pageLayout().orientation(), QPageLayout::Portrait);
    QVERIFY(w->pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
    trigger(w.get(), "actPageSetup");
    QCOMPARE(w->pageLayout().orientation(), QPageLayout::Landscape);
}

void TestReportPreviewWindow::exportWritesPdfAndPictures() {
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    auto w = open();
    dialogs.queueFileName(dir.filePath(QStringLiteral("liste.pdf")));
    trigger(w.get(), "actExportPdf");
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown()[0].text, QStringLiteral("PDF dosyası (*.pdf)"));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("liste.pdf"))).size() > 0);
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QCOMPARE(pdfPageCount(dir.filePath(QStringLiteral("liste.pdf"))), 4);

    // Pictures: one file a page, numbered.
    dialogs.queueFileName(dir.filePath(QStringLiteral("liste.png")));
    trigger(w.get(), "actExportPng");
    for (int i = 1; i <= 4; ++i) {
        QImageReader reader(dir.filePath(QStringLiteral("liste-%1.png").arg(i)));
        QCOMPARE(reader.format(), QByteArray("png"));
        // A4 at 150 dpi.
        QCOMPARE(reader.size(), QSize(1240, 1754));
    }
    // Cancelling the file dialog writes nothing.
    dialogs.queueFileName(QString());
    trigger(w.get(), "actExportJpeg");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 5);
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 0);
}

void TestReportPreviewWindow::exportOfAKindTheReportLacksShowsItsError() {
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    auto w = open();
    QVERIFY(!w->exportTo(ReportPreviewWindow::ExportKind::Csv, dir.filePath("x.csv")));
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 1);
    // An unwritable place is reported, not taken for success.
    QVERIFY(!w->exportTo(ReportPreviewWindow::ExportKind::Png,
                         dir.filePath(QStringLiteral("yok/x.png"))));
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 2);
}

void TestReportPreviewWindow::sampleReportPreviewsFindsAndExports() {
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ReportDataRegistry data;
    SampleReport::fillData(data, 60);
    ReportModuleWindows windows(&data, nullptr);
    std::unique_ptr<ReportPreviewWindow> w(windows.show(SampleReport::makeTemplate(), nullptr));
    QVERIFY(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(w->pageCount() >= 2);
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Önizleme")));
    w->lastPage();
    QCOMPARE(w->currentPage(), w->pageCount() - 1);

    // A student of the last rows is found on a later page, boxed where the name prints.
    w->firstPage();
    QVERIFY(w->findNext(QStringLiteral("ZEYNEP")));
    const int firstMatch = w->foundPage();
    QVERIFY(!w->foundBox().isEmpty());
    QVERIFY(w->foundBox().right() <= 2100 && w->foundBox().bottom() <= 2970);
    QVERIFY(w->findNext(QStringLiteral("ZEYNEP")));
    QVERIFY(w->foundPage() >= firstMatch);

    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    const QString xlsx = dir.filePath(QStringLiteral("liste.xlsx"));
    const QString csv = dir.filePath(QStringLiteral("liste.csv"));
    const QString html = dir.filePath(QStringLiteral("liste.html"));
    for (const QString& f : {pdf, xlsx, csv, html})
        dialogs.queueFileName(f);
    trigger(w.get(), "actExportPdf");
    trigger(w.get(), "actExportExcel");
    trigger(w.get(), "actExportCsv");
    trigger(w.get(), "actExportHtml");
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 0);

    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(QStringLiteral("Zeynep")), qPrintable(printed.left(300)));
        QCOMPARE(pdfPageCount(pdf), w->pageCount());
    }
    // The workbook reads back with the program's own reader, Turkish letters intact.
    SpreadsheetReader reader;
    reader.open(xlsx);
    const CellRange used = reader.usedRange(0);
    QVERIFY(used.rowCount() > 60);
    bool foundName = false;
    reader.sheet(0).forEachCell([&](int, int, const QString& t) {
        foundName = foundName || t.contains(QStringLiteral("Şükrü"));
    });
    QVERIFY(foundName);
    QFile csvFile(csv);
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(csvFile.readAll()).contains(QStringLiteral("Gülşen")));
    QVERIFY(QFileInfo(html).size() > 0);
}

QTEST_MAIN(TestReportPreviewWindow)
#include "tst_ReportPreviewWindow.moc"
