/*
 * Unpacks an .xlsx zip into a list of named parts in memory, edits some XML parts, and packs the
 * list again as an uncompressed zip. normalise() first makes absolute targets in every .rels part
 * relative, then follows the root relationships to the workbook, its relationships, its
 * shared-string table and its worksheets. Inline-string cells of each worksheet are numbered after
 * the table's existing items and appended to it, or to a new table wired into the workbook
 * relationships and content types. When nothing changed, the caller's own bytes come back without
 * repacking.
 */
#include "XlsxPackageNormaliser.h"

#include "SpreadsheetError.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <functional>
#include <zip.h>

namespace {

using Part = QPair<QString, QByteArray>; // name in the archive, contents

const QString kRelsNs =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kSharedStringsType = QStringLiteral(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings");
const QString kOfficeDocumentType = QStringLiteral(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
const QString kSharedStringsContent =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");
const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");

// Same Corrupt kind and text as the reader gives damaged workbooks, used for every archive failure
// here.
SpreadsheetError unreadable(const QString& fileName) {
    return {SpreadsheetError::Kind::Corrupt,
            QStringLiteral("%1 bozuk ya da eksik; okunamadı.").arg(fileName)};
}

QList<Part> unpack(const QByteArray& data, const QString& fileName) {
    zip_error_t error;
    zip_error_init(&error);
    // The source borrows the QByteArray's bytes without taking them over, so data must outlive the
    // archive, which it does within this call.
    zip_source_t* source =
        zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    // A source the archive did not accept stays with the caller and is freed here; on success the
    // archive owns it and zip_discard releases both.
    if (!archive) {
        if (source)
            zip_source_free(source);
        throw unreadable(fileName);
    }
    QList<Part> parts;
    qint64 total = 0;
    const zip_int64_t n = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // Entries whose stat fails or that carry no name are skipped, not treated as damage.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        const QString name = QString::fromUtf8(st.name);
        // Directory entries end with a slash and hold no bytes.
        if (name.endsWith(QLatin1Char('/')))
            continue;
        // The running total uses the sizes the archive declares, checked before allocating, so a
        // small archive claiming huge contents is refused early: three parts of 200 MiB reach 600
        // MiB on the third and exceed the 512 MiB limit.
        total += qint64(st.size);
        if (total > XlsxPackageNormaliser::kMaxUnpacked) {
            zip_discard(archive);
            throw SpreadsheetError(
                SpreadsheetError::Kind::TooLarge,
                QStringLiteral("%1 açıldığında çok büyük; okunamadı.").arg(fileName));
        }
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        const zip_int64_t read = file ? zip_fread(file, bytes.data(), st.size) : -1;
        if (file)
            zip_fclose(file);
        // An entry that cannot be opened, or yields fewer bytes than declared, makes the whole
        // archive unreadable.
        if (read != zip_int64_t(st.size)) {
            zip_discard(archive);
            throw unreadable(fileName);
        }
        parts.append({name, bytes});
    }
    // The archive was opened read-only, so discarding it writes nothing.
    zip_discard(archive);
    return parts;
}

QByteArray pack(const QList<Part>& parts, const QString& fileName) {
    zip_error_t error;
    zip_error_init(&error);
    // An empty growable buffer that will receive the written archive.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!buffer)
        throw unreadable(fileName);
    // An extra reference keeps the buffer alive after zip_close or zip_discard release the
    // archive's own; the zip_source_free at the end drops this one.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    bool ok = archive != nullptr;
    for (const Part& p : parts) {
        if (!ok)
            break;
        // Each source points at the QByteArray in parts without copying, so parts must stay
        // untouched until zip_close writes them.
        zip_source_t* s =
            zip_source_buffer(archive, p.second.constData(), zip_uint64_t(p.second.size()), 0);
        const zip_int64_t index =
            s ? zip_file_add(archive, p.first.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        // zip_file_add takes the source only on success, so a refused one is freed here.
        if (index < 0) {
            if (s)
                zip_source_free(s);
            ok = false;
            break;
        }
        // Stored: the archive lives only until the filter has read it.
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // zip_close writes the archive into the buffer; if an add failed or closing fails, zip_discard
    // drops the archive unwritten.
    if (archive && (!ok || zip_close(archive) != 0)) {
        zip_discard(archive);
        ok = false;
    }
    QByteArray out;
    // The buffer now holds the finished archive; its size comes from seeking to the end, and all
    // of it is read back into out.
    if (ok && zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        out.resize(qsizetype(size));
        ok = size >= 0 && zip_source_read(buffer, out.data(), zip_uint64_t(size)) == size;
        zip_source_close(buffer);
    } else {
        ok = false;
    }
    zip_source_free(buffer);
    if (!ok)
        throw unreadable(fileName);
    return out;
}

// Zip names are matched ignoring case; the first match wins.
Part* findPart(QList<Part>& parts, const QString& name) {
    for (Part& p : parts)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// "xl/_rels/workbook.xml.rels" names targets relative to "xl/"; "_rels/.rels" to the root.
QString sourceFolderOfRels(const QString& relsName) {
    // A name without "_rels/" gives an empty folder, the same as the root part.
    const int at = int(relsName.lastIndexOf(QStringLiteral("_rels/")));
    return at < 0 ? QString() : relsName.left(at);
}

QString relativeTo(const QString& folder, const QString& absoluteTarget) {
    const QStringList from = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList to = absoluteTarget.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int common = 0;
    // The target's last segment, the part's own file name, is never counted as shared, so the
    // result is never empty. Folder "xl/" with "/xl/worksheets/sheet1.xml" shares "xl" and gives
    // "worksheets/sheet1.xml"; "/docProps/app.xml" shares nothing and gives "../docProps/app.xml".
    while (common < from.size() && common < to.size() - 1 && from[common] == to[common])
        ++common;
    QStringList out;
    for (int i = common; i < from.size(); ++i)
        out << QStringLiteral("..");
    out << to.mid(common);
    return out.join(QLatin1Char('/'));
}

// Resolves a relative target against its source folder (for finding parts by name).
QString resolve(const QString& folder, const QString& target) {
    // An absolute target already names the part from the root; only the slash is dropped.
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList segments = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // ".." drops the last folder segment and "." is ignored: folder "xl/" with
    // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml".
    for (const QString& s : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (s == QLatin1String(".."))
            segments.removeLast();
        else if (s != QLatin1String("."))
            segments << s;
    }
    return segments.join(QLatin1Char('/'));
}

struct Relationship {
    QString id, type, target;
};

// Collects every element locally named Relationship, at any depth; a parse error ends the loop
// with what was found so far.
QList<Relationship> relationships(const QByteArray& xml) {
    QList<Relationship> out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
            const auto a = r.attributes();
            out.append({a.value(QLatin1String("Id")).toString(),
                        a.value(QLatin1String("Type")).toString(),
                        a.value(QLatin1String("Target")).toString()});
        }
    }
    return out;
}

// Copies the XML token by token; `edit` may write a replacement for a start element (and
// consume it up to its end) and return true, or return false to copy it as it is.
QByteArray rewrite(const QByteArray& xml,
                   const std::function<bool(QXmlStreamReader&, QXmlStreamWriter&)>& edit) {
    QByteArray out;
    QXmlStreamReader r(xml);
    QXmlStreamWriter w(&out);
    while (!r.atEnd()) {
        r.readNext();
        if (r.hasError())
            return xml; // not ours to mend: the filter reports it as it sees it
        if (r.isStartElement() && edit(r, w))
            continue;
        // Everything not replaced, including the declaration, text and end elements, is copied
        // token for token.
        w.writeCurrentToken(r);
    }
    return out;
}

bool relativizeTargets(Part& rels) {
    // A quick byte search first: a part with no absolute target is neither parsed nor reported as
    // changed.
    if (!rels.second.contains("Target=\"/"))
        return false;
    const QString folder = sourceFolderOfRels(rels.first);
    rels.second = rewrite(rels.second, [&](QXmlStreamReader& r, QXmlStreamWriter& w) {
        if (r.name() != QLatin1String("Relationship"))
            return false;
        QXmlStreamAttributes attributes = r.attributes();
        const QString target = attributes.value(QLatin1String("Target")).toString();
        if (!target.startsWith(QLatin1Char('/')) ||
            attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            return false;
        // All attributes are copied in order, only Target swapped for its relative form.
        QXmlStreamAttributes changed;
        for (const QXmlStreamAttribute& a : attributes)
            changed.append(
                a.qualifiedName() == QLatin1String("Target")
                    ? QXmlStreamAttribute(QStringLiteral("Target"), relativeTo(folder, target))
                    : a);
        // The start element is written anew with its namespace and the declarations it carried,
        // since it is no longer copied as a token.
        w.writeStartElement(r.namespaceUri().toString(), r.name().toString());
        for (const auto& ns : r.namespaceDeclarations())
            w.writeNamespace(ns.namespaceUri().toString(), ns.prefix().toString());
        w.writeAttributes(changed);
        return true; // the end element follows as an ordinary token
    });
    // Returns true once an absolute target was seen, even if every one was external, so the
    // package is then repacked.
    return true;
}

// The plain text of an <is> or <si> element: its <t> texts in order, phonetic runs left out.
QString stringItemText(QXmlStreamReader& r) {
    QString text;
    // Counts open rPh elements so that any <t> inside them, at whatever depth, is skipped.
    int phonetic = 0;
    const QString end = r.name().toString();
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (r.name() == QLatin1String("t") && phonetic == 0)
                text += r.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("rPh"))
                --phonetic;
            else if (r.name() == end)
                break;
        }
    }
    return text;
}

// Replaces inline-string cells of a worksheet by shared-string cells; new texts are added
// to `added`, numbered from `firstIndex`.
bool moveInlineStrings(Part& sheet, int firstIndex, QStringList& added) {
    // Byte prefilter: a sheet without the word is neither parsed nor rewritten.
    if (!sheet.second.contains("inlineStr"))
        return false;
    sheet.second = rewrite(sheet.second, [&](QXmlStreamReader& r, QXmlStreamWriter& w) {
        if (r.name() != QLatin1String("c") ||
            r.attributes().value(QLatin1String("t")) != QLatin1String("inlineStr"))
            return false;
        QXmlStreamAttributes changed;
        // Every attribute except t is kept; t is set again below only when a text is found.
        for (const QXmlStreamAttribute& a : r.attributes())
            if (a.qualifiedName() != QLatin1String("t"))
                changed.append(a);
        const QString ns = r.namespaceUri().toString();
        const QXmlStreamNamespaceDeclarations declarations = r.namespaceDeclarations();
        QString text;
        bool hasText = false;
        // Consumes the cell up to its </c>; only the text of its <is> is kept, and no other child
        // is written back.
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("is")) {
                text = stringItemText(r);
                hasText = true;
            } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
                break;
            }
        }
        if (hasText) // a cell without its text stays an empty (styled) cell
            changed.append(QStringLiteral("t"), QStringLiteral("s"));
        w.writeStartElement(ns, QStringLiteral("c"));
        for (const auto& d : declarations)
            w.writeNamespace(d.namespaceUri().toString(), d.prefix().toString());
        w.writeAttributes(changed);
        if (hasText) {
            // The index is taken before appending: with 5 items already in the table, the first
            // moved text gets 5 and the next 6. added is shared by all worksheets, so numbering
            // runs on from sheet to sheet.
            w.writeTextElement(ns, QStringLiteral("v"), QString::number(firstIndex + added.size()));
            added << text;
        }
        // Written here because the editor consumed the original end element.
        w.writeEndElement();
        return true;
    });
    return true;
}

