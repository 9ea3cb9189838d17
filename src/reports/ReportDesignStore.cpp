/*
 * Keeps report designs for one report table next to a BuiltInTemplates registry. Designs live only
 * in memory, one ReportTemplate per kind, and the blob, load, save, copy, delete and record calls
 * do nothing or return false.
 */
#include "ReportDesignStore.h"

#include "BuiltInTemplates.h"
#include "Table.h"

ReportDesignStore::ReportDesignStore(Table* rapor, const BuiltInTemplates* builtIns)
    : m_table(rapor), m_builtIns(builtIns ? builtIns : &BuiltInTemplates::instance()) {}

bool ReportDesignStore::LoadReportFromBlobField(Table*, const QString&, ReportTemplate*, QString*) { return false; }
bool ReportDesignStore::SaveReportToBlobField(Table*, const QString&, const ReportTemplate&) { return false; }
// operator[] creates an empty template the first time a kind is asked for; later calls for that
// kind return a reference to the same object.
ReportTemplate& ReportDesignStore::memoryTemplate(const QString& kind) { return m_templates[kind]; }
// The pointer from byKind turns into true only when a built-in exists for the kind.
bool ReportDesignStore::hasBuiltIn(const QString& kind) const { return m_builtIns->byKind(kind); }
void ReportDesignStore::filterKind(const QString&, bool) {}
// Both overloads return a template without any store access: the first gives the in-memory
// template of the kind, the second the report passed in.
ReportTemplate& ReportDesignStore::selectDesign(ReportWindowDesign&, const QString& kind, QString*, bool) {
    return memoryTemplate(kind);
}
ReportTemplate& ReportDesignStore::selectDesign(ReportWindowDesign&, const QString&, const QString&,
                                                ReportTemplate& report, QString*, bool) {
    return report;
}
bool ReportDesignStore::loadCurrent(QString*) { return false; }
QString ReportDesignStore::currentDesignName() const { return {}; }
void ReportDesignStore::appendDesign(const QString&) {}
void ReportDesignStore::saveCurrentDesign(const QString&) {}
void ReportDesignStore::copyCurrentDesign() {}
void ReportDesignStore::deleteCurrentDesign() {}
// "Liste" gives "KopyaListe".
QString ReportDesignStore::copyName(const QString& name) { return QStringLiteral("Kopya") + name; }
void ReportDesignStore::appendRecord(const QString&, const QByteArray&, const QString&) {}
