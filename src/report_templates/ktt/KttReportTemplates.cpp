/*
 * Registers the built-in KTT report templates with a BuiltInTemplates registry. Each entry pairs
 * two names with the Turkish title shown to the user and the function that builds the template.
 * The three detailed-analysis entries all come from RDetayTemplate through separate make
 * functions, whose titles name the question ranges 41..80 and 81..100 for the second and third.
 */
#include "KttReportTemplates.h"

#include "BuiltInTemplates.h"
#include "RDetayTemplate.h"
#include "RFrekansTemplate.h"
#include "RGNLListeTemplate.h"
#include "RKarneTemplate.h"
#include "ROgrTSTemplate.h"
#include "RSnfCompareTemplate.h"
#include "RSntCompareTemplate.h"
#include "RSnvCompareTemplate.h"

namespace {

// Titles hold Turkish letters, so literals are decoded as UTF-8 rather than Latin-1.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

void KttReportTemplates::registerAll(BuiltInTemplates& templates) {
    templates.add({QStringLiteral("GNLListe"), QStringLiteral("RGNLListe"), u("ORJ GNL Liste"),
                   &RGNLListeTemplate::make});
    templates.add({QStringLiteral("Karne"), QStringLiteral("RKarne"), u("ORJ Öğrenci Karnesi"),
                   &RKarneTemplate::make});
    templates.add({QStringLiteral("OGRTS"), QStringLiteral("ROgrTS"),
                   u("Bir Öğrencinin Tüm Sınavları"), &ROgrTSTemplate::make});
    templates.add({QStringLiteral("DETAY"), QStringLiteral("RDetay"), u("Detaylı Sınav Analizi"),
                   &RDetayTemplate::makeRDetay});
    templates.add({QStringLiteral("DETAY1"), QStringLiteral("RDetay1"),
                   u("41..80 Detaylı Sınav Analizi"), &RDetayTemplate::makeRDetay1});
    templates.add({QStringLiteral("DETAY2"), QStringLiteral("RDetay2"),
                   u("81..100 Detaylı Sınav Analizi"), &RDetayTemplate::makeRDetay2});
    templates.add({QStringLiteral("SoruAnaliz"), QStringLiteral("RFrekans"), u("ORJ Soru Analizi"),
                   &RFrekansTemplate::make});
    templates.add({QStringLiteral("SnvCompare"), QStringLiteral("RSnvCompare"),
                   u("ORJ Sınav Karşılaştırma"), &RSnvCompareTemplate::make});
    templates.add({QStringLiteral("SnfCompare"), QStringLiteral("RSnfCompare"),
                   u("ORJ Sınıf Karşılaştırma"), &RSnfCompareTemplate::make});
    templates.add({QStringLiteral("SntCompare"), QStringLiteral("RSntCompare"),
                   u("ORJ Tüm Sınıf Karşılaştırma"), &RSntCompareTemplate::make});
}
