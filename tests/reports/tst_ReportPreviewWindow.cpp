/*
 * Tests the report preview window end to end: page navigation, painting only what is in sight,
 * zoom, Turkish-aware search, print planning and printing, page setup, saving and reopening
 * prepared reports, and every export kind. Most tests open a window over a FakePreviewDocument
 * built from a few lines of text per page. The others use the sample class list prepared by
 * ReportEngine. Scripted printer and file dialogs stand in for the user, so each test queues its
 * answers before triggering the named QAction. Results are checked through the window's own
 * accessors, and where the tools are installed, through pdfinfo, pdftotext and unzip.
 */
#include "CellTextFormatter.h"
#include "FakePreviewDocument.h"
#include "PreparedReportDocument.h"
#include "PreparedReportFile.h"
#include "PreviewPageView.h"
#include "PrintPlan.h"
#include "PrinterDialogs.h"
#include "QtWarningGuard.h"
#include "ReportDataRegistry.h"
#include "ReportEngine.h"
#include "ReportExporter.h"
#include "ReportExpression.h"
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
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>

namespace {

// The printer dialog answered by the test: prints into a PDF file with the range and
// copies the test chose.
class ScriptedPrinterDialogs : public PrinterDialogs {
public:
    // Registers itself as the global printer dialog source and unregisters on destruction, so an
    // instance must be alive before the window prints or opens page setup, and must outlive that
    // call.
    ScriptedPrinterDialogs() { PrinterDialogs::setInstance(this); }
    ~ScriptedPrinterDialogs() override { PrinterDialogs::setInstance(nullptr); }

    // Counts each showing and records how many pages the window offered. When accept is false it
    // returns before touching the printer, which is the cancel path. Otherwise it redirects output
    // to a PDF file, restricts the range only when from is positive, and sets the copy count.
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
    // Always answers by switching to landscape, so a test can see whether the window keeps the
    // layout returned from page setup.
    bool pageSetup(QPrinter& printer, QWidget*) override {
        ++shown;
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    }

