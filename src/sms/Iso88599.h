#pragma once

#include <QByteArray>
#include <QString>

// Turkish ISO-8859-9 (Latin-5), the encoding both SMS gateways read. It is Latin-1 with
// the six Icelandic letters replaced by Ğ İ Ş ğ ı ş. Written out here so that the bytes on
// the wire never depend on which converters the platform's Qt happens to carry.
class Iso88599 {
public:
    struct Fitted {
        QString text;     // the text with every character the encoding lacks turned into '?'
        QString replaced; // the characters that were replaced, each once, in order of appearance
    };

    // True when the character can be sent: it exists in ISO-8859-9 and may stand in an XML
    // document (tab, line feed and carriage return are the only control characters allowed).
    static bool canHold(char32_t c);
    // Makes a text sendable, replacing the characters that cannot be sent visibly by '?'.
    static Fitted fit(const QString& text);
    // Encodes a text; characters that cannot be held become '?'.
    static QByteArray encode(const QString& text);
    static QString decode(const QByteArray& bytes);
};
