/*
 * Exports a prepared report's table rows, taken from ReportExporter::tableRows both as raw values
 * and as printed texts, to three formats. The spreadsheet export writes its own content.xml cell
 * by cell, typing numeric cells as floats while keeping the printed text. The text document is
 * laid out with QTextDocument and written by Qt's ODF writer; its content.xml is then pulled out
 * and repackaged with a styles.xml carrying the report's page size. Both OpenDocument exports go
 * through writeOfficePackage, which adds meta.xml and the manifest and zips everything in memory
 * with libzip before one whole-file write. The plain-text export pads cells into computed columns,
 * one CRLF-ended line per row.
 */
#include "PreparedReportOfficeExport.h"

#include "OutputFile.h"
#include "ReportExporter.h"
#include "ReportExpression.h"
#include "ReportText.h"

#include <QBuffer>
#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QXmlStreamWriter>
#include <algorithm>
#include <list>
#include <zip.h>

namespace {

using ReportText::tr;

// Namespace URIs and media types fixed by the OpenDocument format; the package's mimetype entry
// and the manifest's root entry must carry the same media type.
const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kManifestNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
const QString kMetaNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0");
const QString kSpreadsheetType = QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");
const QString kTextType = QStringLiteral("application/vnd.oasis.opendocument.text");

// The same rows twice: the values (numbers as numbers) and the texts as printed.
struct OfficeRows {
    QList<QVariantList> values;
    QList<QVariantList> texts;

    // Both lists come from the same report, so row r of values and row r of texts describe the
    // same printed row. text and isNumber guard the column index against each list's own length.
    explicit OfficeRows(const PreparedReport& report)
        : values(ReportExporter::tableRows(report)),
          texts(ReportExporter::tableRows(report, true)) {}

    QString text(int r, int c) const {
        return c < texts[r].size() ? texts[r][c].toString() : QString();
    }
    bool isNumber(int r, int c) const {
        return c < values[r].size() && ReportExpression::isNumber(values[r][c]);
    }
    // Cells holding something; a row of one cell is a title or a note, not a table row.
    int filled(int r) const {
        // Counts non-empty printed texts; a row {"Toplam", "", "3.928,50"} gives 2, so it counts
        // as a table row.
        return int(std::count_if(texts[r].cbegin(), texts[r].cend(),
                                 [](const QVariant& v) { return !v.toString().isEmpty(); }));
    }
    // The widest row decides the column count; shorter rows are treated as having empty cells at
    // the end.
    int columnCount() const {
        int n = 0;
        for (const QVariantList& row : texts)
            n = std::max(n, int(row.size()));
        return n;
    }
};

// Stores message when error is given and returns false, so callers can return its result directly.
bool officeFail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

// Goes through OutputFile, like the prepared-report save, so the file is written whole or not at
// all, and begin and finish fill error on failure.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* error) {
    OutputFile file(path);
    if (!file.begin(error))
        return false;
    file.writeAll(bytes);
    return file.finish(error);
}

