/*
 * Writes a prepared report to files in five formats. PDF and images paint each prepared page
 * through ReportPainter, while HTML places every primitive as an absolutely positioned box. CSV
 * and XLSX share tableCells, which rebuilds a grid of rows and columns from where the exportable
 * text stands on each page. Every target is opened with OutputFile::begin and counts as written
 * only once finish succeeds; XLSX is first built in a temporary file, checked with libzip and then
 * copied. Failures return false with a message in `error` when the caller gave one.
 */
#include "ReportExporter.h"

#include "OutputFile.h"
#include "ReportExpression.h"
#include "ReportPainter.h"
#include "ReportText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QStringConverter>
#include <QTemporaryFile>
#include <QTextStream>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>
#include <vector>
#include <xlsxwriter.h>
#include <zip.h>

namespace {

using ReportText::tr;

// Stores the message when asked for and returns false, so each failure is one return statement.
bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

QString cantWrite(const QString& path, const QString& reason = {}) {
    return OutputFile::cantWriteText(path, reason);
}

bool isNumberCell(const QVariant& v) {
    return ReportExpression::isNumber(v);
}

// The locale without thousands separators, for numbers printed with a fixed number of places.
QLocale plainNumber(const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

// Numbers without a printed format get up to 15 significant digits, the locale's decimal sign and
// no grouping; anything else is its string form.
QString cellText(const QVariant& v, const QLocale& locale) {
    if (isNumberCell(v)) {
        QLocale l = locale;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(v.toDouble(), 'g', 15);
    }
    return v.toString();
}

// True when every part of the workbook reads back whole (each checked against its CRC) and
// every XML part is well-formed to its end: libxlsxwriter stages the parts in temporary files
// and does not notice when a full disk cut one of them short.
bool workbookIsWhole(const QString& path) {
    // libzip's open error code; only success or failure is used.
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // An archive with no entries counts as not whole.
    bool whole = count > 0;
    for (zip_int64_t i = 0; whole && i < count; ++i) {
        zip_file_t* member = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!member) {
            whole = false;
            break;
        }
        QByteArray bytes;
        char buffer[65536];
        zip_int64_t n = 0;
        // zip_fread returns 0 at the end and a negative value on a read error, so only a clean end
        // followed by a successful close keeps the member whole.
        while ((n = zip_fread(member, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, qsizetype(n));
        whole = n == 0 && zip_fclose(member) == 0;
        const QByteArray name = zip_get_name(archive, zip_uint64_t(i), 0);
        // Only XML and relationship parts are parsed; reading to the end makes a part that was cut
        // short show up as a premature-end error.
        if (whole && (name.endsWith(".xml") || name.endsWith(".rels"))) {
            QXmlStreamReader xml(bytes);
            while (!xml.atEnd())
                xml.readNext();
            whole = !xml.hasError();
        }
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    return whole;
}

QString htmlColor(const QColor& c) {
    return c.name(QColor::HexRgb);
}

} // namespace

bool ReportExporter::exportPdf(const PreparedReport& report, const QString& path, QString* error,
                               int fromPage, int toPage) {
    if (report.pages.empty())
        return fail(error, tr("Raporda sayfa yok."));
    // A negative toPage means up to the last page; a larger one is cut to the last page, and
    // fromPage is clamped into 0..last, so pages 3 to 10 of a 5-page report give 3 to 4.
    const int last = toPage < 0 ? report.pageCount() - 1 : qMin(toPage, report.pageCount() - 1);
    const int first = qBound(0, fromPage, last);
    OutputFile file(path);
    if (!file.begin(error))
        return false;
    QPdfWriter writer(&file);
    // 600 dots per inch; paintPage gets the whole page in device pixels as its target.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Pelmora LİSE"));
    writer.setTitle(report.name);
    auto setPage = [&](const PreparedPage& page) {
        // Page sizes are in tenths of a millimetre: 2100 × 2970 becomes 210 × 297 mm, with no
        // margins.
        const QSizeF mm(page.size.width() / 10.0, page.size.height() / 10.0);
        writer.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    };
    // The first layout must be set before the painter begins, and each later one before newPage,
    // so pages of different sizes keep their own size.
    setPage(report.pages[size_t(first)]);
    QPainter painter;
    if (!painter.begin(&writer))
        return fail(error, cantWrite(path));
    for (int i = first; i <= last; ++i) {
        const PreparedPage& page = report.pages[size_t(i)];
        if (i > first) {
            setPage(page);
            writer.newPage();
        }
        ReportPainter::paintPage(painter, page, QRectF(0, 0, writer.width(), writer.height()));
    }
    // QPainter::end tells whether the PDF was written; only then is the file committed.
    if (!painter.end())
        return fail(error, cantWrite(path));
    return file.finish(error);
}

bool ReportExporter::exportImages(const PreparedReport& report, const QString& path,
                                  const QByteArray& format, double dpi, QString* error,
                                  QStringList* written) {
    if (report.pages.empty())
        return fail(error, tr("Raporda sayfa yok."));
    const QFileInfo info(path);
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    // Spellings are mapped to the names the image writer lists, so "JPEG" and "TIF" are accepted.
    QByteArray fmt = format.toLower();
    if (fmt == "jpeg")
        fmt = "jpg";
    if (fmt == "tif")
        fmt = "tiff";
    if (!QImageWriter::supportedImageFormats().contains(fmt))
        return fail(error, tr("Bu resim biçimi desteklenmiyor: ") + QString::fromLatin1(format));
    // A suffix given in the path is kept; otherwise the format name becomes the extension.
    const QString ext = info.suffix().isEmpty() ? QString::fromLatin1(fmt) : info.suffix();
    // Every page is written before any takes its name: a failure leaves the earlier set whole.
    std::vector<std::unique_ptr<OutputFile>> files;
    for (int i = 0; i < report.pageCount(); ++i) {
        // One page writes base.ext; more pages write base-1.ext, base-2.ext and so on, counting
        // from one.
        const QString name = report.pageCount() == 1
                                 ? base + QLatin1Char('.') + ext
                                 : base + QStringLiteral("-%1.").arg(i + 1) + ext;
        files.push_back(std::make_unique<OutputFile>(name));
        OutputFile& file = *files.back();
        if (!file.begin(error))
            return false;
        QImageWriter writer(&file, fmt);
        // JPEG quality 90 of 100.
        if (fmt == "jpg")
            writer.setQuality(90);
        if (!writer.write(ReportPainter::renderPage(report.pages[size_t(i)], dpi)))
            return fail(error, cantWrite(name, writer.errorString()));
    }
    // Files are finished in page order and their names added as each finishes, so a failure part
    // way leaves the earlier names listed.
    for (const auto& file : files) {
        if (!file->finish(error))
            return false;
        if (written)
            *written << file->fileName();
    }
    return true;
}

// The cells of tableCells reduced to their values, number formats dropped.
QList<QVariantList> ReportExporter::tableRows(const PreparedReport& report, bool printedTexts) {
    QList<QVariantList> out;
    for (const QList<TableCell>& cells : tableCells(report, printedTexts)) {
        QVariantList row;
        for (const TableCell& c : cells)
            row << c.value;
        out << row;
    }
    return out;
}

QList<QList<ReportExporter::TableCell>> ReportExporter::tableCells(const PreparedReport& report,
                                                                   bool printedTexts) {
    // The position in page units is kept only to sort a band's cells into lines and columns.
    struct Cell {
        double x;
        double y;
        TableCell cell;
    };
    QList<QList<Cell>> rows;
    QSet<int> columns;
    for (int pi = 0; pi < report.pageCount(); ++pi) {
        const PreparedPage& page = report.pages[size_t(pi)];
        QList<QList<Cell>> bandCells(page.bands.size());
        // Text is bucketed by the band it was printed in; chart labels, text outside any band and
        // blank text are left out.
        for (const ReportPrimitive& p : page.primitives) {
            if (p.kind != ReportPrimitive::Kind::Text || !p.exportable || p.band < 0 ||
                p.text.trimmed().isEmpty())
                continue;
            // With printedTexts, or when the expression failed, the printed string goes out
            // instead of the number.
            const bool number = isNumberCell(p.value) && !p.error && !printedTexts;
            const TableCell v = number ? TableCell{p.value, p.decimals, p.grouping}
                                       : TableCell{QVariant(p.text.trimmed()), -1, false};
            bandCells[p.band] << Cell{p.rect.left(), p.rect.top(), v};
        }
        for (int b = 0; b < page.bands.size(); ++b) {
            const PreparedBand& band = page.bands[b];
            // Page header and footer count only on the first page.
            if (pi > 0 && (band.kind == ReportBandKind::PageHeader ||
                           band.kind == ReportBandKind::PageFooter))
                continue;
            if (band.kind == ReportBandKind::PageFooter && report.pageCount() > 1)
                continue; // "Sayfa 1 / 3" belongs to paper, not to the table
            QList<Cell> cells = bandCells[b];
            if (cells.isEmpty())
                continue;
            // Objects standing one under the other in a band make rows of their own.
            std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& c) {
                // Lines are 20-unit (2 mm) steps of the rounded top: tops 101 and 109 both round
                // to 5 and share a line, while 109 and 111 round to 5 and 6 and split.
                const int ya = qRound(a.y / 20.0), yc = qRound(c.y / 20.0);
                return ya != yc ? ya < yc : a.x < c.x;
            });
            QList<Cell> line;
            int lineY = qRound(cells.first().y / 20.0);
            for (const Cell& c : cells) {
                if (qRound(c.y / 20.0) != lineY) {
                    rows << line;
                    line.clear();
                    lineY = qRound(c.y / 20.0);
                }
                line << c;
                // Columns are left edges rounded to 10 units (1 mm), collected over the whole
                // report, so objects at the same x on different pages share a column.
                columns.insert(qRound(c.x / 10.0));
            }
            rows << line;
        }
    }
    // Sorted positions become column numbers 0, 1, 2, … from left to right.
    QList<int> sorted = columns.values();
    std::sort(sorted.begin(), sorted.end());
    QHash<int, int> columnOf;
    for (int i = 0; i < sorted.size(); ++i)
        columnOf.insert(sorted[i], i);
    QList<QList<TableCell>> out;
    for (const QList<Cell>& cells : rows) {
        // Each row starts with one empty cell per column, so rows line up across bands and pages.
        QList<TableCell> row(sorted.size());
        for (const Cell& c : cells) {
            TableCell& slot = row[columnOf.value(qRound(c.x / 10.0))];
            // Two texts landing in the same column of one line are joined with a space into plain
            // text, losing their number format.
            if (slot.value.isNull())
                slot = c.cell;
            else
                slot = {slot.value.toString() + QLatin1Char(' ') + c.cell.value.toString(), -1,
                        false};
        }
        // Trailing empty cells are dropped, so rows can be shorter than the column count.
        while (!row.isEmpty() && row.last().value.isNull())
            row.removeLast();
        out << row;
    }
    return out;
}

bool ReportExporter::exportCsv(const PreparedReport& report, const QString& path, QString* error,
                               QChar separator) {
    OutputFile file(path);
    if (!file.begin(error))
        return false;
    // CSV always uses the Turkish locale, whatever locale the report was prepared with.
    const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    QByteArray data("\xEF\xBB\xBF"); // spreadsheet programs read the Turkish letters as UTF-8
    for (const QList<TableCell>& row : tableCells(report)) {
        QStringList cells;
        for (const TableCell& c : row) {
            // A printed number as printed: its places, the Turkish comma, no grouping.
            QString t = c.decimals >= 0 && isNumberCell(c.value)
                            ? plainNumber(locale).toString(c.value.toDouble(), 'f', c.decimals)
                            : cellText(c.value, locale);
            // A field with the separator, a quote or a line break is quoted and its quotes
            // doubled: a"b becomes "a""b".
            if (t.contains(separator) || t.contains(QLatin1Char('"')) ||
                t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r'))) {
                t.replace(QLatin1Char('"'), QLatin1String("\"\""));
                t = QLatin1Char('"') + t + QLatin1Char('"');
            }
            cells << t;
        }
        // Rows end with CRLF; the whole file is built in memory and written at once.
        data += cells.join(separator).toUtf8() + "\r\n";
    }
    file.writeAll(data);
    return file.finish(error);
}

bool ReportExporter::exportXlsx(const PreparedReport& report, const QString& path, QString* error) {
    // The library writes only to a file of its own naming; the finished workbook is then
    // copied to the target the checked way.
    QTemporaryFile draft(QDir::temp().filePath(QStringLiteral("pelmora-XXXXXX.xlsx")));
    if (!draft.open())
        return fail(error, cantWrite(path, draft.errorString()));
    draft.close();
    const QByteArray fileName = QFile::encodeName(draft.fileName());
    lxw_workbook* workbook = workbook_new(fileName.constData());
    if (!workbook)
        return fail(error, cantWrite(path));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Rapor");
    const QList<QList<TableCell>> rows = tableCells(report);
    // One cell format per number format printed ("0.00", "#,##0.0", ...).
    QHash<QString, lxw_format*> formats;
    // Cells with decimals -1 keep the default format. The code comes from grouping and places:
    // grouping with 2 places gives "#,##0.00", no grouping with 0 places gives "0"; each code is
    // made once per workbook.
    auto formatOf = [&](const TableCell& cell) -> lxw_format* {
        if (cell.decimals < 0)
            return nullptr;
        QString code = cell.grouping ? QStringLiteral("#,##0") : QStringLiteral("0");
        if (cell.decimals > 0)
            code += QLatin1Char('.') + QString(cell.decimals, QLatin1Char('0'));
        auto it = formats.find(code);
        if (it == formats.end()) {
            lxw_format* f = workbook_add_format(workbook);
            format_set_num_format(f, code.toUtf8().constData());
            it = formats.insert(code, f);
        }
        return *it;
    };
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c].value;
            // Empty grid cells stay blank in the sheet.
            if (v.isNull())
                continue;
            // Numbers are stored as numbers so the spreadsheet can calculate with them; the format
            // only sets their display.
            if (isNumberCell(v)) {
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), v.toDouble(),
                                       formatOf(rows[r][c]));
            } else {
                const QByteArray text = v.toString().toUtf8();
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.constData(),
                                       nullptr);
            }
        }
    }
    // Writes the file and frees the workbook.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR)
        return fail(error, cantWrite(path, QString::fromUtf8(lxw_strerror(result))));
    if (!workbookIsWhole(draft.fileName()))
        return fail(error, cantWrite(path, tr("çalışma kitabı eksik yazıldı; diskte yer kalmamış "
                                              "olabilir")));
    // Reopened to read back what the library wrote.
    if (!draft.open())
        return fail(error, cantWrite(path, draft.errorString()));
    OutputFile file(path);
    if (!file.begin(error))
        return false;
    // An empty draft counts as a failed write.
    if (draft.size() == 0)
        return fail(error, cantWrite(path));
    while (!draft.atEnd()) {
        // Copied in 1 MiB chunks; an empty read before the end is a read error.
        const QByteArray chunk = draft.read(1 << 20);
        if (chunk.isEmpty())
            return fail(error, cantWrite(path, draft.errorString()));
        if (!file.writeAll(chunk))
            break; // finish() names the failure and removes the temporary file
    }
    return file.finish(error);
}

