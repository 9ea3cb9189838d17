#pragma once

#include <QString>

// The local copy of the update manifest ("pelmoralise.xml") carries the installed build
// number in characters 10 to 18 of its second line, after the key "Versiyon=".
class VersionFile {
public:
    // 0 when the file does not exist; throws std::runtime_error when it cannot be read or
    // the field is not a whole number.
    static int readBuildNumber(const QString& path);
    static int parseBuildNumber(const QByteArray& contents);
};