// An OpenDocument package in memory: "mimetype" first and stored, as the format requires
// for programs that recognise a package by its first bytes.
QByteArray zipPackage(const QString& mimeType, const QList<QPair<QString, QByteArray>>& parts,
                      QString* why) {
    zip_error_t zerror;
    zip_error_init(&zerror);
    // The archive is written into an empty, growable in-memory source, which is read back once the
    // archive is closed.
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zerror);
    if (!target) {
        *why = QString::fromUtf8(zip_error_strerror(&zerror));
        zip_error_fini(&zerror);
        return {};
    }
    // The extra reference keeps target alive after zip_close releases the archive's hold on it, so
    // the finished bytes can still be read.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &zerror);
    if (!archive) {
        *why = QString::fromUtf8(zip_error_strerror(&zerror));
        zip_error_fini(&zerror);
        zip_source_free(target);
        return {};
    }
    // libzip reads the parts only when the archive is closed: they must live until then.
    std::list<QByteArray> keep;
    // std::list keeps each copy at a fixed address as more are added, which the raw pointers in
    // entries depend on; a growing QList could move them.
    keep.push_back(mimeType.toUtf8());
    // mimetype goes in first, ahead of every other part.
    QList<QPair<QString, QByteArray*>> entries{{QStringLiteral("mimetype"), &keep.back()}};
    for (const auto& [name, bytes] : parts) {
        keep.push_back(bytes);
        entries.append({name, &keep.back()});
    }
    bool ok = true;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source =
            zip_source_buffer(archive, bytes->constData(), zip_uint64_t(bytes->size()), 0);
        const QByteArray entryName = name.toUtf8();
        const zip_int64_t index =
            source ? zip_file_add(archive, entryName.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        // When zip_file_add fails, the archive has not taken the source, so it is freed here.
        if (index < 0) {
            if (source)
                zip_source_free(source);
            ok = false;
            break;
        }
        // Only mimetype is stored uncompressed; every other part is deflated.
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 name == QLatin1String("mimetype") ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 0);
    }
    // zip_close does the actual reading and writing into target. On failure the archive is
    // discarded and the extra reference on target is dropped.
    if (!ok || zip_close(archive) != 0) {
        *why = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(target);
        return {};
    }
    QByteArray out;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Copies the finished archive out by reopening target and reading stat.size bytes; a failed
    // stat or a short read leaves out empty.
    if (zip_source_open(target) == 0) {
        if (zip_source_stat(target, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
            out.resize(qsizetype(stat.size));
            if (zip_source_read(target, out.data(), stat.size) != zip_int64_t(stat.size))
                out.clear();
        }
        zip_source_close(target);
    }
    zip_source_free(target);
    // An empty result always means failure, so callers test the bytes rather than why.
    if (out.isEmpty())
        *why = tr("paket oluşturulamadı");
    return out;
}

