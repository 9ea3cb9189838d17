/*
 * Reads a picture's width and height from its bytes and judges whether the file was cut short.
 * inspect() picks the format by its signature and passes one Bytes view to that format's parser,
 * which fills the shared PictureHeader. u8() and the readers built on it index directly, so each
 * parser calls has() or startsWith() before reading. Truncation is judged either by an end marker
 * in the last 64 bytes or by declared lengths against the file size.
 */
#include "PictureHeader.h"

#include <algorithm>
#include <cstdint>

namespace {

// Bounds-checked readers: a value beyond the end of the file reads as "missing".
struct Bytes {
    const QByteArray& data;

    qint64 size() const { return data.size(); }
    bool has(qint64 pos, qint64 n) const { return pos >= 0 && n >= 0 && pos + n <= size(); }
    quint32 u8(qint64 pos) const { return quint8(data[pos]); }
    quint32 be16(qint64 p) const { return (u8(p) << 8) | u8(p + 1); }
    quint32 le16(qint64 p) const { return u8(p) | (u8(p + 1) << 8); }
    quint32 be32(qint64 p) const { return (be16(p) << 16) | be16(p + 2); }
    quint32 le32(qint64 p) const { return le16(p) | (le16(p + 2) << 16); }
    quint32 le24(qint64 p) const { return u8(p) | (u8(p + 1) << 8) | (u8(p + 2) << 16); }
    bool startsWith(const char* magic, int n, qint64 at = 0) const {
        return has(at, n) && data.mid(at, n) == QByteArray(magic, n);
    }
    // Only the last `window` bytes are searched, so a marker followed by more padding than that is
    // not found.
    bool tailContains(const QByteArray& what, int window) const {
        return data.right(window).contains(what);
    }
};

void jpeg(const Bytes& b, PictureHeader& h) {
    // A complete JPEG ends with its end-of-image marker (some cameras pad after it).
    h.truncated = !b.tailContains(QByteArray("\xFF\xD9", 2), 64);
    // Starts after the two-byte start-of-image marker. Non-0xFF bytes and repeated 0xFF fill bytes
    // are stepped over one at a time.
    qint64 pos = 2;
    while (b.has(pos, 2)) {
        if (b.u8(pos) != 0xFF) {
            ++pos;
            continue;
        }
        quint32 marker = b.u8(pos + 1);
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        pos += 2;
        // These markers have no length segment: start of image, TEM and the eight restart markers.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0xD9 || marker == 0xDA)
            return; // image data starts (or ends) before any frame header: no size
        if (!b.has(pos, 2)) {
            h.truncated = true;
            return;
        }
        const quint32 length = b.be16(pos);
        // Start-of-frame markers are C0..CF, except C4, C8 and CC, which use that range for other
        // segments.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (!b.has(pos, 7)) {
                h.truncated = true;
                return;
            }
            // The frame segment holds its length (2 bytes), sample precision (1), then height and
            // width (2 each), hence offsets 3 and 5.
            h.height = b.be16(pos + 3);
            h.width = b.be16(pos + 5);
            return;
        }
        if (length < 2) // a segment that cannot be stepped over
            return;
        // The length includes its own two bytes, so this lands on the next marker.
        pos += length;
    }
    h.truncated = true;
}

void png(const Bytes& b, PictureHeader& h) {
    // IHDR is the first chunk after the 8-byte signature: length at 8, type at 12, width and
    // height at 16 and 20. Without it, the file counts as cut short only when it is under 24
    // bytes.
    if (!b.has(16, 8) || !b.startsWith("IHDR", 4, 12)) {
        h.truncated = b.size() < 24;
        return;
    }
    h.width = b.be32(16);
    h.height = b.be32(20);
    h.truncated = !b.tailContains(QByteArrayLiteral("IEND"), 64);
}

