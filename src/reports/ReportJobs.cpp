/*
 * Holds report jobs keyed by family and kind in one process-wide instance, and lets a job result
 * push its memo values into a template.
 */
#include "ReportJobs.h"

#include "ReportTemplate.h"

ReportJobs& ReportJobs::instance() {
    static ReportJobs jobs;
    return jobs;
}

// Registering a pair that already exists replaces its job in place, so each family and kind pair
// is stored once and keeps its first position.
void ReportJobs::add(const QString& family, const QString& kind, ReportJob job) {
    for (Entry& e : m_entries)
        if (e.family == family && e.kind == kind) {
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

// Kinds come back in registration order.
QStringList ReportJobs::kinds(const QString& family) const {
    QStringList out;
    for (const Entry& e : m_entries)
        if (e.family == family)
            out << e.kind;
    return out;
}

// Hands each memo's name and value to SetFrMemo, in list order.
void ReportJobResult::applyMemos(ReportTemplate& report) const {
    for (const auto& memo : memos)
        SetFrMemo(report, memo.first, memo.second);
}
