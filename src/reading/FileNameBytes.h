#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// File names as the system gives them: bytes, usually UTF-8, but Latin-1 or Windows-1254 on
// old USB sticks and shares. Qt decodes a name to text with U+FFFD in place of every byte
// that is not UTF-8, and such a name can then never be opened again. Here a byte that is not
// part of valid UTF-8 becomes one unpaired low surrogate (U+DC80 + byte) instead, so the text
// goes through argument lists and folder listings and turns back into the very same bytes.
class FileNameBytes {
public:
    static QString fromBytes(const QByteArray& bytes);
    // The bytes the name came from; other text is written as UTF-8.
    static QByteArray toBytes(const QString& name);
    // For messages and JSON lines: every byte that is not UTF-8 written as "\xNN".
    static QString printable(const QString& name);

    // The readable regular files in a folder (links followed), each name decoded by
    // fromBytes, in no particular order; empty when the folder cannot be listed.
    static QStringList folderFiles(const QString& folder);
};
