/*
 * Checks how ReportEngine::prepare lays out and fills report pages. It also checks the bar chart
 * value axis and how text is fitted into boxes. Each test builds a ReportTemplate in memory from
 * bands and objects, fills a ReportDataRegistry with a MemoryReportSource, prepares the report,
 * and then reads back the prepared bands and primitives. The helpers band, groupedTemplate, fill,
 * bandText and number give the tests one shared grouped design with known row values. Because of
 * that, sums, counts and page placement can be worked out from the row index alone.
 */
#include "MemoryReportSource.h"
#include "QStringPrinter.h"
#include "ReportChartRenderer.h"
#include "ReportDataRegistry.h"
#include "ReportEngine.h"
#include "ReportHandlerRegistry.h"
#include "ReportMemoText.h"
#include "ReportTextLayout.h"
#include "SampleReport.h"
#include "Utf8Text.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a band of the given kind and height. When text is non-empty, it adds one full-width text
// object named after the band plus "Text", as tall as the band.
ReportBand band(ReportBandKind kind, const QString& name, double height, const QString& text = {}) {
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    // An empty text leaves the band with no objects, as the stretch and picture tests need.
    if (!text.isEmpty())
        b.objects << ReportObject::makeText(name + QStringLiteral("Text"),
                                            QRectF(0, 0, 1900, height), text);
    return b;
}

// Page 2770 units high inside the margins; every band 100 units, so 25 rows fill the body
// between a page header and a page footer.
ReportTemplate groupedTemplate(bool startNewPage = false) {
    ReportTemplate t;
    t.bands << band(ReportBandKind::PageHeader, QStringLiteral("PH"), 100, u("Başlık"));
    ReportBand gh =
        band(ReportBandKind::GroupHeader, QStringLiteral("GH"), 100, u("Grup [<T.\"Grup\">]"));
    // Groups break on the Grup column, and fill() gives each run of groupSize rows the same Grup
    // value.
    gh.condition = u("<T.\"Grup\">");
    gh.startNewPage = startNewPage;
    t.bands << gh;
    ReportBand md = band(ReportBandKind::MasterData, QStringLiteral("MD"), 100,
                         u("[Line]|[Line#]|[<T.\"Ad\">]|[<T.\"N\">]"));
    // Renamed so other tests can count the row text by the name "Row".
    md.objects[0].name = QStringLiteral("Row");
    // The separate "N" cell is skipped by bandText, so the master data text splits into exactly
    // four '|' parts.
    md.objects << ReportObject::makeText(QStringLiteral("N"), QRectF(1500, 0, 300, 100),
                                         u("[<T.\"N\">]"));
    md.dataSet = QStringLiteral("T");
    t.bands << md;
    // The test reads "Toplam" and "Adet" back with number(), and "Son" with endsWith.
    t.bands << band(ReportBandKind::GroupFooter, QStringLiteral("GF"), 100,
                    u("Toplam [SUM(<T.\"N\">)] Adet [COUNT(MD)] Son [<T.\"Ad\">]"));
    t.bands << band(ReportBandKind::ReportSummary, QStringLiteral("RS"), 100,
                    u("Genel [SUM(<T.\"N\">)] Adet [COUNT(MD,2)] Ort [AVG(<T.\"N\">)]"));
    // The layout test expects the text to start "Sayfa p/N ". It also expects the figure after
    // "Sayfa toplamı" to equal the sum of N over that page's data rows.
    t.bands << band(ReportBandKind::PageFooter, QStringLiteral("PF"), 100,
                    u("Sayfa [Page#]/[TotalPages#] Sayfa toplamı [SUM(<T.\"N\">)]"));
    return t;
}

// Adds `rows` rows to data set "T", with N = r + 1 and Grup = "G" plus a three-digit group number.
// For example, 25 rows in groups of 10 give G001 for r = 0–9, G002 for r = 10–19 and G003 for r =
// 20–24.
void fill(ReportDataRegistry& data, int rows, int groupSize) {
    auto source = std::make_shared<MemoryReportSource>(QStringList{u("Grup"), u("Ad"), u("N")});
    for (int r = 0; r < rows; ++r)
        source->addRow({QStringLiteral("G%1").arg(r / groupSize + 1, 3, 10, QLatin1Char('0')),
                        u("Öğrenci %1").arg(r + 1), r + 1});
    data.add(QStringLiteral("T"), source);
}

