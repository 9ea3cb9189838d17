/*
 * Writes a prepared report to a binary file and reads it back: a fixed magic header, a version
 * word, then a QDataStream body holding the name, the error list, the pages, their bands and their
 * primitives. Saving builds the whole body in memory and hands it to OutputFile in one write.
 * Loading checks the magic and the version before touching the body, then reads in exactly the
 * order save writes. Every count is bounded, each enum-like field is range-checked, and any damage
 * is raised as PreparedDamaged and turned into one message at the end. The caller's report is
 * assigned only after the whole file has been read cleanly with nothing left over.
 */
#include "PreparedReportFile.h"

#include "OutputFile.h"
#include "ReportExpression.h"
#include "ReportText.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

namespace {

using ReportText::tr;

// Written raw before the stream starts, so load can refuse any other file by comparing this many
// leading bytes.
const QByteArray kPreparedMagic("PELMORA HAZIR RAPOR\n");

// Counts are checked against these before anything is allocated for them: a damaged count
// must end in a message, not in an attempt to reserve gigabytes.
constexpr quint32 kMostPages = 100000;
constexpr quint32 kMostItems = 1000000;

// Thrown by the readers on any damage; load catches it and reports a single message, so a
// half-read report is dropped rather than returned.
struct PreparedDamaged {};

// A flag precedes the image, so a null image costs one byte; readPreparedImage reads the same flag
// before deciding to read an image.
void writePreparedImage(QDataStream& out, const QImage& image) {
    out << !image.isNull();
    if (!image.isNull())
        out << image;
}

// When the flag is false, the image is left as the caller made it, normally a null QImage.
void readPreparedImage(QDataStream& in, QImage* image) {
    bool present = false;
    in >> present;
    if (present)
        in >> *image;
}

// Lists are written with counts of our own: Qt's list reading reserves whatever count a
// damaged file claims before it reads a single item.
void writeStrings(QDataStream& out, const QStringList& list) {
    out << quint32(list.size());
    for (const QString& s : list)
        out << s;
}

// The raw value of a printed text matters to the exports only as a number (numbers stay
// numbers in spreadsheets); anything else is kept as its text.
enum class PreparedValue : quint8 { None, Number, Text };

// Numbers are stored as doubles, so any numeric type comes back as a double; an invalid or null
// value is stored as None and reads back as an invalid QVariant.
void writePreparedValue(QDataStream& out, const QVariant& v) {
    if (ReportExpression::isNumber(v))
        out << quint8(PreparedValue::Number) << v.toDouble();
    else if (v.isValid() && !v.isNull())
        out << quint8(PreparedValue::Text) << v.toString();
    else
        out << quint8(PreparedValue::None);
}

// Rejects a count before anything is sized from it, both when the stream has already failed and
// when the count is over `most`; a damaged page count of 4000000000 throws instead of starting a
// loop.
quint32 readCount(QDataStream& in, quint32 most) {
    quint32 n = 0;
    in >> n;
    if (in.status() != QDataStream::Ok || n > most)
        throw PreparedDamaged{};
    return n;
}

// Stops early if the stream fails partway through the list; load's next readCount sees the failed
// status and throws.
QStringList readStrings(QDataStream& in) {
    QStringList out;
    const quint32 n = readCount(in, kMostItems);
    for (quint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        QString s;
        in >> s;
        out << s;
    }
    return out;
}

// Reads the tag written by writePreparedValue; a tag outside the three kinds falls out of the
// switch and throws.
QVariant readPreparedValue(QDataStream& in) {
    quint8 tag = 0;
    in >> tag;
    switch (PreparedValue(tag)) {
    case PreparedValue::None:
        return {};
    case PreparedValue::Number: {
        double d = 0;
        in >> d;
        return d;
    }
    case PreparedValue::Text: {
        QString t;
        in >> t;
        return t;
    }
    }
    throw PreparedDamaged{};
}

// The field order here is the file format. readPrimitive reads the same fields in the same order,
// so changing one without the other makes every existing file fail to load.
void writePrimitive(QDataStream& out, const ReportPrimitive& p) {
    out << qint32(p.kind) << p.rect << qint32(p.band) << p.objectName << p.text;
    out << quint32(p.lines.size());
    for (const ReportTextLine& l : p.lines)
        out << l.text << l.rect;
    out << p.font << p.textColor << qint32(p.alignment) << qint32(p.rotation) << p.error;
    writePreparedValue(out, p.value);
    out << p.exportable << p.lineColor << p.lineWidth << qint32(p.lineStyle) << p.frameLeft
        << p.frameTop << p.frameRight << p.frameBottom << p.fill << p.fill2;
    // The places the text shows, so a reopened report exports the numbers as printed.
    out << qint32(p.decimals) << p.grouping;
    writePreparedImage(out, p.image);
}

ReportPrimitive readPrimitive(QDataStream& in) {
    ReportPrimitive p;
    qint32 kind = 0, band = 0, alignment = 0, rotation = 0, lineStyle = 0;
    in >> kind >> p.rect >> band >> p.objectName >> p.text;
    // Checked against the last enumerator, Bar; a kind added after Bar must move this bound or its
    // primitives will be refused.
    if (kind < 0 || kind > qint32(ReportPrimitive::Kind::Bar))
        throw PreparedDamaged{};
    p.kind = ReportPrimitive::Kind(kind);
    p.band = band;
    // Bounded like every other count, so a damaged line count throws here instead of growing the
    // list.
    const quint32 lines = readCount(in, kMostItems);
    for (quint32 i = 0; i < lines; ++i) {
        ReportTextLine l;
        in >> l.text >> l.rect;
        p.lines << l;
    }
    in >> p.font >> p.textColor >> alignment >> rotation >> p.error;
    p.value = readPreparedValue(in);
    in >> p.exportable >> p.lineColor >> p.lineWidth >> lineStyle >> p.frameLeft >> p.frameTop >>
        p.frameRight >> p.frameBottom >> p.fill >> p.fill2;
    qint32 decimals = -1;
    in >> decimals >> p.grouping;
    // Out-of-range values are clamped rather than refused: decimals to -1..15, and the pen style
    // to the values from 0 through Qt::DashDotDotLine.
    p.decimals = qBound(-1, int(decimals), 15);
    p.alignment = alignment;
    p.rotation = rotation;
    p.lineStyle = Qt::PenStyle(qBound(0, int(lineStyle), int(Qt::DashDotDotLine)));
    readPreparedImage(in, &p.image);
    // One status check covers all the unchecked reads above, since a failed QDataStream stays
    // failed and later reads only yield defaults.
    if (in.status() != QDataStream::Ok)
        throw PreparedDamaged{};
    return p;
}

} // namespace

