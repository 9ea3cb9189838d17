/*
 * Replaces typographic characters with plain ones before text goes to a gateway. The table maps
 * each UTF-16 code unit to a Latin-1 replacement of zero to three characters. substitute walks the
 * text once and looks up every code unit in the table.
 */
#include "SmsPlainText.h"

namespace {

struct PlainSwap {
    char16_t from;
    const char* to;
};

constexpr PlainSwap kPlainSwaps[] = {
    {u'\u2010', "-"},  {u'\u2011', "-"},  {u'\u2012', "-"},  {u'\u2013', "-"},   {u'\u2014', "-"},
    {u'\u2015', "-"},  {u'\u2212', "-"},  {u'\u2022', "-"},  {u'\u201C', "\""},  {u'\u201D', "\""},
    {u'\u201E', "\""}, {u'\u201F', "\""}, {u'\u2033', "\""}, {u'\u2018', "'"},   {u'\u2019', "'"},
    {u'\u201A', "'"},  {u'\u201B', "'"},  {u'\u2032', "'"},  {u'\u2026', "..."}, {u'\u20AC', "EUR"},
    {u'\u20BA', "TL"}, {u'\u2002', " "},  {u'\u2003', " "},  {u'\u2004', " "},   {u'\u2005', " "},
    {u'\u2006', " "},  {u'\u2007', " "},  {u'\u2008', " "},  {u'\u2009', " "},   {u'\u200A', " "},
    {u'\u202F', " "},  {u'\u205F', " "},  {u'\u200B', ""},   {u'\u200C', ""},    {u'\u200D', ""},
    {u'\u2060', ""},   {u'\uFEFF', ""},
};

} // namespace

QString SmsPlainText::substitute(const QString& text) {
    QString out;
    // Only a hint: "…" and "€" grow into several characters, and empty replacements shrink the
    // text.
    out.reserve(text.size());
    // Every table entry lies in the basic plane. The surrogate halves of an emoji therefore never
    // match and pass through unchanged.
    for (const QChar c : text) {
        const PlainSwap* swap = nullptr;
        for (const PlainSwap& s : kPlainSwaps)
            if (c.unicode() == s.from)
                swap = &s;
        // An empty replacement such as the one for U+FEFF drops the character altogether.
        if (swap)
            out += QLatin1String(swap->to);
        else
            out += c;
    }
    return out;
}
