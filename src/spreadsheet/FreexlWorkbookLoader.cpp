/*
 * Reads every worksheet of an .xls file through the freexl C API into SheetContents. FreexlHandle
 * closes the library handle however load leaves, thrown errors included, and openError turns
 * library codes into SpreadsheetError kinds with Turkish messages. Each sheet is selected in turn,
 * its dimensions are read, and each cell is formatted by type through CellTextFormatter.
 */
#include "FreexlWorkbookLoader.h"

#include "CellTextFormatter.h"
#include "SpreadsheetError.h"

#include <QFile>
#include <QFileInfo>
#include <freexl.h>

namespace {

// Closes the library's handle on every way out, errors included.
class FreexlHandle {
public:
    FreexlHandle() = default;
    FreexlHandle(const FreexlHandle&) = delete;
    FreexlHandle& operator=(const FreexlHandle&) = delete;
    ~FreexlHandle() {
        if (m_handle)
            freexl_close(m_handle);
    }
    // Hands the slot to freexl_open; after a failed open it may stay null, and the destructor then
    // skips freexl_close.
    const void** out() { return &m_handle; }
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

SpreadsheetError openError(int code, const QString& fileName) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return {SpreadsheetError::Kind::FileNotFound,
                QStringLiteral("Dosya bulunamadı: %1").arg(fileName)};
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return {SpreadsheetError::Kind::NotSpreadsheet,
                QStringLiteral("%1 bir Excel çalışma kitabı değil.").arg(fileName)};
    case FREEXL_INSUFFICIENT_MEMORY:
        return {SpreadsheetError::Kind::TooLarge,
                QStringLiteral("%1 okunamadı: bellek yetmedi.").arg(fileName)};
    // Any code not listed above, including the FREEXL_CRAFTED_FILE used by load, is reported as
    // Corrupt with the code shown.
    default:
        return {
            SpreadsheetError::Kind::Corrupt,
            QStringLiteral("%1 bozuk ya da eksik; okunamadı (kod %2).").arg(fileName).arg(code)};
    }
}

} // namespace

std::vector<SheetContents> FreexlWorkbookLoader::load(const QString& path,
                                                      const CellTextFormatter& formatter) {
    const QString fileName = QFileInfo(path).fileName();
    FreexlHandle handle;
    // The path is passed in the local 8-bit file-name encoding that the C library expects.
    const int opened = freexl_open(QFile::encodeName(path).constData(), handle.out());
    if (opened != FREEXL_OK)
        throw openError(opened, fileName);

    unsigned int info = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        throw SpreadsheetError(SpreadsheetError::Kind::PasswordProtected,
                               QStringLiteral("%1 parola ile korunuyor. Parolasız bir kopyasını "
                                              "kaydedip onu seçiniz.")
                                   .arg(fileName));

    unsigned int sheetCount = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        throw openError(FREEXL_CRAFTED_FILE, fileName);

    std::vector<SheetContents> sheets;
    // The library takes sheet indexes as unsigned short, so at most 0xffff sheets are read.
    for (unsigned int index = 0; index < sheetCount && index < 0xffffu; ++index) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle.get(), (unsigned short)index, &name) != FREEXL_OK)
            throw openError(FREEXL_CRAFTED_FILE, fileName);
        // The sheet is appended before its cells are read, and sheet refers to the vector's last
        // element until the next emplace_back.
        sheets.emplace_back(name ? QString::fromUtf8(name) : QString());
        SheetContents& sheet = sheets.back();
        const int selected = freexl_select_active_worksheet(handle.get(), (unsigned short)index);
        if (selected != FREEXL_OK)
            throw openError(selected, fileName);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(handle.get(), &rows, &columns) != FREEXL_OK)
            throw openError(FREEXL_CRAFTED_FILE, fileName);
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue value{};
                // A cell that cannot be read is skipped and left unset in the sheet.
                if (freexl_get_cell_value(handle.get(), row, column, &value) != FREEXL_OK)
                    continue;
                QString text;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    // A double of 3.0 becomes "3", while an integer cell is printed directly.
                    text = formatter.number(value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    text = QString::fromUtf8(value.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    // Date and time cells arrive as ISO text, and the formatter turns them into
                    // "dd.MM.yyyy" with an optional time.
                    text = formatter.isoDateTime(QString::fromUtf8(value.value.text_value));
                    break;
                // Any other type, an empty cell for example, is stored as empty text.
                default:
                    break;
                }
                sheet.setCell(int(row), int(column), text);
            }
        }
    }
    return sheets;
}