void bmp(const Bytes& b, PictureHeader& h) {
    if (!b.has(14, 4))
        return;
    // The DIB header follows the 14-byte file header. Size 12 is the core header with 16-bit
    // sizes; 40 or more carries signed 32-bit sizes plus bit depth and compression.
    const quint32 headerSize = b.le32(14);
    qint64 bits = 0;
    quint32 compression = 0;
    if (headerSize == 12 && b.has(18, 8)) {
        h.width = b.le16(18);
        h.height = b.le16(20);
        bits = b.le16(24);
    } else if (headerSize >= 40 && b.has(18, 16)) {
        h.width = qint32(b.le32(18));
        h.height = qint32(b.le32(22));
        if (h.height < 0)
            h.height = -h.height; // rows stored top-down
        bits = b.le16(28);
        compression = b.le32(30);
    } else {
        return;
    }
    const qint64 dataOffset = b.le32(10);
    if (!h.hasSize())
        return;
    // Uncompressed rows are padded to 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 = 8
    // words, a 32-byte stride. Compressed data only has to start inside the file.
    if (compression == 0 || compression == 3) {
        const qint64 stride = ((h.width * bits + 31) / 32) * 4;
        h.truncated = dataOffset + stride * h.height > b.size();
    } else {
        h.truncated = dataOffset >= b.size();
    }
}

void tiff(const Bytes& b, PictureHeader& h) {
    const bool little = b.u8(0) == 'I';
    auto u16 = [&](qint64 p) { return little ? b.le16(p) : b.be16(p); };
    auto u32 = [&](qint64 p) { return little ? b.le32(p) : b.be32(p); };
    if (!b.has(4, 4)) {
        h.truncated = true;
        return;
    }
    const qint64 ifd = u32(4);
    if (!b.has(ifd, 2)) {
        h.truncated = true;
        return;
    }
    const qint64 count = u16(ifd);
    // Each directory entry is 12 bytes: tag, type, count, and then a value or an offset.
    if (!b.has(ifd + 2, count * 12)) {
        h.truncated = true;
        return;
    }
    // A tag's values: inline when they fit in four bytes, elsewhere in the file otherwise.
    struct Tag {
        quint32 type = 0;
        qint64 count = 0;
        qint64 at = 0;
    };
    Tag offsets, sizes;
    auto value = [&](const Tag& t, qint64 i) -> qint64 {
        const qint64 width = t.type == 3 ? 2 : 4;
        // Example: three LONG strip offsets take 12 bytes, so they sit at the offset stored in the
        // entry; one SHORT sits inline.
        const qint64 p = t.count * width <= 4 ? t.at + i * width : u32(t.at) + i * width;
        if (!b.has(p, width))
            return -1;
        return width == 2 ? qint64(u16(p)) : qint64(u32(p));
    };
    for (qint64 i = 0; i < count; ++i) {
        const qint64 e = ifd + 2 + i * 12;
        const quint32 tag = u16(e);
        Tag t{u16(e + 2), u32(e + 4), e + 8};
        if (t.type != 3 && t.type != 4)
            continue;
        // Tags 256 and 257 are image width and length; 273 and 279 are strip offsets and strip
        // byte counts.
        if (tag == 256)
            h.width = value(t, 0);
        else if (tag == 257)
            h.height = value(t, 0);
        else if (tag == 273)
            offsets = t;
        else if (tag == 279)
            sizes = t;
    }
    // Strips that end beyond the file: it was cut short.
    const qint64 strips = std::min(offsets.count, sizes.count);
    // With no strip tags both counts are 0 and nothing is checked. The loop stops at a million
    // strips.
    for (qint64 i = 0; i < strips && i < 1000000; ++i) {
        const qint64 o = value(offsets, i);
        const qint64 n = value(sizes, i);
        if (o < 0 || n < 0 || o + n > b.size()) {
            h.truncated = true;
            return;
        }
    }
}

void webp(const Bytes& b, PictureHeader& h) {
    // The RIFF size at offset 4 excludes the 8-byte RIFF header itself.
    h.truncated = qint64(b.le32(4)) + 8 > b.size();
    // Each chunk header starts at 12. VP8X stores canvas width and height minus 1 as 24-bit
    // values.
    if (b.startsWith("VP8X", 4, 12) && b.has(24, 6)) {
        h.width = qint64(b.le24(24)) + 1;
        h.height = qint64(b.le24(27)) + 1;
    } else if (b.startsWith("VP8L", 4, 12) && b.has(21, 4)) {
        // After the lossless signature byte come 14 bits each of width minus 1 and height minus 1.
        const quint32 bits = b.le32(21);
        h.width = qint64(bits & 0x3FFF) + 1;
        h.height = qint64((bits >> 14) & 0x3FFF) + 1;
    } else if (b.startsWith("VP8 ", 4, 12) && b.has(26, 4)) {
        // The lossy key frame gives 14-bit sizes; the top two bits of each field are dropped.
        h.width = b.le16(26) & 0x3FFF;
        h.height = b.le16(28) & 0x3FFF;
    } else if (b.size() < 30) {
        h.truncated = true;
    }
}