    // Test-set answers: from at 0 means print all pages; shown and offeredPages are read back
    // after the window has used the dialog.
    bool accept = true;
    QString outputFile;
    int from = 0, to = 0, copies = 1;
    int shown = 0;
    int offeredPages = 0;
};

// Four pages for the fake document, one inner list per page and one string per line. Only page 0's
// first line and page 2's single line lack ",00".
QVector<QStringList> sampleText() {
    return {
        {QStringLiteral("GENEL DERECE LİSTESİ"), QStringLiteral("1  Ayşe Yılmaz  85,00")},
        {QStringLiteral("2  Işık Demir  70,00"), QStringLiteral("3  İsmail Kaya  65,00")},
        {QStringLiteral("4  Can Öztürk  60,00")},
        {QStringLiteral("Katılım 4 Öğrenci"), QStringLiteral("Ortalamalar : 70,00")},
    };
}

// The sample class list as the reports windows prepare it, with 60 students over pages.
PreparedReport sampleReport() {
    // 60 students are enough for the list to run over more than one page, which the save and
    // reopen tests rely on.
    ReportDataRegistry data;
    SampleReport::fillData(data, 60);
    PreparedReport report = ReportEngine::prepare(SampleReport::makeTemplate(), data);
    report.name = QStringLiteral("Liste");
    return report;
}

// Normalises pixel format so two images with the same pixels compare equal even if one was stored
// in a different format; a null image stays null so two nulls still match.
QImage comparableImage(const QImage& image) {
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
}

// Every page, band and primitive alike, with the first difference named.
QString preparedDifference(const PreparedReport& a, const PreparedReport& b) {
    // Returns an empty string when the reports match. Otherwise it describes the first mismatch
    // with a 1-based page number and a 0-based band or primitive index, for use as a QVERIFY2
    // message.
    if (a.name != b.name || a.errors != b.errors || a.pageCount() != b.pageCount())
        return QStringLiteral("report: name, errors or page count");
    for (int i = 0; i < a.pageCount(); ++i) {
        const PreparedPage& pa = a.pages[size_t(i)];
        const PreparedPage& pb = b.pages[size_t(i)];
        if (pa.size != pb.size || pa.margins != pb.margins || pa.bands.size() != pb.bands.size() ||
            pa.primitives.size() != pb.primitives.size())
            return QStringLiteral("page %1: size or counts").arg(i + 1);
        for (int k = 0; k < pa.bands.size(); ++k) {
            const PreparedBand& x = pa.bands[k];
            const PreparedBand& y = pb.bands[k];
            if (x.kind != y.kind || x.name != y.name || x.rect != y.rect || x.row != y.row)
                return QStringLiteral("page %1 band %2").arg(i + 1).arg(k);
        }
        for (int k = 0; k < pa.primitives.size(); ++k) {
            const ReportPrimitive& x = pa.primitives[k];
            const ReportPrimitive& y = pb.primitives[k];
            bool same = x.kind == y.kind && x.rect == y.rect && x.band == y.band &&
                        x.objectName == y.objectName && x.text == y.text &&
                        x.lines.size() == y.lines.size() && x.font == y.font &&
                        x.textColor == y.textColor && x.alignment == y.alignment &&
                        x.rotation == y.rotation && x.error == y.error && x.value == y.value &&
                        x.exportable == y.exportable && x.lineColor == y.lineColor &&
                        x.lineWidth == y.lineWidth && x.lineStyle == y.lineStyle &&
                        x.frameLeft == y.frameLeft && x.frameTop == y.frameTop &&
                        x.frameRight == y.frameRight && x.frameBottom == y.frameBottom &&
                        x.fill == y.fill && x.fill2 == y.fill2 && x.decimals == y.decimals &&
                        x.grouping == y.grouping &&
                        comparableImage(x.image) == comparableImage(y.image);
            // Runs only after the line counts were found equal in the check above, so indexing
            // y.lines by l stays within its bounds.
            for (int l = 0; same && l < x.lines.size(); ++l)
                same = x.lines[l].text == y.lines[l].text && x.lines[l].rect == y.lines[l].rect;
            if (!same)
                return QStringLiteral("page %1 primitive %2 (%3)").arg(i + 1).arg(k).arg(x.text);
        }
    }
    return {};
}

// A member of a zip package, through the unzip program the tests already rely on.
QByteArray zipMember(const QString& archive, const QString& member) {
    QProcess unzip;
    // With -p, unzip writes the member's bytes to standard output, so the member is returned
    // without extracting anything to disk.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    // Gives up after 20 seconds and returns an empty array, which then fails the caller's
    // comparison instead of hanging the test.
    if (!unzip.waitForFinished(20000))
        return {};
    return unzip.readAllStandardOutput();
}

// The texts of the paragraphs of an OpenDocument content part, in document order.
QStringList odfParagraphs(const QByteArray& content) {
    QStringList out;
    QXmlStreamReader xml(content);
    // Element names are matched in this namespace, so p or h elements from other vocabularies are
    // skipped.
    const QString textNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.namespaceUri() != textNs ||
            (xml.name() != QLatin1String("p") && xml.name() != QLatin1String("h")))
            continue;
        // Runs of spaces are kept as <text:s text:c="n"/>.
        QString text;
        // Starts at depth 1 inside the paragraph and counts nested spans up and down, stopping at
        // the paragraph's own end element.
        for (int depth = 1; depth > 0 && !xml.atEnd();) {
            xml.readNext();
            if (xml.isCharacters()) {
                text += xml.text();
            } else if (xml.isStartElement()) {
                ++depth;
                // A missing or zero c attribute reads as 0, so qMax keeps it at one space.
                if (xml.namespaceUri() == textNs && xml.name() == QLatin1String("s"))
                    text +=
                        QString(qMax(1, xml.attributes().value(textNs, QLatin1String("c")).toInt()),
                                QLatin1Char(' '));
            } else if (xml.isEndElement()) {
                --depth;
            }
        }
        // Whitespace-only paragraphs are dropped, and the kept ones are trimmed, matching
        // printedCells, which skips empty cells.
        if (!text.trimmed().isEmpty())
            out << text.trimmed();
    }
    return out;
}