// Joins, with spaces, the texts of every text primitive on the page that belongs to band index
// bandIndex, leaving out the "N" cell.
QString bandText(const PreparedPage& page, int bandIndex) {
    QStringList out;
    for (const ReportPrimitive& p : page.primitives)
        if (p.band == bandIndex && p.kind == ReportPrimitive::Kind::Text &&
            p.objectName != QLatin1String("N"))
            out << p.text;
    return out.join(QLatin1Char(' '));
}

// Returns the integer that follows "label " in the text, or -999 when the label is missing. For
// example, "Toplam 55 Adet 10" with label "Toplam" gives 55. The -999 can never match a real sum
// or count.
int number(const QString& text, const QString& label) {
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral(" (-?\\d+)"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : -999;
}

struct LayoutCase {
    int rows;
    int groupSize;
};

class GroupedLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GroupedLayoutTest, BandsKeepTheirPlacesAndTotalsAddUp) {
    const LayoutCase c = GetParam();
    ReportDataRegistry data;
    fill(data, c.rows, c.groupSize);
    const ReportTemplate t = groupedTemplate();
    const PreparedReport report = ReportEngine::prepare(t, data);
    ASSERT_FALSE(report.pages.empty());
    EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join(QLatin1Char('\n')).toStdString();

    // The printable rect is the area inside the margins, and the page footer must end exactly on
    // its bottom.
    const QRectF area = t.printableRect();
    int rowsSeen = 0;
    int footersSeen = 0;
    for (int pi = 0; pi < report.pageCount(); ++pi) {
        const PreparedPage& page = report.pages[size_t(pi)];
        const PreparedBand* footer = nullptr;
        QList<const PreparedBand*> body;
        // The page footer is split from the other bands, and the body keeps the prepared order so
        // neighbours can be compared.
        for (const PreparedBand& b : page.bands) {
            if (b.kind == ReportBandKind::PageFooter)
                footer = &b;
            else
                body << &b;
        }
        ASSERT_NE(footer, nullptr) << "page " << pi + 1;
        // The footer is pinned to the bottom even on a short last page.
        EXPECT_DOUBLE_EQ(footer->rect.bottom(), area.bottom());
        int dataBands = 0;
        int pageSum = 0;
        for (int i = 0; i < body.size(); ++i) {
            const PreparedBand& b = *body[i];
            // Nothing runs into the page footer or into the band before it.
            EXPECT_LE(b.rect.bottom(), footer->rect.top() + 1e-6)
                << "page " << pi + 1 << " band " << b.name.toStdString();
            if (i > 0) {
                // Adjacent body bands may touch but not overlap, within 1e-6 of rounding.
                EXPECT_GE(b.rect.top(), body[i - 1]->rect.bottom() - 1e-6);
            }
            if (b.kind == ReportBandKind::MasterData) {
                ++dataBands;
                // b.row is the zero-based source row, so its N value is row + 1.
                pageSum += b.row + 1;
            }
            // A group header is never the last thing on a page.
            if (b.kind == ReportBandKind::GroupHeader) {
                // This ASSERT stops the test before body[i + 1] is read past the end.
                ASSERT_LT(i + 1, body.size()) << "header alone at the foot of page " << pi + 1;
                EXPECT_EQ(body[i + 1]->kind, ReportBandKind::MasterData);
            }
        }
        // No page holds only totals.
        EXPECT_GT(dataBands, 0) << "page " << pi + 1 << " of " << c.rows << "/" << c.groupSize;
        rowsSeen += dataBands;

        // Pointer difference turns the footer into an index into page.bands, which is what
        // ReportPrimitive::band holds. This works because footer points into that same container.
        const int footerIndex = int(footer - page.bands.constData());
        const QString footerText = bandText(page, footerIndex);
        EXPECT_TRUE(footerText.startsWith(
            QStringLiteral("Sayfa %1/%2 ").arg(pi + 1).arg(report.pageCount())))
            << footerText.toStdString();
        // The page footer's sum restarts on every page, so it must equal the sum of N over this
        // page's rows only.
        EXPECT_EQ(number(footerText, u("Sayfa toplamı")), pageSum) << "page " << pi + 1;

        for (int i = 0; i < page.bands.size(); ++i) {
            const PreparedBand& b = page.bands[i];
            const QString text = bandText(page, i);
            if (b.kind == ReportBandKind::GroupFooter) {
                // The footer sees its group's rows and stands on the group's last row.
                const int last = b.row;
                // The group's first row is the last row rounded down to a multiple of groupSize.
                // For example, groupSize 7 and last 13 give first 7, "Toplam" 8+…+14 = 77 and
                // "Adet" 7.
                const int first = last / c.groupSize * c.groupSize;
                int sum = 0;
                for (int r = first; r <= last; ++r)
                    sum += r + 1;
                EXPECT_EQ(number(text, u("Toplam")), sum) << text.toStdString();
                EXPECT_EQ(number(text, u("Adet")), last - first + 1);
                EXPECT_TRUE(text.endsWith(u("Son Öğrenci %1").arg(last + 1))) << text.toStdString();
                // A group footer stands either on the report's last row or on a row whose 1-based
                // number is a multiple of groupSize.
                EXPECT_TRUE(last == c.rows - 1 || (last + 1) % c.groupSize == 0);
                ++footersSeen;
            }
            if (b.kind == ReportBandKind::MasterData) {
                // [Line] counts within the group, [Line#] over the report.
                const QStringList parts = text.split(QLatin1Char('|'));
                ASSERT_EQ(parts.size(), 4);
                // For example, row 13 with groupSize 7 gives [Line] 7 and [Line#] 14.
                EXPECT_EQ(parts[0].toInt(), b.row % c.groupSize + 1);
                EXPECT_EQ(parts[1].toInt(), b.row + 1);
            }
            if (b.kind == ReportBandKind::ReportSummary) {
                // The summary covers all rows: the sum of 1..rows, which is 325 for 25 rows.
                EXPECT_EQ(number(text, u("Genel")), c.rows * (c.rows + 1) / 2);
                EXPECT_EQ(number(text, u("Adet")), c.rows);
            }
        }
    }
    // Every row must appear exactly once across all pages.
    EXPECT_EQ(rowsSeen, c.rows);
    // Footer count is ceil(rows / groupSize), computed in integer arithmetic. For example, 40 rows
    // in groups of 7 give (40 + 6) / 7 = 6.
    EXPECT_EQ(footersSeen, (c.rows + c.groupSize - 1) / c.groupSize);
}