bool ReportExporter::exportHtml(const PreparedReport& report, const QString& path, QString* error) {
    OutputFile file(path);
    if (!file.begin(error))
        return false;
    QString html;
    QTextStream s(&html);
    // Tenths of a millimetre to CSS millimetres: 2100 becomes "210.00mm".
    auto mm = [](double units) {
        return QString::number(units / 10.0, 'f', 2) + QStringLiteral("mm");
    };
    s << "<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\"><title>"
      << report.name.toHtmlEscaped()
      << "</"
         "title>\n<style>body{background:#888;margin:0}.page{position:relative;background:#fff;"
         "margin:8mm auto;"
         "overflow:hidden}.page "
         "div{position:absolute;box-sizing:border-box;white-space:pre;overflow:hidden}"
         "</style></head><body>\n";
    // Each page is a relatively positioned white box; the style sheet makes every div inside it
    // absolute, so primitives keep their page coordinates.
    for (const PreparedPage& page : report.pages) {
        s << "<div class=\"page\" style=\"width:" << mm(page.size.width())
          << ";height:" << mm(page.size.height()) << "\">\n";
        for (const ReportPrimitive& p : page.primitives) {
            // Width and height are taken as absolute values, since a rectangle may run leftward or
            // upward.
            const QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                                    .arg(mm(p.rect.left()), mm(p.rect.top()),
                                         mm(qAbs(p.rect.width())), mm(qAbs(p.rect.height())));
            switch (p.kind) {
            case ReportPrimitive::Kind::Text: {
                QString style = box;
                style += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;")
                             .arg(p.font.family())
                             .arg(p.font.pointSizeF())
                             .arg(htmlColor(p.textColor));
                if (p.font.bold())
                    style += QStringLiteral("font-weight:bold;");
                if (p.font.italic())
                    style += QStringLiteral("font-style:italic;");
                if (p.fill.isValid())
                    style += QStringLiteral("background:%1;").arg(htmlColor(p.fill));
                // Only right and centre are written; any other alignment falls back to the default
                // left.
                const int h = p.alignment & Qt::AlignHorizontal_Mask;
                style += h & Qt::AlignRight     ? QStringLiteral("text-align:right;")
                         : h & Qt::AlignHCenter ? QStringLiteral("text-align:center;")
                                                : QString();
                // Frame borders are at least 1 unit (0.1 mm) wide.
                const QString border = QStringLiteral("%1 solid %2;")
                                           .arg(mm(qMax(p.lineWidth, 1.0)), htmlColor(p.lineColor));
                if (p.frameLeft)
                    style += QStringLiteral("border-left:") + border;
                if (p.frameTop)
                    style += QStringLiteral("border-top:") + border;
                if (p.frameRight)
                    style += QStringLiteral("border-right:") + border;
                if (p.frameBottom)
                    style += QStringLiteral("border-bottom:") + border;
                // A 90-degree turn becomes vertical text turned half round, so it reads from
                // bottom to top.
                if (p.rotation == 90)
                    style += QStringLiteral("writing-mode:vertical-rl;transform:rotate(180deg);");
                QStringList lines;
                for (const ReportTextLine& l : p.lines)
                    lines << l.text.toHtmlEscaped();
                // The first line's offset in its box becomes top padding, keeping the text's
                // vertical placement; turned text and text without lines get none.
                const double padTop =
                    p.lines.isEmpty() || p.rotation ? 0 : p.lines.first().rect.top();
                style += QStringLiteral("padding:%1 0.5mm 0 0.5mm;").arg(mm(qMax(0.0, padTop)));
                s << "<div style=\"" << style << "\">" << lines.join(QStringLiteral("<br>"))
                  << "</div>\n";
                break;
            }
            case ReportPrimitive::Kind::Line: {
                const QRectF r = p.rect.normalized();
                // A line is a div of zero width or height with one border; it counts as vertical
                // only when taller than wide.
                const bool vertical = r.width() < r.height();
                const QString lineBox =
                    QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                        .arg(mm(r.left()), mm(r.top()), mm(vertical ? 0 : r.width()),
                             mm(vertical ? r.height() : 0));
                // Every line style other than solid becomes dotted.
                s << "<div style=\"" << lineBox << (vertical ? "border-left:" : "border-top:")
                  << mm(qMax(p.lineWidth, 1.0))
                  << (p.lineStyle == Qt::SolidLine ? " solid " : " dotted ")
                  << htmlColor(p.lineColor) << "\"></div>\n";
                break;
            }
            case ReportPrimitive::Kind::Rect:
            case ReportPrimitive::Kind::Bar: {
                QString style = box;
                // Two fill colours give a left-to-right gradient, one gives a flat background.
                if (p.fill.isValid() && p.fill2.isValid())
                    style += QStringLiteral("background:linear-gradient(to right,%1,%2);")
                                 .arg(htmlColor(p.fill), htmlColor(p.fill2));
                else if (p.fill.isValid())
                    style += QStringLiteral("background:%1;").arg(htmlColor(p.fill));
                // A zero line width draws no border.
                if (p.lineWidth > 0)
                    style += QStringLiteral("border:%1 solid %2;")
                                 .arg(mm(p.lineWidth), htmlColor(p.lineColor));
                s << "<div style=\"" << style << "\"></div>\n";
                break;
            }
            case ReportPrimitive::Kind::Image: {
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                // The image is embedded as PNG in a data URI, so the HTML needs no side files.
                p.image.save(&buffer, "PNG");
                s << "<div style=\"" << box
                  << "\"><img style=\"width:100%;height:100%\" src=\"data:image/png;base64,"
                  << QString::fromLatin1(bytes.toBase64()) << "\"></div>\n";
                break;
            }
            }
        }
        s << "</div>\n";
    }
    s << "</body></html>\n";
    // The stream buffers its output, so it is flushed before the string is encoded and written.
    s.flush();
    file.writeAll(html.toUtf8());
    return file.finish(error);
}
