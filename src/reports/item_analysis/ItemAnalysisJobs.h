#pragma once

#include "ReportJobs.h"

#include <QList>
#include <QString>

// The "MaddeAnaliz" report of each family: one exam, one booklet and, for YGS and YKS, one
// test, read from the stored answer strings and compared with the exam's current key.
class ItemAnalysisJobs {
public:
    struct Test {
        QString prefix;       // field prefix in the result and exam tables: "T", "TM", ...
        QString title;        // "Türkçe"
        QString bookletField; // the result row's booklet of this test: "KT" or "KT2"
    };
    static const QList<Test>& ygsTests();
    static const QList<Test>& yksTests();

    // Adds the jobs of the three families and the report's built-in template.
    static void registerAll(ReportJobs& jobs);

    static ReportJobResult ktt(TDM& dm, const ReportRequest& request);
    static ReportJobResult ygs(TDM& dm, const ReportRequest& request);
    static ReportJobResult yks(TDM& dm, const ReportRequest& request);
};
