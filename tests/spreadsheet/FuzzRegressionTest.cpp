#include "SpreadsheetReader.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Files found by fuzzing the readers, plus hand-made damaged workbooks. Each is read
// under the name of every kind, so the zip, compound and text paths all see it.
TEST(FuzzRegression, KeptInputsGiveAWorkbookOrATurkishError) {
    const QDir dir(QStringLiteral(PELMORA_TEST_DATA_DIR "/fuzz"));
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    ASSERT_FALSE(files.isEmpty()) << "no kept fuzz inputs in " << qPrintable(dir.path());
    for (const QFileInfo& info : files) {
        if (info.fileName() == QLatin1String("README.md"))
            continue;
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        for (const char* name : {"girdi.xlsx", "girdi.xls", "girdi.csv"}) {
            SpreadsheetReader reader(QLocale::c());
            try {
                reader.openData(data, QString::fromLatin1(name));
                for (int sheet = 0; sheet < reader.sheetCount(); ++sheet)
                    (void)reader.usedRange(sheet);
            } catch (const SpreadsheetError& e) {
                EXPECT_FALSE(e.message().isEmpty()) << qPrintable(info.fileName());
            }
        }
    }
}

} // namespace