// Row counts and group sizes that put group headers, last rows and totals right at the
// foot of a page.
INSTANTIATE_TEST_SUITE_P(AcrossPages, GroupedLayoutTest,
                         ::testing::Values(LayoutCase{1, 1}, LayoutCase{23, 50}, LayoutCase{24, 50},
                                           LayoutCase{25, 50}, LayoutCase{26, 50},
                                           LayoutCase{22, 22}, LayoutCase{21, 21},
                                           LayoutCase{40, 7}, LayoutCase{60, 3}, LayoutCase{60, 1},
                                           LayoutCase{75, 12}, LayoutCase{90, 11},
                                           LayoutCase{47, 23}, LayoutCase{100, 30}));

// Counts progress callbacks for two runs of the same data. The first run has [TotalPages#] in the
// footer. The second has a footer with only [Page#].
TEST(ReportLayoutTest, PageTotalNeedsASecondPassOnlyWhenPrinted) {
    ReportDataRegistry data;
    fill(data, 80, 10);
    ReportTemplate t = groupedTemplate();
    int calls = 0;
    ReportPrepareOptions options;
    // Returning true lets preparation go on; the cancel test shows that false stops it.
    options.progress = [&](int, int, int) {
        ++calls;
        return true;
    };
    const PreparedReport twoPass = ReportEngine::prepare(t, data, options);
    ASSERT_GT(twoPass.pageCount(), 3);
    const int twoPassCalls = calls;

    // The new footer text drops both [TotalPages#] and the page sum, leaving only [Page#].
    ReportBand* footer = t.band(QStringLiteral("PF"));
    footer->objects[0].text = u("Sayfa [Page#]");
    calls = 0;
    const PreparedReport onePass = ReportEngine::prepare(t, data, options);
    EXPECT_EQ(onePass.pageCount(), twoPass.pageCount());
    // Fewer callbacks but the same page count shows that the extra pass was skipped, not the
    // layout changed.
    EXPECT_LT(calls, twoPassCalls);
    EXPECT_GT(calls, 0);
}

