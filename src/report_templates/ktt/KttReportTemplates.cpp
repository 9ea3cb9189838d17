#include "KttReportTemplates.h"

#include "BuiltInTemplates.h"
#include "RGNLListeTemplate.h"
#include "RKarneTemplate.h"

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

void KttReportTemplates::registerAll(BuiltInTemplates& templates) {
    templates.add({QStringLiteral("GNLListe"), QStringLiteral("RGNLListe"), u("ORJ GNL Liste"),
                   &RGNLListeTemplate::make});
    templates.add({QStringLiteral("Karne"), QStringLiteral("RKarne"), u("ORJ Öğrenci Karnesi"),
                   &RKarneTemplate::make});
}