// The non-empty cells of the printed rows, row after row.
QStringList printedCells(const QList<QVariantList>& rows) {
    // Flattens rows in order and drops empty cells, so the result lines up with the ODT paragraphs
    // and with each text line split into columns.
    QStringList out;
    for (const QVariantList& row : rows)
        for (const QVariant& v : row)
            if (!v.toString().isEmpty())
                out << v.toString();
    return out;
}

int pdfPageCount(const QString& file) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    if (!info.waitForFinished(20000))
        return -1;
    // Reads the "Pages:" line of pdfinfo's output. A timeout or a missing line gives -1, which
    // never equals a real page count.
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

class TestReportPreviewWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so any Qt warning a test did not expect makes that test
    // fail.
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
    void savedReportOpensLaterWithTheSamePages();
    void damagedOrNewerReportFilesAreRefused_data();
    void damagedOrNewerReportFilesAreRefused();
    void openDocumentAndTextExportsReadBackAsPrinted();

private:
    // Returns an owned window. WA_DeleteOnClose is turned off because the unique_ptr deletes it;
    // closing would otherwise delete it a second time. m_doc keeps a raw pointer into the document
    // the window now owns, valid while the window lives, so tests can read its paint counter.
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
    // Looks up the action by object name, so these names are part of what the tests pin down. A
    // missing action fails the test with the name as the message.
    static void trigger(QWidget* w, const char* action) {
        auto* a = w->findChild<QAction*>(QLatin1String(action));
        QVERIFY2(a, action);
        a->trigger();
    }

    FakePreviewDocument* m_doc = nullptr;
};

void TestReportPreviewWindow::navigationMovesThroughThePages() {
    // With sampleText there are four pages. Navigation is 0-based in currentPage, while the page
    // box shows 1-based numbers.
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
    // Page box value 3 is the third page, index 2; goToPage(99) clamps to index 3, the last of
    // four.
    QCOMPARE(w->currentPage(), 2);
    w->goToPage(99);
    QCOMPARE(w->currentPage(), 3);
    // The page list follows, and choosing in the list moves the view.
    QCOMPARE(w->pageList()->currentIndex().row(), 3);
    // Selecting row 1 in the page list moves the window to page index 1, and the page box follows
    // with 2.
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
    // A fixed 100 % zoom keeps the painted count independent of the window size. repaint() paints
    // at once, so the counters are current when read.
    w->pageView()->setZoomPercent(100);
    QCoreApplication::processEvents();
    w->pageView()->viewport()->repaint();
    QCOMPARE(w->pageCount(), 300);
    QVERIFY2(w->pageView()->paintedPageCount() <= 3,
             qPrintable(QString::number(w->pageView()->paintedPageCount())));
    w->lastPage();
    w->pageView()->viewport()->repaint();
    // After jumping to the last page the bound is looser, at most 6, since painting near the first
    // page has already been counted.
    QVERIFY(w->pageView()->paintedPageCount() <= 6);
    // Thumbnails are asked only for the rows in sight: far fewer paints than pages.
    QVERIFY2(m_doc->paintCalls < 40, qPrintable(QString::number(m_doc->paintCalls)));
}

