/*
 * Collects one worksheet's cells as the filter sends them, keyed by row and column packed into 64
 * bits. Plain values become text in the SheetContents at once. String cells keep only their
 * string-table index, and numeric cells also keep their raw number. Cell and range formats are
 * recorded as they arrive. resolve runs once, after the whole file is read: it writes the string
 * texts, rewrites numbers whose format shows a date or time, then empties both pending maps.
 */
#include "OrcusImportSheet.h"

#include "CellTextFormatter.h"
#include "OrcusSharedStrings.h"
#include "OrcusStyles.h"
#include "SheetContents.h"
#include "SpreadsheetError.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace {
// The largest sheet the common spreadsheet programs offer (1048576 rows, 16384 columns).
constexpr orcus::spreadsheet::row_t SheetRows = 1048576;
constexpr orcus::spreadsheet::col_t SheetColumns = 16384;
} // namespace

OrcusImportSheet::OrcusImportSheet(SheetContents& sheet, const CellTextFormatter& formatter)
    : m_sheet(sheet), m_formatter(formatter), m_formula(sheet, formatter) {}

void OrcusImportSheet::setText(int row, int column, const QString& text) {
    if (row < 0 || column < 0)
        return;
    // Dropping any pending index or number lets a later value replace an earlier one, so resolve
    // cannot overwrite it with stale data.
    m_stringCells.remove(key(row, column));
    m_numbers.remove(key(row, column));
    m_sheet.setCell(row, column, text);
}

void OrcusImportSheet::set_auto(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col,
                                std::string_view s) {
    setText(row, col, QString::fromUtf8(s.data(), qsizetype(s.size())));
}

void OrcusImportSheet::set_string(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col,
                                  orcus::spreadsheet::string_id_t sindex) {
    if (row < 0 || col < 0)
        return;
    // Pending string cells are not yet in cellCount, since their placeholder is empty, so both
    // counts are added to enforce the limit.
    if (m_stringCells.size() + m_sheet.cellCount() >= SheetContents::MaxCells)
        throw SheetContents::tooLargeError();
    // Empty text clears any earlier value at the cell; the real text arrives only in resolve.
    m_sheet.setCell(row, col, QString());
    m_stringCells.insert(key(row, col), sindex);
}

void OrcusImportSheet::set_value(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col,
                                 double value) {
    setText(row, col, m_formatter.number(value));
    // The raw number is kept because only resolve, once the styles are known, can tell whether it
    // is a date.
    if (row >= 0 && col >= 0)
        m_numbers.insert(key(row, col), value);
}

void OrcusImportSheet::set_format(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col,
                                  size_t xf_index) {
    if (row >= 0 && col >= 0)
        m_cellFormats.insert(key(row, col), xf_index);
}

void OrcusImportSheet::set_format(orcus::spreadsheet::row_t row_start,
                                  orcus::spreadsheet::col_t col_start,
                                  orcus::spreadsheet::row_t row_end,
                                  orcus::spreadsheet::col_t col_end, size_t xf_index) {
    // Whole-column and whole-row formats; a damaged file could send thousands.
    if (m_rangeFormats.size() < 100000)
        m_rangeFormats.push_back({row_start, col_start, row_end, col_end, xf_index});
}

// A cell's own format wins; otherwise the range recorded last that covers the cell wins, hence the
// reverse scan.
std::optional<size_t> OrcusImportSheet::formatOf(int row, int column) const {
    const auto cell = m_cellFormats.constFind(key(row, column));
    if (cell != m_cellFormats.cend())
        return cell.value();
    for (auto it = m_rangeFormats.crbegin(); it != m_rangeFormats.crend(); ++it)
        if (row >= it->firstRow && row <= it->lastRow && column >= it->firstColumn &&
            column <= it->lastColumn)
            return it->xf;
    return std::nullopt;
}

void OrcusImportSheet::set_bool(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col,
                                bool value) {
    setText(row, col, m_formatter.boolean(value));
}

void OrcusImportSheet::set_date_time(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col,
                                     int year, int month, int day, int hour, int minute,
                                     double second) {
    setText(row, col, m_formatter.dateTime(year, month, day, hour, minute, second));
}

void OrcusImportSheet::fill_down_cells(orcus::spreadsheet::row_t src_row,
                                       orcus::spreadsheet::col_t src_col,
                                       orcus::spreadsheet::row_t range_size) {
    // Negative positions or a size of zero or less copy nothing.
    if (src_row < 0 || src_col < 0 || range_size <= 0)
        return;
    // Capped at the last sheet row; for example, src_row 4 with range_size 3 gives last 7, so rows
    // 5 to 7 receive the copy.
    const int last = int(std::min<qint64>(qint64(src_row) + range_size, SheetRows - 1));
    // A string source is still only an index here, so the copies take the index and get their text
    // in resolve like the source.
    const auto pending = m_stringCells.constFind(key(src_row, src_col));
    const bool isString = pending != m_stringCells.cend();
    const orcus::spreadsheet::string_id_t sindex = isString ? pending.value() : 0;
    const QString text = m_sheet.cellText(src_row, src_col);
    for (int row = src_row + 1; row <= last; ++row) {
        if (isString)
            set_string(row, src_col, sindex);
        else
            setText(row, src_col, text);
    }
}

orcus::spreadsheet::range_size_t OrcusImportSheet::get_sheet_size() const {
    return {SheetRows, SheetColumns};
}

void OrcusImportSheet::resolve(const OrcusSharedStrings& strings, const OrcusStyles& styles,
                               const QDate& origin) {
    for (auto it = m_stringCells.cbegin(); it != m_stringCells.cend(); ++it) {
        // The high 32 bits hold the row and the low 32 bits the column, matching key().
        const int row = int(it.key() >> 32);
        const int column = int(it.key() & 0xffffffffu);
        m_sheet.setCell(row, column, strings.text(it.value()));
    }
    m_stringCells.clear();

    for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it) {
        const int row = int(it.key() >> 32);
        const int column = int(it.key() & 0xffffffffu);
        const std::optional<size_t> xf = formatOf(row, column);
        if (!xf)
            continue;
        const OrcusStyles::Shown shown = styles.shownAs(*xf);
        const double serial = it.value();
        // Only day numbers from 0 up to 2958465 become dates or times; all other values keep their
        // number text.
        if (shown == OrcusStyles::Shown::Number || serial < 0 || serial > 2958465)
            continue;
        const qint64 days = qint64(std::floor(serial));
        // For example, 45000.75 gives days 45000 and seconds 64800, which is 18:00:00 on origin
        // plus 45000 days.
        const qint64 seconds = std::llround((serial - double(days)) * 86400.0);
        // A fraction that rounds up to 86400 seconds moves the cell to the next day, with inDay
        // set to 0.
        const QDate date = origin.addDays(days + seconds / 86400);
        const int inDay = int(seconds % 86400);
        const int hour = inDay / 3600, minute = inDay / 60 % 60, second = inDay % 60;
        QString text;
        switch (shown) {
        case OrcusStyles::Shown::Date:
            text = m_formatter.dateTime(date.year(), date.month(), date.day());
            break;
        case OrcusStyles::Shown::Time:
            text = m_formatter.dateTime(0, 0, 0, hour, minute, second);
            break;
        default:
            text =
                m_formatter.dateTime(date.year(), date.month(), date.day(), hour, minute, second);
            break;
        }
        // An empty result from the formatter leaves the number text already in the cell.
        if (!text.isEmpty())
            m_sheet.setCell(row, column, text);
    }
    m_numbers.clear();
}