TEST(ReportLayoutTest, ProgressCanCancelABigReport) {
    ReportDataRegistry data;
    fill(data, 2000, 50);
    ReportPrepareOptions options;
    // Returns false once three pages are reported, which should end the 2000-row run early.
    options.progress = [](int pages, int, int) { return pages < 3; };
    const PreparedReport report = ReportEngine::prepare(groupedTemplate(), data, options);
    EXPECT_TRUE(report.cancelled);
    // Some slack is allowed, since pages already under way may still be finished after the stop.
    EXPECT_LT(report.pageCount(), 6);
}

// With startNewPage set, 40 rows in four groups of 10 fit one group per page. That gives exactly
// four pages, each with its own "Grup G00n" header.
TEST(ReportLayoutTest, GroupsCanStartOnANewPageAndRepeatTheirHeader) {
    ReportDataRegistry data;
    fill(data, 40, 10);
    ReportTemplate t = groupedTemplate(true);
    const PreparedReport report = ReportEngine::prepare(t, data);
    ASSERT_EQ(report.pageCount(), 4);
    for (int pi = 0; pi < 4; ++pi)
        EXPECT_TRUE(report.pages[size_t(pi)].texts().contains(
            u("Grup G%1").arg(pi + 1, 3, 10, QLatin1Char('0'))));

    // A group longer than a page shows its header again at the top of the next page.
    ReportDataRegistry big;
    // One 60-row group cannot fit the roughly 25 data rows a page holds, so it runs over at least
    // three pages.
    fill(big, 60, 60);
    ReportTemplate repeat = groupedTemplate();
    repeat.band(QStringLiteral("GH"))->reprintOnNewPage = true;
    const PreparedReport long_ = ReportEngine::prepare(repeat, big);
    ASSERT_GE(long_.pageCount(), 3);
    for (const PreparedPage& page : long_.pages)
        EXPECT_TRUE(page.texts().contains(u("Grup G001")));
}

// Three rows go through a stretching, word-wrapping text in a 600-wide, 50-high box. Only the
// middle row is long (the phrase repeated 30 times), so only band 1 should grow.
TEST(ReportLayoutTest, StretchedTextMakesItsBandTaller) {
    ReportDataRegistry data;
    auto source = std::make_shared<MemoryReportSource>(QStringList{u("Metin")});
    source->addRow({u("kısa")});
    source->addRow({QString(u("uzun bir açıklama ")).repeated(30)});
    source->addRow({u("son")});
    data.add(QStringLiteral("T"), source);
    ReportTemplate t;
    ReportBand md = band(ReportBandKind::MasterData, QStringLiteral("MD"), 50);
    md.dataSet = QStringLiteral("T");
    md.stretch = true;
    ReportObject text = ReportObject::makeText(QStringLiteral("Metin"), QRectF(0, 0, 600, 50),
                                               u("[<T.\"Metin\">]"));
    text.wordWrap = true;
    text.stretch = true;
    md.objects << text;
    t.bands << md;
    const PreparedReport report = ReportEngine::prepare(t, data);
    ASSERT_EQ(report.pageCount(), 1);
    const auto& bands = report.pages[0].bands;
    ASSERT_EQ(bands.size(), 3);
    EXPECT_DOUBLE_EQ(bands[0].rect.height(), 50);
    EXPECT_GT(bands[1].rect.height(), 200);
    // The band after the stretched one starts exactly where the stretched one ends.
    EXPECT_DOUBLE_EQ(bands[2].rect.top(), bands[1].rect.bottom());
    const ReportPrimitive* longText = nullptr;
    // Band 1 has a single object, so the last primitive found is its text.
    for (const ReportPrimitive& p : report.pages[0].primitives)
        if (p.band == 1)
            longText = &p;
    ASSERT_NE(longText, nullptr);
    EXPECT_GT(longText->lines.size(), 5);
    // Line rects are relative to the primitive, so every wrapped line must end inside its
    // stretched height.
    EXPECT_LE(longText->lines.last().rect.bottom(), longText->rect.height() + 1e-6);
}

