/*
 * Holds one process-wide list of report jobs keyed by family and kind, and one starting request
 * per family, both searched linearly in insertion order; a job result writes its memos into a
 * template before its adjustment runs.
 */
#include "ReportJobs.h"

#include "ReportTemplate.h"

ReportJobs& ReportJobs::instance() {
    static ReportJobs jobs;
    return jobs;
}

void ReportJobs::add(const QString& family, const QString& kind, ReportJob job) {
    for (Entry& e : m_entries)
        if (e.family == family && e.kind == kind) {
            // Adding the same family and kind again replaces the job in place, so kinds() keeps
            // the order of first registration.
            e.job = std::move(job);
            return;
        }
    m_entries.append({family, kind, std::move(job)});
}

const ReportJob* ReportJobs::find(const QString& family, const QString& kind) const {
    for (const Entry& e : m_entries)
        if (e.family == family && e.kind == kind)
            return &e.job;
    return nullptr;
}

QStringList ReportJobs::kinds(const QString& family) const {
    QStringList out;
    for (const Entry& e : m_entries)
        if (e.family == family)
            out << e.kind;
    return out;
}

void ReportJobs::setInitialRequest(const QString& family, const ReportRequest& request) {
    ReportRequest r = request;
    r.family = family;
    for (ReportRequest& e : m_initial)
        if (e.family == family) {
            e = r;
            return;
        }
    m_initial.append(r);
}

ReportRequest ReportJobs::initialRequest(const QString& family) const {
    for (const ReportRequest& e : m_initial)
        if (e.family == family)
            return e;
    // A family with no stored selection gets a default request that carries only its family name.
    ReportRequest r;
    r.family = family;
    return r;
}

void ReportJobResult::applyMemos(ReportTemplate& report) const {
    for (const auto& memo : memos)
        SetFrMemo(report, memo.first, memo.second);
    if (adjust)
        adjust(report);
}
