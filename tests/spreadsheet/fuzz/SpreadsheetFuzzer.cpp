// libFuzzer entry: feeds arbitrary bytes to the workbook reader as a file of the kind
// named by PELMORA_FUZZ_NAME (its extension picks the CSV path; the contents pick the
// xlsx/ods or xls reader). Any SpreadsheetError is a correct answer; a crash, a hang or
// a sanitizer report is a fault.
#include "SpreadsheetReader.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SpreadsheetReader reader(QLocale::c());
    reader.setIsolated(false); // the libraries' own faults are what the fuzzer looks for
    try {
        reader.openData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                        QStringLiteral(PELMORA_FUZZ_NAME));
        for (int sheet = 0; sheet < reader.sheetCount(); ++sheet) {
            const CellRange range = reader.usedRange(sheet);
            if (!range.isEmpty())
                (void)reader.cellText(sheet, range.lastColumn, range.lastRow);
        }
    } catch (const SpreadsheetError&) {
    }
    return 0;
}
