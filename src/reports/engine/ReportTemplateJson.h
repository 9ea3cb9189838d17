#pragma once

#include "ReportTemplate.h"

#include <QByteArray>
#include <QString>

// The stored form of a design: a versioned JSON document. Reading a document of an unknown
// version or a damaged one fails with a Turkish message and leaves the template as it was.
class ReportTemplateJson {
public:
    static constexpr int Version = 1;

    static QByteArray save(const ReportTemplate& report);
    static bool load(const QByteArray& document, ReportTemplate* report, QString* error);
};