void pnm(const Bytes& b, PictureHeader& h) {
    const char kind = char(b.u8(1));
    qint64 pos = 2;
    // Skips white space and '#' comments to the end of the line, then reads up to 12 digits;
    // returns -1 when there are none.
    auto number = [&]() -> qint64 {
        for (;;) { // white space and comments
            while (b.has(pos, 1) && QChar::isSpace(b.u8(pos)))
                ++pos;
            if (b.has(pos, 1) && b.u8(pos) == '#') {
                while (b.has(pos, 1) && b.u8(pos) != '\n')
                    ++pos;
                continue;
            }
            break;
        }
        qint64 v = 0;
        int digits = 0;
        while (b.has(pos, 1) && b.u8(pos) >= '0' && b.u8(pos) <= '9' && digits < 12) {
            v = v * 10 + (b.u8(pos) - '0');
            ++pos;
            ++digits;
        }
        return digits == 0 ? -1 : v;
    };
    const qint64 w = number();
    const qint64 ht = number();
    const bool bitmap = kind == '1' || kind == '4';
    const qint64 maxValue = bitmap ? 1 : number();
    if (w <= 0 || ht <= 0 || maxValue <= 0) {
        // When header numbers are missing or zero, the file is truncated only if the header ran to
        // the end of the data.
        h.truncated = !b.has(pos, 1);
        return;
    }
    h.width = w;
    h.height = ht;
    if (kind < '4')
        return; // plain (text) formats have no fixed length
    const qint64 sample = maxValue > 255 ? 2 : 1;
    const qint64 needed = kind == '4'   ? (w + 7) / 8 * ht
                          : kind == '5' ? w * ht * sample
                                        : w * ht * 3 * sample;
    // One white-space byte separates the header from the raw data, hence pos + 1. P4 packs 8
    // pixels a byte in each row, so width 10 takes 2 bytes a row; samples above 255 take 2 bytes.
    h.truncated = pos + 1 + needed > b.size();
}

} // namespace

QString PictureHeader::formatName() const {
    switch (format) {
    case Format::Jpeg:
        return QStringLiteral("JPEG");
    case Format::Png:
        return QStringLiteral("PNG");
    case Format::Bmp:
        return QStringLiteral("BMP");
    case Format::Tiff:
        return QStringLiteral("TIFF");
    case Format::WebP:
        return QStringLiteral("WebP");
    case Format::Pnm:
        return QStringLiteral("PNM");
    case Format::Unknown:
        break;
    }
    return QString();
}

PictureHeader PictureHeader::inspect(const QByteArray& data) {
    const Bytes b{data};
    PictureHeader h;
    // Signatures are checked in order; data matching none leaves h as default-constructed.
    if (b.startsWith("\xFF\xD8\xFF", 3)) {
        h.format = Format::Jpeg;
        jpeg(b, h);
    } else if (b.startsWith("\x89PNG\r\n\x1A\n", 8)) {
        h.format = Format::Png;
        png(b, h);
    } else if (b.startsWith("BM", 2)) {
        h.format = Format::Bmp;
        bmp(b, h);
    } else if (b.startsWith("II*\0", 4) || b.startsWith("MM\0*", 4)) {
        h.format = Format::Tiff;
        tiff(b, h);
    } else if (b.startsWith("RIFF", 4) && b.startsWith("WEBP", 4, 8)) {
        h.format = Format::WebP;
        webp(b, h);
    } else if (b.has(0, 3) && b.u8(0) == 'P' && b.u8(1) >= '1' && b.u8(1) <= '6' &&
               QChar::isSpace(b.u8(2))) {
        h.format = Format::Pnm;
        pnm(b, h);
    }
    return h;
}