void TestReportPreviewWindow::zoomModesAndPercent() {
    auto w = open();
    PreviewPageView* view = w->pageView();
    const int viewportWidth = view->viewport()->width();
    view->setZoomMode(PreviewPageView::ZoomMode::FitWidth);
    // In FitWidth mode the page is as wide as the viewport less a fixed margin of 36, give or take
    // 24 pixels. Index 0 in the zoom box stands for FitWidth.
    QVERIFY(std::abs(view->pageRect(0).width() - (viewportWidth - 36)) <= 24);
    QCOMPARE(w->zoomBox()->currentIndex(), 0);

    w->zoomBox()->setCurrentIndex(1);
    // setCurrentIndex alone emits no activated signal, so the test emits it by hand the way a
    // user's choice would.
    emit w->zoomBox()->activated(1);
    QCOMPARE(view->zoomMode(), PreviewPageView::ZoomMode::FitPage);
    QVERIFY(view->pageRect(0).height() <= view->viewport()->height());

    // Typed percent: 200 % of the real size is twice the page width of 100 %.
    view->setZoomPercent(100);
    const int at100 = view->pageRect(0).width();
    // The text carries a leading percent sign, and Return in the combo's line edit applies it; 200
    // then doubles the width measured at 100, within 2 pixels of rounding.
    w->zoomBox()->setEditText(QStringLiteral("%200"));
    QTest::keyClick(w->zoomBox()->lineEdit(), Qt::Key_Return);
    QCOMPARE(view->zoomPercent(), 200);
    QVERIFY(std::abs(view->pageRect(0).width() - 2 * at100) <= 2);
    // Nonsense leaves the zoom as it was.
    w->zoomBox()->setEditText(QStringLiteral("çok"));
    // Text with no number must not reset the zoom, so the percent stays at the 200 set above.
    QTest::keyClick(w->zoomBox()->lineEdit(), Qt::Key_Return);
    QCOMPARE(view->zoomPercent(), 200);
}

void TestReportPreviewWindow::findWalksThroughMatchesAcrossPages() {
    // The scripted service catches any information box the search would raise; none are expected
    // while matches exist.
    ScriptedDialogService dialogs;
    auto w = open();
    // Turkish case folding: "ışık" finds "Işık", "İSMAİL" finds "İsmail"; "00" is on
    // every page but the first's title.
    QVERIFY(w->findNext(QStringLiteral("ışık")));
    QCOMPARE(w->foundPage(), 1);
    QCOMPARE(w->currentPage(), 1);
    QVERIFY(w->findNext(QStringLiteral("İSMAİL")));
    QCOMPARE(w->foundPage(), 1);
    // The expected tops put each page's first line at 200 and its second at 260, so "İsmail", the
    // second line of page 1, is boxed at 260.
    QCOMPARE(w->foundBox().top(), 260.0);

    w->firstPage();
    QVector<QPair<int, double>> seen;
    // Seven searches for ",00" from page 0 cover all five matches and then wrap around. Page 0
    // gives its second line; page 1 gives both lines; page 2 gives its only line; page 3 gives its
    // second line. After the last match the search starts again at page 0, 260.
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
    // A failed search must not move the view, so the current page stays at 2 and foundPage is
    // reset to -1.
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
    // The from and to columns are 1-based, with 0 meaning the whole report, and the expected lists
    // hold 0-based page indices. For example, range 2..3 on five pages gives {1, 2}, and a range
    // starting past the last page gives nothing.
    QTest::newRow("all") << 3 << 0 << 0 << 1 << true << QVector<int>{0, 1, 2};
    QTest::newRow("range") << 5 << 2 << 3 << 1 << true << QVector<int>{1, 2};
    QTest::newRow("range past the end") << 3 << 2 << 9 << 1 << true << QVector<int>{1, 2};
    QTest::newRow("range beyond the report") << 3 << 4 << 6 << 1 << true << QVector<int>{};
    // Collated copies repeat the whole sequence; uncollated copies repeat each page in place; a
    // copy count of 0 still prints once.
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
    // Aggregate order is pages, from, to, copies, collate, the same order as the data columns.
    PrintPlan plan{pages, from, to, copies, collate};
    QCOMPARE(plan.pages(), expected);
}

