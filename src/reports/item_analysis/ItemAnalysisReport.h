#pragma once

#include "ReportTemplate.h"

#include <QString>

class BuiltInTemplates;
class ItemAnalysis;
class ReportDataRegistry;

// The item-analysis report: one row per question (difficulty, discrimination, point-biserial,
// the share of each option with the key marked, a warning), the test's figures at the top
// and the score distribution as bars at the end.
class ItemAnalysisReport {
public:
    static QString kind() { return QStringLiteral("MaddeAnaliz"); }
    static QString templateName() { return QStringLiteral("RMaddeAnaliz"); }
    static QString seedName() { return QStringLiteral("ORJ Madde Analizi"); }
    // Data sets the template walks and reads.
    static QString itemsDataSet() { return QStringLiteral("Madde Analizi"); }
    static QString summaryDataSet() { return QStringLiteral("Madde Analizi Özet"); }

    struct Heading {
        QString exam;  // exam name (or code)
        QString scope; // "Matematik dersi, A kitapçığı"
    };

    static ReportTemplate makeTemplate();
    static void registerTemplate(BuiltInTemplates& templates);
    static void addData(ReportDataRegistry& data, const ItemAnalysis& analysis,
                        const Heading& heading);
};
