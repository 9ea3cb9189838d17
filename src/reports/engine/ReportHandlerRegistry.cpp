/*
 * Keeps named before-print handlers in a hash and calls them by name.
 */
#include "ReportHandlerRegistry.h"

void ReportHandlerRegistry::add(const QString& name, ReportHandler handler) {
    m_handlers.insert(name, std::move(handler));
}

bool ReportHandlerRegistry::call(const QString& name, ReportPrintContext& context) const {
    const auto it = m_handlers.constFind(name);
    // An empty std::function stored under a known name counts as unknown, so it is never invoked.
    if (it == m_handlers.cend() || !*it)
        return false;
    (*it)(context);
    return true;
}

QStringList ReportHandlerRegistry::names() const {
    QStringList out = m_handlers.keys();
    out.sort();
    return out;
}