void TestReportPreviewWindow::printWritesTheChosenRange() {
    // The printed page count can only be checked with pdfinfo, so the test is skipped without it.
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
    // The dialog is offered all four pages even though only 2..3 will print; the range comes back
    // from the dialog.
    QCOMPARE(printers.offeredPages, 4);
    // A PDF "printer" makes no copies itself: two pages twice.
    QCOMPARE(pdfPageCount(printers.outputFile), 4);
    // Printing asks for no file name and raises no message box; the scripted printer dialog alone
    // supplies the target.
    QVERIFY(dialogs.shown().isEmpty());
}

void TestReportPreviewWindow::cancelledPrinterDialogPrintsNothing() {
    QTemporaryDir dir;
    ScriptedPrinterDialogs printers;
    printers.accept = false;
    printers.outputFile = dir.filePath(QStringLiteral("print.pdf"));
    auto w = open();
    // Paint calls are counted from after opening, so any page rendered after the dialog was
    // declined would raise the count.
    const int before = m_doc->paintCalls;
    w->print();
    QCOMPARE(printers.shown, 1);
    QVERIFY(!QFile::exists(printers.outputFile));
    QCOMPARE(m_doc->paintCalls, before);
}

void TestReportPreviewWindow::pageSetupKeepsItsChangeForPrinting() {
    ScriptedPrinterDialogs printers;
    auto w = open();
    // The window starts in portrait A4; the scripted page setup switches to landscape, and the
    // window's layout must keep that change.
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
    // Exactly one file dialog is shown, and its filter text is checked against the window's own
    // filter string.
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown()[0].text, QStringLiteral("PDF dosyası (*.pdf)"));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("liste.pdf"))).size() > 0);
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QCOMPARE(pdfPageCount(dir.filePath(QStringLiteral("liste.pdf"))), 4);

    // Pictures: one file a page, numbered.
    dialogs.queueFileName(dir.filePath(QStringLiteral("liste.png")));
    // The chosen name liste.png gets -1 to -4 appended, one file a page. 210 mm at 150 dpi is 210
    // / 25.4 × 150 ≈ 1240 pixels, and 297 mm gives ≈ 1754.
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
    // Five files remain: the PDF and the four PNGs, and no JPEG was written.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 5);
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 0);
}

void TestReportPreviewWindow::exportOfAKindTheReportLacksShowsItsError() {
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    auto w = open();
    // The fake document offers no table data, so a CSV export fails and shows one error box
    // instead of returning success quietly.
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
    // The reports window prepares the template over the registry and returns a preview. Ownership
    // is taken here, with delete-on-close turned off as in open().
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
    // The match box must lie inside the page bounds of 2100 by 2970 that the test checks, and must
    // not be empty.
    QVERIFY(w->foundBox().right() <= 2100 && w->foundBox().bottom() <= 2970);
    QVERIFY(w->findNext(QStringLiteral("ZEYNEP")));
    QVERIFY(w->foundPage() >= firstMatch);

    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    const QString xlsx = dir.filePath(QStringLiteral("liste.xlsx"));
    const QString csv = dir.filePath(QStringLiteral("liste.csv"));
    const QString html = dir.filePath(QStringLiteral("liste.html"));
    // The four names are queued in the same order as the four export actions below, since each
    // action takes the next queued answer.
    for (const QString& f : {pdf, xlsx, csv, html})
        dialogs.queueFileName(f);
    trigger(w.get(), "actExportPdf");
    trigger(w.get(), "actExportExcel");
    trigger(w.get(), "actExportCsv");
    trigger(w.get(), "actExportHtml");
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 0);

    // The PDF text and page count are checked only when pdftotext is available; the PDF must have
    // as many pages as the preview.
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
    // More than 60 used rows: one per student plus the heading rows.
    QVERIFY(used.rowCount() > 60);
    bool foundName = false;
    // Scans every cell of the first sheet for a name with Turkish letters, which fails if the
    // workbook lost the encoding.
    reader.sheet(0).forEachCell([&](int, int, const QString& t) {
        foundName = foundName || t.contains(QStringLiteral("Şükrü"));
    });
    QVERIFY(foundName);
    QFile csvFile(csv);
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(csvFile.readAll()).contains(QStringLiteral("Gülşen")));
    QVERIFY(QFileInfo(html).size() > 0);
}