int sharedStringCount(const QByteArray& xml) {
    int count = 0;
    QXmlStreamReader r(xml);
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // Only si elements directly under the root count (the root starts at depth 0 and
            // raises it to 1), so the count is the index the next added item gets.
            if (depth == 1 && r.name() == QLatin1String("si"))
                ++count;
            ++depth;
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    return count;
}

QByteArray withAddedStrings(const QByteArray& existing, const QStringList& added) {
    QByteArray items;
    {
        QXmlStreamWriter w(&items);
        for (const QString& s : added) {
            // Items carry no prefix or namespace declaration, so inside the table they fall under
            // whatever default namespace its root declares.
            w.writeStartElement(QStringLiteral("si"));
            w.writeStartElement(QStringLiteral("t"));
            // Leading or trailing spaces need xml:space="preserve" to survive: " Ali" gets it,
            // "Ali" does not.
            if (s != s.trimmed())
                w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            w.writeCharacters(s);
            w.writeEndElement();
            w.writeEndElement();
        }
    }
    // No table yet: a complete document is built with an sst root in the main spreadsheet
    // namespace.
    if (existing.isEmpty())
        return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                 "<sst xmlns=\"") +
               kMainNs.toUtf8() + QByteArrayLiteral("\">") + items + QByteArrayLiteral("</sst>");
    QByteArray out = existing;
    const qsizetype end = out.lastIndexOf("</");
    // A self-closing root has no closing tag to insert before, so its "/>" becomes ">" plus the
    // items and an explicit closing tag.
    if (out.trimmed().endsWith("/>")) { // <sst .../> without items
        const qsizetype close = out.lastIndexOf("/>");
        out = out.left(close) + ">" + items + "</sst>";
        return out;
    }
    // Otherwise the items go before the last "</", the root's closing tag.
    out.insert(end, items);
    return out;
}

} // namespace