// Encodes a solid-colour image as PNG bytes in memory: QBuffer writes straight into the returned
// array.
QByteArray pngOf(const QSize& size, const QColor& color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(ReportLayoutTest, APictureThatRepeatsIsOneImageAndABadOneIsMarked) {
    // The school's logo on every report card: one decoded image for all the cards (a PDF then
    // holds it once), not one per card. Another picture is its own; bytes that are no picture
    // mark their box.
    const QByteArray logo = pngOf(QSize(30, 20), Qt::blue);
    ReportDataRegistry data;
    auto source = std::make_shared<MemoryReportSource>(QStringList{u("Resim")});
    // Six rows: the logo at rows 0, 1, 2 and 5, a red 10x40 picture at row 3, and non-image bytes
    // at row 4.
    for (const QByteArray& bytes :
         {logo, logo, logo, pngOf(QSize(10, 40), Qt::red), QByteArray("resim değil"), logo})
        source->addRow({bytes});
    data.add(QStringLiteral("T"), source);
    ReportTemplate t;
    ReportBand md = band(ReportBandKind::MasterData, QStringLiteral("MD"), 100);
    md.dataSet = QStringLiteral("T");
    md.objects << ReportObject::makePicture(QStringLiteral("Logo"), QRectF(0, 0, 300, 100),
                                            u("<T.\"Resim\">"));
    t.bands << md;
    const PreparedReport report = ReportEngine::prepare(t, data);
    QList<QImage> images;
    int marked = 0;
    for (const PreparedPage& page : report.pages)
        for (const ReportPrimitive& p : page.primitives) {
            if (p.kind == ReportPrimitive::Kind::Image)
                images << p.image;
            else if (p.error)
                ++marked;
        }
    // The bad row yields an error primitive, not an image. So five images remain, and the sixth
    // row's logo sits at index 4.
    ASSERT_EQ(images.size(), 5);
    EXPECT_EQ(marked, 1);
    for (int i : {1, 2, 4})
        EXPECT_EQ(images[i].cacheKey(), images[0].cacheKey()) << i;
    EXPECT_EQ(images[0].size(), QSize(30, 20));
    EXPECT_NE(images[3].cacheKey(), images[0].cacheKey());
    EXPECT_EQ(images[3].size(), QSize(10, 40));
    EXPECT_TRUE(report.errors.join(QLatin1Char(' ')).contains(u("Resim okunamadı")))
        << report.errors.join(QLatin1Char(' ')).toStdString();
}

// Adds to the master data a text whose expression ends in a dangling operator. Adds to the group
// footer a text that names a field the source lacks.
TEST(ReportLayoutTest, BadExpressionInADesignMarksItsBoxAndTheReportGoesOn) {
    ReportDataRegistry data;
    fill(data, 30, 10);
    ReportTemplate t = groupedTemplate();
    t.band(QStringLiteral("MD"))->objects << ReportObject::makeText(
        QStringLiteral("Bozuk"), QRectF(1800, 0, 100, 100), u("[<T.\"Olmayan Alan\"> * ]"));
    t.band(QStringLiteral("GF"))->objects << ReportObject::makeText(
        QStringLiteral("Bozuk2"), QRectF(1800, 0, 100, 100), u("[<T.\"Olmayan Alan\">]"));
    const PreparedReport report = ReportEngine::prepare(t, data);
    EXPECT_FALSE(report.errors.isEmpty());
    int markers = 0, rows = 0;
    for (const PreparedPage& page : report.pages)
        for (const ReportPrimitive& p : page.primitives) {
            if (p.objectName.startsWith(QLatin1String("Bozuk"))) {
                EXPECT_TRUE(p.error);
                // A failed box prints ReportMemoText::errorMarker(), laid out into lines like
                // ordinary text.
                EXPECT_EQ(p.text, ReportMemoText::errorMarker());
                EXPECT_FALSE(p.lines.isEmpty());
                ++markers;
            }
            if (p.objectName == QLatin1String("Row"))
                ++rows;
        }
    // 30 rows give 30 master data markers, and 30 rows in groups of 10 give 3 group footer
    // markers, so 33 in all.
    EXPECT_EQ(markers, 30 + 3);
    // All 30 row texts still print, so one bad object does not stop the rest of the report.
    EXPECT_EQ(rows, 30);
}

// Registers the template-level beforePrint and onStartPage handlers by name. The GF band's
// beforePrint names a handler that is never registered.
TEST(ReportLayoutTest, NamedHandlersRunBeforeObjectsPrint) {
    ReportDataRegistry data;
    fill(data, 5, 5);
    ReportTemplate t = groupedTemplate();
    t.beforePrint = QStringLiteral("TestBeforePrint");
    t.onStartPage = QStringLiteral("SayfaBasi");
    t.variables.insert(QStringLiteral("Sayac"), 0);
    t.band(QStringLiteral("MD"))->objects
        << ReportObject::makeText(QStringLiteral("Picture1"), QRectF(1800, 0, 100, 100), u("x"));
    t.band(QStringLiteral("GF"))->objects << ReportObject::makeText(
        QStringLiteral("SayacYaz"), QRectF(1800, 0, 100, 100), u("[Sayac]"));
    t.band(QStringLiteral("GF"))->beforePrint = QStringLiteral("Olmayan");

    ReportHandlerRegistry handlers;
    QStringList seen;
    // The handler also runs for bands, not just objects, since "GF" and "MD" are checked in seen.
    handlers.add(QStringLiteral("TestBeforePrint"), [&](ReportPrintContext& c) {
        seen << c.objectName();
        if (c.objectName() == QLatin1String("Picture1")) {
            // Each Picture1 print adds one to Sayac and replaces the object's text with the
            // current row's Ad. So "x" never prints, and the footer's [Sayac] reads 5 after five
            // rows.
            c.setVariable(QStringLiteral("Sayac"), c.variable(QStringLiteral("Sayac")).toInt() + 1);
            c.object()->text = c.field(QStringLiteral("T"), QStringLiteral("Ad")).toString();
        }
        // Hides the N cell when lineThrough() returns 2, which leaves 4 of the 5 N cells.
        if (c.objectName() == QLatin1String("N") && c.lineThrough() == 2)
            c.setVisible(false);
    });
    int pageStarts = 0;
    handlers.add(QStringLiteral("SayfaBasi"), [&](ReportPrintContext&) { ++pageStarts; });
    ReportPrepareOptions options;
    options.handlers = &handlers;
    const PreparedReport report = ReportEngine::prepare(t, data, options);
    ASSERT_EQ(report.pageCount(), 1);
    const QStringList texts = report.pages[0].texts();
    EXPECT_TRUE(texts.contains(u("Öğrenci 3")));
    EXPECT_FALSE(texts.contains(u("x")));
    EXPECT_TRUE(texts.contains(u("5")) || texts.contains(u("5")));
    EXPECT_TRUE(seen.contains(u("GF")));
    EXPECT_TRUE(seen.contains(u("MD")));
    EXPECT_EQ(pageStarts, 2); // one page, two passes ([TotalPages#])
    int nCells = 0;
    for (const ReportPrimitive& p : report.pages[0].primitives)
        if (p.objectName == QLatin1String("N"))
            ++nCells;
    EXPECT_EQ(nCells, 4);
    // The unregistered "Olmayan" handler is reported by name in errors, and the report is still
    // produced.
    EXPECT_TRUE(report.errors.join(QLatin1Char(' ')).contains(u("Olmayan")));
}

TEST(ReportLayoutTest, SamplePhotoComesFromAJpegBlobInProportion) {
    ReportDataRegistry data;
    // The sample design with 90 students must prepare without errors onto at least three pages.
    SampleReport::fillData(data, 90);
    const PreparedReport report = ReportEngine::prepare(SampleReport::makeTemplate(), data);
    EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(report.pageCount(), 3);
    const ReportPrimitive* photo = nullptr;
    int bars = 0;
    for (const ReportPrimitive& p : report.pages[0].primitives) {
        if (p.objectName == QLatin1String("Picture1"))
            photo = &p;
        if (p.objectName == QLatin1String("Bar1"))
            ++bars;
    }
    ASSERT_NE(photo, nullptr);
    ASSERT_EQ(photo->kind, ReportPrimitive::Kind::Image);
    EXPECT_EQ(photo->image.size(), QSize(120, 150));
    // The photo keeps the JPEG's 120:150 ratio. Fitted into a 240x290 box, the height is the
    // limit, so the width is 290 × 120 / 150 = 232.
    EXPECT_NEAR(photo->rect.width() / photo->rect.height(), 120.0 / 150.0, 1e-6);
    EXPECT_DOUBLE_EQ(photo->rect.width(), 232); // 290 high box, 240 wide: height decides
    EXPECT_GT(bars, 10);
    const QString last = report.pages.back().texts().join(QLatin1Char('\n'));
    // The summary on the last page counts all 90 students, and the last footer shows the page
    // count twice.
    EXPECT_TRUE(last.contains(u("Katılım 90 Öğrenci"))) << last.toStdString();
    EXPECT_TRUE(last.contains(u("Sayfa %1 / %1").arg(report.pageCount())));
    EXPECT_TRUE(report.pages[0].texts().contains(u("10 / A ŞUBESİ")));
}

} // namespace

