#pragma once

#include "ExamTemplateFamily.h"
#include "MemoryReportSource.h"
#include "ReportDataRegistry.h"

#include <memory>

// Result rows shaped as the reports windows' queries give them ("Sorgu"), plus the
// exam definition, the settings row with a logo and the student table with photos.
class ExamFixtures {
public:
    // Every field of a result row of the family (YGSSONUC or YKSSONUC) for `students`
    // students of class 11, branches A, B, C in turn, exam "YGS-03" / "YKS-03".
    static std::shared_ptr<MemoryReportSource> results(const ExamTemplateFamily& family, int students,
                                                       const QStringList& exams = {});
    // Branch or exam averages: Sinif, Sube, Sinavkd, Sinavad, OgrSay, nets and scores.
    static std::shared_ptr<MemoryReportSource>
    averages(const ExamTemplateFamily& family, const QStringList& branches, const QStringList& exams);
    // "ayar", the exam definition and "Ogrenci Bilgileri" (photos).
    static void addSurroundings(const ExamTemplateFamily& family, ReportDataRegistry& data);
    static QByteArray logoPng();
};