void TestReportPreviewWindow::savedReportOpensLaterWithTheSamePages() {
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    // The report is prepared once and kept as the reference for an exact comparison after the
    // saved file is read back.
    const PreparedReport original = sampleReport();
    QVERIFY(original.pageCount() >= 2);
    ReportPreviewWindow first;
    first.setAttribute(Qt::WA_DeleteOnClose, false);
    first.setDocument(std::make_unique<PreparedReportDocument>(original), QStringLiteral("Liste"));
    const QString file = dir.filePath(QStringLiteral("liste.hrp"));
    dialogs.queueFileName(file);
    // The save action asks for a file name through the scripted service, and the last dialog shown
    // carries the prepared-report filter.
    trigger(&first, "actSaveReport");
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 0);
    QCOMPARE(dialogs.shown().last().text, QStringLiteral("Hazır rapor (*.hrp)"));

    // Later, in a preview showing something else: the saved pages replace it.
    auto later = open();
    // A window over the fake document has no prepared report to save, so the save action is
    // disabled until a saved report is opened into it.
    QVERIFY(!later->findChild<QAction*>(QStringLiteral("actSaveReport"))->isEnabled());
    dialogs.queueFileName(file);
    trigger(later.get(), "actOpenReport");
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 0);
    auto* opened = dynamic_cast<const PreparedReportDocument*>(later->document());
    QVERIFY(opened);
    // Compares every page, band and primitive; the returned text names the first difference for
    // the failure message.
    const QString difference = preparedDifference(original, opened->report());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(later->pageCount(), original.pageCount());
    QCOMPARE(later->currentPage(), 0);
    QVERIFY(later->windowTitle().contains(QStringLiteral("liste")));
    QVERIFY(later->findChild<QAction*>(QStringLiteral("actSaveReport"))->isEnabled());
    // The opened report is searched like a freshly prepared one.
    QVERIFY(later->findNext(QStringLiteral("ZEYNEP")));

    // Opened from a reports window without preparing anything.
    ReportModuleWindows windows(nullptr, nullptr);
    dialogs.queueFileName(file);
    std::unique_ptr<ReportPreviewWindow> fresh(windows.openSaved(nullptr));
    QVERIFY(fresh);
    fresh->setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(fresh->pageCount(), original.pageCount());
    // A file that does not exist makes openSaved return nullptr and show exactly one error.
    dialogs.queueFileName(dir.filePath(QStringLiteral("yok.hrp")));
    QCOMPARE(windows.openSaved(nullptr), nullptr);
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 1);
}

void TestReportPreviewWindow::damagedOrNewerReportFilesAreRefused_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    // Each row names a way of damaging a saved file and a piece of text the resulting error
    // message must contain.
    QTest::newRow("cut short") << "cut"
                               << "bozuk";
    QTest::newRow("not a report") << "other"
                                  << "hazır rapor dosyası değil";
    QTest::newRow("newer version") << "version"
                                   << "tanımadığı bir sürümde (2)";
    QTest::newRow("band index past the bands") << "band"
                                               << "bozuk";
    // A count no file can hold must not be believed before anything is read.
    QTest::newRow("list count of two thousand million") << "count"
                                                        << "bozuk";
}

