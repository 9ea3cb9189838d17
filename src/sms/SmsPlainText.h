#pragma once

#include <QString>

// Typographic characters that word processors and phones put into texts, but that the
// gateways' ISO-8859-9 cannot carry, replaced by the plain characters a reader expects:
// dashes by "-", curly quotes by straight ones, "…" by "...", "€" by "EUR", "₺" by "TL",
// odd spaces by a space; invisible marks (zero-width space, byte-order mark) are dropped.
// What has no plain equivalent (✓, emoji) is left for the sender to refuse.
class SmsPlainText {
public:
    static QString substitute(const QString& text);
};
