/*
 * Reads a delimited text file into one sheet. The bytes are first decoded by trying UTF-8 and then
 * Turkish code pages, and are then re-encoded as UTF-8. The delimiter is chosen from the first
 * line, and orcus parses the text while CsvSheetHandler writes each field into the sheet by row
 * and column.
 */
#include "CsvWorkbookLoader.h"

#include "SpreadsheetError.h"

#include <QStringDecoder>
#include <array>
#include <orcus/csv_parser.hpp>

namespace {

class CsvSheetHandler {
public:
    explicit CsvSheetHandler(SheetContents& sheet) : m_sheet(sheet) {}

    void begin_parse() {}
    void end_parse() {}
    // orcus calls begin_row, then cell for each field, then end_row, so the column restarts at
    // zero per row and the row count advances once per line.
    void begin_row() { m_column = 0; }
    void end_row() { ++m_row; }
    void cell(const char* p, size_t n, bool /*transient*/) {
        m_sheet.setCell(m_row, m_column, QString::fromUtf8(p, qsizetype(n)));
        ++m_column;
    }

private:
    SheetContents& m_sheet;
    int m_row = 0;
    int m_column = 0;
};

} // namespace

QString CsvWorkbookLoader::decode(const QByteArray& data) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    // Strict UTF-8 comes first: pure ASCII or valid UTF-8 decodes without error and is kept as it
    // is.
    if (!utf8.hasError())
        return text;
    QStringDecoder turkish("windows-1254");
    // A named codec can be missing from the Qt build, so each is checked with isValid before use;
    // Latin-1 is the last resort and never fails.
    if (turkish.isValid()) {
        text = turkish.decode(data);
        if (!turkish.hasError())
            return text;
    }
    QStringDecoder latin5("ISO-8859-9");
    if (latin5.isValid())
        return latin5.decode(data);
    return QString::fromLatin1(data);
}

char CsvWorkbookLoader::detectDelimiter(const QByteArray& utf8) {
    // The separator is the one that occurs most often outside quotes in the first line.
    constexpr std::array<char, 3> candidates{';', ',', '\t'};
    std::array<int, 3> counts{};
    bool quoted = false;
    for (const char c : utf8) {
        if (c == '"')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == '\n')
            break;
        for (size_t i = 0; i < candidates.size(); ++i)
            if (c == candidates[i])
                ++counts[i];
    }
    // Ties keep the comma, because only a strictly larger count replaces the best. "a;b;c,d"
    // counts two semicolons and one comma, so ';' is chosen.
    size_t best = 1; // a comma when nothing is found
    for (size_t i = 0; i < candidates.size(); ++i)
        if (counts[i] > counts[best])
            best = i;
    return candidates[best];
}

std::vector<SheetContents> CsvWorkbookLoader::load(const QByteArray& data,
                                                   const QString& sheetName) {
    // Whatever the source encoding, the parser sees UTF-8, which the handler decodes with
    // QString::fromUtf8.
    const QByteArray utf8 = decode(data).toUtf8();
    std::vector<SheetContents> sheets;
    sheets.emplace_back(sheetName);
    orcus::csv::parser_config config;
    config.delimiters = std::string(1, detectDelimiter(utf8));
    config.text_qualifier = '"';
    // Spaces around fields are kept as typed.
    config.trim_cell_value = false;
    CsvSheetHandler handler(sheets.back());
    orcus::csv_parser<CsvSheetHandler> parser(utf8.constData(), size_t(utf8.size()), handler,
                                              config);
    parser.parse();
    return sheets;
}