void TestReportPreviewWindow::damagedOrNewerReportFilesAreRefused() {
    QFETCH(QString, damage);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rapor.hrp"));
    PreparedReport report = sampleReport();
    if (damage == QLatin1String("band"))
        report.pages[0].primitives[0].band = int(report.pages[0].bands.size());
    QString error;
    QVERIFY(PreparedReportFile::save(report, file, &error));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The version field starts right after the header text, which is where the file's fixed header
    // ends.
    const int versionAt = int(QByteArray("PELMORA HAZIR RAPOR\n").size());
    if (damage == QLatin1String("cut"))
        bytes.truncate(bytes.size() * 2 / 3);
    else if (damage == QLatin1String("other"))
        bytes = "%PDF-1.4\n" + bytes.mid(40);
    else if (damage == QLatin1String("version"))
        bytes[versionAt + 3] = 2; // big-endian 32-bit version
    else if (damage == QLatin1String("count")) {
        // After the version: the name "Liste" (length, then UTF-16), then the count of the
        // preparation errors.
        const int countAt = versionAt + 4 + 4 + 10;
        // Confirms the offset first: the sample report has no preparation errors, so these four
        // bytes must be zero before the count is forged.
        QCOMPARE(bytes.mid(countAt, 4), QByteArray(4, '\0'));
        bytes.replace(countAt, 4, QByteArray("\x7f\xff\xff\xff", 4));
    }
    // The bytes are written back over the same file, truncated first so that a shorter cut file
    // leaves no old tail behind.
    f.resize(0);
    f.write(bytes);
    f.close();

    ScriptedDialogService dialogs;
    auto w = open();
    dialogs.queueFileName(file);
    trigger(w.get(), "actOpenReport");
    // Exactly one error is shown, and its text must contain the row's expected message.
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 1);
    QVERIFY2(dialogs.lastMessage().contains(message), qPrintable(dialogs.lastMessage()));
    // What the window showed stays.
    QCOMPARE(w->pageCount(), 4);
    QVERIFY(dynamic_cast<const FakePreviewDocument*>(w->document()));
}