// Lists the package root with its media type, then each given part as text/xml; mimetype itself
// gets no entry.
QByteArray manifestXml(const QString& mimeType, const QStringList& xmlParts) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeNamespace(kManifestNs, QStringLiteral("manifest"));
    xml.writeStartElement(kManifestNs, QStringLiteral("manifest"));
    xml.writeAttribute(kManifestNs, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeEmptyElement(kManifestNs, QStringLiteral("file-entry"));
    xml.writeAttribute(kManifestNs, QStringLiteral("full-path"), QStringLiteral("/"));
    xml.writeAttribute(kManifestNs, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeAttribute(kManifestNs, QStringLiteral("media-type"), mimeType);
    for (const QString& part : xmlParts) {
        xml.writeEmptyElement(kManifestNs, QStringLiteral("file-entry"));
        xml.writeAttribute(kManifestNs, QStringLiteral("full-path"), part);
        xml.writeAttribute(kManifestNs, QStringLiteral("media-type"), QStringLiteral("text/xml"));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// One member of a zip package held in memory; empty when it is missing.
QByteArray packageMember(const QByteArray& package, const char* name) {
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* source =
        zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &zerror);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zerror) : nullptr;
    zip_error_fini(&zerror);
    if (!archive) {
        if (source)
            zip_source_free(source);
        return {};
    }
    QByteArray out;
    // Reads in 64 KiB pieces; a read error partway through clears the result, so a partial member
    // comes back empty, as a missing one does.
    if (zip_file_t* member = zip_fopen(archive, name, 0)) {
        char buffer[65536];
        zip_int64_t n = 0;
        while ((n = zip_fread(member, buffer, sizeof buffer)) > 0)
            out.append(buffer, qsizetype(n));
        if (n < 0)
            out.clear();
        zip_fclose(member);
    }
    zip_discard(archive);
    return out;
}

// The page of the text document: the report's paper and orientation with 1 cm margins, so
// a landscape list stays landscape in the word processor.
QByteArray textStylesXml(const QSizeF& page) {
    const QString fo =
        QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
    const QString style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
    // Report sizes are in tenths of a millimetre, so a width of 2100 becomes "210.0mm".
    auto mm = [](double units) {
        return QString::number(units / 10.0, 'f', 1) + QStringLiteral("mm");
    };
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeNamespace(kOfficeNs, QStringLiteral("office"));
    xml.writeNamespace(style, QStringLiteral("style"));
    xml.writeNamespace(fo, QStringLiteral("fo"));
    xml.writeStartElement(kOfficeNs, QStringLiteral("document-styles"));
    xml.writeAttribute(kOfficeNs, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(kOfficeNs, QStringLiteral("automatic-styles"));
    xml.writeStartElement(style, QStringLiteral("page-layout"));
    xml.writeAttribute(style, QStringLiteral("name"), QStringLiteral("pm1"));
    xml.writeEmptyElement(style, QStringLiteral("page-layout-properties"));
    xml.writeAttribute(fo, QStringLiteral("page-width"), mm(page.width()));
    xml.writeAttribute(fo, QStringLiteral("page-height"), mm(page.height()));
    // Landscape only when strictly wider than tall; a square page counts as portrait.
    xml.writeAttribute(style, QStringLiteral("print-orientation"),
                       page.width() > page.height() ? QStringLiteral("landscape")
                                                    : QStringLiteral("portrait"));
    for (const char* side : {"margin-top", "margin-bottom", "margin-left", "margin-right"})
        xml.writeAttribute(fo, QLatin1String(side), QStringLiteral("10mm"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(kOfficeNs, QStringLiteral("master-styles"));
    // The master page refers to the layout by the name pm1 given above, so the two names must
    // agree.
    xml.writeEmptyElement(style, QStringLiteral("master-page"));
    xml.writeAttribute(style, QStringLiteral("name"), QStringLiteral("Standard"));
    xml.writeAttribute(style, QStringLiteral("page-layout-name"), QStringLiteral("pm1"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// The title element is left out when the report has no name.
QByteArray metaXml(const QString& title) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
    xml.writeStartDocument();
    xml.writeNamespace(kOfficeNs, QStringLiteral("office"));
    xml.writeNamespace(kMetaNs, QStringLiteral("meta"));
    xml.writeNamespace(dc, QStringLiteral("dc"));
    xml.writeStartElement(kOfficeNs, QStringLiteral("document-meta"));
    xml.writeAttribute(kOfficeNs, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(kOfficeNs, QStringLiteral("meta"));
    xml.writeTextElement(kMetaNs, QStringLiteral("generator"), QStringLiteral("Pelmora LİSE"));
    if (!title.isEmpty())
        xml.writeTextElement(dc, QStringLiteral("title"), title);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QByteArray spreadsheetContent(const OfficeRows& rows) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeNamespace(kOfficeNs, QStringLiteral("office"));
    xml.writeNamespace(kTableNs, QStringLiteral("table"));
    xml.writeNamespace(kTextNs, QStringLiteral("text"));
    xml.writeStartElement(kOfficeNs, QStringLiteral("document-content"));
    xml.writeAttribute(kOfficeNs, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(kOfficeNs, QStringLiteral("body"));
    xml.writeStartElement(kOfficeNs, QStringLiteral("spreadsheet"));
    xml.writeStartElement(kTableNs, QStringLiteral("table"));
    xml.writeAttribute(kTableNs, QStringLiteral("name"), QStringLiteral("Rapor"));
    // Declares as many columns as the widest row, and at least one even when every row is empty.
    xml.writeEmptyElement(kTableNs, QStringLiteral("table-column"));
    xml.writeAttribute(kTableNs, QStringLiteral("number-columns-repeated"),
                       QString::number(std::max(1, rows.columnCount())));
    for (int r = 0; r < rows.values.size(); ++r) {
        xml.writeStartElement(kTableNs, QStringLiteral("table-row"));
        const int cells = int(rows.values[r].size());
        // An empty row still gets one empty cell, so the row element never has no cells.
        if (cells == 0)
            xml.writeEmptyElement(kTableNs, QStringLiteral("table-cell"));
        for (int c = 0; c < cells; ++c) {
            const QString text = rows.text(r, c);
            if (text.isEmpty()) {
                xml.writeEmptyElement(kTableNs, QStringLiteral("table-cell"));
                continue;
            }
            xml.writeStartElement(kTableNs, QStringLiteral("table-cell"));
            // A numeric cell gets value-type float and its value written with 15 significant
            // digits, so 85.0 becomes "85"; every other non-empty cell is a string.
            if (rows.isNumber(r, c)) {
                xml.writeAttribute(kOfficeNs, QStringLiteral("value-type"),
                                   QStringLiteral("float"));
                xml.writeAttribute(kOfficeNs, QStringLiteral("value"),
                                   QString::number(rows.values[r][c].toDouble(), 'g', 15));
            } else {
                xml.writeAttribute(kOfficeNs, QStringLiteral("value-type"),
                                   QStringLiteral("string"));
            }
            // The text as printed ("85,00"); a spreadsheet program shows it until it
            // formats the value itself.
            xml.writeTextElement(kTextNs, QStringLiteral("p"), text);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // writeEndDocument closes the table, spreadsheet, body and document elements still open.
    xml.writeEndDocument();
    return bytes;
}

// An OpenDocument file of the given parts, with its meta part and the manifest listing them,
// written whole or not at all.
bool writeOfficePackage(const QString& path, const QString& mimeType, const QString& title,
                        QList<QPair<QString, QByteArray>> parts, QString* error) {
    // The manifest lists the given parts plus meta.xml but not itself. The package holds mimetype,
    // the given parts, meta.xml, then the manifest.
    QStringList names;
    for (const auto& part : parts)
        names << part.first;
    names << QStringLiteral("meta.xml");
    parts.append({QStringLiteral("meta.xml"), metaXml(title)});
    parts.append({QStringLiteral("META-INF/manifest.xml"), manifestXml(mimeType, names)});
    QString why;
    const QByteArray package = zipPackage(mimeType, parts, &why);
    if (package.isEmpty())
        return officeFail(error, OutputFile::cantWriteText(path, why));
    return writeWhole(path, package, error);
}

} // namespace

// An empty report is refused before any file is touched; the same check opens each export.
bool PreparedReportOfficeExport::exportOds(const PreparedReport& report, const QString& path,
                                           QString* error) {
    if (report.pages.empty())
        return officeFail(error, tr("Raporda sayfa yok."));
    const OfficeRows rows(report);
    return writeOfficePackage(path, kSpreadsheetType, report.name,
                              {{QStringLiteral("content.xml"), spreadsheetContent(rows)}}, error);
}

bool PreparedReportOfficeExport::exportOdt(const PreparedReport& report, const QString& path,
                                           QString* error) {
    if (report.pages.empty())
        return officeFail(error, tr("Raporda sayfa yok."));
    const OfficeRows rows(report);
    QTextDocument document;
    document.setMetaInformation(QTextDocument::DocumentTitle, report.name);
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("DejaVu Sans")});
    plain.setFontPointSize(9);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    bool firstBlock = true;
    // firstBlock keeps the document from starting with an empty paragraph: the first text goes
    // into the initial block, and each later text opens a new block.
    auto paragraph = [&](const QString& text) {
        if (!firstBlock)
            cursor.insertBlock(QTextBlockFormat(), plain);
        firstBlock = false;
        cursor.insertText(text, plain);
    };
    const int n = int(rows.texts.size());
    for (int r = 0; r < n;) {
        // A row with at most one filled cell becomes a paragraph of that cell's text, or an empty
        // paragraph when the row is empty.
        if (rows.filled(r) <= 1) {
            QString lone;
            for (const QVariant& v : rows.texts[r])
                if (!v.toString().isEmpty())
                    lone = v.toString();
            paragraph(lone);
            ++r;
            continue;
        }
        // A run of rows with several cells is one table, without the columns it leaves empty.
        int end = r;
        // Extends the run while rows keep two or more filled cells; the run becomes a single
        // table.
        while (end < n && rows.filled(end) > 1)
            ++end;
        // Keeps column c only if some row in the run has text there; rows filled only in columns 0
        // and 2 give a two-column table of those columns.
        QList<int> columns;
        for (int c = 0; c < rows.columnCount(); ++c)
            for (int i = r; i < end; ++i)
                if (!rows.text(i, c).isEmpty()) {
                    columns << c;
                    break;
                }
        // Each table is preceded by an empty paragraph; when the document starts with a table,
        // that paragraph uses the initial block.
        paragraph(QString());
        QTextTableFormat format;
        format.setBorder(0.5);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        QTextTable* table = cursor.insertTable(end - r, int(columns.size()), format);
        for (int i = r; i < end; ++i)
            for (int k = 0; k < columns.size(); ++k) {
                QTextCursor cell = table->cellAt(i - r, k).firstCursorPosition();
                // Numeric cells are right-aligned; text cells keep the default alignment.
                if (rows.isNumber(i, columns[k]))
                    cell.setBlockFormat(right);
                cell.insertText(rows.text(i, columns[k]), plain);
            }
        // The next paragraph must be added after the table, not inside its last cell.
        cursor.movePosition(QTextCursor::End);
        firstBlock = false;
        r = end;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt's ODF writer produces a complete package in memory, and only its content.xml is kept.
    QTextDocumentWriter writer(&buffer, "ODF");
    if (!writer.write(&document))
        return officeFail(error, OutputFile::cantWriteText(path));
    // Qt writes the text and its formats but no page; the package is made again around
    // its content with the report's page added.
    const QByteArray content = packageMember(bytes, "content.xml");
    if (content.isEmpty())
        return officeFail(error, OutputFile::cantWriteText(path));
    // The first page's size stands for the whole document, since the styles part carries one page
    // layout.
    return writeOfficePackage(
        path, kTextType, report.name,
        {{QStringLiteral("content.xml"), content},
         {QStringLiteral("styles.xml"), textStylesXml(report.pages.front().size)}},
        error);
}

bool PreparedReportOfficeExport::exportText(const PreparedReport& report, const QString& path,
                                            QString* error) {
    if (report.pages.empty())
        return officeFail(error, tr("Raporda sayfa yok."));
    const OfficeRows rows(report);
    // Columns as wide as their widest cell in the list rows (three cells or more); titles
    // and totals lines ("Katılım 60 Öğrenci  3.928,50") must not widen the list's columns,
    // they start at their column or, when the text before runs longer, right after it.
    auto widthsFrom = [&rows](int fewestCells) {
        // A column's width is its longest text among the rows with at least fewestCells filled
        // cells; rows with fewer filled cells add nothing.
        QList<int> widths(rows.columnCount(), 0);
        for (int r = 0; r < rows.texts.size(); ++r)
            if (rows.filled(r) >= fewestCells)
                for (int c = 0; c < rows.texts[r].size(); ++c)
                    widths[c] = std::max(widths[c], int(rows.text(r, c).size()));
        return widths;
    };
    // List rows of three or more cells set the widths; when no row qualifies, as in a report of
    // two-column rows, rows of two cells are used instead.
    QList<int> widths = widthsFrom(3);
    if (std::all_of(widths.cbegin(), widths.cend(), [](int w) { return w == 0; }))
        widths = widthsFrom(2);
    // Each column starts after the earlier columns' widths plus two spaces apiece, and a
    // zero-width column shares the next start; widths 5, 0, 8 give starts 0, 7, 7.
    QList<int> starts;
    int next = 0;
    for (int w : widths) {
        starts << next;
        if (w > 0)
            next += w + 2;
    }
    QString out;
    for (int r = 0; r < rows.texts.size(); ++r) {
        QString line;
        for (int c = 0; c < rows.texts[r].size(); ++c) {
            const QString t = rows.text(r, c);
            if (t.isEmpty())
                continue;
            // A cell starts at its column, or two spaces after the text already on the line when
            // that runs past the column.
            int at = line.isEmpty() ? starts[c] : std::max(starts[c], int(line.size()) + 2);
            // A number in a row of several cells is pushed right inside its column when it starts
            // there; "85,00" in a column 8 wide moves 3 places right.
            if (rows.filled(r) > 1 && rows.isNumber(r, c) && t.size() < widths[c] &&
                at == starts[c])
                at += widths[c] - int(t.size());
            if (rows.filled(r) <= 1)
                at = 0; // a title stands at the left edge
            // leftJustified pads with spaces up to at and never cuts the line already built.
            line = line.leftJustified(at) + t;
        }
        // Each row ends with CRLF, and the text is written as UTF-8 with no byte-order mark.
        out += line + QStringLiteral("\r\n");
    }
    return writeWhole(path, out.toUtf8(), error);
}
