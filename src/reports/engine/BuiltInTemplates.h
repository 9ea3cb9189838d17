#pragma once

#include "ReportTemplate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A template delivered with the program: the seed of the stored designs of its kind.
struct BuiltInTemplate {
    QString kind;         // RAPOR.FLAG, e.g. "GNLListe"
    QString templateName; // e.g. "RGNLListe"
    QString seedName;     // AD of the seeded design, e.g. "ORJ GNL Liste"
    std::function<ReportTemplate()> make;
};

// Built-in templates by report kind key. The report issues of each family register theirs
// at start-up (instance()); tests may use a registry of their own.
class BuiltInTemplates {
public:
    static BuiltInTemplates& instance();

    // Replaces an entry of the same kind.
    void add(const BuiltInTemplate& entry);
    const BuiltInTemplate* byKind(const QString& kind) const;
    const BuiltInTemplate* byTemplateName(const QString& templateName) const;
    QStringList kinds() const;

private:
    QList<BuiltInTemplate> m_entries;
};
