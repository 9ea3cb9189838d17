/*
 * Converts file names between raw bytes and QString without loss. Valid UTF-8 runs decode
 * normally, and every other byte is kept as one character U+DC00 + byte. toBytes() turns that
 * character back into the same byte, and printable() shows it as \xNN. On Unix, folderFiles()
 * lists a folder at the byte level and decodes each name this way.
 */
#include "FileNameBytes.h"

#include <QDir>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// Only bytes 0x80..0xFF are ever escaped, because any byte below 0x80 is valid UTF-8 on its own.
bool isEscapedByte(QChar c) {
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

// Length of the valid UTF-8 sequence at `i`, or 0 when the byte there starts none.
int validSequence(const QByteArray& b, qsizetype i) {
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(b.at(k)); };
    const unsigned char c = byte(i);
    if (c < 0x80)
        return 1;
    int n = 0;
    char32_t cp = 0;
    // 0xC0 and 0xC1 could start only overlong two-byte forms, and 0xF5 upwards would exceed
    // U+10FFFF, so none of these starts a sequence.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the name is invalid, and its lead byte is escaped.
    if (i + n > b.size())
        return 0;
    for (int k = 1; k < n; ++k) {
        const unsigned char t = byte(i + k);
        if ((t & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no valid UTF-8.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

QString FileNameBytes::fromBytes(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int n = validSequence(bytes, i);
        if (n == 0) {
            // For example, the Latin-1 byte 0xFD becomes U+DCFD, and decoding goes on at the next
            // byte.
            out += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes.at(i))));
            ++i;
            continue;
        }
        out += QString::fromUtf8(bytes.constData() + i, n);
        i += n;
    }
    return out;
}

QByteArray FileNameBytes::toBytes(const QString& name) {
    QByteArray out;
    out.reserve(name.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscapedByte(name.at(i)))
            continue;
        out += name.mid(start, i - start).toUtf8();
        // For example, U+DCFD writes the single byte 0xFD, after the text before it has been
        // written as UTF-8.
        out += char(name.at(i).unicode() - kEscapeBase);
        start = i + 1;
    }
    out += name.mid(start).toUtf8();
    return out;
}

QString FileNameBytes::printable(const QString& name) {
    QString out;
    for (QChar c : name) {
        if (isEscapedByte(c))
            out += QStringLiteral("\\x") +
                   QString::number(c.unicode() - kEscapeBase, 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

QStringList FileNameBytes::folderFiles(const QString& folder) {
    QStringList names;
#ifdef Q_OS_UNIX
    const QByteArray base = toBytes(folder);
    DIR* dir = ::opendir(base.constData());
    if (!dir)
        return names;
    // stat() follows links; only regular files the process may read are kept, so "." and ".." drop
    // out as folders.
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        const QByteArray path = base + '/' + name;
        struct stat st {};
        if (::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(path.constData(), R_OK) == 0)
            names << fromBytes(name);
    }
    ::closedir(dir);
#else
    names = QDir(folder).entryList(QDir::Files | QDir::Readable | QDir::Hidden);
#endif
    return names;
}