// The value axis of a bar chart: labels in the Turkish number format, zero always on it,
// bars of negative values drawn downward from the zero line.
TEST(ReportChartAxis, LabelsInTurkishAndNegativeBarsBelowZero) {
    // Each case gives bar values, the expected value-axis labels from bottom to top, and how many
    // bars hang below zero.
    const struct {
        QVector<double> values;
        QStringList labels; // value axis, bottom to top
        int below;          // bars under the zero line
    } cases[] = {
        {{0, 0}, {"0,0", "0,2", "0,4", "0,6", "0,8", "1,0"}, 0},
        {{-3.5, 2}, {"-4", "-2", "0", "2"}, 1},
        {{-12.25, -5}, {"-15", "-10", "-5", "0"}, 2},
        {{0.35, 0.1}, {"0,0", "0,1", "0,2", "0,3", "0,4"}, 0},
    };
    // The chart object's own rect is empty, because render() is given the 1200x700 area directly.
    // The Turkish locale gives comma decimals.
    const ReportObject chart = ReportObject::makeChart(QStringLiteral("Chart1"), QRectF(),
                                                       QStringLiteral("<Sorgu.\"Sube\">"),
                                                       {QStringLiteral("<Sorgu.\"N\">")});
    for (const auto& c : cases) {
        QList<ReportChartRow> rows;
        for (double v : c.values)
            rows << ReportChartRow{QStringLiteral("A"), {v}};
        const QList<ReportPrimitive> out = ReportChartRenderer::render(
            chart, QRectF(0, 0, 1200, 700), rows, QLocale(QLocale::Turkish, QLocale::Turkey));
        QList<const ReportPrimitive*> labels;
        double zeroY = -1;
        for (const ReportPrimitive& p : out)
            if (p.kind == ReportPrimitive::Kind::Text && (p.alignment & Qt::AlignRight)) {
                labels << &p;
                if (p.text == QLatin1String("0") || p.text == QLatin1String("0,0"))
                    zeroY = p.rect.center().y();
            }
        // Sorting by top, largest first, puts the labels in bottom-to-top order to match c.labels.
        std::sort(labels.begin(), labels.end(),
                  [](const ReportPrimitive* a, const ReportPrimitive* b) {
                      return a->rect.top() > b->rect.top();
                  });
        QStringList texts;
        for (const ReportPrimitive* p : labels)
            texts << p->text;
        EXPECT_EQ(texts, c.labels);
        ASSERT_GE(zeroY, 0);
        int below = 0, bars = 0;
        for (const ReportPrimitive& p : out)
            if (p.kind == ReportPrimitive::Kind::Bar) {
                ++bars;
                // A bar whose top is on or under the zero line counts as negative. Every other bar
                // must end exactly on the zero line. For example, {-3.5, 2} gives one bar of each
                // kind.
                if (p.rect.top() >= zeroY - 0.01)
                    ++below;
                else
                    EXPECT_NEAR(p.rect.bottom(), zeroY, 0.01);
            }
        EXPECT_EQ(below, c.below);
        // Zero values draw no bar: {0, 0} expects none, the other cases expect two.
        EXPECT_EQ(bars, int(std::count_if(c.values.begin(), c.values.end(),
                                          [](double v) { return v != 0; })));
    }
}