QByteArray XlsxPackageNormaliser::normalise(const QByteArray& data, const QString& fileName) {
    QList<Part> parts = unpack(data, fileName);
    bool changed = false;
    // Relationship parts are made relative before anything below reads targets from them.
    for (Part& p : parts)
        if (p.first.endsWith(QLatin1String(".rels")))
            changed |= relativizeTargets(p);

    // The workbook and its relationships, to find the worksheets and the string table.
    const Part* rootRels = findPart(parts, QStringLiteral("_rels/.rels"));
    QString workbook;
    // The last officeDocument relationship wins; without one, workbook stays empty and no
    // worksheet is touched.
    if (rootRels)
        for (const Relationship& rel : relationships(rootRels->second))
            if (rel.type == kOfficeDocumentType)
                workbook = resolve(QString(), rel.target);
    // "xl/workbook.xml" gives folder "xl/" and "xl/_rels/workbook.xml.rels"; a root-level
    // "workbook.xml" gives an empty folder and "_rels/workbook.xml.rels".
    const int slash = int(workbook.lastIndexOf(QLatin1Char('/')));
    const QString folder = slash < 0 ? QString() : workbook.left(slash + 1);
    const QString workbookRelsName =
        folder + QStringLiteral("_rels/") + workbook.mid(slash + 1) + QStringLiteral(".rels");
    Part* workbookRels = workbook.isEmpty() ? nullptr : findPart(parts, workbookRelsName);
    // Without workbook relationships no worksheet can be found; only relationship edits, if any,
    // are packed.
    if (!workbookRels)
        return changed ? pack(parts, fileName) : data;

    QString sharedName;
    for (const Relationship& rel : relationships(workbookRels->second))
        if (rel.type == kSharedStringsType)
            sharedName = resolve(folder, rel.target);
    Part* shared = sharedName.isEmpty() ? nullptr : findPart(parts, sharedName);
    // New strings are numbered after the existing table's items, or from 0 when there is no table.
    const int first = shared ? sharedStringCount(shared->second) : 0;
    QStringList added;
    for (const Relationship& rel : relationships(workbookRels->second))
        if (rel.type.endsWith(QLatin1String("/worksheet")))
            if (Part* sheet = findPart(parts, resolve(folder, rel.target)))
                moveInlineStrings(*sheet, first, added);
    // No inline string anywhere: repack only when a .rels part changed, otherwise return the
    // original bytes.
    if (added.isEmpty())
        return changed ? pack(parts, fileName) : data;

    if (shared) {
        shared->second = withAddedStrings(shared->second, added);
    } else {
        // The new table sits beside the workbook, so the relationship below can name it by file
        // name alone.
        sharedName = folder + QStringLiteral("sharedStrings.xml");
        parts.append({sharedName, withAddedStrings({}, added)});
        const QByteArray rel =
            QStringLiteral(
                "<Relationship Id=\"rIdPelmoraSst\" Type=\"%1\" Target=\"sharedStrings.xml\"/>")
                .arg(kSharedStringsType)
                .toUtf8();
        // Inserted before the last "</", the closing tag of the relationships root, under a fixed
        // Id.
        workbookRels->second.insert(workbookRels->second.lastIndexOf("</"), rel);
        // The content-type entry is added only when the package has that part; its part name is
        // absolute, with a leading slash.
        if (Part* types = findPart(parts, QStringLiteral("[Content_Types].xml"))) {
            const QByteArray over =
                QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>")
                    .arg(sharedName, kSharedStringsContent)
                    .toUtf8();
            types->second.insert(types->second.lastIndexOf("</"), over);
        }
    }
    return pack(parts, fileName);
}
