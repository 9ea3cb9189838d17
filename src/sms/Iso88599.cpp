#include "Iso88599.h"

#include <QList>

namespace {

// Where ISO-8859-9 differs from Latin-1: byte -> Unicode.
struct Swap {
    unsigned char byte;
    char16_t unicode;
};
constexpr Swap kSwaps[] = {{0xD0, u'Ğ'}, {0xDD, u'İ'}, {0xDE, u'Ş'},
                           {0xF0, u'ğ'}, {0xFD, u'ı'}, {0xFE, u'ş'}};

// -1 when the character has no byte.
int byteOf(char32_t c) {
    for (const Swap& s : kSwaps) {
        if (c == s.unicode)
            return s.byte;
        if (c == s.byte)
            return -1; // Ð Ý Þ ð ý þ: their places are taken by the Turkish letters
    }
    return c <= 0xFF ? int(c) : -1;
}

bool allowedInXml(char32_t c) {
    return c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
}

} // namespace

bool Iso88599::canHold(char32_t c) {
    // C1 controls (0x80-0x9F) are not characters of any readable text either.
    return allowedInXml(c) && !(c >= 0x7F && c <= 0x9F) && byteOf(c) >= 0;
}

Iso88599::Fitted Iso88599::fit(const QString& text) {
    Fitted out;
    out.text.reserve(text.size());
    const QList<uint> codes = text.toUcs4();
    for (uint u : codes) {
        const char32_t c = char32_t(u);
        if (canHold(c)) {
            out.text += QString::fromUcs4(&c, 1);
            continue;
        }
        out.text += QLatin1Char('?');
        const QString shown = QString::fromUcs4(&c, 1);
        if (!out.replaced.contains(shown))
            out.replaced += shown;
    }
    return out;
}

QByteArray Iso88599::encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (uint u : text.toUcs4()) {
        const int b = canHold(char32_t(u)) ? byteOf(char32_t(u)) : -1;
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

QString Iso88599::decode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        char16_t u = b;
        for (const Swap& s : kSwaps)
            if (s.byte == b)
                u = s.unicode;
        out += QChar(u);
    }
    return out;
}
