/*
 * Tests exporting a prepared report to PDF, xlsx, CSV, HTML and page images. A sample report of 90
 * results is prepared once for the suite, and each test writes into its own temporary folder. The
 * files are read back with pdftotext, SpreadsheetReader, unzip or QImage, and the external tools
 * are skipped when missing. A process file size limit makes writes fail part way, to check that a
 * failed export leaves the earlier file and no temporary file. A one-column numbers report checks
 * that the page text, the workbook cell and the CSV round a value the same way.
 */
#include "ReportExporter.h"

#include "MemoryReportSource.h"
#include "QStringPrinter.h"
#include "ReportDataRegistry.h"
#include "ReportEngine.h"
#include "ReportPainter.h"
#include "ReportTemplate.h"
#include "SampleReport.h"
#include "SpreadsheetReader.h"
#include "Utf8Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Files of this process may grow to `bytes` only, as on a disk with that much room left: a
// write past it is cut short or fails (EFBIG, the signal ignored).
class FileSizeLimit {
public:
    // The old limit is saved before the change so the destructor can restore it. SIGXFSZ is
    // ignored before the limit drops, so a write past it fails with EFBIG instead of ending the
    // test process. Only the soft limit is lowered; the hard limit stays, so the saved value can
    // be set again later.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back up before the old handler returns, so no later write can raise the
        // signal under it.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    // Copying is deleted: each copy would restore the limit and handler again when destroyed.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// The sample report of 90 results over three branches, prepared once for all export tests.
class ReportExporterTest : public ::testing::Test {
protected:
    // Preparing the 90-row report is done once for every test; TearDownTestSuite deletes it.
    static void SetUpTestSuite() {
        ReportDataRegistry data;
        SampleReport::fillData(data, 90);
        s_report = new PreparedReport(ReportEngine::prepare(SampleReport::makeTemplate(), data));
    }
    static void TearDownTestSuite() {
        delete s_report;
        s_report = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // With "-" as output the text goes to standard output. A failed or timed-out run (60 s) gives
    // an empty string, so the content checks fail instead of hanging.
    static QString pdfText(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    static PreparedReport* s_report;
    QTemporaryDir m_dir;
};

PreparedReport* ReportExporterTest::s_report = nullptr;

TEST_F(ReportExporterTest, PdfHoldsEveryPageWithItsTurkishTexts) {
    // The PDF text can only be checked with pdftotext, so the test is skipped without it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const PreparedReport& report = *s_report;
    ASSERT_GE(report.pageCount(), 3);
    const QString path = m_dir.filePath(u("örnek rapor.pdf"));
    QString error;
    ASSERT_TRUE(ReportExporter::exportPdf(report, path, &error)) << error.toStdString();
    const QString text = pdfText(path);
    // pdftotext ends each page with a form feed, so their count equals the page count.
    EXPECT_EQ(text.count(QLatin1Char('\f')), report.pageCount());
    for (const char* expected :
         {"SINIF SONUÇ LİSTESİ", "Ayşe Yılmaz", "Çağrı Öztürk", "10 / A ŞUBESİ",
          "Ortalamalar :", "Katılım 90 Öğrenci", "Öğr. No", "% 72,25"})
        EXPECT_TRUE(text.contains(u(expected))) << expected;
    EXPECT_TRUE(text.contains(u("Sayfa 1 / %1").arg(report.pageCount())));
    // Both placeholders take the page count, giving the last page's footer, for example "Sayfa 3 /
    // 3" for three pages.
    EXPECT_TRUE(text.contains(u("Sayfa %1 / %1").arg(report.pageCount())));

    // A page range prints only those pages.
    const QString second = m_dir.filePath(QStringLiteral("second.pdf"));
    // Asks for only the page at index 1, which is the page whose footer reads "Sayfa 2".
    ASSERT_TRUE(ReportExporter::exportPdf(report, second, &error, 1, 1));
    const QString secondText = pdfText(second);
    EXPECT_EQ(secondText.count(QLatin1Char('\f')), 1);
    EXPECT_TRUE(secondText.contains(u("Sayfa 2 / %1").arg(report.pageCount())));
}

TEST_F(ReportExporterTest, ExcelWorkbookKeepsNumbersAsNumbersAndTurkishLetters) {
    const QString path = m_dir.filePath(u("sonuçlar.xlsx"));
    QString error;
    ASSERT_TRUE(ReportExporter::exportXlsx(*s_report, path, &error)) << error.toStdString();

    // A C locale reader shows numeric cells with a decimal point, which tells a stored number from
    // the printed text "72,25".
    SpreadsheetReader reader(QLocale::c());
    reader.open(path);
    ASSERT_EQ(reader.sheetCount(), 1);
    const SheetContents& sheet = reader.sheet(0);
    int nameRow = -1, nameColumn = -1;
    bool header = false;
    sheet.forEachCell([&](int row, int column, const QString& text) {
        // Keeps the topmost cell with the name, so the neighbouring columns read below belong to
        // that first row.
        if (text == u("Çağrı Öztürk") && (nameRow < 0 || row < nameRow)) {
            nameRow = row;
            nameColumn = column;
        }
        if (text == u("Ad Soyad"))
            header = true;
    });
    ASSERT_GE(nameRow, 0);
    EXPECT_TRUE(header);
    // Columns of the row: S.N., Öğr. No, Ad Soyad, Şube, Puan, Yüzde. The Puan cell is the
    // number 72.25 (the C locale shows it with a point), not the printed text "72,25".
    EXPECT_EQ(sheet.cellText(nameRow, nameColumn - 2), u("2"));
    EXPECT_EQ(sheet.cellText(nameRow, nameColumn - 1), u("101"));
    EXPECT_EQ(sheet.cellText(nameRow, nameColumn + 1), u("A"));
    // The Puan cell is a number, while the Yüzde cell next to it stays the printed text.
    EXPECT_EQ(sheet.cellText(nameRow, nameColumn + 2), u("72.25"));
    EXPECT_EQ(sheet.cellText(nameRow, nameColumn + 3), u("% 72,25"));
    bool summary = false;
    sheet.forEachCell(
        [&](int, int, const QString& text) { summary |= text == u("Katılım 90 Öğrenci"); });
    EXPECT_TRUE(summary);
}

TEST_F(ReportExporterTest, CsvAndHtmlCarryThePrintedRows) {
    QString error;
    const QString csv = m_dir.filePath(QStringLiteral("rapor.csv"));
    ASSERT_TRUE(ReportExporter::exportCsv(*s_report, csv, &error)) << error.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file starts with the UTF-8 byte order mark, skipped before decoding.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    // Cells are joined by semicolons and rows end with CRLF; numbers keep the printed decimal
    // comma.
    EXPECT_TRUE(text.contains(u("2;101;Çağrı Öztürk;A;72,25;% 72,25\r\n")))
        << text.left(400).toStdString();
    // Page headers come once, not once per page.
    EXPECT_EQ(text.count(u("Öğr. No")), 1);

    const QString html = m_dir.filePath(QStringLiteral("rapor.html"));
    ASSERT_TRUE(ReportExporter::exportHtml(*s_report, html, &error)) << error.toStdString();
    QFile h(html);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(h.readAll());
    EXPECT_TRUE(page.contains(u("Çağrı Öztürk")));
    // One element with class "page" per report page, and pictures are embedded as base64 PNG data.
    EXPECT_EQ(page.count(u("class=\"page\"")), s_report->pageCount());
    EXPECT_TRUE(page.contains(u("data:image/png;base64,")));
}

TEST_F(ReportExporterTest, PageImagesInEveryFormat) {
    QString error;
    QStringList written;
    // The file name is used as a pattern: one file per page is written, and their paths come back
    // in written.
    ASSERT_TRUE(ReportExporter::exportImages(*s_report, m_dir.filePath(QStringLiteral("sayfa.png")),
                                             "png", 50, &error, &written))
        << error.toStdString();
    ASSERT_EQ(written.size(), s_report->pageCount());
    const QImage first(written.first());
    // 413 × 585 pixels are an A4 sheet (8.27 × 11.69 inches) at 50 per inch.
    EXPECT_EQ(first.size(), QSize(413, 585));
    // The other formats are written from a one-page report, so each call writes exactly one file.
    for (const QByteArray& format : {QByteArray("jpg"), QByteArray("bmp"), QByteArray("tiff")}) {
        PreparedReport one;
        one.pages.push_back(s_report->pages[0]);
        QStringList files;
        ASSERT_TRUE(ReportExporter::exportImages(
            one, m_dir.filePath(QStringLiteral("tek.") + QString::fromLatin1(format)), format, 30,
            &error, &files))
            << format.constData() << ": " << error.toStdString();
        ASSERT_EQ(files.size(), 1);
        EXPECT_FALSE(QImage(files.first()).isNull()) << format.constData();
    }
    // The painted page is not blank: text, frames, bars and the photo leave dark pixels.
    const QImage page = ReportPainter::renderPage(s_report->pages[0], 60);
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    // A blank page would count almost no pixels darker than mid-grey.
    EXPECT_GT(dark, 2000);
}

// The disk fills up while a report is written (a file size limit stands in for it): every
// kind fails with the message, the file at the target keeps its earlier contents and no
// temporary file is left behind.
TEST_F(ReportExporterTest, AFullDiskFailsTheExportAndKeepsTheEarlierFile) {
    // Images are exported from one page, so one file is written.
    PreparedReport onePage;
    onePage.pages.push_back(s_report->pages[0]);
    using Export = std::function<bool(const QString&, QString*)>;
    // Each kind pairs a target file name with the export call. Only the image call captures by
    // reference, for onePage; the others use the static suite report.
    const struct {
        const char* file;
        Export write;
    } kinds[] = {
        {"rapor.pdf",
         [](const QString& p, QString* e) { return ReportExporter::exportPdf(*s_report, p, e); }},
        {"rapor.xlsx",
         [](const QString& p, QString* e) { return ReportExporter::exportXlsx(*s_report, p, e); }},
        {"rapor.csv",
         [](const QString& p, QString* e) { return ReportExporter::exportCsv(*s_report, p, e); }},
        {"rapor.html",
         [](const QString& p, QString* e) { return ReportExporter::exportHtml(*s_report, p, e); }},
        {"sayfa.png",
         [&](const QString& p, QString* e) {
             return ReportExporter::exportImages(onePage, p, "png", 50, e);
         }},
    };
    for (const auto& kind : kinds) {
        // A fresh folder per kind, so the file listing below sees only this kind's files.
        QTemporaryDir dir;
        const QString target = dir.filePath(QString::fromUtf8(kind.file));
        {
            // The earlier contents the failed export must leave in place.
            QFile earlier(target);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("dünkü rapor");
        }
        QString error;
        bool written = false;
        {
            // The limit holds only inside this block, so the reads and the second export below
            // have room again.
            const FileSizeLimit full(2048);
            written = kind.write(target, &error);
        }
        EXPECT_FALSE(written) << kind.file;
        EXPECT_TRUE(error.startsWith(u("Dosya yazılamadı"))) << kind.file << error.toStdString();
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), QByteArray("dünkü rapor")) << kind.file;
        // Hidden files are listed too, so a hidden temporary file left behind would make the list
        // longer than the target alone.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QString::fromUtf8(kind.file)})
            << kind.file;
        // With room again the same call writes the whole report over it.
        ASSERT_TRUE(kind.write(target, &error)) << kind.file << error.toStdString();
        // Larger than the limit, so this second write could not have passed while the limit held.
        EXPECT_GT(QFileInfo(target).size(), 2048) << kind.file;
    }
}

TEST_F(ReportExporterTest, UnwritablePlaceGivesATurkishMessage) {
    // Two folder levels that do not exist, so no file can be created there.
    const QString missing = m_dir.filePath(QStringLiteral("yok/klasör/rapor"));
    QString error;
    EXPECT_FALSE(ReportExporter::exportPdf(*s_report, missing + QStringLiteral(".pdf"), &error));
    EXPECT_TRUE(error.startsWith(u("Dosya yazılamadı"))) << error.toStdString();
    error.clear();
    EXPECT_FALSE(ReportExporter::exportXlsx(*s_report, missing + QStringLiteral(".xlsx"), &error));
    EXPECT_TRUE(error.startsWith(u("Dosya yazılamadı"))) << error.toStdString();
    error.clear();
    EXPECT_FALSE(ReportExporter::exportCsv(*s_report, missing + QStringLiteral(".csv"), &error));
    // For CSV and images only a non-empty message is required.
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(ReportExporter::exportImages(*s_report, missing + QStringLiteral(".png"), "png",
                                              30, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace

namespace {

// One row per value: the value printed with `format`, alone in its cell.
PreparedReport numbersReport(const QList<double>& values, const QString& format) {
    // Builds a template with one master band over the "Sorgu" source, whose single column V gets
    // one row per value, and prepares it.
    ReportTemplate t;
    t.name = QStringLiteral("Yuvarlama");
    ReportBand rows;
    rows.kind = ReportBandKind::MasterData;
    rows.name = QStringLiteral("MasterData1");
    rows.dataSet = QStringLiteral("Sorgu");
    rows.height = 50;
    ReportObject cell = ReportObject::makeText(QStringLiteral("Deger"), QRectF(0, 0, 400, 50),
                                               QStringLiteral("[<Sorgu.\"V\">]"));
    cell.displayFormat = format;
    rows.objects << cell;
    t.bands << rows;
    auto source = std::make_shared<MemoryReportSource>(QStringList{QStringLiteral("V")});
    for (double v : values)
        source->addRow({v});
    ReportDataRegistry data;
    data.add(QStringLiteral("Sorgu"), source);
    return ReportEngine::prepare(t, data);
}

// One rounding rule for the page, the workbook and the CSV: the stored value rounded half
// away from zero in decimal to the places shown (136.475 lies just below in binary).
TEST_F(ReportExporterTest, PrintedAndExportedNumbersShareOneRoundingRule) {
    // Each case gives the stored value, the display format, the printed text, the number expected
    // in the workbook cell and its number format.
    const struct {
        double stored;
        const char* format;
        const char* shown;
        double cell;
        const char* numberFormat;
    } cases[] = {
        {136.475, "%2.2f", "136,48", 136.48, "0.00"},
        {138.025, "%2.2f", "138,03", 138.03, "0.00"},
        {9.111111, "%2.2f", "9,11", 9.11, "0.00"},
        {-2.345, "%2.2f", "-2,35", -2.35, "0.00"},
        {-0.004, "%2.2f", "0,00", 0.0, "0.00"},
        {2.5, "%.0f", "3", 3.0, "0"},
        {1234.5651, "%2.2n", "1.234,57", 1234.57, "#,##0.00"},
        {0.045, "0.0#", "0,05", 0.05, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // One value per report, so the first primitive on page 0 is its cell.
        const PreparedReport report = numbersReport({c.stored}, QString::fromLatin1(c.format));
        ASSERT_EQ(report.pageCount(), 1);
        const ReportPrimitive& p = report.pages[0].primitives.first();
        EXPECT_EQ(p.text, u(c.shown));

        const QString xlsx = m_dir.filePath(QStringLiteral("sayi.xlsx"));
        QString error;
        ASSERT_TRUE(ReportExporter::exportXlsx(report, xlsx, &error)) << error.toStdString();
        SpreadsheetReader reader(QLocale::c());
        reader.open(xlsx);
        // The cell holds the rounded number, for example 136.48 for 136.475, not the stored value.
        EXPECT_DOUBLE_EQ(reader.sheet(0).cellText(0, 0).toDouble(), c.cell);
        // The styles are checked only when unzip is there to read xl/styles.xml from the workbook.
        if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"),
                        {QStringLiteral("-p"), xlsx, QStringLiteral("xl/styles.xml")});
            unzip.waitForFinished(30000);
            const QString styles = QString::fromUtf8(unzip.readAllStandardOutput());
            // Built-in formats ("0", "0.00", "#,##0.00") are referred to by number.
            const bool builtIn = QByteArray(c.numberFormat) == "0" ||
                                 QByteArray(c.numberFormat) == "0.00" ||
                                 QByteArray(c.numberFormat) == "#,##0.00";
            // A format that is not built in must be written out as its own code in the styles.
            if (!builtIn) {
                EXPECT_TRUE(styles.contains(QLatin1String(c.numberFormat))) << styles.toStdString();
            }
            // A number format reference and more than one cell style show the cell has a style of
            // its own, not only the default.
            EXPECT_TRUE(styles.contains(QLatin1String("numFmtId=\"")) &&
                        !styles.contains(QLatin1String("<cellXfs count=\"1\"")))
                << styles.toStdString();
        }

        const QString csv = m_dir.filePath(QStringLiteral("sayi.csv"));
        ASSERT_TRUE(ReportExporter::exportCsv(report, csv, &error)) << error.toStdString();
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString shownInCsv = u(c.shown);
        // For example "1.234,57" becomes "1234,57".
        shownInCsv.remove(QLatin1Char('.')); // the CSV groups no thousands
        // The BOM character and the trailing line end are removed, leaving only the cell text.
        EXPECT_EQ(QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).trimmed(), shownInCsv);
    }
}

} // namespace
