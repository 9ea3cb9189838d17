/*
 * Google Test cases for VersionFile::readBuildNumber; each one writes its text to a temporary
 * pelmoralise.xml and reads it back. The table fixes the rule that the build is characters 10 to
 * 18 of the second line, and every malformed text must throw std::runtime_error. A missing file
 * instead gives 0.
 */
#include "VersionFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace {

// The name becomes the case's suffix through the lambda passed to INSTANTIATE_TEST_SUITE_P.
struct Case {
    const char* name;
    const char* contents;
    std::optional<int> expected; // nullopt: the error path
};

class VersionFileTest : public ::testing::TestWithParam<Case> {};

TEST_P(VersionFileTest, BuildNumberFromCharacters10To18OfLine2) {
    const Case c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pelmoralise.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.contents);
    f.close();
    if (c.expected) {
        EXPECT_EQ(VersionFile::readBuildNumber(path), *c.expected);
    } else {
        EXPECT_THROW(VersionFile::readBuildNumber(path), std::runtime_error);
    }
}

// XXXXXXXXX and 999 lie outside the field and are ignored, and digits that end the file still
// count. A line break or spaces inside the nine characters fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionFileTest,
    ::testing::Values(Case{"paddedDigits", "[Update]\nVersiyon=000000042\n", 42},
                      Case{"charactersAroundFieldIgnored", "[Update]\nXXXXXXXXX000000042999\n", 42},
                      Case{"crlfLines", "[Update]\r\nVersiyon=000001234\r\nDosya=a\r\n", 1234},
                      Case{"lineEndingInsideFieldKeepsItsDigits", "[Update]\nVersiyon=42", 42},
                      Case{"lineEndingBeforeField", "[Update]\nVersiyon\n", std::nullopt},
                      Case{"emptySecondLine", "[Update]\n\n", std::nullopt},
                      Case{"onlyOneLine", "[Update]", std::nullopt},
                      Case{"emptyFile", "", std::nullopt},
                      Case{"notANumber", "[Update]\nVersiyon=00000abc2\n", std::nullopt},
                      Case{"spacesInField", "[Update]\nVersiyon=   42    \n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionFile, MissingFileMeansBuildZero) {
    QTemporaryDir dir;
    EXPECT_EQ(VersionFile::readBuildNumber(dir.filePath(QStringLiteral("pelmoralise.xml"))), 0);
}

} // namespace