void TestReportPreviewWindow::openDocumentAndTextExportsReadBackAsPrinted() {
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    const PreparedReport report = sampleReport();
    ReportPreviewWindow w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.setDocument(std::make_unique<PreparedReportDocument>(report), QStringLiteral("Liste"));
    const QString ods = dir.filePath(QStringLiteral("liste.ods"));
    const QString odt = dir.filePath(QStringLiteral("liste.odt"));
    const QString txt = dir.filePath(QStringLiteral("liste.txt"));
    for (const QString& f : {ods, odt, txt})
        dialogs.queueFileName(f);
    trigger(&w, "actExportOds");
    trigger(&w, "actExportOdt");
    trigger(&w, "actExportText");
    QCOMPARE(dialogs.count(ScriptedDialogService::Kind::Error), 0);
    // Two views of the same rows: values as stored, and printed, the texts as they appear on the
    // page. The ODS is checked against the first, and the ODT and text file against the second.
    const QList<QVariantList> values = ReportExporter::tableRows(report);
    const QList<QVariantList> printed = ReportExporter::tableRows(report, true);
    QVERIFY(values.size() > 60);

    // The spreadsheet, read by the program's own reader: every cell where the report has
    // it, numbers as numbers (read back without the printed "85,00" form), Turkish intact.
    for (const QString& f : {ods, odt}) {
        QFile package(f);
        QVERIFY(package.open(QIODevice::ReadOnly));
        const QByteArray head = package.read(80);
        // Office programs know a package by its first, uncompressed member.
        QCOMPARE(head.mid(30, 8), QByteArray("mimetype"));
        QVERIFY(head.contains("application/vnd.oasis.opendocument."));
    }
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // Reader and formatter share the Turkish locale, so a number cell read back renders the way
    // format.number does, for example 85 as "85,00".
    SpreadsheetReader reader(turkish);
    reader.open(ods);
    const CellTextFormatter format(turkish);
    int numbers = 0;
    for (int r = 0; r < values.size(); ++r)
        for (int c = 0; c < values[r].size(); ++c) {
            const QVariant& v = values[r][c];
            QString expected = v.toString();
            if (ReportExpression::isNumber(v)) {
                expected = format.number(v.toDouble());
                ++numbers;
            }
            // cellText takes sheet, column, then row, and every cell must sit at the same row and
            // column as in values.
            QVERIFY2(reader.cellText(0, c, r) == expected,
                     qPrintable(QStringLiteral("row %1 column %2: %3 / %4")
                                    .arg(r)
                                    .arg(c)
                                    .arg(reader.cellText(0, c, r), expected)));
        }
    QVERIFY(numbers > 60);
    // The sheet has exactly as many used rows as the report table, with no extra rows before or
    // after.
    QCOMPARE(reader.usedRange(0).rowCount(), values.size());

    // The text document: every printed cell, in order, as printed.
    const QStringList expectedCells = printedCells(printed);
    // The name may share a cell with other text, so the joined cells are searched too.
    QVERIFY(expectedCells.contains(QStringLiteral("Şükrü")) ||
            expectedCells.join(QLatin1Char(' ')).contains(QStringLiteral("Şükrü")));
    // The ODT's paragraphs, read from content.xml in order, must match the printed cells one to
    // one.
    QCOMPARE(odfParagraphs(zipMember(odt, QStringLiteral("content.xml"))), expectedCells);
    // Its page is the report's: a landscape list stays landscape in the word processor.
    const QByteArray portraitStyles = zipMember(odt, QStringLiteral("styles.xml"));
    QVERIFY(portraitStyles.contains("fo:page-width=\"210.0mm\""));
    QVERIFY(zipMember(odt, QStringLiteral("META-INF/manifest.xml")).contains("styles.xml"));
    // Transposing each page size turns the A4 portrait pages into 297 by 210 mm pages, so the ODT
    // page style must follow the report's size rather than a fixed page.
    PreparedReport landscape = report;
    for (PreparedPage& page : landscape.pages)
        page.size.transpose();
    const QString wide = dir.filePath(QStringLiteral("yatay.odt"));
    ReportPreviewWindow v;
    v.setAttribute(Qt::WA_DeleteOnClose, false);
    v.setDocument(std::make_unique<PreparedReportDocument>(landscape), QStringLiteral("Yatay"));
    QVERIFY(v.exportTo(ReportPreviewWindow::ExportKind::Odt, wide));
    const QByteArray wideStyles = zipMember(wide, QStringLiteral("styles.xml"));
    QVERIFY(wideStyles.contains("fo:page-width=\"297.0mm\""));
    QVERIFY(wideStyles.contains("style:print-orientation=\"landscape\""));

    // Plain text: one line a row, the cells in columns at least two spaces apart.
    QFile text(txt);
    QVERIFY(text.open(QIODevice::ReadOnly));
    // Lines end with CRLF, so the text after the last line break is empty and is removed before
    // lines are counted against rows.
    QStringList lines = QString::fromUtf8(text.readAll()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), printed.size());
    // The list's first column is as wide as the list needs ("S.N." over the row numbers),
    // not as wide as the totals line "Katılım 60 Öğrenci" below it.
    const int headerLine = int(lines.indexOf(QRegularExpression(QStringLiteral("^S\\.N\\.  .*"))));
    QVERIFY(headerLine >= 0);
    // "S.N." is 4 characters, and the two-space gap puts the next column at 6, so the first column
    // is as wide as its heading and row numbers.
    QCOMPARE(lines[headerLine].indexOf(QStringLiteral("Öğr. No")), 6);
    for (int r = 0; r < printed.size(); ++r) {
        const QStringList cells = printedCells({printed[r]});
        const QStringList got = lines[r].trimmed().split(
            QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts);
        // A row with no cell or a single cell must fill the whole line exactly, with no padding.
        // Wider rows are split on runs of two or more spaces and compared cell by cell.
        QVERIFY2(cells.size() <= 1 ? lines[r] == cells.value(0) : got == cells,
                 qPrintable(lines[r]));
    }
}

QTEST_MAIN(TestReportPreviewWindow)
#include "tst_ReportPreviewWindow.moc"
