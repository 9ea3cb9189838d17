#include "ExamReportTemplates.h"

#include "BuiltInTemplates.h"
#include "ExamFamily.h"
#include "ExamListTemplate.h"

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

void ExamReportTemplates::registerAll(BuiltInTemplates& templates) {
    for (const ExamFamily* family : {&ExamFamily::ygs(), &ExamFamily::yks()}) {
        const QString k = family->key;
        templates.add({k + QStringLiteral("Liste1"), QStringLiteral("R%1L1").arg(k),
                       u("ORJ %1 Liste -1-").arg(k),
                       [family] { return ExamListTemplate::general(*family); }});
        templates.add({k + QStringLiteral("Liste2"), QStringLiteral("R%1L2").arg(k),
                       u("ORJ %1 Liste -2-").arg(k),
                       [family] { return ExamListTemplate::subjects(*family); }});
    }
}
