#pragma once

#include "PreparedReport.h"

#include <QString>

// A prepared report kept in a file, to be opened and printed later exactly as it was
// prepared (the data it was made from may have changed since). The file is versioned; a
// damaged file or one of a newer version is refused with a Turkish message.
class PreparedReportFile {
public:
    static constexpr quint32 Version = 1;
    static QString suffix() { return QStringLiteral("hrp"); }
    // The file dialogs' filter.
    static QString fileFilter() { return QStringLiteral("Hazır rapor (*.hrp)"); }

    // Written whole or not at all.
    static bool save(const PreparedReport& report, const QString& path, QString* error);
    static bool load(const QString& path, PreparedReport* report, QString* error);
};
