/*
 * Keeps named data sources in insertion order with shared ownership; adding a known name swaps the
 * source in place, keeping its position in names(), and find returns a non-owning pointer that
 * lasts only while some shared_ptr still holds the source.
 */
#include "ReportDataRegistry.h"

void ReportDataRegistry::add(const QString& userName, std::shared_ptr<ReportDataSource> source) {
    for (auto& entry : m_sources) {
        if (entry.first == userName) {
            entry.second = std::move(source);
            return;
        }
    }
    m_sources.append({userName, std::move(source)});
}

void ReportDataRegistry::remove(const QString& userName) {
    m_sources.removeIf([&](const auto& e) { return e.first == userName; });
}

ReportDataSource* ReportDataRegistry::find(const QString& userName) const {
    for (const auto& entry : m_sources)
        if (entry.first == userName)
            return entry.second.get();
    return nullptr;
}

QStringList ReportDataRegistry::names() const {
    QStringList out;
    for (const auto& entry : m_sources)
        out << entry.first;
    return out;
}
