/*
 * Parses A1-style addresses for the filter. Any sheet prefix up to the last '!' is dropped,
 * letters become a zero-based column and digits a zero-based row, each checked against the sheet
 * size. A single address needs both parts, while a range may leave one out and is widened to whole
 * rows or columns. Bad text throws orcus' invalid_arg_error, quoting at most 40 characters, and
 * the sheet index reported is always 0.
 */
#include "OrcusReferenceResolver.h"

#include <orcus/exception.hpp>
#include <string>

namespace {

constexpr orcus::spreadsheet::row_t MaxRow = 1048575;
constexpr orcus::spreadsheet::col_t MaxColumn = 16383;

// Parses "[$]COLUMN[$]ROW" where either part may be missing (whole rows or columns);
// the missing part is reported as -1.
bool parseCell(std::string_view text, orcus::spreadsheet::row_t& row,
               orcus::spreadsheet::col_t& column) {
    size_t i = 0;
    if (i < text.size() && text[i] == '$')
        ++i;
    long long col = 0;
    size_t letters = 0;
    while (i < text.size() &&
           ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'))) {
        // Clearing bit 0x20 maps a lowercase ASCII letter to uppercase.
        const char upper = char(text[i] & ~0x20);
        // Letters count like digits 1 to 26 with no zero: "A" gives 1, "Z" 26, "AA" 27; the result
        // is made zero-based later.
        col = col * 26 + (upper - 'A' + 1);
        // Checking on every letter stops long letter runs before the value can grow any further.
        if (col > MaxColumn + 1)
            return false;
        ++letters;
        ++i;
    }
    if (i < text.size() && text[i] == '$')
        ++i;
    long long r = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        r = r * 10 + (text[i] - '0');
        if (r > MaxRow + 1)
            return false;
        ++digits;
        ++i;
    }
    // Trailing characters, an empty address and row 0 are rejected: "A0" fails, while "A" and "5"
    // pass with the missing part set to -1.
    if (i != text.size() || (letters == 0 && digits == 0) || (digits > 0 && r == 0))
        return false;
    column = letters ? orcus::spreadsheet::col_t(col - 1) : -1;
    row = digits ? orcus::spreadsheet::row_t(r - 1) : -1;
    return true;
}

std::string_view withoutSheet(std::string_view text) {
    const size_t bang = text.rfind('!');
    return bang == std::string_view::npos ? text : text.substr(bang + 1);
}

[[noreturn]] void invalid(std::string_view text) {
    throw orcus::invalid_arg_error("invalid cell address: " +
                                   std::string(text.substr(0, std::min<size_t>(text.size(), 40))));
}

} // namespace

orcus::spreadsheet::src_address_t
OrcusReferenceResolver::resolve_address(std::string_view address) {
    orcus::spreadsheet::row_t row = 0;
    orcus::spreadsheet::col_t column = 0;
    // A single address must name both a row and a column.
    if (!parseCell(withoutSheet(address), row, column) || row < 0 || column < 0)
        invalid(address);
    return {0, row, column};
}

orcus::spreadsheet::src_range_t OrcusReferenceResolver::resolve_range(std::string_view range) {
    const std::string_view text = withoutSheet(range);
    const size_t colon = text.find(':');
    const std::string_view first = text.substr(0, colon);
    const std::string_view last = colon == std::string_view::npos ? first : text.substr(colon + 1);
    orcus::spreadsheet::row_t r1 = 0, r2 = 0;
    orcus::spreadsheet::col_t c1 = 0, c2 = 0;
    if (!parseCell(first, r1, c1) || !parseCell(withoutSheet(last), r2, c2))
        invalid(range);
    // "A:C" spans every row, "2:5" every column.
    if (r1 < 0)
        r1 = 0;
    if (r2 < 0)
        r2 = MaxRow;
    if (c1 < 0)
        c1 = 0;
    if (c2 < 0)
        c2 = MaxColumn;
    return {{0, r1, c1}, {0, r2, c2}};
}
