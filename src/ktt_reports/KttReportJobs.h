#pragma once

#include "KttFrequency.h"
#include "ReportJobs.h"

#include <QString>

class Query;

// What each button of the KTT reports window does without the window: its requirement
// checks and the queries that fill the data module's shared data sets ("Sorgu" = Query1,
// qBasari, QFrekans and the scratch table Frekans). Every box text reaches the statements
// as a bound value; the sort order only through the fixed list of KttReportOrder.
class KttReportJobs {
public:
    // Adds the jobs of the family "ktt" (item analysis comes with its own registration).
    static void registerAll(ReportJobs& jobs);
    // The selection the KTT reports window starts with.
    static ReportRequest initialRequest();

    // The job of a kind; nothing for a kind of no KTT button.
    static ReportJobResult run(TDM& dm, const ReportRequest& request);

    // The window's messages.
    static QString needLessonAndExam() {
        return QStringLiteral("Öncelikle Ders ve Sınav Seçiniz.");
    }
    static QString needLesson() { return QStringLiteral("Öncelikle Ders Seçiniz."); }
    static QString needExam() { return QStringLiteral("Öncelikle Sınav Seçiniz."); }
    static QString badStudentNumber() {
        return QStringLiteral("Öğrenci numarası bir tam sayı olmalıdır.");
    }
    static QString unknownOrder(const QString& text);

    // Where the frequency computation reports after each result row while it runs (the
    // window's progress bar); none by default. Returns the one in use before.
    static KttFrequency::Progress setFrequencyProgress(KttFrequency::Progress progress);
};