// A text too long for its box is never cut: a box without word wrap prints it in a smaller
// type down to a floor, then in lines; a wrapping box keeps whole words on a line while a
// smaller type allows it.
TEST(ReportTextFit, LongTextsShrinkOrWrapButKeepEveryCharacter) {
    // Each case gives the text, the box in 0.1 mm units, whether it wraps, and the expected
    // result: one line or more, and whether the font was shrunk.
    const struct {
        const char* text;
        double width; // box, 0.1 mm
        double height;
        bool wrap;
        bool oneLine;
        bool smaller;
    } cases[] = {
        {"AD2964 SOYAD2964", 400, 50, false, true, false},
        {"MÜŞERREFĞÜLŞEN WMMÖZ ÇAVUŞOĞLUMEMMEDOĞLUW", 650, 50, false, true, true},
        {"MÜŞERREFĞÜLŞEN WMMÖZ ÇAVUŞOĞLUMEMMEDOĞLUW", 250, 100, false, false, true},
        {"Matematik", 140, 120, true, true, true},
        {"Din Kültürü ve Ahlak Bilgisi", 300, 120, true, false, false},
    };
    ReportTextLayout layout;
    QFont probe(QStringLiteral("DejaVu Sans"), 8);
    probe.setBold(true);
    // A word a hair wider than its wrapping box (within half a unit) stays whole too.
    const double hair = layout.width(QStringLiteral("Matematik"), probe, 1000) +
                        2 * ReportTextLayout::PaddingX - 0.3;
    QList<std::tuple<QString, double, bool>> extra = {{QStringLiteral("Matematik"), hair, true}};
    for (const auto& [text, width, wrap] : extra) {
        // layoutWhole takes the font by pointer and may shrink it, so each run gets a fresh copy.
        QFont font = probe;
        const QList<ReportTextLine> lines =
            layout.layoutWhole(text, &font, QSizeF(width, 60), Qt::AlignCenter, wrap);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.first().text, text);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QFont font(QStringLiteral("DejaVu Sans"), 8);
        font.setBold(true);
        const QString text = QString::fromUtf8(c.text);
        const QList<ReportTextLine> lines = layout.layoutWhole(
            text, &font, QSizeF(c.width, c.height), Qt::AlignLeft | Qt::AlignVCenter, c.wrap);
        QStringList printed;
        for (const ReportTextLine& l : lines) {
            printed << l.text;
            // Each printed line must fit its rect within one unit of measured advance.
            EXPECT_LE(layout.metrics(font).horizontalAdvance(l.text), l.rect.width() + 1.0);
        }
        // Spaces may be lost at line breaks, so the check compares texts with spaces removed:
        // every other character must survive.
        EXPECT_EQ(printed.join(QString()).remove(QLatin1Char(' ')),
                  QString(text).remove(QLatin1Char(' ')));
        EXPECT_EQ(lines.size() == 1, c.oneLine) << printed.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(font.pointSizeF() < 8, c.smaller) << font.pointSizeF();
        // Shrinking never goes below 8 × MinShrink points; beyond that, text moves onto more
        // lines.
        EXPECT_GE(font.pointSizeF(), 8 * ReportTextLayout::MinShrink - 1e-9);
    }
}
