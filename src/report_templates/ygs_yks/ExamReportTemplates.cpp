/*
 * Registers the built-in exam templates with BuiltInTemplates. For each of the YGS and YKS
 * families it adds two lists, one report card and four comparisons, and then the two detail
 * analyses, sixteen entries in all. Each entry pairs a report kind, a seed design name and a
 * display title with a factory that builds the template later.
 */
#include "ExamReportTemplates.h"
#include "ExamTemplateKit.h"

#include "BuiltInTemplates.h"
#include "ExamCardTemplate.h"
#include "ExamComparisonTemplate.h"
#include "ExamDetailTemplate.h"
#include "ExamTemplateFamily.h"
#include "ExamListTemplate.h"

using K = ExamTemplateKit;

void ExamReportTemplates::registerAll(BuiltInTemplates& templates) {
    // The lambdas keep the family pointer, which refers to the function-local static from ygs() or
    // yks() and lives until program exit. For YGS the first entry is kind YGSListe1 with seed
    // RYGSL1, the same name ExamListTemplate::general gives its template.
    for (const ExamTemplateFamily* family : {&ExamTemplateFamily::ygs(), &ExamTemplateFamily::yks()}) {
        const QString k = family->key;
        templates.add({k + QStringLiteral("Liste1"), QStringLiteral("R%1L1").arg(k),
                       K::u("ORJ %1 Liste -1-").arg(k),
                       [family] { return ExamListTemplate::general(*family); }});
        templates.add({k + QStringLiteral("Liste2"), QStringLiteral("R%1L2").arg(k),
                       K::u("ORJ %1 Liste -2-").arg(k),
                       [family] { return ExamListTemplate::subjects(*family); }});
        templates.add({k + QStringLiteral("K01"), QStringLiteral("R%1K01").arg(k),
                       K::u("ORJ %1 KARNE -1-").arg(k),
                       [family] { return ExamCardTemplate::make(*family); }});
        using Kind = ExamComparisonTemplate::Kind;
        const struct {
            const char* kind;
            const char* seed;
            Kind shape;
        } comparisons[] = {
            {"OGRTS1", "ORJ %1 ÖĞR SINAV KARŞILAŞTIRMA-1-", Kind::StudentHistory},
            {"SNFTS1", "ORJ %1 ÖĞR SINAV KARŞILAŞTIRMA-1-", Kind::Branches},
            {"SNFTS2", "ORJ %1 ÖĞR SINAV KARŞILAŞTIRMA-2-", Kind::BranchExams},
            {"GNLTS", "ORJ %1 GENEL SINAV KARŞILAŞTIRMA-2-", Kind::ClassExams},
        };
        for (const auto& c : comparisons) {
            // shape is copied out of the loop's local array so the lambda captures a plain value,
            // not an element of an array that ends with the function. The YKS class comparison,
            // for example, gets seed RYKSGNLTS.
            const Kind shape = c.shape;
            templates.add(
                {k + QLatin1String(c.kind), QStringLiteral("R%1%2").arg(k, QLatin1String(c.kind)),
                 K::u(c.seed).arg(k),
                 [family, shape] { return ExamComparisonTemplate::make(*family, shape); }});
        }
    }
    templates.add({QStringLiteral("YGSDETAY"), QStringLiteral("RYGSDetay"),
                   K::u("YGS Detaylı Sınav Analizi"), &ExamDetailTemplate::ygs});
    templates.add({QStringLiteral("YKSDETAY"), QStringLiteral("RYKSDetay"),
                   K::u("YKS Detaylı Sınav Analizi"), &ExamDetailTemplate::yks});
}
