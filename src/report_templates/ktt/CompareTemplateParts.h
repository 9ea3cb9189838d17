#pragma once

#include "ReportTemplate.h"

// Pieces shared by the exam and class comparisons over the averages of "Sorgu".
class CompareTemplateParts {
public:
    // Logo, title and, when `lessonLine`, the lesson of the chosen exam under it.
    static ReportBand pageHeader(const QString& title, bool lessonLine);
    // Captions into `header` (from `captionY`) and cells into `rows`; with `branches` the
    // class, branch and student-count columns of the branch comparisons.
    static void addColumns(ReportBand& header, double captionY, ReportBand& rows, bool branches);
    // "Ortalamalar :" with the averages of Dogru, Yanlis, Net and Puan at the top of
    // `footer`; with `chart` the bar chart of the group's branches (Sube, Puan) under it.
    static void addAverages(ReportBand& footer, bool branches, bool chart);
    static ReportBand pageFooter();
};
