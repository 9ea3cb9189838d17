#pragma once

#include "ReportRequest.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class ReportDataRegistry;
class TDM;
struct ReportTemplate;

// What a report button has done once its checks passed: the kind whose selected design
// prints (a button may print another kind than it was asked for), and any data sets of
// its own beyond the data module's shared ones.
struct ReportJobResult {
    // The window's requirement message; the report prints only when it is empty.
    QString refusal;
    QString kind;
    std::function<void(ReportDataRegistry&)> addData;
    // Texts the selected design's text objects get before printing (object name, text),
    // set after the design selection as the window sets its headings.
    QList<QPair<QString, QString>> memos;
    // A change the template about to print gets after its memos (the sheet picture band of
    // the report cards), applied with them.
    std::function<void(ReportTemplate&)> adjust;

    static ReportJobResult refuse(const QString& message) { return {message, {}, {}, {}, {}}; }
    static ReportJobResult print(const QString& kind) { return {{}, kind, {}, {}, {}}; }
    // Sets the memos (and the adjustment) into the template about to print.
    void applyMemos(ReportTemplate& report) const;
};

// What one report button does without its window: the requirement checks and the queries
// into the data module's shared data sets. The reports windows and print-report call the
// same job, so a report scripted from the command line is the one the window prints.
using ReportJob = std::function<ReportJobResult(TDM& dm, const ReportRequest& request)>;

// The jobs by family and kind. Each family registers its own at start-up.
class ReportJobs {
public:
    static ReportJobs& instance();

    // Replaces a job of the same family and kind.
    void add(const QString& family, const QString& kind, ReportJob job);
    const ReportJob* find(const QString& family, const QString& kind) const;
    QStringList kinds(const QString& family) const;

    // The selection a family's reports window starts with (booklet, sort order, test, ...).
    // A print-report option left out takes its value from here, so the same report comes
    // out of both.
    void setInitialRequest(const QString& family, const ReportRequest& request);
    ReportRequest initialRequest(const QString& family) const;

private:
    struct Entry {
        QString family;
        QString kind;
        ReportJob job;
    };
    QList<Entry> m_entries;
    QList<ReportRequest> m_initial;
};