// The version word is written before the stream version is set; load reads it the same way, before
// its own setVersion call.
bool PreparedReportFile::save(const PreparedReport& report, const QString& path, QString* error) {
    QByteArray bytes;
    {
        // The inner scope ends the stream and buffer before the bytes are handed to OutputFile.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        buffer.write(kPreparedMagic);
        QDataStream out(&buffer);
        out << Version;
        out.setVersion(QDataStream::Qt_6_4);
        out << report.name;
        writeStrings(out, report.errors);
        // Counts are written raw here; on reading, readCount bounds them against kMostPages and
        // kMostItems.
        out << quint32(report.pages.size());
        for (const PreparedPage& page : report.pages) {
            out << page.size << page.margins << quint32(page.bands.size());
            for (const PreparedBand& b : page.bands)
                out << qint32(b.kind) << b.name << b.rect << qint32(b.row);
            out << quint32(page.primitives.size());
            for (const ReportPrimitive& p : page.primitives)
                writePrimitive(out, p);
        }
    }
    // Nothing reaches the disk until the whole report is serialized, and OutputFile's begin and
    // finish report any write error.
    OutputFile file(path);
    if (!file.begin(error))
        return false;
    file.writeAll(bytes);
    return file.finish(error);
}

// On any failure, *report is left unchanged and, when error is given, it receives a message naming
// path.
bool PreparedReportFile::load(const QString& path, PreparedReport* report, QString* error) {
    auto failWith = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(tr("%1 açılamadı (%2).").arg(path, file.errorString()));
    // A short or different header means another kind of file, which gets its own message rather
    // than the damaged-file one.
    if (file.read(kPreparedMagic.size()) != kPreparedMagic)
        return failWith(tr("%1 bir hazır rapor dosyası değil; açılamadı.").arg(path));
    QDataStream in(&file);
    quint32 version = 0;
    in >> version;
    // An unreadable version word or a version of 0 counts as damage; a version above Version is
    // reported separately so the user is asked to update instead.
    if (in.status() != QDataStream::Ok || version < 1)
        return failWith(tr("%1 bozuk; açılamadı.").arg(path));
    if (version > Version)
        return failWith(tr("%1 bu programın tanımadığı bir sürümde (%2); açılamadı. Programı "
                           "güncelleyiniz.")
                            .arg(path)
                            .arg(version));
    // Must match the Qt_6_4 set in save, or Qt types such as QFont, QColor and QImage could be
    // decoded differently.
    in.setVersion(QDataStream::Qt_6_4);
    try {
        PreparedReport r;
        in >> r.name;
        r.errors = readStrings(in);
        const quint32 pages = readCount(in, kMostPages);
        for (quint32 i = 0; i < pages; ++i) {
            PreparedPage page;
            in >> page.size >> page.margins;
            const quint32 bands = readCount(in, kMostItems);
            for (quint32 b = 0; b < bands; ++b) {
                PreparedBand band;
                qint32 kind = 0, row = 0;
                in >> kind >> band.name >> band.rect >> row;
                // Bounded by the last band kind, Child, the same way primitive kinds are bounded
                // by Bar.
                if (kind < 0 || kind > qint32(ReportBandKind::Child))
                    throw PreparedDamaged{};
                band.kind = ReportBandKind(kind);
                band.row = row;
                page.bands << band;
            }
            const quint32 primitives = readCount(in, kMostItems);
            for (quint32 p = 0; p < primitives; ++p) {
                page.primitives << readPrimitive(in);
                // A primitive names the band instance that printed it; exports rely on it.
                if (page.primitives.last().band >= page.bands.size())
                    throw PreparedDamaged{};
            }
            // Checked once per page, after its bands and primitives, so a stream failure partway
            // through a page stops the loop at that page.
            if (in.status() != QDataStream::Ok || page.size.width() <= 0 || page.size.height() <= 0)
                throw PreparedDamaged{};
            r.pages.push_back(std::move(page));
        }
        // Trailing bytes after the last page also count as damage: the file must end exactly where
        // save stopped writing.
        if (in.status() != QDataStream::Ok || !in.atEnd())
            throw PreparedDamaged{};
        *report = std::move(r);
        return true;
    } catch (const PreparedDamaged&) {
        return failWith(tr("%1 bozuk; açılamadı.").arg(path));
    }
}
